#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "authoring/avvisi.h"
#include "lsp/diagnosi_lsp.h"
#include "platform/piattaforma.h"

// The command that opens the route viewer's page at a row, with the
// document's URI and the row's line (from 0) as its arguments.
inline constexpr std::string_view comando_visore = "scenario.showInViewer";

// The language server: one message in at a time, its answers and
// notifications out as LSP frames. Time comes from outside (adesso), so that
// a test drives the debounce without waiting.
class servitore_lsp {
public:
    using orologio = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds attesa_diagnosi{100};

    servitore_lsp(piattaforma& p, std::ostream& out);

    // One message's body, as read.
    void ricevi(std::string_view corpo, orologio::time_point adesso);
    // A body over the size limit: answered with an error, to no id.
    void rifiuta_troppo_lungo();
    // When the next pending diagnostics are due, if any.
    std::optional<orologio::time_point> prossima_scadenza() const;
    // Publishes the diagnostics that are due by adesso.
    void scadenze(orologio::time_point adesso);
    // The client said exit.
    bool finito() const { return finito_; }
    // The status to exit with: 0 after shutdown, 1 otherwise.
    int stato_uscita() const { return spento_ ? 0 : 1; }

    // A request's handler gives its result; a notification's gives nothing.
    using richiesta = nlohmann::json (servitore_lsp::*)(const nlohmann::json& parametri);
    using notifica_client = void (servitore_lsp::*)(const nlohmann::json& parametri, orologio::time_point adesso);

private:
    struct documento_aperto {
        std::string uri;
        std::optional<std::string> percorso;  // a file: URI's path
        std::string testo;                    // Windows-1252, as the file would hold it
        std::int64_t versione = 0;
    };
    // A document with the other half it is compiled with.
    struct sorgenti_documento {
        testi_sorgente testi;
        file_sorgente file = file_sorgente::linea;  // which half the document is
        std::string nome_percorso;
        std::string numero_treno;
        file_della_coppia coppia;
        bool da_solo = false;
    };

    void invia(const nlohmann::json& messaggio);
    void errore(const nlohmann::json& id, int codice, const std::string& messaggio);
    void notifica(const std::string& metodo, nlohmann::json parametri);
    void mostra(int tipo, const std::string& messaggio);

    bool esegui_richiesta(const std::string& metodo, const nlohmann::json& parametri, const nlohmann::json& id);
    void esegui_notifica(const std::string& metodo, const nlohmann::json& parametri, orologio::time_point adesso);

    nlohmann::json inizializza(const nlohmann::json& parametri);
    nlohmann::json spegni(const nlohmann::json& parametri);
    void inizializzato(const nlohmann::json& parametri, orologio::time_point adesso);
    void esci(const nlohmann::json& parametri, orologio::time_point adesso);
    void apri(const nlohmann::json& parametri, orologio::time_point adesso);
    void cambia(const nlohmann::json& parametri, orologio::time_point adesso);
    void chiudi(const nlohmann::json& parametri, orologio::time_point adesso);
    nlohmann::json passaggio(const nlohmann::json& parametri);
    nlohmann::json completa(const nlohmann::json& parametri);
    nlohmann::json firma(const nlohmann::json& parametri);
    nlohmann::json sommario(const nlohmann::json& parametri);
    nlohmann::json piega(const nlohmann::json& parametri);
    nlohmann::json etichette(const nlohmann::json& parametri);
    nlohmann::json colora(const nlohmann::json& parametri);
    nlohmann::json correggi(const nlohmann::json& parametri);
    nlohmann::json formatta(const nlohmann::json& parametri);
    nlohmann::json esegui_comando(const nlohmann::json& parametri);
    void mostra_nel_visore(const std::string& uri, std::int64_t riga);

    // The document a request is about; throws a JSON error when it is not open.
    const documento_aperto& documento_di(const nlohmann::json& parametri) const;
    static file_sorgente file_di(const documento_aperto& d);
    bool metti_testo(documento_aperto& d, std::string_view utf8);
    sorgenti_documento sorgenti_di(const documento_aperto& d) const;
    std::string testo_di(const std::string& cartella, const std::string& nome) const;
    void pubblica(const documento_aperto& d);
    void rimanda_tutti(orologio::time_point adesso);

    piattaforma& p_;
    std::ostream& out_;
    std::map<std::string, documento_aperto> documenti_;      // by URI
    std::map<std::string, orologio::time_point> in_attesa_;  // URI -> when its diagnostics are due
    std::set<std::string> detti_da_soli_;                    // URIs told they are compiled alone
    bool rigoroso_ = false;
    bool inizializzato_ = false;
    bool spento_ = false;
    bool finito_ = false;
    std::int64_t richieste_nostre_ = 0;  // the ids of the server's own requests
    bool mostra_documenti_ = false;      // the client opens a page asked for (window/showDocument)
};
