#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/problemi.h"

// What the reader did with a field, for the authors' diagnostics: a row's
// value, an examined key, or a field read where a key is expected and
// passed over (a filler, the search for "[generale]", the file's last field).
enum class ruolo_campo : std::uint32_t { valore, chiave, scartato };

// One field as the reader met it: where it begins, its text as written (a
// quoted field without its quotes), and the number it gave. The text is a
// view into the record's copy of the source; the line, whether a number was
// read and the role share one word, so that a field takes 24 bytes: a long
// source's trace runs to megabytes.
struct campo_letto {
    // A source holds at most 64 MiB, so its lines fit 29 bits; a line past
    // them is told as the last they hold.
    static constexpr std::int64_t riga_massima = (std::int64_t{1} << 29) - 1;

    std::string_view testo;
    std::int32_t valore = 0;
    std::uint32_t riga : 29 = 0;
    std::uint32_t numero : 1 = 0;
    ruolo_campo ruolo : 2 = ruolo_campo::valore;

    campo_letto() = default;
    campo_letto(std::string_view t, std::int64_t r) : testo(t), riga(riga_in_parola(r)) {}
    campo_letto(std::string_view t, std::int64_t r, std::int32_t v)
        : testo(t), valore(v), riga(riga_in_parola(r)), numero(1) {}

private:
    static std::uint32_t riga_in_parola(std::int64_t r) {
        return static_cast<std::uint32_t>(std::clamp<std::int64_t>(r, 0, riga_massima));
    }
};
static_assert(sizeof(campo_letto) == sizeof(std::string_view) + 8);

// Every field read from one source.
using traccia_campi = std::vector<campo_letto>;

// Where a cell's object came from: the row that placed it, and whether the
// post-pass put it there for that row (an automatic abatement point).
struct origine_oggetto {
    riga_sorgente riga;
    bool automatico = false;

    bool operator==(const origine_oggetto&) const = default;
};

// The record of which row placed what, kept beside the model and never in
// its cells: filled as the rows place their objects, for the authors'
// diagnostics and for any reader that wants to point back at the sources.
// Only scenario_tool keeps one; the compile leaves the model the same with or
// without it.
struct registro_righe {
    std::map<std::int64_t, origine_oggetto> celle;  // by cell index
    std::array<traccia_campi, 2> campi;  // every field read, by source file
    // The sources the fields view, each in a block of its own, so that moving
    // the record leaves the views valid; never copied, since a copy's views
    // would not be.
    std::vector<std::unique_ptr<const std::string>> sorgenti;

    // A source that the record keeps from now on, as it is: the compile then
    // reads it where it stands.
    std::string_view affida(std::string sorgente) {
        return *sorgenti.emplace_back(std::make_unique<const std::string>(std::move(sorgente)));
    }

    // The source the fields will view: one handed over already as it stands,
    // any other copied.
    std::string_view conserva(std::string_view sorgente) {
        for (const auto& tenuta : sorgenti)
            if (sorgente.data() == tenuta->data() && sorgente.size() == tenuta->size()) return sorgente;
        return *sorgenti.emplace_back(std::make_unique<const std::string>(sorgente));
    }

    traccia_campi& traccia(file_sorgente file) { return campi[file == file_sorgente::linea ? 0 : 1]; }
    const traccia_campi& traccia(file_sorgente file) const {
        return campi[file == file_sorgente::linea ? 0 : 1];
    }
    const origine_oggetto* origine(std::int64_t cella) const {
        auto it = celle.find(cella);
        return it == celle.end() ? nullptr : &it->second;
    }
};
