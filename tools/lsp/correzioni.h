#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lsp/righe_scritte.h"

// The one obvious repair of a warning at a place of a source: the field
// there written anew, or for utf8 every line that holds UTF-8 re-encoded.
// Nothing for a warning without one.
struct modifica_riga {
    std::size_t riga = 0;
    std::size_t da = 0;  // the columns replaced
    std::size_t a = 0;
    std::string testo;   // Windows-1252, as the source holds it
};
struct correzione {
    std::string titolo;  // UTF-8
    std::vector<modifica_riga> modifiche;
};
std::optional<correzione> correzione_di(std::string_view nome_avviso, const testo_documento& testo, file_sorgente file,
                                        std::size_t riga, std::size_t colonna);
