#pragma once

#include <array>
#include <cstddef>
#include <string>

#include <nlohmann/json.hpp>

#include "authoring/diagnosi.h"
#include "lsp/testo_lsp.h"

// The source every diagnostic of the server names.
inline constexpr const char* fonte_diagnosi = "scenario_tool";

// LSP's position and range: line from 0, character a byte of the line.
nlohmann::json posizione_lsp(std::size_t riga, std::size_t carattere);
nlohmann::json intervallo_lsp(std::size_t riga, std::size_t da, std::size_t a);

// Where the pair's two files are for the client: their URIs (empty for a
// half that is no file) and their names as the messages give them.
struct file_della_coppia {
    std::array<std::string, 2> uri;  // the line source's, the train source's
    nomi_sorgenti nomi;

    const std::string& uri_di(file_sorgente f) const { return uri[f == file_sorgente::linea ? 0 : 1]; }
};

// check's problems as the diagnostics of the document that is the file
// `file` of the pair: its own at their fields (or rows), each with its code
// or name and its notes; the other file's errors on the first line, pointing
// there. With rigoroso, warnings are errors, as check --strict counts them.
nlohmann::json diagnosi_lsp(const esito_verifica& e, file_sorgente file, const testo_documento& testo,
                            const file_della_coppia& coppia, bool rigoroso);
