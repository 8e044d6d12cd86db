#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "compile/diagnostica.h"
#include "language/lingua.h"
#include "model/modello.h"
#include "model/problemi.h"
#include "model/righe.h"

// The kinds of warning, each named once: a warning is an input that the
// compile ignores or alters without a problem code. A few kinds are errors
// for the author though the compile records no code: a whole file it
// ignores. Neither ever changes what the compile writes.
enum class tipo_avviso {
    chiave_sconosciuta,
    chiave_altro_file,
    maiuscole,
    senza_generale,
    fuori_ordine,
    oltre_la_fine,
    posizione_negativa,
    frazione,
    riga_spezzata,
    nome_numerico,
    marche_perse,
    tempo_oltre_59,
    utf8,
    utf16,
    valore_ridotto,
    velocita_arrotondata,
    al_contrario,
    montagna_tipo_zero,
    lato_curva,
    non_piu_lento,
    tempo_indietro,
    marche_sovrascritte,
    nome_vuoto,
};

// Every kind, in the order of the table.
const std::vector<tipo_avviso>& tipi_avviso();
// The stable name that stands in brackets after the message ("unknown-key").
std::string_view nome_avviso(tipo_avviso tipo);
// One sentence saying what the kind is about.
std::string_view descrizione_avviso(tipo_avviso tipo);
// Whether the kind is an error for the author (a file the compile ignores whole).
bool avviso_errore(tipo_avviso tipo);

// The kind of the file whose key is nearest to a key that matches none.
const tipo_lingua& tipo_piu_vicino(std::string_view chiave, file_sorgente f);

// One warning: the row (or just the file) it is about and what it says.
struct avviso {
    tipo_avviso tipo = tipo_avviso::chiave_sconosciuta;
    file_sorgente file = file_sorgente::linea;
    std::int64_t riga = 0;  // 0: the whole file
    std::string messaggio;  // UTF-8
    std::string_view campo; // the field it is about, in the kept source; empty: the row
};

// The two source texts as they were given to the compile.
struct testi_sorgente {
    std::string linea;
    std::string treno;
};
// The same, viewed where they are kept.
struct viste_sorgente {
    std::string_view linea;
    std::string_view treno;
};

class righe_dei_file;

// The warnings of one compile, per file in line order: read from the source
// texts, the compiled model, its problems and the record of its rows.
// Rows that raised a problem get no warning about their position.
std::vector<avviso> trova_avvisi(const viste_sorgente& testi, const scenario& s, const registro_problemi& log,
                                 const registro_righe& righe, const righe_dei_file& lette, const nomi_sorgenti& nomi);
