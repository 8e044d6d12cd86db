#include "train/memorizza_treno.h"

#include "language/lingua.h"
#include "model/arrotondamento.h"
#include "model/codifiche.h"
#include "model/conversioni.h"
#include "model/misure.h"
#include "reader/ciclo_righe.h"
#include "train/rallentamenti.h"
#include "train/segnali.h"
#include "train/stazioni.h"

namespace {

void scrivi_velocita(cella& c, std::int64_t velocita) {
    c.velocita = converti_byte(codifica_velocita(velocita), "a speed limit / 5");
}

void scrivi_aderenza(cella& c, std::int64_t aderenza) { c.aderenza = basso_byte(aderenza); }

// Every positioned row's first value is its position, range-checked with its
// kind's margin.
bool oltre(const scenario& s, tipo_riga tipo, std::int32_t posizione) {
    return oltre_le_celle(s, posizione, lingua_di(tipo).margine);
}

//   velocita, posizione, km/h
esito_riga riga_velocita(scenario& s, registro_problemi& log, stato_treno& stato, lettore_campi& lettore) {
    std::int32_t posizione = lettore.leggi_numero();
    std::int32_t velocita = lettore.leggi_numero();
    if (oltre(s, tipo_riga::velocita, posizione)) return rifiuta_fuori_celle(log, posizione);
    std::int64_t t = indice_cella(posizione, 0.0);
    if (t > 0) riempi_velocita_fino_a(s, stato.velocita, t, scrivi_velocita);
    stato.velocita.in_vigore = velocita;
    return esito_riga::prosegui;
}

//   aderenza, posizione, valore
esito_riga riga_aderenza(scenario& s, registro_problemi& log, stato_treno& stato, lettore_campi& lettore) {
    std::int32_t posizione = lettore.leggi_numero();
    std::int32_t aderenza = lettore.leggi_numero();
    if (oltre(s, tipo_riga::aderenza, posizione)) return rifiuta_fuori_celle(log, posizione);
    std::int64_t t = indice_cella(posizione, 0.0);
    if (t > 0 && !riempi_fino_a(s, stato.aderenza, t, scrivi_aderenza)) return rifiuta_fuori_celle(log, posizione);
    stato.aderenza.in_vigore = aderenza;
    return esito_riga::prosegui;
}

//   segnale, posizione, sx, s1, s2, s3, rapp, dx, d1, d2, d3, tempo
esito_riga riga_segnale(scenario& s, registro_problemi& log, lettore_campi& lettore) {
    auto v = lettore.leggi_numeri<11>();
    if (oltre(s, tipo_riga::segnale, v[0])) return rifiuta_fuori_celle(log, v[0]);
    return memo_segnale(s, log, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10]);
}

//   rallentamento, x, v, l, f_tt, f_ta, d_v
esito_riga riga_rallentamento(scenario& s, registro_problemi& log, lettore_campi& lettore) {
    auto v = lettore.leggi_numeri<6>();
    if (oltre(s, tipo_riga::rallentamento, v[0])) return rifiuta_fuori_celle(log, v[0]);
    return memo_rallentamento(s, log, v[0], v[1], v[2], v[3], v[4], v[5]);
}

//   abbattimento, posizione, valore
esito_riga riga_abbattimento(scenario& s, registro_problemi& log, lettore_campi& lettore) {
    auto v = lettore.leggi_numeri<2>();
    if (oltre(s, tipo_riga::abbattimento, v[0])) return rifiuta_fuori_celle(log, v[0]);
    return memo_abbattimento(s, log, v[0], v[1]);
}

//   percentuale massa frenata, percentuale
//   numero vetture, vetture
//   orologio, ore, minuti, secondi
//   sabbia, valore
esito_riga riga_del_treno(tipo_riga tipo, scenario& s, registro_problemi& log, stato_treno& stato,
                          stato_stazioni& stazioni, lettore_campi& lettore) {
    voce& treno_dati = s.voci[voce_treno_dati];
    voce& treno = s.voci[voce_treno];
    switch (tipo) {
        case tipo_riga::massa_frenata: treno_dati.inizio_tratto = lettore.leggi_numero(); break;
        case tipo_riga::numero_vetture: treno_dati.punto = lettore.leggi_numero(); break;
        case tipo_riga::velocita: return riga_velocita(s, log, stato, lettore);
        case tipo_riga::aderenza: return riga_aderenza(s, log, stato, lettore);
        case tipo_riga::orologio:
            treno.valore3 = converti_intero(lettore.leggi_numero(), "the clock's hour");
            treno.valore4 = converti_intero(lettore.leggi_numero(), "the clock's minute");
            treno.valore5 = converti_intero(lettore.leggi_numero(), "the clock's second");
            break;
        case tipo_riga::sabbia: treno.valore1 = converti_intero(lettore.leggi_numero(), "the sand value"); break;
        case tipo_riga::segnale: return riga_segnale(s, log, lettore);
        case tipo_riga::rallentamento: return riga_rallentamento(s, log, lettore);
        case tipo_riga::abbattimento: return riga_abbattimento(s, log, lettore);
        case tipo_riga::stazione: return memo_stazione(s, log, stazioni, lettore);
        default: break;
    }
    return esito_riga::prosegui;
}

// The train source's tests in the table's order, each on the same field
// (the words it holds), blind to letter case.
esito_riga prova_chiavi_treno(scenario& s, registro_problemi& log, stato_treno& stato, stato_stazioni& stazioni,
                              lettore_campi& lettore, std::string_view chiave) {
    const std::uint32_t trovate = parole_delle_chiavi.in(chiave);
    prove_chiavi prove;
    for (const tipo_lingua& t : tipi_della_parte(parte_sorgente::treno))
        prove.prova(tutte(trovate, maschere_delle_chiavi[static_cast<std::size_t>(t.tipo)]),
                    [&] { return riga_del_treno(t.tipo, s, log, stato, stazioni, lettore); });
    return prove.esito();
}

// The end is tested before each read: a train source without "[generale]"
// compiles no train row.
bool cerca_generale(lettore_campi& lettore) {
    while (!lettore.fine())
        if (contiene_senza_maiuscole(lettore.leggi_testo(), intestazione_generale)) return true;
    return false;
}

}  // namespace

esito_riga memorizza_treno(scenario& s, registro_problemi& log, std::string_view dati, std::int32_t voce_testo,
                           stato_treno& stato, righe_commento commenti) {
    lettore_campi lettore(dati, commenti);
    if (log.righe) lettore.traccia_in(*log.righe, file_sorgente::treno);
    stato = stato_treno{};
    stato_stazioni stazioni{1, voce_testo};
    if (!cerca_generale(lettore)) return esito_riga::prosegui;
    return leggi_righe(log, lettore, file_sorgente::treno, [&](std::string_view chiave) {
        return prova_chiavi_treno(s, log, stato, stazioni, lettore, chiave);
    });
}

void completa_treno(scenario& s, registro_problemi& log, stato_treno& stato) {
    completa_riempimento(s, stato.velocita, scrivi_velocita);
    completa_riempimento(s, stato.aderenza, scrivi_aderenza);

    for (int slot : {voce_progressiva_tre, voce_progressiva_due, voce_progressiva_uno}) {
        const voce& v = s.voci[static_cast<std::size_t>(slot)];
        if (v.inizio_tratto % metri_cella != 0 || v.fine_tratto % metri_cella != 0) {
            log.registra(problema_progressiva_fuori_griglia);
            return;
        }
    }
}
