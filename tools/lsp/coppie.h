#pragma once

#include <string>
#include <string_view>
#include <vector>

// What a source file is by its name, as the builder names them: the train
// source NAME_NUMBER-.txt (split at the last underscore) and the line source
// NAME_linea.txt.
struct nome_sorgente {
    enum class tipo { linea, treno, altro } tipo = tipo::altro;
    std::string percorso;  // the route name
    std::string treno;     // the train number, for a train source
};
nome_sorgente riconosci_nome(std::string_view nome_file);

// The two halves that a document is compiled with: the names of the files
// in its folder (empty: an empty half), and the route and train the stamps
// are computed from.
struct coppia_sorgenti {
    std::string linea;
    std::string treno;
    std::string nome_percorso = "check";  // check's own when the names give none
    std::string numero_treno = "0";
    bool da_solo = false;  // its name follows neither pattern
};

// The pair of the file nome_file, from the names in its folder: a train
// source with its route's line source; a line source with the first train
// source of its route by name, or none.
coppia_sorgenti coppia_di(std::string_view nome_file, const std::vector<std::string>& nella_cartella);
