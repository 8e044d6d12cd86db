#include "line/memorizza_linea.h"

#include "language/lingua.h"
#include "line/cartelli.h"
#include "line/montagne.h"
#include "line/pendenze.h"
#include "line/planimetria.h"
#include "line/sezione_generale.h"
#include "model/conversioni.h"
#include "reader/ciclo_righe.h"
#include "reader/lettore_campi.h"

namespace {

// Every row's first value is its position, range-checked with its kind's margin.
bool oltre(const scenario& s, tipo_riga tipo, std::int32_t posizione) {
    return oltre_le_celle(s, posizione, lingua_di(tipo).margine);
}

//   pendenza, posizione, pendenza
esito_riga riga_pendenza(scenario& s, registro_problemi& log, stato_linea& stato, lettore_campi& lettore) {
    std::int32_t posizione = lettore.leggi_numero();
    std::int32_t pendenza = lettore.leggi_numero();
    if (oltre(s, tipo_riga::pendenza, posizione)) return rifiuta_fuori_celle(log, posizione);
    return memo_pendenza(s, log, stato, posizione, pendenza);
}

//   curva{d|s}{1..6}, inizio, lunghezza
esito_riga riga_curva(scenario& s, registro_problemi& log, stato_linea& stato, lettore_campi& lettore,
                      std::string_view chiave) {
    std::int32_t inizio = lettore.leggi_numero();
    std::int32_t lunghezza = lettore.leggi_numero();
    if (oltre(s, tipo_riga::curva, inizio)) return rifiuta_fuori_celle(log, inizio);
    return memo_curva(s, log, stato, chiave, inizio, lunghezza);
}

//   montagna, inizio, fine, tipo
esito_riga riga_montagna(scenario& s, registro_problemi& log, stato_linea& stato, lettore_campi& lettore) {
    std::int32_t inizio = lettore.leggi_numero();
    std::int32_t fine = lettore.leggi_numero();
    std::int32_t tipo = lettore.leggi_numero();
    if (oltre(s, tipo_riga::montagna, inizio)) return rifiuta_fuori_celle(log, inizio);
    return memo_montagna(s, log, stato, inizio, fine, tipo);
}

//   indicatori_vmax, posizione, vas, vbs, vcs, strisces, vad, vbd, vcd, strisced
esito_riga riga_indicatori(scenario& s, registro_problemi& log, lettore_campi& lettore) {
    auto v = lettore.leggi_numeri<9>();
    if (oltre(s, tipo_riga::indicatori_vmax, v[0])) return rifiuta_fuori_celle(log, v[0]);
    return memo_indicatori_v_max(s, log, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]);
}

//   cartello_indicatore, posizione, testo
esito_riga riga_indicazione(scenario& s, registro_problemi& log, stato_linea& stato, lettore_campi& lettore) {
    std::int32_t posizione = lettore.leggi_numero();
    std::string testo = lettore.leggi_testo();
    if (oltre(s, tipo_riga::cartello_indicatore, posizione)) return rifiuta_fuori_celle(log, posizione);
    return memo_indicazione(s, log, stato, posizione, testo);
}

esito_riga riga_del_corpo(tipo_riga tipo, scenario& s, registro_problemi& log, stato_linea& stato,
                          lettore_campi& lettore, std::string_view chiave) {
    switch (tipo) {
        case tipo_riga::pendenza: return riga_pendenza(s, log, stato, lettore);
        case tipo_riga::curva: return riga_curva(s, log, stato, lettore, chiave);
        case tipo_riga::montagna: return riga_montagna(s, log, stato, lettore);
        case tipo_riga::indicatori_vmax: return riga_indicatori(s, log, lettore);
        case tipo_riga::cartello_indicatore: return riga_indicazione(s, log, stato, lettore);
        default: return esito_riga::prosegui;
    }
}

// The body's tests in the table's order, each independent and blind to
// letter case; a curve only when the plan is made.
esito_riga prova_chiavi_corpo(scenario& s, registro_problemi& log, stato_linea& stato, lettore_campi& lettore,
                              std::string_view chiave) {
    const std::uint32_t trovate = parole_delle_chiavi.in(chiave);
    prove_chiavi prove;
    for (const tipo_lingua& t : tipi_della_parte(parte_sorgente::corpo))
        prove.prova(tutte(trovate, maschere_delle_chiavi[static_cast<std::size_t>(t.tipo)]) &&
                        (t.tipo != tipo_riga::curva || s.j != 0),
                    [&] { return riga_del_corpo(t.tipo, s, log, stato, lettore, chiave); });
    return prove.esito();
}

// Whatever stands before "[generale]" is passed over.
esito_riga cerca_generale(registro_problemi& log, lettore_campi& lettore) {
    std::string riga_letta;
    do {
        riga_letta = lettore.leggi_testo();
        if (lettore.fine()) return ferma(log, problema_manca_generale);
    } while (!contiene_senza_maiuscole(riga_letta, intestazione_generale));
    return esito_riga::prosegui;
}

}  // namespace

esito_riga memorizza_linea(scenario& s, registro_problemi& log, std::string_view dati, stato_linea& stato,
                           righe_commento commenti) {
    s.voci[voce_percorso].testo = s.nome_percorso;
    s.voci[voce_treno].testo = s.numero_treno;
    lettore_campi lettore(dati, commenti);
    if (log.righe) lettore.traccia_in(*log.righe, file_sorgente::linea);

    if (cerca_generale(log, lettore) == esito_riga::ritorna) return esito_riga::ritorna;
    if (leggi_sezione_generale(s, log, lettore) == esito_riga::ritorna) return esito_riga::ritorna;
    if (!s.celle_create()) throw errore_esecuzione("the general section gives no route length (\"lunghezza percorso\")");
    progressive_ordina(s);

    stato = stato_linea{};
    avvia_planimetria(s, stato);
    return leggi_righe(log, lettore, file_sorgente::linea, [&](std::string_view chiave) {
        return prova_chiavi_corpo(s, log, stato, lettore, chiave);
    });
}

void completa_linea(scenario& s, stato_linea& stato) {
    completa_pendenze(s, stato);
    completa_planimetria(s, stato);
}
