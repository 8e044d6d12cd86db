#pragma once

// A client that drives the language server in memory: messages in, the
// frames it writes parsed back, time moved by hand.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "files/scrittore_testo.h"
#include "lsp/jsonrpc.h"
#include "lsp/servitore.h"
#include "scenario/sorgenti_incorporate.h"
#include "support/piattaforma_memoria.h"

namespace prova_lsp {

using json = nlohmann::json;

// Every frame of a server's output, parsed.
inline std::vector<json> messaggi_in(const std::string& uscita) {
    std::istringstream in(uscita);
    std::vector<json> messaggi;
    while (auto m = leggi_messaggio(in, std::size_t{1} << 30)) messaggi.push_back(json::parse(m->corpo));
    return messaggi;
}

// The embedded scenario's two sources in the folder /r, under the builder's names.
inline const std::string cartella = "/r";
inline const std::string nome_linea = nome_percorso_incorporato + "_linea.txt";
inline const std::string nome_treno = nome_percorso_incorporato + "_" + numero_treno_incorporato + "-.txt";
inline std::string uri_di(const std::string& nome) { return "file://" + cartella + "/" + nome; }

// The text with its first `da` replaced by `a`.
inline std::string sostituito(std::string testo, const std::string& da, const std::string& a) {
    const std::size_t dove = testo.find(da);
    EXPECT_NE(dove, std::string::npos) << da;
    return dove == std::string::npos ? testo : testo.replace(dove, da.size(), a);
}

class cliente_prova {
public:
    using orologio = servitore_lsp::orologio;

    piattaforma_memoria p;
    std::ostringstream uscita;
    servitore_lsp servitore{p, uscita};
    orologio::time_point adesso{};

    explicit cliente_prova(json opzioni = json::object(), json capacita = json::object()) {
        p.file[cartella + "/" + nome_linea] = codifica_testo(righe_linea());
        p.file[cartella + "/" + nome_treno] = codifica_testo(righe_treno());
        richiesta("initialize", {{"processId", nullptr}, {"rootUri", nullptr}, {"capabilities", std::move(capacita)},
                                 {"initializationOptions", std::move(opzioni)}});
        invia_notifica("initialized", json::object());
    }

    // The messages written since the last call.
    std::vector<json> nuovi() {
        std::vector<json> m = messaggi_in(uscita.str());
        uscita.str("");
        return m;
    }

    void invia_notifica(const std::string& metodo, json parametri) {
        servitore.ricevi(json{{"jsonrpc", "2.0"}, {"method", metodo}, {"params", std::move(parametri)}}.dump(), adesso);
    }

    // The answer to a request: its result, or its error object under "error".
    json richiesta(const std::string& metodo, json parametri) {
        const int id = ++ultimo_id_;
        servitore.ricevi(
            json{{"jsonrpc", "2.0"}, {"id", id}, {"method", metodo}, {"params", std::move(parametri)}}.dump(), adesso);
        for (const json& m : nuovi())
            if (m.value("id", json()) == id) return m.contains("error") ? json{{"error", m["error"]}} : m["result"];
        ADD_FAILURE() << "no answer to " << metodo;
        return json();
    }

    void apri(const std::string& nome, const std::string& testo, int versione = 1) {
        invia_notifica("textDocument/didOpen",
                       {{"textDocument", {{"uri", uri_di(nome)}, {"languageId", "scenario"}, {"version", versione},
                                          {"text", testo}}}});
    }
    void cambia(const std::string& nome, const std::string& testo, int versione) {
        invia_notifica("textDocument/didChange", {{"textDocument", {{"uri", uri_di(nome)}, {"version", versione}}},
                                                  {"contentChanges", json::array({{{"text", testo}}})}});
    }

    // The diagnostics published for a document among the messages.
    static std::vector<json> diagnosi_di(const std::vector<json>& messaggi, const std::string& nome) {
        std::vector<json> pubblicate;
        for (const json& m : messaggi)
            if (m.value("method", "") == "textDocument/publishDiagnostics" && m["params"]["uri"] == uri_di(nome))
                pubblicate.push_back(m["params"]["diagnostics"]);
        return pubblicate;
    }

    json posizione(const std::string& nome, std::size_t riga, std::size_t carattere) const {
        return {{"textDocument", {{"uri", uri_di(nome)}}}, {"position", {{"line", riga}, {"character", carattere}}}};
    }

private:
    int ultimo_id_ = 0;
};

}  // namespace prova_lsp
