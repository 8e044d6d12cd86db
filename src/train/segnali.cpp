#include "train/segnali.h"

#include "model/arrotondamento.h"
#include "model/codifiche.h"
#include "model/conversioni.h"

esito_riga memo_segnale(scenario& s, registro_problemi& log, std::int32_t posizione, std::int32_t sx, std::int32_t s1, std::int32_t s2,
                        std::int32_t s3, std::int32_t rapp, std::int32_t dx, std::int32_t d1, std::int32_t d2,
                        std::int32_t d3, std::int32_t tempo) {
    std::int64_t t = indice_cella(posizione, 1.0);
    if (!s.nelle_celle(t)) return rifiuta_fuori_celle(log, posizione);
    if (!cella_libera(s.cella_a(t))) return ferma(log, problema_segnale_occupato, posizione);

    const std::int64_t codice = codice_aspetto(sx, dx);
    cella& c = s.cella_a(t);
    c.oggetto = oggetto_segnale;
    log.segna_cella(t);
    c.dato4 = basso_intero(codifica_decine(rapp, codice));
    c.dato1 = basso_intero(codifica_decine(s1, d1));
    c.dato2 = basso_intero(codifica_decine(s2, d2));
    c.dato3 = basso_intero(codifica_decine(s3, d3));
    c.tempo_segnale = sx == sx_con_tempo ? basso_byte(codifica_tempo_segnale(tempo)) : 0;

    // Marks that would fall before the route's first cell are left out.
    for (int b = 1; b <= 4; ++b) {
        std::int64_t marca = t - 2 * b;
        if (marca >= 0) s.cella_a(marca).ripetizione = basso_byte(codifica_marca_segnale(codice, b));
    }
    return esito_riga::prosegui;
}
