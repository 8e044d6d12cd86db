#include "line/montagne.h"

#include "language/lingua.h"
#include "model/arrotondamento.h"
#include "model/codifiche.h"
#include "model/conversioni.h"

esito_riga memo_montagna(scenario& s, registro_problemi& log, stato_linea& stato, std::int32_t inizio, std::int32_t fine, std::int32_t tipo) {
    const tipo_montagna t = codifica_montagna(tipo);
    const bool marcata = t.marcata;
    tipo = static_cast<std::int32_t>(t.tipo);

    const auto [prima, ultima] = celle_della_montagna(inizio, fine);
    if (prima <= ultima && (!s.nelle_celle(prima) || !s.nelle_celle(ultima))) return rifiuta_fuori_celle(log, inizio);

    int n = ++stato.numero_montagne;
    if (n > massimo_montagne) throw errore_esecuzione("more than 80 mountain rows");
    stato.montagne_inizio[n] = inizio;
    stato.montagne_fine[n] = fine;
    if (n > 1 && std::int64_t{inizio} - stato.montagne_fine[n - 1] <= distanza_galleria) tipo = 3;

    std::int64_t conta = 0;
    for (std::int64_t i = prima; i <= ultima; ++i) {
        cella& c = s.cella_a(i);
        c.montagna = basso_byte(tipo);
        if (marcata && ++conta % 4 == 0 && c.oggetto == oggetto_libero) c.oggetto = oggetto_marca_montagna;
    }
    return esito_riga::prosegui;
}
