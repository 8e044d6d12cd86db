#include "lsp/struttura.h"

#include "files/windows1252.h"
#include "lsp/diagnosi_lsp.h"

using json = nlohmann::json;

namespace {

// LSP's SymbolKind, FoldingRangeKind and InlayHintKind.
constexpr int simbolo_spazio_nomi = 3;
constexpr int simbolo_oggetto = 19;
constexpr int simbolo_evento = 24;
constexpr const char* piega_regione = "region";
constexpr int etichetta_parametro = 2;

// The kinds the outline lists inside their sections.
bool nel_sommario(tipo_riga t) {
    switch (t) {
        case tipo_riga::stazione:
        case tipo_riga::segnale:
        case tipo_riga::rallentamento:
        case tipo_riga::montagna:
        case tipo_riga::cartello_indicatore:
        case tipo_riga::indicatori_vmax: return true;
        default: return false;
    }
}

// A station by its name; the others by their kind and position.
json simbolo_di(const riga_scritta& r, std::size_t i, std::size_t lunghezza) {
    const tipo_lingua& t = *r.tipo;
    const std::string posizione = r.campi.size() > 1 ? std::string(r.campi[1].testo) + " m" : "";
    std::string nome = std::string(t.nome) + (posizione.empty() ? "" : " at " + posizione);
    std::string dettaglio;
    if (t.tipo == tipo_riga::stazione && r.campi.size() > t.campi.size()) {
        nome = windows1252_a_utf8(r.campi[t.campi.size()].testo);
        dettaglio = "station at " + posizione;
    }
    const campo_scritto& chiave = r.campi.front();
    return {{"name", nome.empty() ? std::string(t.nome) : nome},
            {"detail", dettaglio},
            {"kind", t.tipo == tipo_riga::stazione ? simbolo_oggetto : simbolo_evento},
            {"range", intervallo_lsp(i, 0, lunghezza)},
            {"selectionRange", intervallo_lsp(i, chiave.inizio, chiave.fine)}};
}

// Each section: its header's line and the last line of a row before the next.
struct sezione {
    std::size_t intestazione;
    std::size_t ultima;
};
std::vector<sezione> sezioni(const std::vector<riga_scritta>& righe) {
    std::vector<sezione> s;
    for (std::size_t i = 0; i < righe.size(); ++i) {
        if (righe[i].intestazione) s.push_back({i, i});
        else if (!s.empty() && !righe[i].campi.empty()) s.back().ultima = i;
    }
    return s;
}

void aggiungi(json& dati, std::size_t& riga_prima, std::size_t& inizio_prima, std::size_t riga,
              const campo_scritto& c, tipo_gettone tipo) {
    if (c.fine == c.inizio) return;
    const std::size_t inizio = c.inizio;
    dati.push_back(riga - riga_prima);
    dati.push_back(riga == riga_prima ? inizio - inizio_prima : inizio);
    dati.push_back(c.fine - c.inizio);
    dati.push_back(static_cast<int>(tipo));
    dati.push_back(0);
    riga_prima = riga;
    inizio_prima = inizio;
}

tipo_gettone tipo_del_valore(const riga_scritta& r, std::size_t i) {
    const campo_lingua* c = r.campo_lingua_di(i);
    if (!c) return tipo_gettone::senza_corrispondenza;
    if (c->come == conversione::testo) return tipo_gettone::testo;
    return numero_scritto(r.campi[i].testo) ? tipo_gettone::numero : tipo_gettone::senza_corrispondenza;
}

}  // namespace

json legenda_gettoni() {
    return {{"tokenTypes", {"namespace", "keyword", "number", "string", "comment", "invalid"}},
            {"tokenModifiers", json::array()}};
}

json simboli(const testo_documento& testo, file_sorgente file) {
    const std::vector<riga_scritta> righe = righe_scritte(testo, file);
    const std::vector<sezione> divise = sezioni(righe);
    json elenco = json::array();
    json* dentro = &elenco;
    for (std::size_t i = 0, k = 0; i < righe.size(); ++i) {
        const riga_scritta& r = righe[i];
        if (r.intestazione) {
            const std::size_t ultima = divise[k++].ultima;
            const campo_scritto& c = r.campi.front();
            elenco.push_back({{"name", windows1252_a_utf8(c.testo)},
                              {"kind", simbolo_spazio_nomi},
                              {"range", {{"start", posizione_lsp(i, 0)},
                                         {"end", posizione_lsp(ultima, testo.riga(ultima).size())}}},
                              {"selectionRange", intervallo_lsp(i, c.inizio, c.fine)},
                              {"children", json::array()}});
            dentro = &elenco.back()["children"];
        } else if (r.tipo && nel_sommario(r.tipo->tipo)) {
            dentro->push_back(simbolo_di(r, i, testo.riga(i).size()));
        }
    }
    return elenco;
}

json pieghe(const testo_documento& testo, file_sorgente file) {
    json elenco = json::array();
    for (const sezione& s : sezioni(righe_scritte(testo, file)))
        if (s.ultima > s.intestazione)
            elenco.push_back({{"startLine", s.intestazione}, {"endLine", s.ultima}, {"kind", piega_regione}});
    return elenco;
}

json etichette_in_linea(const testo_documento& testo, file_sorgente file, std::size_t prima, std::size_t ultima) {
    json elenco = json::array();
    const std::vector<riga_scritta> righe = righe_scritte(testo, file);
    for (std::size_t i = prima; i <= ultima && i < righe.size(); ++i)
        for (std::size_t k = 1; k < righe[i].campi.size(); ++k)
            if (const campo_lingua* c = righe[i].campo_lingua_di(k))
                elenco.push_back({{"position", posizione_lsp(i, righe[i].campi[k].inizio)},
                                  {"label", std::string(c->etichetta) + ":"},
                                  {"kind", etichetta_parametro},
                                  {"paddingRight", true}});
    return elenco;
}

json gettoni(const testo_documento& testo, file_sorgente file) {
    json dati = json::array();
    std::size_t riga_prima = 0, inizio_prima = 0;
    const std::vector<riga_scritta> righe = righe_scritte(testo, file);
    for (std::size_t i = 0; i < righe.size(); ++i) {
        const riga_scritta& r = righe[i];
        if (r.commento) {
            const std::string_view t = testo.riga(i);
            const std::size_t da = t.find('#');
            aggiungi(dati, riga_prima, inizio_prima, i, {da, t.size(), t.substr(da)}, tipo_gettone::commento);
            continue;
        }
        if (r.campi.empty()) continue;
        aggiungi(dati, riga_prima, inizio_prima, i, r.campi.front(),
                 r.intestazione ? tipo_gettone::sezione
                 : r.tipo       ? tipo_gettone::chiave
                                : tipo_gettone::senza_corrispondenza);
        for (std::size_t k = 1; k < r.campi.size(); ++k)
            aggiungi(dati, riga_prima, inizio_prima, i, r.campi[k], tipo_del_valore(r, k));
    }
    return {{"data", std::move(dati)}};
}
