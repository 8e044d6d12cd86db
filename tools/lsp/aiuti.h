#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>

#include <nlohmann/json.hpp>

#include "authoring/avvisi.h"
#include "language/lingua.h"
#include "lsp/righe_scritte.h"

// What the server tells about a place in a source, all from the language
// table: line and character as LSP counts them in the document.
struct luogo_scritto {
    const testo_documento& testo;
    file_sorgente file;
    std::size_t riga;
    std::size_t colonna;
};

// The progressives the line source writes in its general section, for the
// chainage of a position.
std::vector<progressiva_scritta> progressive_del_testo(const testo_documento& linea);

// What the compile made of a station row: its slot in the record table and
// its stop cell, when it has them.
struct stazione_compilata {
    std::optional<int> slot;
    std::optional<std::int64_t> fermata;
};
// Whether the place is on a station's name.
bool su_nome_di_stazione(const luogo_scritto& l);
// The station row on line riga (from 0) of the train source, compiled.
stazione_compilata stazione_nel_modello(const testi_sorgente& testi, const std::string& nome_percorso,
                                        const std::string& numero_treno, std::size_t riga);

// Hover in Markdown: on a key the row kind and its fields in order; on a
// value the field's label, unit, meaning and range, the value as stored
// when it differs, for a position its cell and chainage, and on a station's
// name what the compile made of it. None elsewhere.
std::optional<std::string> testo_al_passaggio(const luogo_scritto& l, std::span<const progressiva_scritta> progressive,
                                              const std::optional<stazione_compilata>& stazione = std::nullopt);

// Completion items: the section names after '[', else at a key's place the
// keys of the file's kinds as snippets whose placeholders are the fields'
// labels; nothing among the values.
nlohmann::json completamenti(const luogo_scritto& l);

// Signature help: the row's fields, the one at the place active; null off a known row.
nlohmann::json firma_della_riga(const luogo_scritto& l);

// A row kind's form for authors: its key and its fields' labels ("segnale, position, ...").
std::string forma_della_riga(const tipo_lingua& t);
