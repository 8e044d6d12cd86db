#include "authoring/righe_lette.h"

#include <algorithm>
#include <iterator>

namespace {

std::size_t chiavi_lette(const registro_righe& righe, file_sorgente file) {
    const traccia_campi& traccia = righe.traccia(file);
    return static_cast<std::size_t>(std::count_if(traccia.begin(), traccia.end(),
                                                  [](const campo_letto& c) { return c.ruolo == ruolo_campo::chiave; }));
}

// A row's values follow its key in the trace: fields passed over come only
// before a key (or at the end of the data), so each row is one run.
void aggiungi_righe(elenco_righe& elenco, const registro_righe& righe, file_sorgente file) {
    const traccia_campi& traccia = righe.traccia(file);
    bool generale = file == file_sorgente::linea;
    for (std::size_t i = 0; i < traccia.size(); ++i) {
        if (traccia[i].ruolo != ruolo_campo::chiave) continue;
        std::size_t fine = i + 1;
        while (fine < traccia.size() && traccia[fine].ruolo == ruolo_campo::valore) ++fine;
        elenco.push_back({.campi = std::span(traccia).subspan(i, fine - i), .file = file, .generale = generale});
        // The general section ends at the first section header, itself examined as a key.
        if (intestazione(traccia[i].testo)) generale = false;
        i = fine - 1;
    }
}

}  // namespace

// One row a key: counted first, so that the rows are laid down once.
elenco_righe righe_lette(const registro_righe& righe, file_sorgente file) {
    elenco_righe elenco;
    elenco.reserve(chiavi_lette(righe, file));
    aggiungi_righe(elenco, righe, file);
    return elenco;
}

righe_dei_file::righe_dei_file(const registro_righe& righe) {
    tutte_.reserve(chiavi_lette(righe, file_sorgente::linea) + chiavi_lette(righe, file_sorgente::treno));
    aggiungi_righe(tutte_, righe, file_sorgente::linea);
    della_linea_ = tutte_.size();
    aggiungi_righe(tutte_, righe, file_sorgente::treno);
}

// The rows come in the order read, so their lines never go down.
const riga_letta* riga_a(std::span<const riga_letta> righe, std::int64_t riga) {
    auto dopo = std::upper_bound(righe.begin(), righe.end(), riga,
                                 [](std::int64_t r, const riga_letta& letta) { return r < letta.riga(); });
    if (dopo == righe.begin() || std::prev(dopo)->riga() != riga) return nullptr;
    return &*std::prev(dopo);
}

bool intestazione(std::string_view campo) {
    return campo.find('[') != std::string_view::npos && campo.find(']') != std::string_view::npos;
}
