#include "compile/compilazione.h"

#include "files/nomi_file.h"
#include "files/sostituzione_file.h"
#include "line/memorizza_linea.h"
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

// From this many metres on, the plan's file is encoded and written on a
// thread of its own as soon as the line half has made the plan, beside the
// train half (saving a sixth of the longest compile); fewer are not worth
// the thread. Nothing after the line half writes the plan.
constexpr std::int64_t metri_per_un_thread = 100000;

file_preparato prepara_planimetria(const vista_planimetria& planimetria, const destinazione_binari& d,
                                   const std::string& nome) {
    // 20 MB on the longest route: encoded block by block into its file,
    // never whole in memory.
    return prepara_file_a_blocchi(
        d.p, d.p.unisci_percorso(d.cartella, nome),
        [&](const scrittore_blocchi& scrivi) { codifica_planimetria_a_blocchi(planimetria, scrivi); });
}

// The plan's file begun beside the train half, when it pays.
std::future<file_preparato> planimetria_anticipata(const scenario& s, const destinazione_binari* d) {
    if (!d || s.j == 0 || s.planimetria.metri < metri_per_un_thread) return {};
    // The view and the name are copied: the model may move while the thread
    // runs, its plan's storage does not.
    return std::async(std::launch::async | std::launch::deferred,
                      [vista = s.planimetria.vista(), d = *d,
                       nome = nomi_scenario(s.nome_percorso, s.numero_treno).planimetria] {
                          return prepara_planimetria(vista, d, nome);
                      });
}

void compila_sorgenti(risultato_percorso& r, sorgenti_compilazione& sorgenti, const destinazione_binari* d) {
    scenario& s = r.modello;
    registro_problemi& log = r.registro;
    if (!sorgenti.esiste(file_sorgente::linea)) {
        log.registra(problema_manca_linea);
        return;
    }
    stato_linea linea;
    esito_riga esito = memorizza_linea(s, log, sorgenti.leggi(file_sorgente::linea), linea, sorgenti.commenti);
    sorgenti.elimina(file_sorgente::linea);
    if (esito == esito_riga::ritorna) return;
    completa_linea(s, linea);
    r.planimetria_in_scrittura = planimetria_anticipata(s, d);

    stato_treno treno;
    esito = memorizza_treno(s, log, sorgenti.leggi(file_sorgente::treno), linea.voce_testo, treno, sorgenti.commenti);
    sorgenti.elimina(file_sorgente::treno);
    if (esito == esito_riga::ritorna) return;
    completa_treno(s, log, treno);
}

// The compiler over the result's model and log.
void memorizza_dati(risultato_percorso& r, sorgenti_compilazione& sorgenti, const destinazione_binari* d) {
    try {
        compila_sorgenti(r, sorgenti, d);
    } catch (const std::exception& e) {
        // Any failure, an index outside the model included, ends the compile
        // in code 25 rather than in a crash.
        gestore_guasto(r.registro, sorgenti, e.what());
    }
}

}  // namespace

risultato_percorso compila(const std::string& nome_percorso, const std::string& numero_treno, std::int32_t j,
                           sorgenti_compilazione& sorgenti, registro_righe* righe, const destinazione_binari* d) {
    risultato_percorso r;
    r.registro.righe = righe;
    r.modello.nome_percorso = nome_percorso;
    r.modello.numero_treno = numero_treno;
    r.modello.j = j;
    memorizza_dati(r, sorgenti, d);
    if (!r.modello.celle_create()) {
        r.esito = esito_percorso::senza_celle;
        return r;
    }
    post_passo(r.modello, r.registro);
    if ((r.conflitto = timbra(r.modello))) r.esito = esito_percorso::conflitto;
    return r;
}

binari_preparati prepara_binari(risultato_percorso& r, const destinazione_binari& d) {
    const scenario& s = r.modello;
    const nomi_file nomi = nomi_scenario(s.nome_percorso, s.numero_treno);
    binari_preparati b;
    if (r.planimetria_in_scrittura.valid())
        b.planimetria.emplace(r.planimetria_in_scrittura.get());
    else if (s.j != 0)
        b.planimetria.emplace(prepara_planimetria(s.planimetria.vista(), d, nomi.planimetria));
    b.voci.emplace(prepara_file(d.p, d.p.unisci_percorso(d.cartella, nomi.voci), codifica_voci(s.voci)));
    b.celle.emplace(prepara_file(d.p, d.p.unisci_percorso(d.cartella, nomi.celle), codifica_celle(s.celle)));
    return b;
}

void binari_preparati::posa() {
    for (std::optional<file_preparato>* f : {&planimetria, &voci, &celle})
        if (*f) (*f)->posa();
}

void scrivi_binari(risultato_percorso& r, const destinazione_binari& d) { prepara_binari(r, d).posa(); }

void memorizza_percorso(risultato_percorso& r, std::int32_t j, sorgenti_compilazione& sorgenti, piattaforma& p,
                        const std::string& cartella, registro_righe* righe) {
    const destinazione_binari d{p, cartella};
    r = compila(r.modello.nome_percorso, r.modello.numero_treno, j, sorgenti, righe, &d);
    if (r.esito == esito_percorso::completo) scrivi_binari(r, d);
}
