#pragma once

#include <cstddef>

#include <nlohmann/json.hpp>

#include "lsp/righe_scritte.h"

// What the server shows of a whole source, read line by line.

// The semantic token types, in the legend's order.
enum class tipo_gettone : int { sezione, chiave, numero, testo, commento, senza_corrispondenza };
nlohmann::json legenda_gettoni();

// The sections with, inside them, the stations by name and the signals,
// restrictions, mountains and boards with their positions (DocumentSymbol[]).
nlohmann::json simboli(const testo_documento& testo, file_sorgente file);

// Each section folded from its header to its last row.
nlohmann::json pieghe(const testo_documento& testo, file_sorgente file);

// The field's label before each value, on the lines from prima to ultima.
nlohmann::json etichette_in_linea(const testo_documento& testo, file_sorgente file, std::size_t prima,
                                  std::size_t ultima);

// Every field and comment as a semantic token, in LSP's relative encoding.
nlohmann::json gettoni(const testo_documento& testo, file_sorgente file);
