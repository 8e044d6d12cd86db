#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "authoring/avvisi.h"
#include "lsp/righe_scritte.h"

// A line written anew: its index and its text (Windows-1252).
using riga_nuova = std::pair<std::size_t, std::string>;

// The rows of known kinds laid out as decompile writes them ("key, v, v");
// comments, headers and any row whose reading could change by it (a quote,
// numbers separated by blanks, a key that matches nothing) stay as written.
std::vector<riga_nuova> righe_formattate(const testo_documento& testo, file_sorgente file);

// The text with those lines put in, each line end kept.
std::string con_righe(std::string_view testo, const std::vector<riga_nuova>& nuove);

// Whether two pairs of sources compile into the same files, byte for byte,
// with the same problems.
bool stessa_compilazione(const testi_sorgente& a, const testi_sorgente& b, const std::string& nome_percorso,
                         const std::string& numero_treno);
