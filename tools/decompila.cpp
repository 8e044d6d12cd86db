#include "decompila.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <set>

#include "compile/compilazione.h"
#include "compile/sorgenti.h"
#include "language/decodifica.h"
#include "language/lingua.h"
#include "line/sezione_generale.h"
#include "model/arrotondamento.h"
#include "model/campi.h"
#include "model/codifiche.h"
#include "model/misure.h"
#include "model/oggetti.h"
#include "ordine_segni.h"
#include "ricerca_abbattimenti.h"
#include "ricerca_montagne.h"
#include "train/stazioni.h"

namespace {

// Why a cell, a slot or a metre could not be given back, by where it is.
struct perche {
    std::map<std::int64_t, std::string> celle;
    std::map<int, std::string> voci;
    std::map<std::int64_t, std::string> metri;
};

// A row in decompile's layout: the key, then each value after ", ".
std::string riga(std::string_view chiave, std::initializer_list<std::int64_t> valori) {
    std::string r(chiave);
    for (std::int64_t v : valori) r += ", " + std::to_string(v);
    return r;
}

std::string riga(tipo_riga tipo, std::initializer_list<std::int64_t> valori) {
    return riga(lingua_di(tipo).canonica, valori);
}

// A text as the field reader gives it back; nothing when no writing can.
std::optional<std::string> campo_testo(const std::string& t) {
    const bool virgoletta = t.find('"') != std::string::npos;
    const bool da_citare = t.find_first_of(",\r\n") != std::string::npos ||
                           (!t.empty() && (t.front() == ' ' || t.front() == '\t' || t.back() == ' ' || t.back() == '\t'));
    if (!da_citare && (t.empty() || t.front() != '"')) return t;
    if (virgoletta) return std::nullopt;
    return '"' + t + '"';
}

std::int64_t posizione_oggetto(std::int64_t cella) { return inizio_cella(cella - 1); }

// --- the general section ------------------------------------------------------

// The three progressives as rows: the stored records come back in one of the
// six orders, with the 100 that flag 1 adds taken off.
std::array<voce, 3> righe_progressive(const file_compilati& f) {
    std::array<voce, 3> memorizzate;  // tre, due, uno as stored in 81, 82, 83
    for (int i = 0; i < 3; ++i) {
        memorizzate[static_cast<std::size_t>(i)] = f.voci[static_cast<std::size_t>(voce_progressiva_tre + i)];
        voce& v = memorizzate[static_cast<std::size_t>(i)];
        v.testo.clear();
        if (v.punto == 1 && v.fine_tratto >= std::numeric_limits<std::int32_t>::min() + 100) v.fine_tratto -= 100;
    }
    // "uno" first takes slot 81, as an author writes a single progressive.
    std::array<int, 3> ordine{2, 1, 0};
    do {
        scenario prova;
        for (int i = 0; i < 3; ++i) {
            const voce& da = memorizzate[static_cast<std::size_t>(ordine[static_cast<std::size_t>(i)])];
            voce& a = prova.voci[static_cast<std::size_t>(voce_progressiva_tre + i)];
            a.inizio_tratto = da.inizio_tratto, a.fine_tratto = da.fine_tratto, a.punto = da.punto;
        }
        const std::array<voce, 3> righe{prova.voci[voce_progressiva_tre], prova.voci[voce_progressiva_due],
                                        prova.voci[voce_progressiva_uno]};
        progressive_ordina(prova);
        bool uguali = true;
        for (int i = 0; i < 3; ++i) {
            const voce& a = prova.voci[static_cast<std::size_t>(voce_progressiva_tre + i)];
            const voce& b = f.voci[static_cast<std::size_t>(voce_progressiva_tre + i)];
            uguali = uguali && a.inizio_tratto == b.inizio_tratto && a.fine_tratto == b.fine_tratto && a.punto == b.punto;
        }
        if (uguali) return righe;
    } while (std::prev_permutation(ordine.begin(), ordine.end()));
    return memorizzate;
}

std::vector<std::string> sezione_generale(const file_compilati& f) {
    const voce& treno = f.voci[voce_treno];
    const voce& percorso = f.voci[voce_percorso];
    const std::array<voce, 3> p = righe_progressive(f);
    return {
        std::string(intestazione_generale),
        riga(tipo_riga::lunghezza_percorso, {f.voci[voce_treno_dati].fine_tratto}),
        riga(tipo_riga::progressiva_uno, {p[2].inizio_tratto, p[2].fine_tratto, p[2].punto}),
        riga(tipo_riga::progressiva_due, {p[1].inizio_tratto, p[1].fine_tratto, p[1].punto}),
        riga(tipo_riga::progressiva_tre, {p[0].inizio_tratto, p[0].fine_tratto, p[0].punto}),
        riga(tipo_riga::sfondo_uno, {percorso.inizio_tratto}),
        riga(tipo_riga::sfondo_due, {percorso.punto}),
        riga(tipo_riga::sfondo_tre, {percorso.fine_tratto}),
        riga(chiave_ripetizione_segnali(treno.punto == sistemi_codici[1] ? sistemi_codici[1] : sistemi_codici[0]), {treno.inizio_tratto, treno.fine_tratto}),
    };
}

// --- fills ---------------------------------------------------------------------

// One row where the byte changes: a row at 50 k sets the value from cell k
// on, one at 0 the value of cell 0; the fills run to cell numero_celle - 3.
template <typename V>
void righe_riempimento(std::vector<std::string>& righe, const std::vector<cella>& celle, std::uint8_t cella::*campo,
                       std::uint8_t predefinito, tipo_riga chiave, V valore) {
    const auto ultima = static_cast<std::int64_t>(celle.size()) - 4;
    if (celle.empty()) return;
    if (celle[0].*campo != predefinito) righe.push_back(riga(chiave, {0, valore(celle[0].*campo)}));
    for (std::int64_t k = 1; k <= ultima; ++k) {
        const auto b = celle[static_cast<std::size_t>(k)].*campo;
        if (b != celle[static_cast<std::size_t>(k - 1)].*campo) righe.push_back(riga(chiave, {inizio_cella(k), valore(b)}));
    }
}

// --- mountains -----------------------------------------------------------------

std::vector<std::string> righe_montagne(const std::vector<cella>& celle) {
    std::vector<std::string> righe;
    for (const riga_montagna& r : ricostruisci_montagne(celle).righe) {
        if (!r.perche.empty()) righe.push_back("# " + r.perche);
        righe.push_back(riga(tipo_riga::montagna, {r.inizio, r.fine, r.tipo}));
    }
    return righe;
}

// --- boards ----------------------------------------------------------------------

// A point object's row: its position, then each field the cell keeps, in
// the table's order, decoded as dump and the viewer decode it.
std::string riga_decodificata(std::int64_t cella_indice, const oggetto_decodificato& o) {
    std::string r = riga(o.tipo, {posizione_oggetto(cella_indice)});
    for (const campo_lingua& c : lingua_di(o.tipo).campi.subspan(1)) r += ", " + std::to_string(o.valore(c.nome).value_or(0));
    return r;
}

// A board's row, also from a station's stop cell that kept the board's values.
std::string riga_indicatore(std::int64_t cella_indice, const cella& c) {
    cella tabellone = c;
    tabellone.oggetto = oggetto_indicatore_v_max;
    return riga_decodificata(cella_indice, *decodifica_oggetto(tabellone));
}

bool stazione_presente(const voce& v) {
    voce senza_testo = v;
    senza_testo.testo.clear();
    return !(senza_testo == voce{});
}

int numero_stazioni(const file_compilati& f) {
    int n = 0;
    while (n + 1 <= prima_voce_testo && stazione_presente(f.voci[static_cast<std::size_t>(n + 1)])) ++n;
    return n;
}

// The indication texts take slots 80, 79, ... in row order. A text whose
// board a station stop covered gets its board under one of the stops.
void righe_cartelli(const file_compilati& f, const std::set<std::int64_t>& nascosti,
                    std::vector<std::string>& cartelli, std::vector<std::string>& indicazioni, perche& p) {
    std::map<int, std::int64_t> cella_del_testo;
    std::vector<std::int64_t> fermate;
    for (std::size_t i = 0; i < f.celle.size(); ++i) {
        const cella& c = f.celle[i];
        const auto indice = static_cast<std::int64_t>(i);
        if (c.oggetto == oggetto_indicatore_v_max) cartelli.push_back(riga_indicatore(indice, c));
        if (c.oggetto == oggetto_cartello_indicazione) cella_del_testo.emplace(c.dato1, indice);
        if (c.oggetto != oggetto_fermata_stazione || nascosti.count(indice)) continue;
        // What the stop did not overwrite was a speed board beneath it.
        if (c.dato2 != 0 || c.dato3 != 0 || c.dato4 != 0)
            cartelli.push_back(riga_indicatore(indice, c));
        else
            fermate.push_back(indice);
    }

    int piu_basso = prima_voce_testo + 1;
    for (const auto& [slot, cella_indice] : cella_del_testo)
        if (slot >= 1 && slot <= prima_voce_testo) piu_basso = std::min(piu_basso, slot);
    for (int slot = numero_stazioni(f) + 1; slot <= prima_voce_testo; ++slot)
        if (!f.voci[static_cast<std::size_t>(slot)].testo.empty()) piu_basso = std::min(piu_basso, slot);

    std::size_t prossima_fermata = 0;
    std::int64_t piu_avanti = -1;
    for (int slot = prima_voce_testo; slot >= piu_basso; --slot) {
        std::int64_t cella_indice = 0;
        std::string perche;
        if (auto it = cella_del_testo.find(slot); it != cella_del_testo.end()) {
            cella_indice = it->second;
        } else if (prossima_fermata < fermate.size()) {
            cella_indice = fermate[prossima_fermata++];
            perche = "# its board lies under a station's stop, which covers it";
        } else {
            p.voci[slot] = "no board holds this text and no station stop is left to hide one under";
            continue;
        }
        const std::string& testo = f.voci[static_cast<std::size_t>(slot)].testo;
        auto campo = campo_testo(testo);
        if (!campo) {
            p.voci[slot] = "the text holds a double quote and needs quoting, which the source cannot write";
            campo = "";
        }
        if (perche.empty() && cella_indice < piu_avanti)
            perche = "# its order matters: each indication row's text takes the next slot down from 80, and this "
                     "one's is in slot " + std::to_string(slot);
        piu_avanti = std::max(piu_avanti, cella_indice);
        if (!perche.empty()) indicazioni.push_back(perche);
        indicazioni.push_back(riga(tipo_riga::cartello_indicatore, {posizione_oggetto(cella_indice)}) + ", " + *campo);
    }
}

// --- the plan --------------------------------------------------------------------

// Step 0 is straight; 1 to 6 turn right (d), -1 to -6 left (s), by the
// compile's own steps.
punto_piano applica_passo(punto_piano p0, punto_piano p1, int passo) {
    if (passo == 0) return passo_dritto(p0, p1);
    const double k = costanti_curva[static_cast<std::size_t>(std::abs(passo) - 1)];
    return passo_curva(p0, p1, passo < 0 ? -k : k);
}

bool stessi_bit(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

bool memorizzato(const planimetria_percorso& pl, std::int64_t m, punto_piano q) {
    const valore_planimetria& a = pl(m, 0);
    const valore_planimetria& b = pl(m, 1);
    return a.etichetta == valore_planimetria::tipo::reale && b.etichetta == valore_planimetria::tipo::reale &&
           stessi_bit(a.reale, q.x) && stessi_bit(b.reale, q.y);
}

// The candidate steps, the one in force first so that runs stay whole.
std::array<int, 13> candidati(int in_vigore) {
    std::array<int, 13> c{in_vigore};
    std::size_t n = 1;
    for (int passo : {0, 1, -1, 2, -2, 3, -3, 4, -4, 5, -5, 6, -6})
        if (passo != in_vigore) c[n++] = passo;
    return c;
}

// Metre by metre, the step that gives both stored doubles from the two
// metres before as the compile will hold them. Where none does, the step
// after which the next metre fits again (a metre edited by hand).
std::vector<std::string> righe_curve(const planimetria_percorso& pl, std::int64_t lunghezza_estesa, perche& p) {
    // A curve that runs to the plan's very end computes its last two metres too.
    std::int64_t ultimo = lunghezza_estesa - 2;
    while (ultimo < lunghezza_estesa && pl(ultimo + 1, 0).etichetta == valore_planimetria::tipo::reale) ++ultimo;
    std::vector<punto_piano> q(static_cast<std::size_t>(lunghezza_estesa + 1));
    q[1] = {0, 1};
    std::vector<int> passi(q.size(), 0);
    int in_vigore = 0;
    for (std::int64_t m = 2; m <= ultimo; ++m) {
        const auto i = static_cast<std::size_t>(m);
        auto prova = [&](int passo) { return applica_passo(q[i - 2], q[i - 1], passo); };
        std::optional<int> scelto;
        for (int passo : candidati(in_vigore))
            if (memorizzato(pl, m, prova(passo))) {
                scelto = passo;
                break;
            }
        if (!scelto) {
            p.metri[m] = "no step (straight, or a curve of class 1 to 6 to either side) gives this metre from the two before";
            scelto = in_vigore;
            for (int passo : candidati(in_vigore)) {
                const punto_piano qui = prova(passo);
                bool dopo = m + 1 > ultimo;
                for (int seguente : candidati(in_vigore)) {
                    if (dopo) break;
                    dopo = memorizzato(pl, m + 1, applica_passo(q[i - 1], qui, seguente));
                }
                if (dopo) {
                    scelto = passo;
                    break;
                }
            }
        }
        q[i] = prova(*scelto);
        passi[i] = in_vigore = *scelto;
    }

    std::vector<std::string> righe;
    for (std::int64_t a = 2; a <= ultimo;) {
        std::int64_t b = a;
        while (b + 1 <= ultimo && passi[static_cast<std::size_t>(b + 1)] == passi[static_cast<std::size_t>(a)]) ++b;
        const int passo = passi[static_cast<std::size_t>(a)];
        if (passo != 0) righe.push_back(riga(chiave_curva(passo), {a - 1, b - a + 1}));
        a = b + 1;
    }
    return righe;
}

// --- the train source -----------------------------------------------------------

std::vector<std::string> generale_treno(const file_compilati& f) {
    const voce& dati = f.voci[voce_treno_dati];
    const voce& treno = f.voci[voce_treno];
    return {
        std::string(intestazione_generale),
        riga(tipo_riga::numero_vetture, {dati.punto}),
        riga(tipo_riga::massa_frenata, {dati.inizio_tratto}),
        riga(tipo_riga::sabbia, {treno.valore1}),
        riga(tipo_riga::orologio, {treno.valore3, treno.valore4, treno.valore5}),
    };
}

// The length comes back from the stretch; the first station's field 6 is
// cleared once the stretch has its extra 50 m, so it shows in the stretch.
std::vector<std::string> righe_stazioni(const file_compilati& f, perche& p) {
    std::vector<std::string> righe;
    const int n = numero_stazioni(f);
    for (int k = 1; k <= n; ++k) {
        const voce& r = f.voci[static_cast<std::size_t>(k)];
        const bool ordinaria = !categoria_breve(r.categoria) && !categoria_lunga(r.categoria);
        const std::int64_t lunghezza =
            ordinaria ? 2 * (std::int64_t{r.punto} - r.inizio_tratto) : std::int64_t{r.punto} - r.inizio_tratto;
        std::int64_t scelta3 = r.scelta3;
        if (k == 1 && ordinaria) scelta3 = std::int64_t{r.fine_tratto} - r.punto - lunghezza / 2 == metri_cella ? 1 : 0;
        auto nome = campo_testo(r.testo);
        if (!nome) {
            p.voci[k] = "the name holds a double quote and needs quoting, which the source cannot write";
            nome = "";
        }
        const ore_minuti_secondi orario = decodifica_orario(r.orario);
        righe.push_back(riga(tipo_riga::stazione, {r.punto, r.categoria, lunghezza, r.opzione, r.scelta4, scelta3,
                                                   r.valore1, r.valore2, r.scelta1, r.valore3, r.valore4, r.valore5,
                                                   r.scelta2, orario.ore, orario.minuti, orario.secondi}) +
                        ", " + *nome);
    }
    return righe;
}

// The four numbered cells before a warning board, by the start cell of the
// restriction they belong to: the start 25 cells on, or, from half a cell
// before, an even start 26 cells on (true). Where both starts could own
// them, the one whose d_v matches their dato2 does.
std::map<std::size_t, bool> prima_degli_avvisi(const file_compilati& f) {
    std::map<std::size_t, bool> proprietari;
    auto inizio = [&](std::size_t s) {
        return s < f.celle.size() && s >= 31 && f.celle[s].oggetto == oggetto_inizio_rallentamento &&
               f.celle[s - 24].oggetto == oggetto_avviso_rallentamento && !proprietari.count(s);
    };
    std::set<std::size_t> viste;
    for (std::size_t k = 0; k < f.celle.size(); ++k) {
        // Any cell of the four tells the first (a station's stop may cover some).
        const cella& c = f.celle[k];
        if (c.oggetto != oggetto_prima_avviso || c.dato1 < 1 || c.dato1 > 4) continue;
        const std::size_t m = k + static_cast<std::size_t>(c.dato1) - 1;
        if (!viste.insert(m).second) continue;
        const std::size_t intera = m + 25, mezza = m + 26;
        const bool puo_intera = inizio(intera), puo_mezza = mezza % 2 == 0 && mezza >= 32 && inizio(mezza);
        auto adatto = [&](std::size_t s) { return (f.celle[s].dato2 != 0) == (c.dato2 != 0); };
        if (puo_intera && (adatto(intera) || !puo_mezza))
            proprietari[intera] = false;
        else if (puo_mezza)
            proprietari[mezza] = true;
    }
    return proprietari;
}

struct riga_rallentamento {
    std::string riga;
    std::optional<int> prima_della_stazione;  // the slot of the station whose stop covers one of its cells
};

// A start cell with its end: the first end further on with the same values
// (none when the start overwrote its own end).
std::vector<riga_rallentamento> righe_rallentamenti(const file_compilati& f) {
    std::vector<riga_rallentamento> righe;
    std::set<std::size_t> fini_usate;
    const std::map<std::size_t, bool> proprietari = prima_degli_avvisi(f);
    for (std::size_t s = 0; s < f.celle.size(); ++s) {
        const cella& c = f.celle[s];
        if (c.oggetto != oggetto_inizio_rallentamento) continue;
        std::size_t e = s;
        for (std::size_t k = s + 1; k < f.celle.size(); ++k) {
            const cella& d = f.celle[k];
            if (d.oggetto == oggetto_fine_rallentamento && !fini_usate.count(k) && d.dato1 == c.dato1 &&
                d.dato2 == c.dato2 && d.dato3 == c.dato3) {
                e = k;
                break;
            }
        }
        if (e != s) fini_usate.insert(e);
        std::int64_t x = posizione_oggetto(static_cast<std::int64_t>(s));
        std::int64_t l = metri_cella * static_cast<std::int64_t>(e - s);
        // A start in cell 31 with a warning board lay past the first metre with one.
        if (x == inizio_avvisi && f.celle[s - 24].oggetto == oggetto_avviso_rallentamento) x = inizio_avvisi + 1;
        const auto proprio = proprietari.find(s);
        // From half a cell before, an even start cell rounds up and the four
        // cells before the warning round down.
        if (proprio != proprietari.end() && proprio->second) {
            x -= metri_cella / 2;
            l += metri_cella / 2;
        }
        const bool numerate = proprio != proprietari.end();
        riga_rallentamento r{riga(tipo_riga::rallentamento, {x, c.dato1, l, c.dato3, numerate ? 1 : 0, c.dato2}),
                             std::nullopt};
        // Its cells, as the row places them.
        const celle_rallentamento cr = celle_del_rallentamento(x, l);
        std::vector<std::int64_t> sue{cr.inizio, cr.fine};
        if (cr.con_avviso) sue.push_back(cr.avviso);
        for (int i = 0; numerate && i < 4; ++i) sue.push_back(cr.base_numerate - i);
        for (std::int64_t k : sue)
            if (k >= 0 && k < static_cast<std::int64_t>(f.celle.size()) &&
                f.celle[static_cast<std::size_t>(k)].oggetto == oggetto_fermata_stazione)
                r.prima_della_stazione = f.celle[static_cast<std::size_t>(k)].dato1;
        righe.push_back(std::move(r));
    }
    return righe;
}

// The aspect code comes from the signal's marks, which keep it whole where
// dato4's units cannot (codes 10 and 11); a kept time value means sx 2.
std::string riga_segnale(const cella& c, std::int64_t t, std::int64_t codice) {
    const std::int64_t rapp = quoziente_giu(c.dato4 - codice, 10);
    const std::int64_t sx = c.tempo_segnale != 0 ? sx_con_tempo : aspetto_sx_dx(codice).decine;
    const std::int64_t dx = codice - codice_aspetto(sx, 0);
    const decine_unita v1 = decodifica_decine(c.dato1);
    const decine_unita v2 = decodifica_decine(c.dato2);
    const decine_unita v3 = decodifica_decine(c.dato3);
    return riga(tipo_riga::segnale, {posizione_oggetto(t), sx, v1.decine, v2.decine, v3.decine, rapp, dx, v1.unita,
                                     v2.unita, v3.unita, decodifica_tempo_segnale(c.tempo_segnale)});
}

// The signals and stations in the order their marks demand: those up to
// the last station with the stations, the rest with the signals.
void righe_segni(const file_compilati& f, const std::vector<riga_segni>& segni,
                 const std::vector<riga_rallentamento>& rallentamenti, perche& p,
                 std::vector<std::string>& con_stazioni, std::vector<std::string>& segnali) {
    const std::vector<std::string> stazioni = righe_stazioni(f, p);
    std::size_t fino_a = 0;
    for (std::size_t i = 0; i < segni.size(); ++i)
        if (segni[i].tipo == riga_segni::genere::stazione) fino_a = i + 1;
    for (std::size_t i = 0; i < segni.size(); ++i) {
        const riga_segni& r = segni[i];
        std::vector<std::string>& righe = i < fino_a ? con_stazioni : segnali;
        for (const riga_rallentamento& q : rallentamenti)
            if (r.tipo == riga_segni::genere::stazione && q.prima_della_stazione == r.slot) {
                righe.push_back("# its order matters: it comes before the station at " +
                                std::to_string(f.voci[static_cast<std::size_t>(r.slot)].punto) +
                                " m, whose stop covers one of its cells");
                righe.push_back(q.riga);
            }
        if (!r.perche.empty()) righe.push_back("# " + r.perche);
        righe.push_back(r.tipo == riga_segni::genere::stazione
                            ? stazioni[static_cast<std::size_t>(r.slot - 1)]
                            : riga_segnale(f.celle[static_cast<std::size_t>(r.cella)], r.cella, r.codice));
    }
}

// --- verification ----------------------------------------------------------------

template <typename R>
std::string campi_diversi(const R& memorizzato, const R& dato, void (*campi)(const R&, std::vector<std::string>&)) {
    std::vector<std::string> a, b;
    campi(memorizzato, a);
    campi(dato, b);
    std::string testo;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) {
            const std::size_t spazio = a[i].find(' ');
            testo += (testo.empty() ? "" : "; ") + a[i].substr(0, spazio) + " stored" + a[i].substr(spazio) +
                     ", the sources give" + b[i].substr(b[i].find(' '));
        }
    return testo;
}

void campi_di_cella(const cella& c, std::vector<std::string>& v) {
    campi_cella(c, [&](const char* nome, const auto& campo) { v.push_back(std::string(nome) + " " + std::to_string(campo)); });
}

void campi_di_voce(const voce& r, std::vector<std::string>& v) {
    campi_voce(r, [&](const char* nome, const auto& campo) {
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(campo)>, std::string>)
            v.push_back(std::string(nome) + " \"" + campo + "\"");
        else
            v.push_back(std::string(nome) + " " + std::to_string(campo));
    });
}

std::string reale(const valore_planimetria& v) {
    if (v.etichetta == valore_planimetria::tipo::vuoto) return "empty";
    char testo[40];
    std::snprintf(testo, sizeof testo, "%.17g", v.come_reale());
    return testo;
}

std::string con_perche(std::string testo, const std::string* motivo) {
    return motivo ? testo + ": " + *motivo : testo + ": no row found gives it";
}

template <typename M, typename K>
const std::string* motivo(const M& mappa, K chiave) {
    auto it = mappa.find(chiave);
    return it == mappa.end() ? nullptr : &it->second;
}

std::vector<differenza> confronta(const file_compilati& f, const risultato_percorso& r, const perche& p) {
    std::vector<differenza> d;
    auto celle = [&](std::string testo) { d.push_back({file_scenario::celle, std::move(testo)}); };
    auto voci = [&](std::string testo) { d.push_back({file_scenario::voci, std::move(testo)}); };
    auto piano = [&](std::string testo) { d.push_back({file_scenario::planimetria, std::move(testo)}); };
    if (r.esito != esito_percorso::completo) {
        voci("the sources give no files: " +
                    std::string(r.esito == esito_percorso::conflitto ? "a reserved field of the stamps is taken"
                                                                     : "the line source makes no cells"));
        return d;
    }
    const scenario& s = r.modello;
    if (s.celle.size() != f.celle.size())
        celle("cell track: " + std::to_string(f.celle.size()) + " cells stored, the sources give " +
                    std::to_string(s.celle.size()));
    // Marks are the one value that the order of the rows decides.
    static const std::string segni_in_ordine =
        "the signals and stations leave another mark here: no order of their rows was found that gives every "
        "stored mark";
    for (std::size_t i = 0; i < std::min(s.celle.size(), f.celle.size()); ++i) {
        if (s.celle[i] == f.celle[i]) continue;
        const std::string* perche_qui = motivo(p.celle, static_cast<std::int64_t>(i));
        cella senza_segno = s.celle[i];
        senza_segno.ripetizione = f.celle[i].ripetizione;
        if (!perche_qui && senza_segno == f.celle[i]) perche_qui = &segni_in_ordine;
        celle(con_perche(testo_cella(static_cast<std::int64_t>(i)) + ": " + campi_diversi(f.celle[i], s.celle[i], campi_di_cella),
                         perche_qui));
    }
    for (int k = 0; k < numero_voci; ++k) {
        const auto i = static_cast<std::size_t>(k);
        if (!(s.voci[i] == f.voci[i]))
            voci(con_perche("slot " + std::to_string(k) + ": " + campi_diversi(f.voci[i], s.voci[i], campi_di_voce),
                                   motivo(p.voci, k)));
    }
    if (f.planimetria.has_value() != s.planimetria.esiste()) {
        piano(f.planimetria ? "plan: stored, the sources give none" : "plan: none stored, the sources give one");
        return d;
    }
    if (!f.planimetria) return d;
    const planimetria_percorso& pl = *f.planimetria;
    if (pl.metri != s.planimetria.metri)
        piano("plan: " + std::to_string(pl.metri) + " metres stored, the sources give " + std::to_string(s.planimetria.metri));
    for (std::int64_t m = 0; m < std::min(pl.metri, s.planimetria.metri); ++m) {
        if (pl(m, 0) == s.planimetria(m, 0) && pl(m, 1) == s.planimetria(m, 1)) continue;
        piano(con_perche("plan metre " + std::to_string(m) + ": stored (" + reale(pl(m, 0)) + ", " + reale(pl(m, 1)) +
                                   "), the sources give (" + reale(s.planimetria(m, 0)) + ", " +
                                   reale(s.planimetria(m, 1)) + ")",
                               motivo(p.metri, m)));
    }
    return d;
}

// Cells whose values no row kind writes: kinds that name no object, and the
// fill bytes of the last three cells.
void segna_celle_impossibili(const file_compilati& f, perche& p) {
    for (std::size_t i = 0; i < f.celle.size(); ++i) {
        const cella& c = f.celle[i];
        const auto indice = static_cast<std::int64_t>(i);
        if (!oggetto_noto(c.oggetto)) p.celle[indice] = "no row places an object of kind " + std::to_string(c.oggetto);
        if (i + 3 >= f.celle.size() && (c.pendenza || c.velocita || c.aderenza))
            p.celle[indice] = "no row fills the last three cells";
    }
}

struct sorgenti_lavoro {
    std::vector<std::string> linea;
    std::vector<std::string> treno_senza_codici;
    std::map<std::int64_t, std::int64_t> abbattimenti;  // cell, value

    std::vector<std::string> treno() const {
        std::vector<std::string> t = treno_senza_codici;
        t.emplace_back(intestazione_di(tipo_riga::abbattimento));
        for (const auto& [a, valore] : abbattimenti) t.push_back(riga(tipo_riga::abbattimento, {inizio_cella(a), valore}));
        t.emplace_back(intestazione_finale(file_sorgente::treno));
        return t;
    }
};

risultato_percorso compila_sorgenti(const sorgenti_lavoro& l, const std::string& nome_percorso,
                                    const std::string& numero_treno, std::int32_t j) {
    sorgenti_in_memoria sorgenti(testo_sorgente(l.linea), testo_sorgente(l.treno()));
    sorgenti.commenti = righe_commento::saltate;
    return compila(nome_percorso, numero_treno, j, sorgenti);
}

template <typename T>
void aggiungi(std::vector<std::string>& a, const T& b) {
    a.insert(a.end(), b.begin(), b.end());
}

}  // namespace

std::optional<differenza> controlla_file_compilati(const file_compilati& f, const std::string& nome_percorso,
                                                   const std::string& numero_treno) {
    const std::string& nome = f.voci[voce_percorso].testo;
    const std::string& numero = f.voci[voce_treno].testo;
    if (nome != nome_percorso)
        return differenza{file_scenario::voci,
                          "the record table names the route \"" + nome + "\", not \"" + nome_percorso + "\""};
    if (numero != numero_treno)
        return differenza{file_scenario::voci,
                          "the record table names the train \"" + numero + "\", not \"" + numero_treno + "\""};
    const std::int32_t lunghezza = f.voci[voce_treno_dati].fine_tratto;
    if (lunghezza < 0 || lunghezza > lunghezza_percorso_massima)
        return differenza{file_scenario::voci, "the record table gives the route length " +
                                                   std::to_string(lunghezza) + ", outside 0 to " +
                                                   std::to_string(lunghezza_percorso_massima)};
    const std::int64_t estesa = std::int64_t{lunghezza} + metri_oltre_la_fine;
    const auto celle = static_cast<std::size_t>(indice_cella(estesa, 0.0)) + 1;
    if (f.celle.size() != celle)
        return differenza{file_scenario::celle, "the cell track holds " + std::to_string(f.celle.size()) +
                                                    " cells; the route length " + std::to_string(lunghezza) +
                                                    " needs " + std::to_string(celle)};
    if (f.planimetria && f.planimetria->metri != estesa + 1)
        return differenza{file_scenario::planimetria, "the plan holds " + std::to_string(f.planimetria->metri) +
                                                          " metres; the route length " + std::to_string(lunghezza) +
                                                          " needs " + std::to_string(estesa + 1)};
    return std::nullopt;
}

decompilazione decompila(const file_compilati& f, const std::string& nome_percorso, const std::string& numero_treno) {
    perche p;
    segna_celle_impossibili(f, p);
    const std::int32_t j = f.planimetria ? 1 : 0;

    sorgenti_lavoro l;
    l.linea = sezione_generale(f);
    l.linea.emplace_back(intestazione_di(tipo_riga::pendenza));
    righe_riempimento(l.linea, f.celle, &cella::pendenza, codifica_pendenza(0), tipo_riga::pendenza, decodifica_pendenza);
    l.linea.emplace_back(intestazione_di(tipo_riga::curva));
    if (f.planimetria) aggiungi(l.linea, righe_curve(*f.planimetria, f.planimetria->metri - 1, p));
    std::vector<std::string> cartelli, indicazioni;
    const std::vector<riga_segni> segni = ordina_segni(f.celle, f.voci, numero_stazioni(f));
    std::set<std::int64_t> nascosti;
    for (const riga_segni& r : segni)
        if (r.tipo == riga_segni::genere::segnale_sotto_fermata) nascosti.insert(r.cella);
    righe_cartelli(f, nascosti, cartelli, indicazioni, p);
    l.linea.emplace_back(intestazione_di(tipo_riga::indicatori_vmax));
    aggiungi(l.linea, cartelli);
    l.linea.emplace_back(intestazione_di(tipo_riga::montagna));
    aggiungi(l.linea, righe_montagne(f.celle));
    l.linea.emplace_back(intestazione_di(tipo_riga::cartello_indicatore));
    aggiungi(l.linea, indicazioni);
    l.linea.emplace_back(intestazione_finale(file_sorgente::linea));

    std::vector<std::string>& t = l.treno_senza_codici;
    t = generale_treno(f);
    t.emplace_back(intestazione_di(tipo_riga::aderenza));
    righe_riempimento(t, f.celle, &cella::aderenza, 0, tipo_riga::aderenza, [](std::uint8_t b) { return b; });
    t.emplace_back(intestazione_di(tipo_riga::velocita));
    righe_riempimento(t, f.celle, &cella::velocita, 0, tipo_riga::velocita, decodifica_velocita);
    std::vector<std::string> con_stazioni, segnali;
    const std::vector<riga_rallentamento> rallentamenti = righe_rallentamenti(f);
    righe_segni(f, segni, rallentamenti, p, con_stazioni, segnali);
    t.emplace_back(intestazione_di(tipo_riga::stazione));
    aggiungi(t, con_stazioni);
    t.emplace_back(intestazione_di(tipo_riga::rallentamento));
    for (const riga_rallentamento& r : rallentamenti)
        if (!r.prima_della_stazione) t.push_back(r.riga);
    t.emplace_back(intestazione_di(tipo_riga::segnale));
    aggiungi(t, segnali);

    l.abbattimenti = abbattimenti_scritti(f.celle);
    const risultato_percorso r = compila_sorgenti(l, nome_percorso, numero_treno, j);
    return {l.linea, l.treno(), confronta(f, r, p)};
}

std::string testo_sorgente(const std::vector<std::string>& righe) {
    std::string testo;
    for (const std::string& r : righe) testo += r + "\r\n";
    return testo;
}
