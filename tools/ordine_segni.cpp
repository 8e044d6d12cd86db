#include "ordine_segni.h"

#include <algorithm>
#include <optional>
#include <queue>
#include <set>

#include "fuori_posto.h"
#include "language/lingua.h"
#include "model/arrotondamento.h"
#include "model/codifiche.h"
#include "model/misure.h"
#include "train/stazioni.h"

namespace {

// The codes a signal's marks may come from: code and code + 640 leave the
// same marks (their low byte) and the same units in dato4.
constexpr std::int64_t codici_distinti = 640;
constexpr int giri_sotto_fermate = 8;

// One row that lays marks: the cells and, for each way the row may be
// written (a signal's code), the marks it leaves there.
struct segnatore {
    riga_segni riga;
    std::string nome;                               // in a sentence: "the signal at 3000 m"
    std::vector<std::int64_t> celle;
    std::vector<std::vector<std::uint8_t>> valori;  // for each candidate
    std::vector<std::int64_t> codici;               // the signal's code of each candidate
    std::vector<bool> piani;                        // a code an author writes: sx and dx below 4, or rapp 0
    std::vector<std::size_t> dopo;                  // the rows that must come after it
};

segnatore segnale(const std::vector<cella>& celle, std::int64_t t, riga_segni::genere tipo) {
    segnatore s;
    s.riga.tipo = tipo;
    s.riga.cella = t;
    s.nome = "the signal at " + std::to_string(inizio_cella(t - 1)) + " m";
    for (int b = 1; b <= 4; ++b)
        if (t - 2 * b >= 0) s.celle.push_back(t - 2 * b);
    const std::int16_t dato4 = celle[static_cast<std::size_t>(t)].dato4;
    for (std::int64_t codice = 0; codice < codici_distinti; ++codice) {
        if ((dato4 - codice) % 10 != 0) continue;
        std::vector<std::uint8_t> v;
        for (int b = 1; b <= static_cast<int>(s.celle.size()); ++b)
            v.push_back(static_cast<std::uint8_t>((codice * 10 + b) & 0xFF));
        s.valori.push_back(std::move(v));
        s.codici.push_back(codice);
        s.piani.push_back(codice < 12 || codice == dato4);
    }
    return s;
}

// A station's approach marks, 81 nearest to 84 farthest, before its stop
// (none outside the cells: an edited record may put them there).
segnatore stazione(const voce& r, int slot, std::size_t numero_celle) {
    segnatore s;
    s.riga.tipo = riga_segni::genere::stazione;
    s.riga.slot = slot;
    s.nome = "the station at " + std::to_string(r.punto) + " m";
    std::vector<std::uint8_t> v;
    if (r.categoria < categoria_senza_fermata && !categoria_breve(r.categoria))
        for (int i = 1; i <= 4; ++i) {
            const double segno = marca_della_stazione(r.fine_tratto, i);
            if (segno <= 1 || segno >= static_cast<double>(numero_celle) - 0.5) continue;
            s.celle.push_back(static_cast<std::int64_t>(arrotonda(segno)));
            v.push_back(static_cast<std::uint8_t>(codifica_marca_stazione(i)));
        }
    s.valori.push_back(std::move(v));
    s.codici.push_back(0);
    s.piani.push_back(true);
    return s;
}

// Whether candidate k may be used: a code an author writes, or any when
// odd ones are asked for or the row has no other.
bool ammesso(const segnatore& s, std::size_t k, bool strani) {
    return strani || s.piani[k] || std::find(s.piani.begin(), s.piani.end(), true) == s.piani.end();
}

struct esito_ordine {
    std::vector<std::size_t> ordine;  // file order
    std::vector<std::size_t> scelta;  // each row's candidate
};

// Rows taken off last first: a row may go when every row that must follow
// it has gone and each of its marks shows, or lies where a row taken off
// already shows its own; of those, the one latest in the plain order, and a
// signal with a code an author writes (piano) before one whose odd code
// happens to fit; odd codes only when asked (strani), or for a signal that
// has no other. When none may (marks edited by hand), the one whose marks
// show most goes all the same, the first few times; then the latest in the
// plain order, so that files edited throughout cost no more than a pass.
esito_ordine ordina(const std::vector<segnatore>& s, const std::vector<std::uint8_t>& segni, bool strani) {
    const std::size_t n = s.size();
    std::vector<std::vector<std::size_t>> per_cella(segni.size());
    std::vector<std::vector<std::size_t>> prima(n);  // the rows that must come before each
    std::vector<std::size_t> attese(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        for (std::int64_t c : s[i].celle) per_cella[static_cast<std::size_t>(c)].push_back(i);
        for (std::size_t k : s[i].dopo) prima[k].push_back(i), ++attese[i];
    }
    std::vector<bool> libera(segni.size(), false), tolto(n, false);
    // How many of row i's marks show with candidate k.
    auto mostrati = [&](std::size_t i, std::size_t k) {
        std::size_t a = 0;
        for (std::size_t m = 0; m < s[i].celle.size(); ++m) {
            const auto c = static_cast<std::size_t>(s[i].celle[m]);
            a += libera[c] || segni[c] == s[i].valori[k][m] ? 1 : 0;
        }
        return a;
    };
    // The first candidate, a plain one if asked, whose marks all show.
    auto adatto = [&](std::size_t i, bool solo_piani) -> std::optional<std::size_t> {
        for (std::size_t k = 0; k < s[i].valori.size(); ++k) {
            if (!ammesso(s[i], k, strani && !solo_piani)) continue;
            if (mostrati(i, k) == s[i].celle.size()) return k;
        }
        return std::nullopt;
    };
    // The first candidate whose marks show most.
    auto piu_mostrato = [&](std::size_t i) {
        std::size_t scelto = 0;
        for (std::size_t k = 1; k < s[i].valori.size(); ++k)
            if (mostrati(i, k) > mostrati(i, scelto)) scelto = k;
        return scelto;
    };
    esito_ordine e;
    e.scelta.assign(n, 0);
    std::priority_queue<std::size_t> piane, altre, libere;
    auto prova = [&](std::size_t i) {
        if (tolto[i] || attese[i] != 0) return;
        if (adatto(i, true))
            piane.push(i);
        else if (adatto(i, false))
            altre.push(i);
    };
    for (std::size_t i = 0; i < n; ++i) {
        prova(i);
        if (attese[i] == 0) libere.push(i);
    }
    auto prendi = [&](std::priority_queue<std::size_t>& coda) -> std::optional<std::size_t> {
        while (!coda.empty()) {
            const std::size_t i = coda.top();
            coda.pop();
            if (!tolto[i]) return i;
        }
        return std::nullopt;
    };
    int scelte_a_mano = 16;
    std::vector<std::size_t> al_contrario;
    while (al_contrario.size() < n) {
        std::optional<std::size_t> via = prendi(piane);
        if (!via) via = prendi(altre);
        if (!via && scelte_a_mano-- > 0) {
            std::size_t piu = 0;
            for (std::size_t i = 0; i < n; ++i)
                if (!tolto[i] && attese[i] == 0)
                    if (const std::size_t a = mostrati(i, piu_mostrato(i)); !via || a >= piu) piu = a, via = i;
        }
        if (!via) via = prendi(libere);
        const std::size_t i = *via;
        std::optional<std::size_t> k = adatto(i, true) ? adatto(i, true) : adatto(i, false);
        if (!k) k = piu_mostrato(i);
        e.scelta[i] = k ? *k : 0;
        tolto[i] = true;
        al_contrario.push_back(i);
        for (std::int64_t c : s[i].celle) libera[static_cast<std::size_t>(c)] = true;
        for (std::int64_t c : s[i].celle)
            for (std::size_t q : per_cella[static_cast<std::size_t>(c)]) prova(q);
        for (std::size_t q : prima[i])
            if (--attese[q] == 0) {
                prova(q);
                libere.push(q);
            }
    }
    e.ordine.assign(al_contrario.rbegin(), al_contrario.rend());
    return e;
}

// The cells whose mark the rows, in that order, leave otherwise.
std::set<std::int64_t> segni_diversi(const std::vector<segnatore>& s, const esito_ordine& e,
                                     const std::vector<std::uint8_t>& segni) {
    std::vector<std::uint8_t> dati(segni.size(), 0);
    for (std::size_t i : e.ordine)
        for (std::size_t m = 0; m < s[i].celle.size(); ++m)
            dati[static_cast<std::size_t>(s[i].celle[m])] = s[i].valori[e.scelta[i]][m];
    std::set<std::int64_t> diversi;
    for (std::size_t c = 0; c < segni.size(); ++c)
        if (dati[c] != segni[c]) diversi.insert(static_cast<std::int64_t>(c));
    return diversi;
}

// The rows in plain order: signals under stops, stations, signals.
std::vector<segnatore> segnatori(const std::vector<cella>& celle, const std::array<voce, numero_voci>& voci,
                                 int stazioni, const std::set<std::int64_t>& sotto_fermate) {
    std::vector<segnatore> s;
    for (std::int64_t t : sotto_fermate) s.push_back(segnale(celle, t, riga_segni::genere::segnale_sotto_fermata));
    const std::size_t prima_stazione = s.size();
    for (int k = 1; k <= stazioni; ++k) {
        s.push_back(stazione(voci[static_cast<std::size_t>(k)], k, celle.size()));
        if (k > 1) s[s.size() - 2].dopo.push_back(s.size() - 1);
    }
    for (std::size_t i = 0; i < prima_stazione; ++i) {
        const std::int64_t t = s[i].riga.cella;
        const int slot = celle[static_cast<std::size_t>(t)].dato1;
        if (slot >= 1 && slot <= stazioni) s[i].dopo.push_back(prima_stazione + static_cast<std::size_t>(slot - 1));
    }
    for (std::size_t t = 0; t < celle.size(); ++t)
        if (celle[t].oggetto == oggetto_segnale)
            s.push_back(segnale(celle, static_cast<std::int64_t>(t), riga_segni::genere::segnale));
    return s;
}

// Each row out of its plain place (fuori_posto) says which row's marks its
// place is for.
void spiega(const std::vector<segnatore>& s, const esito_ordine& e, const std::vector<std::uint8_t>& segni,
            std::vector<riga_segni>& righe) {
    const std::size_t n = e.ordine.size();
    std::vector<std::int64_t> ranghi;
    std::vector<std::size_t> posto(n);
    std::vector<std::vector<std::size_t>> per_cella(segni.size());
    for (std::size_t i = 0; i < n; ++i) {
        ranghi.push_back(static_cast<std::int64_t>(e.ordine[i]));
        posto[e.ordine[i]] = i;
        for (std::int64_t c : s[e.ordine[i]].celle) per_cella[static_cast<std::size_t>(c)].push_back(e.ordine[i]);
    }
    const std::vector<bool> fuori = fuori_posto(ranghi);
    // Whether row a's mark shows in cell c, which row b marks otherwise.
    auto sopra = [&](std::size_t a, std::size_t b, std::int64_t c) {
        auto valore = [&](std::size_t w) {
            const auto m = static_cast<std::size_t>(std::find(s[w].celle.begin(), s[w].celle.end(), c) - s[w].celle.begin());
            return s[w].valori[e.scelta[w]][m];
        };
        return segni[static_cast<std::size_t>(c)] == valore(a) && valore(b) != valore(a);
    };
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t r = e.ordine[i];
        std::string& perche = righe[i].perche;
        if (s[r].riga.tipo == riga_segni::genere::segnale_sotto_fermata && !s[r].dopo.empty())
            perche = "its order matters: it lies under the stop of " + s[s[r].dopo.front()].nome +
                     ", which covers it, so it comes before that station";
        if (!fuori[i]) continue;
        bool detto = false;
        for (std::size_t m = 0; m < s[r].celle.size() && !detto; ++m) {
            const std::int64_t c = s[r].celle[m];
            for (std::size_t q : per_cella[static_cast<std::size_t>(c)]) {
                if (posto[q] < i && q > r && sopra(r, q, c))
                    perche = "its order matters: its marks lie over those of " + s[q].nome + ", written before it";
                else if (posto[q] > i && q < r && sopra(q, r, c))
                    perche = "its order matters: " + s[q].nome + ", written after it, lays its marks over some of these";
                else
                    continue;
                detto = true;
                break;
            }
        }
    }
}

}  // namespace

std::vector<riga_segni> ordina_segni(const std::vector<cella>& celle, const std::array<voce, numero_voci>& voci,
                                     int stazioni) {
    std::vector<std::uint8_t> segni;
    for (const cella& c : celle) segni.push_back(c.ripetizione);
    std::vector<std::int64_t> fermate;
    for (std::size_t t = 0; t < celle.size(); ++t)
        if (celle[t].oggetto == oggetto_fermata_stazione) fermate.push_back(static_cast<std::int64_t>(t));

    // A stop hides a signal when it keeps a signal's time value, or when a
    // mark that no other row gives is one that signal's code would. Codes an
    // author writes first; odd ones (sx above 3, say) only where those leave
    // marks unexplained, lest an odd code that happens to fit stand for a
    // signal under a stop.
    std::set<std::int64_t> per_tempo;
    for (std::int64_t t : fermate)
        if (celle[static_cast<std::size_t>(t)].tempo_segnale != 0) per_tempo.insert(t);
    std::vector<riga_segni> migliori;
    std::size_t meno_diversi = celle.size() + 1;
    for (bool strani : {false, true}) {
        std::set<std::int64_t> sotto = per_tempo;
        // Each round adds every stop a signal is found under; a few rounds
        // settle any file the compile writes.
        for (int giro = 0; giro < giri_sotto_fermate; ++giro) {
            const std::vector<segnatore> s = segnatori(celle, voci, stazioni, sotto);
            const esito_ordine e = ordina(s, segni, strani);
            const std::set<std::int64_t> diversi = segni_diversi(s, e, segni);
            // Marks that no row of these, in whatever order, gives.
            std::vector<bool> orfano(segni.size(), false);
            for (std::size_t c = 0; c < segni.size(); ++c) orfano[c] = segni[c] != 0;
            for (const segnatore& w : s)
                for (std::size_t k = 0; k < w.valori.size(); ++k)
                    for (std::size_t m = 0; m < w.celle.size() && ammesso(w, k, strani); ++m)
                        if (w.valori[k][m] == segni[static_cast<std::size_t>(w.celle[m])])
                            orfano[static_cast<std::size_t>(w.celle[m])] = false;
            // A signal under a stop that gives a mark no row gives, or one
            // that the order found leaves otherwise.
            bool nuovo = false;
            for (std::int64_t t : fermate) {
                if (sotto.count(t)) continue;
                const segnatore possibile = segnale(celle, t, riga_segni::genere::segnale_sotto_fermata);
                for (std::size_t m = 0; m < possibile.celle.size() && !sotto.count(t); ++m) {
                    const std::int64_t c = possibile.celle[m];
                    if (!orfano[static_cast<std::size_t>(c)] && !diversi.count(c)) continue;
                    for (std::size_t k = 0; k < possibile.valori.size(); ++k)
                        if (possibile.valori[k][m] == segni[static_cast<std::size_t>(c)] && ammesso(possibile, k, strani)) {
                            sotto.insert(t);
                            nuovo = true;
                            break;
                        }
                }
            }
            if (nuovo && giro + 1 < giri_sotto_fermate) continue;
            if (diversi.size() < meno_diversi) {
                meno_diversi = diversi.size();
                migliori.clear();
                for (std::size_t i : e.ordine) {
                    migliori.push_back(s[i].riga);
                    migliori.back().codice = s[i].codici[e.scelta[i]];
                }
                spiega(s, e, segni, migliori);
            }
            break;
        }
        if (meno_diversi == 0) break;
    }
    return migliori;
}
