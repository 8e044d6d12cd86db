#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "language/lingua.h"
#include "model/modello.h"

// What a cell's object says of the row that placed it: the row's kind and
// the values of its fields that the cell keeps, decoded by the same pairs
// the compile encodes with (model/codifiche.h). dump, the viewer and
// decompile read a cell through this.
struct valore_decodificato {
    std::string_view campo;  // the field's name in the language table
    std::int64_t valore = 0;
};

struct oggetto_decodificato {
    tipo_riga tipo = tipo_riga::segnale;
    std::vector<valore_decodificato> valori;

    // The value of a field, when the cell keeps it.
    std::optional<std::int64_t> valore(std::string_view campo) const;
};

// Nothing for a free cell, a mountain marker or a byte that names no object.
std::optional<oggetto_decodificato> decodifica_oggetto(const cella& c);

// A row's values as the files give them back: each value the model keeps
// only in part (its low bits, a speed in steps of 5, a side of a board or a
// digit that spills into its neighbour) as it comes back, the others as
// written. Values whose conversion is checked (error 25) come back as
// written; so do those the compile does not store.
std::vector<std::int64_t> valori_come_tornano(tipo_riga tipo, std::span<const std::int64_t> scritti);

// The label of a field of a kind, from the table ("speed 1, side s").
std::string_view etichetta_campo(tipo_riga tipo, std::string_view campo);
