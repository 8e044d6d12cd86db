#include "compile/compilazione.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <vector>

#include "compile/in_parallelo.h"
#include "files/nomi_file.h"
#include "files/sostituzione_file.h"
#include "line/memorizza_linea.h"
#include "line/planimetria.h"
#include "model/conversioni.h"
#include "output/file_binari.h"
#include "postpass/post_passo.h"
#include "train/memorizza_treno.h"

namespace {

void gestore_guasto(registro_problemi& log, sorgenti_compilazione& sorgenti, const std::string& dettaglio) {
    // The failure belongs to the row in hand; deleting the sources does not.
    log.registra(problema_guasto, std::nullopt, dettaglio);
    log.riga_in_corso.reset();
    for (file_sorgente quale : {file_sorgente::linea, file_sorgente::treno}) {
        try {
            if (sorgenti.esiste(quale)) sorgenti.elimina(quale);
        } catch (const errore_esecuzione& e) {
            log.registra(problema_guasto, std::nullopt, e.what());
        }
    }
}

// From this many metres on, the plan's steps are made on a thread of their
// own: the rows hand their runs to it as they are read, so that the steps
// take the second core while the line is read and go on beside the train
// half, followed as they are made; fewer are not worth the thread.
constexpr std::int64_t metri_per_un_thread = 100000;
// How far the steps go between two words to whoever follows them.
constexpr std::int64_t metri_tra_avvisi = 32768;

// The plan's steps the line half took down, made on every way out of the
// compile, a failure included, so that the model is the one a row-by-row
// compile leaves. Only the line half writes the plan, and nothing after it
// reads the plan, so the steps may run beside the rows that take them down
// and beside the train half, and be followed as they are made.
class passi_in_sospeso {
public:
    passi_in_sospeso(scenario& s, stato_linea& stato, const seguito_planimetria& segui)
        : s_(s), stato_(stato), segui_(segui) {}
    passi_in_sospeso(const passi_in_sospeso&) = delete;
    passi_in_sospeso& operator=(const passi_in_sospeso&) = delete;
    // Leaving on a failure, which is what gets reported. Whoever follows
    // the plan waits no longer, whether or not every step was made.
    ~passi_in_sospeso() {
        try {
            finisci();
        } catch (const std::exception&) {
        }
        avanzamento_->chiudi();
    }

    // The plan has just been made. On a long route the thread that makes the
    // steps starts now, and the rows hand it their runs as they go.
    void prepara() {
        if (s_.planimetria.metri < metri_per_un_thread) return;
        try {
            thread_.emplace([this] { fai_passi_consegnati(); });
        } catch (const std::system_error&) {
            return;  // No thread to be had: the steps are made at the end.
        }
        stato_.consegna = [this](std::vector<passi_planimetria>& passi) { consegna(passi); };
    }

    // The line half has taken every step down: their tags are final, and the
    // last runs go to the thread.
    void avvia() {
        if (!thread_) return;
        chiudi_consegne(true);
        if (segui_) segui_(planimetria_in_corso(s_.planimetria, avanzamento_));
    }

    // Every run was checked when taken down; should one fail all the same,
    // it fails here, as any failure of the compile. Runs the line half took
    // down and did not hand on (it stopped) follow those it did.
    void finisci() {
        chiudi_consegne(false);
        if (thread_) thread_->attendi();
        fai_passi_planimetria(s_, stato_);
        avanzamento_->chiudi();
    }

private:
    void consegna(std::vector<passi_planimetria>& passi) {
        std::vector<passi_planimetria> lotto;
        lotto.reserve(passi.size());
        lotto.swap(passi);
        {
            const std::lock_guard<std::mutex> chiave(m_);
            lotti_.push_back(std::move(lotto));
        }
        arrivato_.notify_one();
    }

    // Ends the handing on. With tutte the runs not handed on yet go too;
    // without, they are left to finisci.
    void chiudi_consegne(bool tutte) {
        stato_.consegna = nullptr;
        if (tutte) consegna(stato_.passi_da_fare);
        {
            const std::lock_guard<std::mutex> chiave(m_);
            chiuse_ = true;
        }
        arrivato_.notify_one();
    }

    // The thread: the runs in the order they were handed on. Only avvia,
    // which hands on every run, lets the plan be followed, so the thread's
    // end is the plan's for whoever follows it.
    void fai_passi_consegnati() {
        std::int64_t detti = 0;
        const auto fatti = [&](std::int64_t metri) {
            if (metri - detti < metri_tra_avvisi) return;
            avanzamento_->segna(metri);
            detti = metri;
        };
        std::vector<passi_planimetria> lotto;
        while (prendi_lotto(lotto)) fai_passi_planimetria(s_, lotto, fatti);
        avanzamento_->chiudi();
    }

    // False once the handing on is over and every run handed on is made.
    bool prendi_lotto(std::vector<passi_planimetria>& lotto) {
        std::unique_lock<std::mutex> chiave(m_);
        arrivato_.wait(chiave, [&] { return chiuse_ || !lotti_.empty(); });
        if (lotti_.empty()) return false;
        lotto = std::move(lotti_.front());
        lotti_.pop_front();
        return true;
    }

    scenario& s_;
    stato_linea& stato_;
    const seguito_planimetria& segui_;
    std::shared_ptr<avanzamento_passi> avanzamento_ = std::make_shared<avanzamento_passi>();
    std::mutex m_;
    std::condition_variable arrivato_;
    std::deque<std::vector<passi_planimetria>> lotti_;
    bool chiuse_ = false;
    std::optional<in_parallelo> thread_;
};

void compila_le_due_meta(scenario& s, registro_problemi& log, sorgenti_compilazione& sorgenti, stato_linea& linea,
                         passi_in_sospeso& planimetria) {
    esito_riga esito =
        memorizza_linea(s, log, sorgenti.leggi(file_sorgente::linea), linea, [&] { planimetria.prepara(); });
    sorgenti.elimina(file_sorgente::linea);
    if (esito == esito_riga::ritorna) return;
    completa_linea(s, linea);
    planimetria.avvia();

    stato_treno treno;
    esito = memorizza_treno(s, log, sorgenti.leggi(file_sorgente::treno), linea.voce_testo, treno);
    sorgenti.elimina(file_sorgente::treno);
    if (esito == esito_riga::ritorna) return;
    completa_treno(s, log, treno);
}

void compila_sorgenti(scenario& s, registro_problemi& log, sorgenti_compilazione& sorgenti,
                      const seguito_planimetria& segui) {
    if (!sorgenti.esiste(file_sorgente::linea)) {
        log.registra(problema_manca_linea);
        return;
    }
    stato_linea linea;
    passi_in_sospeso planimetria(s, linea, segui);
    compila_le_due_meta(s, log, sorgenti, linea, planimetria);
    planimetria.finisci();
}

}  // namespace

void memorizza_dati(scenario& s, registro_problemi& log, sorgenti_compilazione& sorgenti,
                    const seguito_planimetria& segui) {
    try {
        compila_sorgenti(s, log, sorgenti, segui);
    } catch (const std::exception& e) {
        // Any failure, an index outside the model included, ends the compile
        // in code 25 rather than in a crash.
        gestore_guasto(log, sorgenti, e.what());
    }
}

void compila_in(risultato_percorso& r, const std::string& nome_percorso, const std::string& numero_treno,
                std::int32_t j, sorgenti_compilazione& sorgenti, registro_righe* righe,
                const seguito_planimetria& segui) {
    r = risultato_percorso{};
    r.registro.righe = righe;
    r.modello.nome_percorso = nome_percorso;
    r.modello.numero_treno = numero_treno;
    r.modello.j = j;
    memorizza_dati(r.modello, r.registro, sorgenti, segui);
    if (!r.modello.celle_create()) {
        r.esito = esito_percorso::senza_celle;
        return;
    }
    post_passo(r.modello, r.registro);
    if ((r.conflitto = timbra(r.modello))) r.esito = esito_percorso::conflitto;
}

risultato_percorso compila(const std::string& nome_percorso, const std::string& numero_treno, std::int32_t j,
                           sorgenti_compilazione& sorgenti, registro_righe* righe) {
    risultato_percorso r;
    compila_in(r, nome_percorso, numero_treno, j, sorgenti, righe, {});
    return r;
}

namespace {

// The plan's file, streamed (the plan of the longest route is 20 MB) into
// its temporary file, waiting for the steps when attendi is given.
file_preparato prepara_planimetria(const vista_planimetria& planimetria, const attesa_metri& attendi, piattaforma& p,
                                   const std::string& percorso) {
    return prepara_file_a_blocchi(
        p, percorso,
        [&](const scrittore_blocchi& scrivi) { codifica_planimetria_a_blocchi(planimetria, scrivi, attendi); },
        byte_planimetria(planimetria));
}

}  // namespace

file_preparato prepara_planimetria(const planimetria_in_corso& in_corso, piattaforma& p, const std::string& percorso) {
    return prepara_planimetria(
        in_corso.vista(), [&](std::int64_t metro) { in_corso.attendi(metro); }, p, percorso);
}

void binari_preparati::posa() {
    for (std::optional<file_preparato>* f : {&planimetria, &voci, &celle})
        if (*f) (*f)->posa();
}

void prepara_voci_e_celle(binari_preparati& b, const scenario& s, piattaforma& p, const std::string& cartella) {
    const nomi_file nomi = nomi_scenario(s.nome_percorso, s.numero_treno);
    b.voci.emplace(prepara_file(p, p.unisci_percorso(cartella, nomi.voci), codifica_voci(s.voci)));
    b.celle.emplace(prepara_file(p, p.unisci_percorso(cartella, nomi.celle), codifica_celle(s.celle)));
}

void prepara_planimetria(binari_preparati& b, const scenario& s, piattaforma& p, const std::string& cartella,
                         std::optional<file_preparato> scritta) {
    if (scritta) {
        b.planimetria.emplace(std::move(*scritta));
        return;
    }
    if (s.j == 0) return;
    const std::string percorso =
        p.unisci_percorso(cartella, nomi_scenario(s.nome_percorso, s.numero_treno).planimetria);
    b.planimetria.emplace(prepara_planimetria(s.planimetria.vista(), {}, p, percorso));
}

void scrivi_binari(const scenario& s, piattaforma& p, const std::string& cartella) {
    binari_preparati b;
    prepara_planimetria(b, s, p, cartella);
    prepara_voci_e_celle(b, s, p, cartella);
    b.posa();
}

void memorizza_percorso(risultato_percorso& r, std::int32_t j, sorgenti_compilazione& sorgenti, piattaforma& p,
                        const std::string& cartella, registro_righe* righe) {
    r = compila(r.modello.nome_percorso, r.modello.numero_treno, j, sorgenti, righe);
    if (r.esito == esito_percorso::completo) scrivi_binari(r.modello, p, cartella);
}
