#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "lsp/righe_scritte.h"

// The one obvious repair of a warning at a place of a source: the field
// there written anew. Nothing for a warning without one.
struct correzione {
    std::string titolo;   // UTF-8
    std::size_t da = 0;   // the field's columns on the warning's line
    std::size_t a = 0;
    std::string testo;    // Windows-1252, as the source holds it
};
std::optional<correzione> correzione_di(std::string_view nome_avviso, const testo_documento& testo, file_sorgente file,
                                        std::size_t riga, std::size_t colonna);
