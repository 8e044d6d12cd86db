#include "lsp/righe_scritte.h"

#include "authoring/righe_lette.h"
#include "model/conversioni.h"
#include "reader/lettore_campi.h"

namespace {

bool riga_commento(std::string_view riga) {
    const std::size_t primo = riga.find_first_not_of(" \t");
    return primo != std::string_view::npos && riga[primo] == '#';
}

std::vector<campo_scritto> campi_della_riga(std::string_view riga) {
    std::vector<campo_scritto> campi;
    lettore_campi lettore(riga);
    try {
        while (!lettore.fine()) {
            const std::string_view t = lettore.leggi_vista();
            const auto inizio = static_cast<std::size_t>(t.data() - riga.data());
            campi.push_back({inizio, inizio + t.size(), t});
        }
    } catch (const errore_esecuzione&) {
        // An unclosed quote: the fields before it stand.
    }
    // A comma at the end opens one more, empty, field.
    const std::size_t ultimo = riga.find_last_not_of(" \t");
    if (!campi.empty() && ultimo != std::string_view::npos && riga[ultimo] == ',')
        campi.push_back({riga.size(), riga.size(), riga.substr(riga.size())});
    return campi;
}

// The part a line source's header begins: the general section at
// "[generale]", the body at any other.
parte_sorgente parte_dopo(std::string_view intestazione_letta) {
    return contiene_senza_maiuscole(intestazione_letta, "[generale]") ? parte_sorgente::generale
                                                                      : parte_sorgente::corpo;
}

// A blank ends a number field, and the next field begins after the blanks:
// the comma fields of a known kind split where its number fields are read
// so ("orologio, 19 21 30" holds three values).
std::vector<campo_scritto> campi_del_tipo(const std::vector<campo_scritto>& separati, const tipo_lingua& t) {
    std::vector<campo_scritto> campi{separati.front()};
    for (std::size_t i = 1; i < separati.size(); ++i) {
        campo_scritto resto = separati[i];
        for (;;) {
            const std::size_t k = campi.size();
            const bool numero = k <= t.campi.size() && t.campi[k - 1].come != conversione::testo;
            const std::size_t blanco = resto.testo.find_first_of(" \t");
            if (!numero || blanco == std::string_view::npos) {
                campi.push_back(resto);
                break;
            }
            campi.push_back({resto.inizio, resto.inizio + blanco, resto.testo.substr(0, blanco)});
            const std::size_t dopo = resto.testo.find_first_not_of(" \t", blanco);
            if (dopo == std::string_view::npos) break;  // blanks inside quotes, at their end
            resto = {resto.inizio + dopo, resto.fine, resto.testo.substr(dopo)};
        }
    }
    return campi;
}

riga_scritta leggi_riga(std::string_view testo, parte_sorgente parte) {
    riga_scritta r;
    r.parte = parte;
    r.commento = riga_commento(testo);
    if (r.commento) return r;
    r.campi = campi_della_riga(testo);
    if (r.campi.empty()) return r;
    r.intestazione = intestazione(r.campi.front().testo);
    if (!r.intestazione) r.tipo = tipo_della_chiave(r.campi.front().testo, parte);
    if (!r.tipo) return r;
    const std::size_t separati = r.campi.size();
    r.campi = campi_del_tipo(r.campi, *r.tipo);
    r.numeri_tra_blanchi = r.campi.size() != separati;
    return r;
}

}  // namespace

std::optional<std::size_t> riga_scritta::campo_a(std::size_t colonna) const {
    // A field's place runs from past the end of the one before it.
    for (std::size_t i = campi.size(); i > 1; --i)
        if (colonna > campi[i - 2].fine) return i - 1;
    return std::nullopt;
}

const campo_lingua* riga_scritta::campo_lingua_di(std::size_t i) const {
    if (!tipo || i == 0 || i > tipo->campi.size()) return nullptr;
    return &tipo->campi[i - 1];
}

riga_scritta riga_scritta_a(const testo_documento& testo, file_sorgente file, std::size_t i) {
    parte_sorgente parte = file == file_sorgente::treno ? parte_sorgente::treno : parte_sorgente::generale;
    if (file == file_sorgente::linea)
        for (std::size_t k = i; k-- > 0;) {
            const riga_scritta prima = leggi_riga(testo.riga(k), parte);
            if (prima.intestazione) {
                parte = parte_dopo(prima.campi.front().testo);
                break;
            }
        }
    return leggi_riga(testo.riga(i), parte);
}

std::vector<riga_scritta> righe_scritte(const testo_documento& testo, file_sorgente file, bool fino_al_corpo) {
    std::vector<riga_scritta> righe;
    parte_sorgente parte = file == file_sorgente::treno ? parte_sorgente::treno : parte_sorgente::generale;
    for (std::size_t i = 0; i < testo.righe(); ++i) {
        righe.push_back(leggi_riga(testo.riga(i), parte));
        const riga_scritta& r = righe.back();
        if (file == file_sorgente::linea && r.intestazione) {
            parte = parte_dopo(r.campi.front().testo);
            righe.back().parte = parte;
            if (fino_al_corpo && parte == parte_sorgente::corpo) break;
        }
    }
    return righe;
}

std::optional<std::int32_t> numero_scritto(std::string_view campo) {
    if (campo.empty()) return std::nullopt;
    try {
        lettore_campi lettore(campo);
        const std::int32_t v = lettore.leggi_numero();
        if (lettore.fine()) return v;
    } catch (const errore_esecuzione&) {
    }
    return std::nullopt;
}

std::vector<std::int64_t> valori_scritti(const riga_scritta& r) {
    std::vector<std::int64_t> valori;
    for (std::size_t i = 1; i < r.campi.size(); ++i) valori.push_back(numero_scritto(r.campi[i].testo).value_or(0));
    return valori;
}
