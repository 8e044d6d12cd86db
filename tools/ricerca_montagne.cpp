#include "ricerca_montagne.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <queue>

#include "fuori_posto.h"
#include "line/montagne.h"
#include "model/arrotondamento.h"
#include "model/conversioni.h"
#include "model/misure.h"
#include "reader/riga.h"

namespace {

// The rows the order is searched for at most: a mountain section holds 80
// rows, and cells that need more are reported, not searched.
constexpr std::size_t righe_ordinabili = 120;

// What a cell says of a marker: none, one, or an object over it that hides
// whether one was there.
enum class marca : std::uint8_t { assente, presente, ignota };

struct tratto {
    std::int64_t prima = 0;
    std::int64_t ultima = -1;
};

bool si_toccano(tratto a, tratto b) { return a.prima <= b.ultima && b.prima <= a.ultima; }

// A row from cell s marks s + 3, s + 7, ...: the class (cell % 4) of its markers.
int classe_da_inizio(std::int64_t s) { return static_cast<int>((s + 3) % 4); }
// The last start at or before x whose markers fall in class c.
std::int64_t inizio_di_classe(std::int64_t x, int c) { return x - (((x - c - 1) % 4) + 4) % 4; }

// The markers of one class between two cells without one, from the first to
// the last: one row of that class marks them all, and a row of that class
// may lie from min_inizio to max_fine without marking a cell that has none.
struct catena {
    int classe = 0;
    std::int64_t prima_marca = 0;
    std::int64_t ultima_marca = 0;
    std::int64_t min_inizio = 0;
    std::int64_t max_fine = 0;
    std::int64_t inizio_naturale() const { return prima_marca - 3; }
};

struct riga_lavoro {
    tratto estensione;           // the cells it covers
    std::uint8_t tipo = 0;       // the kind it leaves where it lies last
    bool marcata = false;
    int catena = -1;             // the markers it carries, when marked
    std::vector<tratto> propri;  // where it lies last; none: only its markers show
    bool vuota = false;          // covers no cell
    bool ignora_regola() const { return vuota || propri.empty() || tipo == 3; }
};

struct cellule {
    std::vector<std::uint8_t> tipo;
    std::vector<marca> marche;
    std::int64_t ultima = 0;  // numero_celle
};

// --- rows from the cells --------------------------------------------------------

std::vector<catena> catene_tra(const cellule& d, std::int64_t a, std::int64_t b) {
    std::vector<catena> catene;
    for (int classe = 0; classe < 4; ++classe) {
        const std::int64_t primo = a + ((classe - a) % 4 + 4) % 4;
        std::int64_t stanza = primo;
        std::optional<catena> aperta;
        auto chiudi = [&](std::int64_t fine_stanza) {
            if (!aperta) return;
            catena& c = *aperta;
            c.min_inizio = std::max(stanza - 3, primo - 3 + (primo - 3 < a ? 4 : 0));
            c.max_fine = std::min(b, fine_stanza + 3);
            // Markers in the first three cells would need a row from before them.
            if (c.inizio_naturale() >= a) catene.push_back(c);
            aperta.reset();
        };
        std::int64_t x = primo;
        for (; x <= b; x += 4) {
            const marca m = d.marche[static_cast<std::size_t>(x)];
            if (m == marca::assente) {
                chiudi(x - 4);
                stanza = x + 4;
            } else if (m == marca::presente) {
                if (!aperta) aperta = catena{classe, x, x, 0, 0};
                aperta->ultima_marca = x;
            }
        }
        chiudi(x - 4);
    }
    return catene;
}

struct costruzione {
    std::vector<riga_lavoro> righe;
    std::vector<catena> catene;
    bool troppe = false;  // more rows than are worth ordering
};

// For each class, the chain whose range holds each cell of a stretch (the
// ranges of one class never overlap), or -1.
struct indice_catene {
    std::int64_t a = 0;
    std::array<std::vector<int>, 4> per_classe;

    indice_catene(const std::vector<catena>& catene, std::size_t prima, std::int64_t a_, std::int64_t b) : a(a_) {
        for (auto& v : per_classe) v.assign(static_cast<std::size_t>(b - a + 1), -1);
        for (std::size_t k = prima; k < catene.size(); ++k)
            for (std::int64_t x = catene[k].min_inizio; x <= catene[k].max_fine; ++x)
                per_classe[static_cast<std::size_t>(catene[k].classe)][static_cast<std::size_t>(x - a)] =
                    static_cast<int>(k);
    }
    template <typename F>
    void per_ogni(std::int64_t x, F&& f) const {
        for (const auto& v : per_classe)
            if (int k = v[static_cast<std::size_t>(x - a)]; k >= 0) f(static_cast<std::size_t>(k));
    }
};

// The owner of each cell, walking the stretch: a row goes on while its kind
// does and its markers may; a chain of markers that begins here takes the
// cells over when the row in hand cannot reach its stretch's end anyway.
void spazza(const cellule& d, std::int64_t a, std::int64_t b, const indice_catene& indice, costruzione& c) {
    auto fine_tratto = [&](std::int64_t x) {
        while (x < b && d.tipo[static_cast<std::size_t>(x + 1)] == d.tipo[static_cast<std::size_t>(x)]) ++x;
        return x;
    };
    std::optional<std::size_t> in_mano;
    std::int64_t fine_corrente = a - 1;
    for (std::int64_t x = a; x <= b; ++x) {
        const std::uint8_t v = d.tipo[static_cast<std::size_t>(x)];
        if (x > fine_corrente) fine_corrente = fine_tratto(x);
        // The chains that could mark from here, best first.
        std::optional<std::size_t> naturale, allineata, spostata;
        // Cells of no kind take a row of kind 0 without markers.
        if (v != 0) indice.per_ogni(x, [&](std::size_t k) {
            const catena& ca = c.catene[k];
            auto meglio = [&](std::optional<std::size_t>& scelta) {
                if (!scelta || ca.max_fine > c.catene[*scelta].max_fine) scelta = k;
            };
            if (ca.inizio_naturale() == x)
                meglio(naturale);
            else if (classe_da_inizio(x) == ca.classe)
                meglio(allineata);
            else if (inizio_di_classe(x, ca.classe) >= ca.min_inizio)
                meglio(spostata);
        });
        if (in_mano) {
            riga_lavoro& r = c.righe[*in_mano];
            bool continua = r.tipo == v && (!r.marcata || x <= c.catene[static_cast<std::size_t>(r.catena)].max_fine);
            if (continua && naturale && static_cast<int>(*naturale) != r.catena &&
                (!r.marcata || c.catene[static_cast<std::size_t>(r.catena)].max_fine < fine_corrente))
                continua = false;
            if (continua) {
                r.propri.back().ultima = x;
                r.estensione.ultima = x;
                continue;
            }
        }
        riga_lavoro nuova;
        nuova.tipo = v;
        nuova.propri = {{x, x}};
        nuova.estensione = {x, x};
        const std::optional<std::size_t> scelta = naturale ? naturale : allineata ? allineata : spostata;
        if (scelta) {
            nuova.marcata = true;
            nuova.catena = static_cast<int>(*scelta);
            nuova.estensione.prima = inizio_di_classe(x, c.catene[*scelta].classe);
        }
        in_mano = c.righe.size();
        c.righe.push_back(std::move(nuova));
        if (c.righe.size() > righe_ordinabili) {
            c.troppe = true;
            return;
        }
    }
}

// One row a stretch of one kind, marked where its own markers fall from its
// first cell and no cell of its class lacks one.
void righe_per_tratto(const cellule& d, std::int64_t a, std::int64_t b, const indice_catene& indice, costruzione& c) {
    for (std::int64_t x = a; x <= b;) {
        std::int64_t y = x;
        while (y < b && d.tipo[static_cast<std::size_t>(y + 1)] == d.tipo[static_cast<std::size_t>(x)]) ++y;
        riga_lavoro r;
        r.tipo = d.tipo[static_cast<std::size_t>(x)];
        r.estensione = {x, y};
        r.propri = {{x, y}};
        if (r.tipo != 0) indice.per_ogni(x, [&](std::size_t k) {
            const catena& ca = c.catene[k];
            if (ca.classe == classe_da_inizio(x) && ca.max_fine >= y) {
                r.marcata = true;
                r.catena = static_cast<int>(k);
            }
        });
        c.righe.push_back(std::move(r));
        if (c.righe.size() > righe_ordinabili) {
            c.troppe = true;
            return;
        }
        x = y + 1;
    }
}

// Every marker of a chain on some row of its class: the nearest row of the
// chain before it runs on to it, or (estendi false, or none) the nearest
// after it starts earlier, or a row of markers alone takes it.
void copri_catene(std::size_t prima_catena, std::size_t prima_riga, bool estendi, costruzione& c) {
    std::vector<std::vector<std::size_t>> righe_di(c.catene.size() - prima_catena);
    for (std::size_t i = prima_riga; i < c.righe.size(); ++i)
        if (c.righe[i].catena >= 0) righe_di[static_cast<std::size_t>(c.righe[i].catena) - prima_catena].push_back(i);
    for (std::size_t k = prima_catena; k < c.catene.size() && !c.troppe; ++k) {
        const catena& ca = c.catene[k];
        std::vector<std::size_t>& sue = righe_di[k - prima_catena];
        for (std::int64_t u = ca.prima_marca; u <= ca.ultima_marca; u += 4) {
            std::optional<std::size_t> prima, dopo;
            bool coperta = false;
            for (std::size_t i : sue) {
                const riga_lavoro& r = c.righe[i];
                if (r.estensione.prima + 3 <= u && u <= r.estensione.ultima) coperta = true;
                if (r.estensione.ultima < u && (!prima || r.estensione.ultima > c.righe[*prima].estensione.ultima))
                    prima = i;
                if (r.estensione.prima + 3 > u && (!dopo || r.estensione.prima < c.righe[*dopo].estensione.prima))
                    dopo = i;
            }
            if (coperta) continue;
            const bool da_sola = prima && c.righe[*prima].propri.empty();
            if (prima && (estendi || da_sola)) {
                c.righe[*prima].estensione.ultima = u;
            } else if (dopo && estendi) {
                c.righe[*dopo].estensione.prima = u - 3;
            } else {
                riga_lavoro r;
                r.tipo = 3;
                r.marcata = true;
                r.catena = static_cast<int>(k);
                r.estensione = {u - 3, u};
                sue.push_back(c.righe.size());
                c.righe.push_back(std::move(r));
                if (c.righe.size() > righe_ordinabili) {
                    c.troppe = true;
                    return;
                }
            }
        }
    }
}

costruzione costruisci(const cellule& d, bool a_tratti) {
    costruzione c;
    // The stretches the rows lie in: the cells of some kind, and the three
    // before each marker, which the row that marked it covered (where they
    // are of no kind, a row of kind 0 lay over them after it).
    std::vector<bool> dentro(d.tipo.size());
    for (std::size_t x = 0; x < d.tipo.size(); ++x) {
        if (d.tipo[x] != 0) dentro[x] = true;
        if (d.marche[x] == marca::presente)
            for (std::size_t y = x >= 3 ? x - 3 : 0; y <= x; ++y) dentro[y] = true;
    }
    for (std::int64_t a = 0; a <= d.ultima;) {
        if (!dentro[static_cast<std::size_t>(a)]) {
            ++a;
            continue;
        }
        std::int64_t b = a;
        while (b < d.ultima && dentro[static_cast<std::size_t>(b + 1)]) ++b;
        const std::size_t prima_catena = c.catene.size();
        const std::size_t prima_riga = c.righe.size();
        std::vector<catena> qui = catene_tra(d, a, b);
        c.catene.insert(c.catene.end(), qui.begin(), qui.end());
        const indice_catene indice(c.catene, prima_catena, a, b);
        if (a_tratti)
            righe_per_tratto(d, a, b, indice, c);
        else
            spazza(d, a, b, indice, c);
        if (!c.troppe) copri_catene(prima_catena, prima_riga, !a_tratti, c);
        if (c.troppe) return c;
        a = b + 1;
    }
    // The range check: a row must start by cell numero_celle - 2.
    const std::int64_t ultimo_inizio = d.ultima - 2;
    for (riga_lavoro& r : c.righe) {
        if (r.estensione.prima <= ultimo_inizio) continue;
        if (!r.marcata)
            r.estensione.prima = ultimo_inizio;
        else
            while (r.estensione.prima > ultimo_inizio &&
                   r.estensione.prima - 4 >= c.catene[static_cast<std::size_t>(r.catena)].min_inizio)
                r.estensione.prima -= 4;
    }
    return c;
}

// --- the order of the rows -------------------------------------------------------

// prima[i]: the rows that must come after row i (they lie last over some of its cells).
using archi = std::vector<std::vector<std::size_t>>;

archi vincoli(const std::vector<riga_lavoro>& righe) {
    archi dopo(righe.size());
    for (std::size_t i = 0; i < righe.size(); ++i)
        for (std::size_t k = 0; k < righe.size(); ++k) {
            if (i == k) continue;
            for (const tratto& t : righe[k].propri)
                if (si_toccano(righe[i].estensione, t)) {
                    dopo[i].push_back(k);
                    break;
                }
        }
    return dopo;
}

bool prima_per_posizione(const riga_lavoro& a, const riga_lavoro& b) {
    return std::pair(a.estensione.prima, a.estensione.ultima) < std::pair(b.estensione.prima, b.estensione.ultima);
}

// The rows in position order as far as the constraints allow; nothing when
// they go round in a circle.
std::optional<std::vector<std::size_t>> ordine_topologico(const std::vector<riga_lavoro>& righe, const archi& dopo) {
    std::vector<int> entranti(righe.size(), 0);
    for (const auto& lista : dopo)
        for (std::size_t k : lista) ++entranti[k];
    auto dopo_in_coda = [&](std::size_t a, std::size_t b) {
        return prima_per_posizione(righe[b], righe[a]) || (!prima_per_posizione(righe[a], righe[b]) && b < a);
    };
    std::priority_queue<std::size_t, std::vector<std::size_t>, decltype(dopo_in_coda)> pronte(dopo_in_coda);
    for (std::size_t i = 0; i < righe.size(); ++i)
        if (entranti[i] == 0) pronte.push(i);
    std::vector<std::size_t> ordine;
    while (!pronte.empty()) {
        const std::size_t i = pronte.top();
        pronte.pop();
        ordine.push_back(i);
        for (std::size_t k : dopo[i])
            if (--entranti[k] == 0) pronte.push(k);
    }
    if (ordine.size() != righe.size()) return std::nullopt;
    return ordine;
}

// The metres of a row: from the first metre of its first cell to the first
// of the cell after its last; the 150 m rule may need the start later or the
// end earlier, within the same cells.
std::int64_t inizio_piano(const riga_lavoro& r) { return metri_cella * r.estensione.prima; }
std::int64_t fine_piano(const riga_lavoro& r) { return r.vuota ? 0 : metri_cella * (r.estensione.ultima + 1); }
std::int64_t inizio_tardo(const riga_lavoro& r) {
    const std::int64_t m = inizio_piano(r) + metri_cella / 2;
    return indice_cella(m, 0.0) == r.estensione.prima ? m : m - 1;
}
std::int64_t fine_presto(const riga_lavoro& r) {
    if (r.vuota) return std::numeric_limits<std::int32_t>::min() / 2;
    const std::int64_t m = fine_piano(r) - metri_cella / 2;
    return indice_cella(m, -1.0) == r.estensione.ultima ? m : m + 1;
}

// Whether the 150 m rule turns x, written after p, into kind 3 however its
// metres are chosen within its cells.
bool forzata(const riga_lavoro& p, const riga_lavoro& x) {
    return !x.ignora_regola() && inizio_tardo(x) - fine_presto(p) <= distanza_galleria;
}

int forzate(const std::vector<riga_lavoro>& righe, const std::vector<std::size_t>& ordine) {
    int n = 0;
    for (std::size_t i = 1; i < ordine.size(); ++i) n += forzata(righe[ordine[i - 1]], righe[ordine[i]]) ? 1 : 0;
    return n;
}

// Whether the order keeps every constraint; rows of no cell added since the
// constraints were found have none.
bool rispetta(const archi& dopo, const std::vector<std::size_t>& ordine) {
    std::vector<std::size_t> posto(ordine.size());
    for (std::size_t i = 0; i < ordine.size(); ++i) posto[ordine[i]] = i;
    for (std::size_t i = 0; i < dopo.size(); ++i)
        for (std::size_t k : dopo[i])
            if (posto[i] > posto[k]) return false;
    return true;
}

// Rows that the 150 m rule would turn into kind 3: another row moved before
// each where that lowers their number (sposta), else a row of no cell.
std::vector<std::size_t> contro_la_regola(std::vector<riga_lavoro>& righe, const archi& dopo,
                                          std::vector<std::size_t> ordine, bool sposta) {
    for (;;) {
        std::size_t n = 1;
        while (n < ordine.size() && !forzata(righe[ordine[n - 1]], righe[ordine[n]])) ++n;
        if (n >= ordine.size()) return ordine;
        int migliore = forzate(righe, ordine);
        std::optional<std::vector<std::size_t>> scelto;
        for (std::size_t s = 0; sposta && s < ordine.size(); ++s) {
            if (s == n) continue;
            std::vector<std::size_t> prova = ordine;
            const std::size_t riga = prova[s];
            prova.erase(prova.begin() + static_cast<std::ptrdiff_t>(s));
            prova.insert(prova.begin() + static_cast<std::ptrdiff_t>(s < n ? n - 1 : n), riga);
            if (!rispetta(dopo, prova)) continue;
            const int quante = forzate(righe, prova);
            if (quante < migliore) migliore = quante, scelto = std::move(prova);
        }
        if (scelto) {
            ordine = std::move(*scelto);
            continue;
        }
        riga_lavoro vuota;
        vuota.vuota = true;
        righe.push_back(vuota);
        ordine.insert(ordine.begin() + static_cast<std::ptrdiff_t>(n), righe.size() - 1);
    }
}

// --- writing and proving ----------------------------------------------------------

std::int32_t tipo_scritto(const riga_lavoro& r) {
    if (r.vuota) return 0;
    if (r.marcata) return r.tipo + (r.tipo == 0 ? 266 : 10);
    return r.tipo <= 10 ? r.tipo : r.tipo - 256;
}

std::vector<riga_montagna> scrivi(const std::vector<riga_lavoro>& righe, const std::vector<std::size_t>& ordine) {
    std::vector<riga_montagna> scritte;
    for (std::size_t i = 0; i < ordine.size(); ++i) {
        const riga_lavoro& r = righe[ordine[i]];
        riga_montagna m;
        m.inizio = static_cast<std::int32_t>(r.vuota ? 0 : inizio_piano(r));
        m.fine = static_cast<std::int32_t>(fine_piano(r));
        m.tipo = tipo_scritto(r);
        if (r.vuota && i + 1 < ordine.size() && inizio_piano(righe[ordine[i + 1]]) <= distanza_galleria) m.fine = -1000;
        scritte.push_back(m);
    }
    // Metres moved within the cells only where the rule would reach back.
    for (std::size_t i = 1; i < ordine.size(); ++i) {
        const riga_lavoro& p = righe[ordine[i - 1]];
        const riga_lavoro& x = righe[ordine[i]];
        if (x.ignora_regola() || scritte[i].inizio - scritte[i - 1].fine > distanza_galleria) continue;
        scritte[i].inizio = static_cast<std::int32_t>(inizio_tardo(x));
        if (scritte[i].inizio - scritte[i - 1].fine <= distanza_galleria && !p.vuota)
            scritte[i - 1].fine = static_cast<std::int32_t>(fine_presto(p));
        scritte[i].perche = "its metres matter: the 150 m rule measures its start from the end of the row before, " +
                            std::to_string(scritte[i].inizio - scritte[i - 1].fine) + " m, and so it keeps its kind";
    }
    return scritte;
}

// The cells whose kind or marker a compile of the rows gives otherwise; every
// cell when the rows are refused.
std::size_t errori(const std::vector<riga_montagna>& righe, const cellule& d) {
    scenario s;
    s.celle.assign(static_cast<std::size_t>(d.ultima + 1), cella{});
    s.numero_celle = static_cast<std::int32_t>(d.ultima);
    stato_linea stato;
    registro_problemi log;
    try {
        for (const riga_montagna& r : righe) {
            if (oltre_le_celle(s, r.inizio)) return s.celle.size() + 1;
            memo_montagna(s, log, stato, r.inizio, r.fine, r.tipo);
        }
    } catch (const errore_esecuzione&) {
        return s.celle.size() + 1;
    }
    if (log.codice_errore != 0) return s.celle.size() + 1;
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.celle.size(); ++i) {
        const bool marcata = s.celle[i].oggetto == oggetto_marca_montagna;
        const marca m = d.marche[i];
        n += s.celle[i].montagna != d.tipo[i] || (m == marca::presente && !marcata) || (m == marca::assente && marcata);
    }
    return n;
}

// --- why a row stands where it does ---------------------------------------------

std::string metri(const riga_montagna& r) { return std::to_string(r.inizio) + "-" + std::to_string(r.fine) + " m"; }

// Each row out of position order (fuori_posto) gets the reason its place
// has: a row it lies over, one that lies over it, or the 150 m rule. Rows of
// markers alone and rows of no cell say what they are.
void spiega(const std::vector<riga_lavoro>& righe, const std::vector<std::size_t>& ordine,
            std::vector<riga_montagna>& scritte) {
    const std::size_t n = ordine.size();
    auto in_ordine = [&](std::size_t a, std::size_t b) {
        return std::pair(scritte[a].inizio, scritte[a].fine) <= std::pair(scritte[b].inizio, scritte[b].fine);
    };
    // The plain rank of each row: its place among the rows sorted by position.
    std::vector<std::size_t> per_posizione(n);
    for (std::size_t i = 0; i < n; ++i) per_posizione[i] = i;
    std::stable_sort(per_posizione.begin(), per_posizione.end(),
                     [&](std::size_t a, std::size_t b) { return !in_ordine(b, a); });
    std::vector<std::int64_t> ranghi(n);
    for (std::size_t k = 0; k < n; ++k)
        ranghi[per_posizione[k]] = righe[ordine[per_posizione[k]]].vuota ? -1 : static_cast<std::int64_t>(k);
    const std::vector<bool> fuori = fuori_posto(ranghi);

    const archi dopo = vincoli(righe);
    auto copre = [&](std::size_t a, std::size_t b) {  // row at a lies over part of row at b
        const auto& lista = dopo[ordine[b]];
        return std::find(lista.begin(), lista.end(), ordine[a]) != lista.end();
    };
    for (std::size_t i = 0; i < n; ++i) {
        const riga_lavoro& r = righe[ordine[i]];
        std::string& perche = scritte[i].perche;
        if (r.vuota) {
            perche = "a row of no cell: the 150 m rule measures the next row from this one's end, not from the "
                     "mountain before, and leaves it its kind";
            continue;
        }
        if (r.propri.empty()) {
            perche = "only its markers remain: the rows after it lie over all its cells";
            continue;
        }
        if (!fuori[i]) continue;
        perche.clear();
        for (std::size_t k = 0; k < n && perche.empty(); ++k) {
            if (k < i && !in_ordine(k, i) && copre(i, k))
                perche = "its order matters: it lies over part of the row at " + metri(scritte[k]) +
                         ", written before it";
            if (k > i && !in_ordine(i, k) && copre(k, i))
                perche = "its order matters: the row at " + metri(scritte[k]) + ", written after it, lies over part of it";
        }
        if (perche.empty())
            perche = "its order matters: the 150 m rule measures each row from the one written before it, and here "
                     "every row keeps its kind";
    }
}

}  // namespace

montagne_ricostruite ricostruisci_montagne(const std::vector<cella>& celle) {
    montagne_ricostruite migliore;
    if (celle.empty()) return {{}, true};
    cellule d;
    d.ultima = static_cast<std::int64_t>(celle.size()) - 1;
    for (const cella& c : celle) {
        d.tipo.push_back(c.montagna);
        d.marche.push_back(c.oggetto == oggetto_libero                ? marca::assente
                           : c.oggetto == oggetto_marca_montagna ? marca::presente
                                                                  : marca::ignota);
    }
    std::size_t meno_errori = std::numeric_limits<std::size_t>::max();
    // The walk that follows the markers first, then one row a stretch with
    // rows of markers alone; rows moved against the 150 m rule only where the
    // rows of no cell would run past the section's 80.
    for (bool a_tratti : {false, true}) {
        for (bool sposta : {false, true}) {
            costruzione c = costruisci(d, a_tratti);
            if (c.troppe) continue;
            const archi dopo = vincoli(c.righe);
            std::optional<std::vector<std::size_t>> ordine = ordine_topologico(c.righe, dopo);
            if (!ordine) continue;
            *ordine = contro_la_regola(c.righe, dopo, *ordine, sposta);
            std::vector<riga_montagna> righe = scrivi(c.righe, *ordine);
            const std::size_t n = errori(righe, d);
            if (n >= meno_errori) continue;
            meno_errori = n;
            spiega(c.righe, *ordine, righe);
            migliore = {std::move(righe), n == 0};
            if (n == 0 && migliore.righe.size() <= static_cast<std::size_t>(massimo_montagne)) return migliore;
        }
    }
    return migliore;
}
