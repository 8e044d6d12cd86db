#include "authoring/righe_lette.h"

#include <limits>
#include <stdexcept>

// A row's values follow its key in the trace: fields passed over come only
// before a key (or at the end of the data), so each row is one run. There is
// at most one row a field: room for that many is taken once, and only the
// pages the rows are written in cost anything.
righe_file::righe_file(std::span<const campo_letto> traccia, file_sorgente file) : traccia_(traccia), file_(file) {
    if (traccia.size() > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("a source of more fields than the record of rows can number");
    posti_.reserve(traccia.size());
    bool generale = file == file_sorgente::linea;
    for (std::size_t i = 0; i < traccia.size(); ++i) {
        if (traccia[i].ruolo != ruolo_campo::chiave) continue;
        std::size_t fine = i + 1;
        while (fine < traccia.size() && traccia[fine].ruolo == ruolo_campo::valore) ++fine;
        posti_.push_back({static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(fine - i)});
        // The general section ends at the first section header, itself examined as a key.
        if (generale) {
            generali_ = posti_.size();
            generale = !intestazione(traccia[i].testo);
        }
        i = fine - 1;
    }
    tipi_.reserve(posti_.size());
    for (std::size_t k = 0; k < posti_.size(); ++k) {
        const parte_sorgente parte = file == file_sorgente::treno ? parte_sorgente::treno
                                     : k < generali_              ? parte_sorgente::generale
                                                                  : parte_sorgente::corpo;
        tipi_.push_back(posti_[k].campi > 1 ? tipo_della_chiave(traccia[posti_[k].chiave].testo, parte) : nullptr);
    }
}

righe_file righe_lette(const registro_righe& righe, file_sorgente file) { return {righe.traccia(file), file}; }

const tipo_lingua* tipo_di(const riga_letta& riga, std::int32_t j) {
    // Without a plan the curves are not read, and a later kind may match the key.
    if (j == 0 && riga.tipo && riga.tipo->tipo == tipo_riga::curva)
        return tipo_della_chiave(riga.chiave().testo, riga.generale ? parte_sorgente::generale : parte_sorgente::corpo, 0);
    return riga.tipo;
}

namespace {

// The first row whose line is past the given one, or at or past it without
// compresa, found by halving: the rows come in the order read, so their
// lines never go down.
std::size_t prima_oltre(const righe_file& righe, std::int64_t riga, bool compresa) {
    std::size_t oltre = 0;
    for (std::size_t fine = righe.size(); oltre < fine;) {
        const std::size_t mezzo = oltre + (fine - oltre) / 2;
        if (righe[mezzo].riga() < riga || (compresa && righe[mezzo].riga() == riga))
            oltre = mezzo + 1;
        else
            fine = mezzo;
    }
    return oltre;
}

}  // namespace

std::optional<riga_letta> riga_a(const righe_file& righe, std::int64_t riga) {
    const std::size_t oltre = prima_oltre(righe, riga, true);
    if (oltre == 0 || righe[oltre - 1].riga() != riga) return std::nullopt;
    return righe[oltre - 1];
}

std::optional<riga_letta> prima_riga_a(const righe_file& righe, std::int64_t riga) {
    const std::size_t prima = prima_oltre(righe, riga, false);
    if (prima == righe.size() || righe[prima].riga() != riga) return std::nullopt;
    return righe[prima];
}

bool intestazione(std::string_view campo) {
    return campo.find('[') != std::string_view::npos && campo.find(']') != std::string_view::npos;
}
