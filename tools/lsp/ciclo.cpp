#include "lsp/ciclo.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "lsp/jsonrpc.h"
#include "lsp/servitore.h"

namespace {

// The messages read and not yet handled; shared with the reading thread,
// which may outlive the run when the input never ends.
struct coda_messaggi {
    std::mutex chiave;
    std::condition_variable arrivato;
    std::deque<messaggio_letto> messaggi;
    bool fine = false;  // the input has ended
};

void leggi_tutto(std::istream& in, std::size_t massimo, const std::shared_ptr<coda_messaggi>& coda) {
    for (;;) {
        std::optional<messaggio_letto> m = leggi_messaggio(in, massimo);
        const std::lock_guard<std::mutex> chiave(coda->chiave);
        if (!m) {
            coda->fine = true;
            coda->arrivato.notify_all();
            return;
        }
        coda->messaggi.push_back(std::move(*m));
        coda->arrivato.notify_all();
    }
}

// After exit the reader is waited for a little: an input that ends with the
// exit (a test's, a client's that closes it) lets it end; any other is left
// to the process's end.
constexpr std::chrono::milliseconds attesa_lettore{200};

}  // namespace

int esegui_servitore(std::istream& in, std::ostream& out, piattaforma& p, std::size_t massimo_messaggio) {
    using orologio = servitore_lsp::orologio;
    servitore_lsp servitore(p, out);
    auto coda = std::make_shared<coda_messaggi>();
    std::thread lettore(leggi_tutto, std::ref(in), massimo_messaggio, coda);
    std::unique_lock<std::mutex> chiave(coda->chiave);
    while (!servitore.finito()) {
        const auto pronto = [&] { return !coda->messaggi.empty() || coda->fine; };
        if (const auto scadenza = servitore.prossima_scadenza())
            coda->arrivato.wait_until(chiave, *scadenza, pronto);
        else
            coda->arrivato.wait(chiave, pronto);
        if (coda->messaggi.empty() && coda->fine) break;
        std::deque<messaggio_letto> arrivati;
        arrivati.swap(coda->messaggi);
        chiave.unlock();
        for (const messaggio_letto& m : arrivati) {
            if (m.troppo_lungo)
                servitore.rifiuta_troppo_lungo();
            else
                servitore.ricevi(m.corpo, orologio::now());
            if (servitore.finito()) break;
        }
        servitore.scadenze(orologio::now());
        chiave.lock();
    }
    const bool finita = coda->arrivato.wait_for(chiave, attesa_lettore, [&] { return coda->fine; });
    chiave.unlock();
    if (finita)
        lettore.join();
    else
        lettore.detach();
    return servitore.stato_uscita();
}
