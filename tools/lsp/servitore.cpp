#include "lsp/servitore.h"

#include <sstream>

#include "comandi.h"
#include "files/windows1252.h"
#include "lsp/aiuti.h"
#include "lsp/coppie.h"
#include "lsp/correzioni.h"
#include "lsp/formattazione.h"
#include "lsp/jsonrpc.h"
#include "lsp/struttura.h"
#include "lsp/uri.h"
#include "view/dati_pagina.h"
#include "view/pagina.h"

using json = nlohmann::json;

namespace {

// JSON-RPC's and LSP's error codes that the server gives.
constexpr int errore_analisi = -32700;
constexpr int richiesta_non_valida = -32600;
constexpr int metodo_sconosciuto = -32601;
constexpr int parametri_non_validi = -32602;
constexpr int errore_interno = -32603;
constexpr int non_inizializzato = -32002;

// LSP's MessageType.
constexpr int messaggio_errore = 1;
constexpr int messaggio_informazione = 3;

// LSP's TextDocumentSyncKind: the whole text on every change.
constexpr int sincronia_intera = 1;

// The name of a file at the end of a path or URI.
std::string nome_in(std::string_view percorso) {
    const std::size_t barra = percorso.find_last_of("/\\");
    return std::string(barra == std::string_view::npos ? percorso : percorso.substr(barra + 1));
}

// The handler of a method in a table of them, if any.
template <typename G, std::size_t n>
const G* gestore_di(const std::pair<std::string_view, G> (&tabella)[n], std::string_view metodo) {
    for (const auto& [nome, gestore] : tabella)
        if (nome == metodo) return &gestore;
    return nullptr;
}

// The place a request is about.
std::pair<std::size_t, std::size_t> posizione_di(const json& parametri) {
    const json& p = parametri.at("position");
    return {p.at("line").get<std::size_t>(), p.at("character").get<std::size_t>()};
}

}  // namespace

servitore_lsp::servitore_lsp(piattaforma& p, std::ostream& out) : p_(p), out_(out) {}

void servitore_lsp::invia(const json& messaggio) {
    scrivi_messaggio(out_, messaggio.dump(-1, ' ', false, json::error_handler_t::replace));
}

void servitore_lsp::errore(const json& id, int codice, const std::string& messaggio) {
    invia({{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", codice}, {"message", messaggio}}}});
}

void servitore_lsp::notifica(const std::string& metodo, json parametri) {
    invia({{"jsonrpc", "2.0"}, {"method", metodo}, {"params", std::move(parametri)}});
}

void servitore_lsp::mostra(int tipo, const std::string& messaggio) {
    notifica("window/showMessage", {{"type", tipo}, {"message", messaggio}});
}

void servitore_lsp::rifiuta_troppo_lungo() {
    // Its id is in the body passed over: nothing to answer to but a null id.
    errore(nullptr, richiesta_non_valida, "the message is longer than a source may be");
}

void servitore_lsp::ricevi(std::string_view corpo, orologio::time_point adesso) {
    const json m = json::parse(corpo, nullptr, false);
    if (m.is_discarded()) return errore(nullptr, errore_analisi, "the message is not JSON (or not UTF-8)");
    if (!m.is_object()) return errore(nullptr, richiesta_non_valida, "the message is not a JSON object");
    const bool richiesta = m.contains("id");
    const json id = richiesta ? m["id"] : json();
    const auto metodo = m.find("method");
    if (metodo == m.end() || !metodo->is_string()) {
        // An answer to a request of ours has none, and wants no answer.
        if (richiesta && !m.contains("result") && !m.contains("error"))
            errore(id, richiesta_non_valida, "the message names no method");
        return;
    }
    const std::string nome = *metodo;
    // A reference, never a copy: a change's params hold the whole text.
    static const json senza_parametri = json::object();
    const json& parametri = m.contains("params") ? m["params"] : senza_parametri;
    if (!inizializzato_ && nome != "initialize" && nome != "exit") {
        if (richiesta) errore(id, non_inizializzato, "initialize comes first");
        return;
    }
    if (spento_ && richiesta) return errore(id, richiesta_non_valida, "the server is shut down; only exit is left");
    try {
        if (richiesta && !esegui_richiesta(nome, parametri, id)) errore(id, metodo_sconosciuto, "unknown method " + nome);
        if (!richiesta) esegui_notifica(nome, parametri, adesso);
    } catch (const json::exception& e) {
        if (richiesta) errore(id, parametri_non_validi, e.what());
    } catch (const std::exception& e) {
        if (richiesta)
            errore(id, errore_interno, e.what());
        else
            mostra(messaggio_errore, e.what());
    }
}

bool servitore_lsp::esegui_richiesta(const std::string& metodo, const json& parametri, const json& id) {
    static constexpr std::pair<std::string_view, richiesta> richieste[] = {
        {"initialize", &servitore_lsp::inizializza},
        {"shutdown", &servitore_lsp::spegni},
        {"textDocument/hover", &servitore_lsp::passaggio},
        {"textDocument/completion", &servitore_lsp::completa},
        {"textDocument/signatureHelp", &servitore_lsp::firma},
        {"textDocument/documentSymbol", &servitore_lsp::sommario},
        {"textDocument/foldingRange", &servitore_lsp::piega},
        {"textDocument/inlayHint", &servitore_lsp::etichette},
        {"textDocument/semanticTokens/full", &servitore_lsp::colora},
        {"textDocument/codeAction", &servitore_lsp::correggi},
        {"textDocument/formatting", &servitore_lsp::formatta},
        {"workspace/executeCommand", &servitore_lsp::esegui_comando},
    };
    const richiesta* gestore = gestore_di(richieste, metodo);
    if (gestore) invia({{"jsonrpc", "2.0"}, {"id", id}, {"result", (this->**gestore)(parametri)}});
    return gestore != nullptr;
}

void servitore_lsp::esegui_notifica(const std::string& metodo, const json& parametri, orologio::time_point adesso) {
    static constexpr std::pair<std::string_view, notifica_client> notifiche[] = {
        {"initialized", &servitore_lsp::inizializzato},
        {"exit", &servitore_lsp::esci},
        {"textDocument/didOpen", &servitore_lsp::apri},
        {"textDocument/didChange", &servitore_lsp::cambia},
        {"textDocument/didClose", &servitore_lsp::chiudi},
    };
    // A notification of any other method is passed over.
    if (const notifica_client* gestore = gestore_di(notifiche, metodo)) (this->**gestore)(parametri, adesso);
}

// --- the life of the connection --------------------------------------------

json servitore_lsp::inizializza(const json& parametri) {
    const json opzioni = parametri.is_object() ? parametri.value("initializationOptions", json::object()) : json();
    // Options of another shape are no reason to refuse the connection.
    rigoroso_ = opzioni.is_object() && opzioni.value("strict", json()) == true;
    const json mostra = parametri.is_object() ? parametri.value("/capabilities/window/showDocument/support"_json_pointer, json())
                                              : json();
    mostra_documenti_ = mostra == true;
    inizializzato_ = true;
    return {{"capabilities",
             {{"positionEncoding", "utf-16"},
              {"textDocumentSync", {{"openClose", true}, {"change", sincronia_intera}}},
              {"hoverProvider", true},
              {"completionProvider", {{"triggerCharacters", {"["}}}},
              {"signatureHelpProvider", {{"triggerCharacters", {","}}}},
              {"documentSymbolProvider", true},
              {"foldingRangeProvider", true},
              {"inlayHintProvider", true},
              {"semanticTokensProvider", {{"legend", legenda_gettoni()}, {"full", true}}},
              {"codeActionProvider", {{"codeActionKinds", {"quickfix"}}}},
              {"documentFormattingProvider", true},
              {"executeCommandProvider", {{"commands", {comando_visore}}}}}},
            {"serverInfo", {{"name", "scenario_tool lsp"}}}};
}

json servitore_lsp::spegni(const json&) {
    spento_ = true;
    return nullptr;
}

void servitore_lsp::inizializzato(const json&, orologio::time_point) {}

void servitore_lsp::esci(const json&, orologio::time_point) { finito_ = true; }

// --- the open documents ------------------------------------------------------

bool servitore_lsp::metti_testo(documento_aperto& d, std::string_view utf8) {
    std::string testo = windows1252_del_client(utf8);
    if (testo.size() > byte_massimi_sorgente) {
        mostra(messaggio_errore, d.uri + " holds " + std::to_string(testo.size()) + " bytes; a source may hold at most " +
                                     std::to_string(byte_massimi_sorgente) + ", so it is not checked");
        return false;
    }
    d.testo = std::move(testo);
    return true;
}

void servitore_lsp::apri(const json& parametri, orologio::time_point adesso) {
    const json& doc = parametri.at("textDocument");
    documento_aperto d;
    d.uri = doc.at("uri").get<std::string>();
    d.percorso = percorso_da_uri(d.uri);
    d.versione = doc.value("version", std::int64_t{0});
    if (!metti_testo(d, doc.at("text").get_ref<const std::string&>())) return;
    const std::string uri = d.uri;
    documenti_[uri] = std::move(d);
    // The others may be compiled with its unsaved text now.
    rimanda_tutti(adesso);
    in_attesa_.erase(uri);
    pubblica(documenti_.at(uri));
}

void servitore_lsp::cambia(const json& parametri, orologio::time_point adesso) {
    const json& doc = parametri.at("textDocument");
    auto it = documenti_.find(doc.at("uri").get<std::string>());
    const json& cambi = parametri.at("contentChanges");
    if (it == documenti_.end() || cambi.empty()) return;
    it->second.versione = doc.value("version", it->second.versione);
    if (!metti_testo(it->second, cambi.back().at("text").get_ref<const std::string&>())) {
        notifica("textDocument/publishDiagnostics", {{"uri", it->first}, {"diagnostics", json::array()}});
        in_attesa_.erase(it->first);
        documenti_.erase(it);
        return;
    }
    rimanda_tutti(adesso);
}

void servitore_lsp::chiudi(const json& parametri, orologio::time_point adesso) {
    const std::string uri = parametri.at("textDocument").at("uri").get<std::string>();
    if (documenti_.erase(uri) == 0) return;
    in_attesa_.erase(uri);
    notifica("textDocument/publishDiagnostics", {{"uri", uri}, {"diagnostics", json::array()}});
    rimanda_tutti(adesso);
}

// The file a document is by its name: a train source's, else the line source's.
file_sorgente servitore_lsp::file_di(const documento_aperto& d) {
    return riconosci_nome(nome_in(d.percorso.value_or(d.uri))).tipo == nome_sorgente::tipo::treno
               ? file_sorgente::treno
               : file_sorgente::linea;
}

const servitore_lsp::documento_aperto& servitore_lsp::documento_di(const json& parametri) const {
    const std::string uri = parametri.at("textDocument").at("uri").get<std::string>();
    auto it = documenti_.find(uri);
    if (it == documenti_.end()) throw std::invalid_argument("the document " + uri + " is not open");
    return it->second;
}

// --- what the server tells at a place ------------------------------------------

json servitore_lsp::passaggio(const json& parametri) {
    const documento_aperto& d = documento_di(parametri);
    const sorgenti_documento s = sorgenti_di(d);
    const testo_documento testo(d.testo);
    const auto [riga, colonna] = posizione_di(parametri);
    const luogo_scritto luogo{testo, s.file, riga, colonna};
    std::optional<stazione_compilata> stazione;
    if (su_nome_di_stazione(luogo)) stazione = stazione_nel_modello(s.testi, s.nome_percorso, s.numero_treno, riga);
    const std::optional<std::string> detto =
        testo_al_passaggio(luogo, progressive_del_testo(testo_documento(s.testi.linea)), stazione);
    if (!detto) return nullptr;
    return {{"contents", {{"kind", "markdown"}, {"value", *detto}}}};
}

json servitore_lsp::completa(const json& parametri) {
    const documento_aperto& d = documento_di(parametri);
    const auto [riga, colonna] = posizione_di(parametri);
    return completamenti({testo_documento(d.testo), file_di(d), riga, colonna});
}

json servitore_lsp::firma(const json& parametri) {
    const documento_aperto& d = documento_di(parametri);
    const auto [riga, colonna] = posizione_di(parametri);
    return firma_della_riga({testo_documento(d.testo), file_di(d), riga, colonna});
}

// --- the whole document ----------------------------------------------------------

json servitore_lsp::sommario(const json& parametri) {
    const documento_aperto& d = documento_di(parametri);
    return simboli(testo_documento(d.testo), file_di(d));
}

json servitore_lsp::piega(const json& parametri) {
    const documento_aperto& d = documento_di(parametri);
    return pieghe(testo_documento(d.testo), file_di(d));
}

json servitore_lsp::etichette(const json& parametri) {
    const documento_aperto& d = documento_di(parametri);
    const json& intervallo = parametri.at("range");
    return etichette_in_linea(testo_documento(d.testo), file_di(d), intervallo.at("start").at("line").get<std::size_t>(),
                              intervallo.at("end").at("line").get<std::size_t>());
}

json servitore_lsp::colora(const json& parametri) {
    const documento_aperto& d = documento_di(parametri);
    return gettoni(testo_documento(d.testo), file_di(d));
}

// A quick fix for each of the server's warnings that has one obvious repair,
// and the row in the route viewer.
json servitore_lsp::correggi(const json& parametri) {
    const documento_aperto& d = documento_di(parametri);
    const testo_documento testo(d.testo);
    json azioni = json::array();
    for (const json& diagnosi : parametri.at("context").at("diagnostics")) {
        const json codice = diagnosi.value("code", json());
        if (!codice.is_string() || diagnosi.value("source", "") != fonte_diagnosi) continue;
        const json& inizio = diagnosi.at("range").at("start");
        const auto riga = inizio.at("line").get<std::size_t>();
        const std::optional<correzione> c =
            correzione_di(codice.get<std::string>(), testo, file_di(d), riga, inizio.at("character").get<std::size_t>());
        if (!c) continue;
        json modifiche = json::array();
        for (const modifica_riga& m : c->modifiche)
            modifiche.push_back({{"range", intervallo_lsp(m.riga, m.da, m.a)}, {"newText", windows1252_a_utf8(m.testo)}});
        azioni.push_back({{"title", c->titolo},
                          {"kind", "quickfix"},
                          {"diagnostics", {diagnosi}},
                          {"isPreferred", true},
                          {"edit", {{"changes", {{d.uri, std::move(modifiche)}}}}}});
    }
    const auto riga = parametri.at("range").at("start").at("line").get<std::int64_t>();
    const json visore = {{"title", "Show this row in the route viewer"},
                         {"command", comando_visore},
                         {"arguments", {d.uri, riga}}};
    azioni.push_back({{"title", visore["title"]}, {"command", visore}});
    return azioni;
}

// The rows laid out anew, only when the compile stays byte for byte the same.
json servitore_lsp::formatta(const json& parametri) {
    const documento_aperto& d = documento_di(parametri);
    const testo_documento righe(d.testo);
    const std::vector<riga_nuova> nuove = righe_formattate(righe, file_di(d));
    json modifiche = json::array();
    if (nuove.empty()) return modifiche;
    const sorgenti_documento s = sorgenti_di(d);
    testi_sorgente dopo = s.testi;
    (s.file == file_sorgente::linea ? dopo.linea : dopo.treno) = con_righe(d.testo, nuove);
    if (!stessa_compilazione(s.testi, dopo, s.nome_percorso, s.numero_treno)) {
        mostra(messaggio_informazione, "the source is left as written: laid out anew, it would compile differently");
        return modifiche;
    }
    for (const auto& [i, t] : nuove)
        modifiche.push_back({{"range", intervallo_lsp(i, 0, righe.riga(i).size())}, {"newText", windows1252_a_utf8(t)}});
    return modifiche;
}

// --- the route viewer ------------------------------------------------------------

json servitore_lsp::esegui_comando(const json& parametri) {
    if (parametri.at("command") != comando_visore)
        throw std::invalid_argument(std::string("unknown command ").append(parametri.at("command").dump()));
    const json& argomenti = parametri.at("arguments");
    mostra_nel_visore(argomenti.at(0).get<std::string>(), argomenti.at(1).get<std::int64_t>());
    return nullptr;
}

// The page of the document's pair, as view writes it from the sources,
// beside them under view's name for it (NAME_NUMBER.html), shown at the row.
void servitore_lsp::mostra_nel_visore(const std::string& uri, std::int64_t riga) {
    const documento_aperto& d = documento_di({{"textDocument", {{"uri", uri}}}});
    if (!d.percorso) throw std::invalid_argument(uri + " is not a file: the page is written beside the sources");
    const sorgenti_documento s = sorgenti_di(d);
    const std::string cartella = p_.cartella_di(*d.percorso);
    const auto percorso_di = [&](const std::string& nome) { return nome.empty() ? nome : p_.unisci_percorso(cartella, nome); };
    const nomi_sorgenti nomi{percorso_di(s.coppia.nomi.linea), percorso_di(s.coppia.nomi.treno)};
    const std::string nome_pagina = s.nome_percorso + "_" + s.numero_treno + ".html";
    const std::string pagina = p_.unisci_percorso(cartella, nome_pagina);
    if (auto motivo = sorgente_tra_gli_scritti({nomi.linea, nomi.treno}, {pagina})) throw std::invalid_argument(*motivo);
    const compilazione_autore c = compila_per_autore(s.testi, s.nome_percorso, s.numero_treno, 1, nomi);
    const esito_verifica e = verifica(s.testi, s.nome_percorso, s.numero_treno, nomi);
    const editor_pagina collegamenti{modello_editor("vscode"), {percorso_url(nomi.linea), percorso_url(nomi.treno)}};
    std::ostringstream avvisi;
    {
        const auto blocco = prendi_cartella(p_, cartella, {nome_pagina}, avvisi);
        sostituisci_file(p_, pagina, pagina_html(dati_da_sorgenti(c, e, nomi, collegamenti), ""));
    }
    // A leftover that would not go, a lock of another user's: said, not lost.
    if (!avvisi.str().empty()) mostra(messaggio_informazione, avvisi.str());
    // The page finds the row by the name its data give the file.
    std::string indirizzo = uri_da_percorso(pagina);
    indirizzo += "#riga=";
    indirizzo += percorso_codificato(s.file == file_sorgente::linea ? nomi.linea : nomi.treno);
    indirizzo += ':';
    indirizzo += std::to_string(riga + 1);
    // A client that opens no page is told where it is.
    if (!mostra_documenti_) {
        std::string detto = "the route viewer's page, at the row: ";
        detto += indirizzo;
        return mostra(messaggio_informazione, detto);
    }
    std::string id = "visore-";
    id += std::to_string(++richieste_nostre_);
    invia({{"jsonrpc", "2.0"},
           {"id", id},
           {"method", "window/showDocument"},
           {"params", {{"uri", indirizzo}, {"external", true}}}});
}

// --- diagnostics -----------------------------------------------------------------

// An open document's unsaved text, else the file's, else nothing.
std::string servitore_lsp::testo_di(const std::string& cartella, const std::string& nome) const {
    const std::string percorso = p_.unisci_percorso(cartella, nome);
    for (const auto& [uri, d] : documenti_)
        if (d.percorso == percorso) return d.testo;
    try {
        return p_.leggi_file(percorso, limite_sorgente);
    } catch (const errore_file&) {
        return {};
    }
}

servitore_lsp::sorgenti_documento servitore_lsp::sorgenti_di(const documento_aperto& d) const {
    const std::string nome = nome_in(d.percorso.value_or(d.uri));
    const std::string cartella = d.percorso ? p_.cartella_di(*d.percorso) : std::string();
    std::vector<std::string> nella_cartella;
    if (d.percorso) {
        try {
            nella_cartella = p_.elenca_cartella(cartella);
        } catch (const errore_file&) {
        }
        for (const auto& [uri, altro] : documenti_)
            if (altro.percorso && p_.cartella_di(*altro.percorso) == cartella)
                nella_cartella.push_back(nome_in(*altro.percorso));
    }
    const coppia_sorgenti c = coppia_di(nome, nella_cartella);
    sorgenti_documento s;
    s.file = !c.da_solo && c.treno == nome ? file_sorgente::treno : file_sorgente::linea;
    s.da_solo = c.da_solo;
    const bool nomi_validi = !controlla_nomi(c.nome_percorso, c.numero_treno);
    s.nome_percorso = nomi_validi ? c.nome_percorso : "check";
    s.numero_treno = nomi_validi ? c.numero_treno : "0";
    s.coppia.nomi = {c.linea, c.treno};
    for (const file_sorgente f : {file_sorgente::linea, file_sorgente::treno}) {
        const std::string& meta = f == file_sorgente::linea ? c.linea : c.treno;
        std::string& testo = f == file_sorgente::linea ? s.testi.linea : s.testi.treno;
        std::string& uri = s.coppia.uri[f == file_sorgente::linea ? 0 : 1];
        if (f == s.file) {
            testo = d.testo;
            uri = d.uri;
        } else if (d.percorso && !meta.empty()) {
            testo = testo_di(cartella, meta);
            uri = uri_da_percorso(p_.unisci_percorso(cartella, meta));
        }
    }
    return s;
}

void servitore_lsp::pubblica(const documento_aperto& d) {
    const sorgenti_documento s = sorgenti_di(d);
    if (s.da_solo && detti_da_soli_.insert(d.uri).second)
        mostra(messaggio_informazione, nome_in(d.uri) +
                                           " is named neither ROUTE_linea.txt nor ROUTE_TRAIN-.txt, so it is checked "
                                           "alone, as a line source without a train source");
    const esito_verifica e = verifica(s.testi, s.nome_percorso, s.numero_treno, s.coppia.nomi);
    notifica("textDocument/publishDiagnostics",
             {{"uri", d.uri},
              {"version", d.versione},
              {"diagnostics", diagnosi_lsp(e, s.file, testo_documento(d.testo), s.coppia, rigoroso_)}});
}

// A change in one document may change what every open one is compiled with.
void servitore_lsp::rimanda_tutti(orologio::time_point adesso) {
    for (const auto& [uri, d] : documenti_) in_attesa_[uri] = adesso + attesa_diagnosi;
}

std::optional<servitore_lsp::orologio::time_point> servitore_lsp::prossima_scadenza() const {
    std::optional<orologio::time_point> prima;
    for (const auto& [uri, quando] : in_attesa_)
        if (!prima || quando < *prima) prima = quando;
    return prima;
}

void servitore_lsp::scadenze(orologio::time_point adesso) {
    for (auto it = in_attesa_.begin(); it != in_attesa_.end();) {
        if (it->second > adesso) {
            ++it;
            continue;
        }
        const std::string uri = it->first;
        it = in_attesa_.erase(it);
        try {
            if (auto d = documenti_.find(uri); d != documenti_.end()) pubblica(d->second);
        } catch (const std::exception& e) {
            mostra(messaggio_errore, e.what());
        }
    }
}
