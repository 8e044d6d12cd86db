#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "language/lingua.h"
#include "model/righe.h"

// One row as the reader met it: its key field and the value fields read for
// it, in order (none when the key matched nothing). A view into the record's
// trace, valid while the record is.
struct riga_letta {
    std::span<const campo_letto> campi;  // the key first
    file_sorgente file = file_sorgente::linea;
    bool generale = false;  // a key of the line source's general section
    const tipo_lingua* tipo = nullptr;  // the kind its key names when a plan is made, looked up once

    const campo_letto& chiave() const { return campi.front(); }
    std::int64_t riga() const { return chiave().riga; }
    std::int64_t ultima_riga() const { return campi.back().riga; }
    bool riconosciuta() const { return campi.size() > 1; }
    // The i-th value field (from 1), when it was read.
    std::optional<std::int32_t> valore(std::size_t i) const {
        if (i >= campi.size() || !campi[i].numero) return std::nullopt;
        return campi[i].valore;
    }
    riga_sorgente dove() const { return {file, riga()}; }
    // The same row of the same trace.
    bool stessa(const riga_letta& altra) const { return campi.data() == altra.campi.data(); }
};

// The rows of one source file, from the reader's trace, in the order read.
// Each is kept as where its key stands in the trace, how many fields it
// holds and its kind, 16 bytes a row (a long source has tens of thousands),
// and made when it is asked for. A view into the record, valid while the
// record is.
class righe_file {
public:
    righe_file() = default;
    righe_file(std::span<const campo_letto> traccia, file_sorgente file);

    std::size_t size() const { return posti_.size(); }
    bool empty() const { return posti_.empty(); }
    riga_letta operator[](std::size_t i) const {
        const posto& p = posti_.at(i);
        return {traccia_.subspan(p.chiave, p.campi), file_, i < generali_, tipi_[i]};
    }

    class iteratore {
    public:
        riga_letta operator*() const { return (*righe_)[i_]; }
        iteratore& operator++() {
            ++i_;
            return *this;
        }
        bool operator==(const iteratore&) const = default;

    private:
        friend class righe_file;
        iteratore(const righe_file* righe, std::size_t i) : righe_(righe), i_(i) {}
        const righe_file* righe_ = nullptr;
        std::size_t i_ = 0;
    };
    iteratore begin() const { return {this, 0}; }
    iteratore end() const { return {this, size()}; }

private:
    struct posto {
        std::uint32_t chiave;  // where the key stands in the trace
        std::uint32_t campi;   // the key and its values
    };
    std::span<const campo_letto> traccia_;
    file_sorgente file_ = file_sorgente::linea;
    std::vector<posto> posti_;
    std::size_t generali_ = 0;  // the first rows, of the line source's general section
    // Each row's kind, since the checks ask it of every row, several times.
    std::vector<const tipo_lingua*> tipi_;
};

righe_file righe_lette(const registro_righe& righe, file_sorgente file);

// The rows of both source files, made once for every reader of them.
class righe_dei_file {
public:
    explicit righe_dei_file(const registro_righe& righe)
        : linea_(righe_lette(righe, file_sorgente::linea)), treno_(righe_lette(righe, file_sorgente::treno)) {}
    const righe_file& di(file_sorgente f) const { return f == file_sorgente::linea ? linea_ : treno_; }
    const righe_file& linea() const { return linea_; }
    const righe_file& treno() const { return treno_; }

private:
    righe_file linea_;
    righe_file treno_;
};

// The kind of a row that read values (the first kind of its part whose key
// it holds, curves only when a plan is made), or none.
const tipo_lingua* tipo_di(const riga_letta& riga, std::int32_t j);

// The last row whose key stands on the given line.
std::optional<riga_letta> riga_a(const righe_file& righe, std::int64_t riga);
// The first: where a row that matched no key begins, its fields each read in key position.
std::optional<riga_letta> prima_riga_a(const righe_file& righe, std::int64_t riga);

// A field in key position that holds a section header ("[pendenze]").
bool intestazione(std::string_view campo);
