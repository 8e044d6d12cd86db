#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "language/lingua.h"
#include "lsp/testo_lsp.h"

// A source line as the reader splits it, for what the server says about a
// place in it: its fields with their columns, and the row kind its key names.
struct campo_scritto {
    std::size_t inizio = 0;  // its first byte in the line
    std::size_t fine = 0;    // past its last byte
    std::string_view testo;  // as the reader takes it: a quoted field without its quotes
};

struct riga_scritta {
    std::vector<campo_scritto> campi;  // the key first; none on a blank or comment line
    parte_sorgente parte = parte_sorgente::generale;
    bool commento = false;
    bool intestazione = false;                // a section header ("[pendenze]")
    bool numeri_tra_blanchi = false;          // number fields ended by blanks inside one comma field
    const tipo_lingua* tipo = nullptr;        // the kind its key names, if any

    // The field at a column: the one it falls in or touches at its end, or
    // the empty place after the last comma before it; none on the key.
    std::optional<std::size_t> campo_a(std::size_t colonna) const;
    // The language table's field of field i (from 1), if the kind has one.
    const campo_lingua* campo_lingua_di(std::size_t i) const;
};

// Line i of a source.
riga_scritta riga_scritta_a(const testo_documento& testo, file_sorgente file, std::size_t i);
// Every line, in order; with fino_al_corpo, a line source's up to its body.
std::vector<riga_scritta> righe_scritte(const testo_documento& testo, file_sorgente file, bool fino_al_corpo = false);

// A number field's value as the reader reads it; none for a text.
std::optional<std::int32_t> numero_scritto(std::string_view campo);
// The values of a row's fields as numbers, those that are none read as 0.
std::vector<std::int64_t> valori_scritti(const riga_scritta& r);
