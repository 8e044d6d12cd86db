#include "lsp/diagnosi_lsp.h"

using json = nlohmann::json;

namespace {

// LSP's DiagnosticSeverity.
constexpr int gravita_errore = 1;
constexpr int gravita_avviso = 2;
constexpr int gravita_informazione = 3;

// A row (from 1; 0: the file as a whole, its first line) as a range: the
// columns given (from 1, the last included), or the whole line.
json intervallo_riga(const testo_documento& testo, std::int64_t riga, std::int64_t prima, std::int64_t ultima) {
    const std::size_t r = riga > 0 ? static_cast<std::size_t>(riga - 1) : 0;
    if (prima > 0) return intervallo_lsp(r, static_cast<std::size_t>(prima - 1), static_cast<std::size_t>(ultima));
    return intervallo_lsp(r, 0, testo.riga(r).size());
}

// A row of a file the client may not have open: the whole of its first characters will do.
json luogo(const std::string& uri, std::int64_t riga) {
    const std::size_t r = riga > 0 ? static_cast<std::size_t>(riga - 1) : 0;
    return {{"uri", uri}, {"range", intervallo_lsp(r, 0, 0)}};
}

json base(const diagnosi& d, json intervallo, int gravita, std::string messaggio) {
    json j = {{"range", std::move(intervallo)}, {"severity", gravita}, {"source", fonte_diagnosi}, {"message", std::move(messaggio)}};
    if (d.codice)
        j["code"] = *d.codice;
    else if (!d.nome.empty())
        j["code"] = d.nome;
    return j;
}

void aggiungi_note(json& j, const diagnosi& d, const file_della_coppia& coppia) {
    for (const nota_diagnosi& n : d.note) {
        const std::string& uri = coppia.uri_di(n.file);
        if (n.riga > 0 && !uri.empty())
            j["relatedInformation"].push_back({{"location", luogo(uri, n.riga)}, {"message", n.messaggio}});
        else
            j["message"] = j["message"].get<std::string>() + "\n" + n.messaggio;
    }
}

}  // namespace

json posizione_lsp(std::size_t riga, std::size_t carattere) { return {{"line", riga}, {"character", carattere}}; }

json intervallo_lsp(std::size_t riga, std::size_t da, std::size_t a) {
    return {{"start", posizione_lsp(riga, da)}, {"end", posizione_lsp(riga, a)}};
}

json diagnosi_lsp(const esito_verifica& e, file_sorgente file, const testo_documento& testo,
                  const file_della_coppia& coppia, bool rigoroso) {
    json elenco = json::array();
    for (const diagnosi& d : e.elenco) {
        const int gravita = d.errore() || rigoroso ? gravita_errore : gravita_avviso;
        if (!d.file || *d.file == file) {
            json j = base(d, intervallo_riga(testo, d.riga, d.prima_colonna, d.ultima_colonna), gravita, d.messaggio);
            aggiungi_note(j, d, coppia);
            elenco.push_back(std::move(j));
            // A note on another row of this file is shown there too.
            for (const nota_diagnosi& n : d.note)
                if (n.file == file && n.riga > 0 && n.riga != d.riga)
                    elenco.push_back(base(d, intervallo_riga(testo, n.riga, 0, 0), gravita_informazione, n.messaggio));
        } else if (d.errore()) {
            // The other file's errors stop this one's compile too: said here, pointing there.
            const std::string& nome = *d.file == file_sorgente::linea ? coppia.nomi.linea : coppia.nomi.treno;
            json j = base(d, intervallo_riga(testo, 0, 0, 0), gravita_errore,
                          nome + ":" + std::to_string(d.riga) + ": " + d.messaggio);
            if (const std::string& uri = coppia.uri_di(*d.file); !uri.empty() && d.riga > 0)
                j["relatedInformation"].push_back({{"location", luogo(uri, d.riga)}, {"message", d.messaggio}});
            aggiungi_note(j, d, coppia);
            elenco.push_back(std::move(j));
        }
    }
    return elenco;
}
