#include "train/stazioni.h"

#include "language/lingua.h"
#include "model/arrotondamento.h"
#include "model/codifiche.h"
#include "model/conversioni.h"
#include "model/misure.h"

namespace {

constexpr std::int64_t distanza_minima = 350;

void leggi_valori(voce& r, lettore_campi& lettore) {
    r.opzione = converti_byte(lettore.leggi_numero(), "the station's option (field 4)");
    r.scelta4 = converti_byte(lettore.leggi_numero(), "the station's field 5");
    r.scelta3 = converti_byte(lettore.leggi_numero(), "the station's field 6");
    r.valore1 = converti_intero(lettore.leggi_numero(), "the station's field 7");
    r.valore2 = converti_intero(lettore.leggi_numero(), "the station's field 8");
    r.scelta1 = converti_byte(lettore.leggi_numero(), "the station's field 9");
    r.valore3 = converti_intero(lettore.leggi_numero(), "the station's field 10");
    r.valore4 = converti_intero(lettore.leggi_numero(), "the station's field 11");
    r.valore5 = converti_intero(lettore.leggi_numero(), "the station's field 12");
    r.scelta2 = converti_byte(lettore.leggi_numero(), "the station's field 13");
    const std::int64_t ore = lettore.leggi_numero();
    const std::int64_t minuti = lettore.leggi_numero();
    const std::int64_t secondi = lettore.leggi_numero();
    r.orario = converti_lungo(codifica_orario(ore, minuti, secondi), "the station's time of day");
    // Checked before it is stored: a name the record file cannot count must
    // not reach the model that the files are written from.
    std::string nome = lettore.leggi_testo();
    controlla_testo(nome, "a station name");
    r.testo = std::move(nome);
}

void calcola_tratto(voce& r, std::int64_t lunghezza) {
    std::int64_t inizio = 0;
    std::int64_t fine = 0;
    if (categoria_breve(r.categoria)) {
        inizio = r.punto - lunghezza;
        fine = std::int64_t{r.punto} + 150;
        r.scelta3 = 0;
    } else if (categoria_lunga(r.categoria)) {
        inizio = r.punto - lunghezza;
        fine = r.punto + lunghezza;
        r.scelta3 = 0;
    } else {
        double meta = static_cast<double>(lunghezza) / 2.0;
        inizio = static_cast<std::int64_t>(arrotonda(static_cast<double>(r.punto) - meta));
        fine = static_cast<std::int64_t>(arrotonda(static_cast<double>(r.punto) + meta + (r.scelta3 != 0 ? static_cast<double>(metri_cella) : 0.0)));
    }
    r.inizio_tratto = converti_lungo(inizio, "the station stretch's start");
    r.fine_tratto = converti_lungo(fine, "the station stretch's end");
}

}  // namespace

//   stazione, punto, categoria, lunghezza, opzione, campo 5, ..., campo 13, ore, minuti, secondi, nome
esito_riga memo_stazione(scenario& s, registro_problemi& log, stato_stazioni& stato, lettore_campi& lettore) {
    const std::int32_t k = stato.slot;
    // With 80 indication texts there is no slot left: store nothing over them.
    if (k >= stato.voce_testo) return ferma(log, problema_troppe_stazioni);
    voce& r = s.voci[static_cast<std::size_t>(k)];

    r.punto = lettore.leggi_numero();
    if (r.punto < 0 || oltre_le_celle(s, r.punto, lingua_di(tipo_riga::stazione).margine)) return rifiuta_fuori_celle(log, r.punto);
    if (r.punto % metri_cella != 0) return ferma(log, problema_stazione_fuori_griglia, r.punto);
    r.categoria = converti_byte(lettore.leggi_numero(), "the station type (field 2)");
    std::int64_t lunghezza = lettore.leggi_numero();
    if (lunghezza % 100 != 0) return ferma(log, problema_lunghezza_stazione, r.punto);
    leggi_valori(r, lettore);
    calcola_tratto(r, lunghezza);
    if (lunghezza < 600) r.scelta4 = 0;
    if (k == 1) r.scelta3 = r.scelta4 = 0;

    if (r.categoria < categoria_senza_fermata) {
        const double fermata = fermata_della_stazione(r.fine_tratto);
        if (static_cast<std::int64_t>(arrotonda(fermata)) > s.numero_celle) return rifiuta_fuori_celle(log, r.punto);
        if (!categoria_breve(r.categoria)) {
            for (int i = 1; i <= 4; ++i) {
                const double f = marca_della_stazione(r.fine_tratto, i);
                if (f > 1)
                    s.cella_a(static_cast<std::int64_t>(arrotonda(f))).ripetizione =
                        static_cast<std::uint8_t>(codifica_marca_stazione(i));
            }
        }
        if (fermata <= 1) return ferma(log, problema_fermata_iniziale);
        cella& c = s.cella_a(static_cast<std::int64_t>(arrotonda(fermata)));
        c.oggetto = oggetto_fermata_stazione;
        log.segna_cella(static_cast<std::int64_t>(arrotonda(fermata)));
        c.dato1 = static_cast<std::int16_t>(k);
    }

    if (k > 1 && std::int64_t{r.inizio_tratto} - distanza_minima < s.voci[static_cast<std::size_t>(k - 1)].fine_tratto)
        return ferma(log, problema_stazioni_vicine, r.punto);
    stato.slot = k + 1;
    if (stato.slot >= stato.voce_testo) return ferma(log, problema_troppe_stazioni);
    return esito_riga::prosegui;
}
