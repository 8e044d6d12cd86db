#pragma once

// Random valid scenario sources: routes of many lengths with every row kind,
// dense objects, and curves of every class to both sides. The same seed
// gives the same sources everywhere (no distribution of the library: their
// outputs differ between standard libraries).
//
// Two kinds of sources: rows in the sections and in position order, as the
// builder's own are written; or rows in any order an author might leave
// them, whose effects depend on it: mountains of every kind that overlap and
// follow each other closely, marked and not; boards and signals on the
// markers; signals close before and after stations, written before or after
// them; signals out of position order.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "compile/compilazione.h"
#include "compile/sorgenti.h"

namespace generatore {

enum class ordine_righe { per_posizione, qualsiasi };

struct sorgenti_generate {
    std::string linea;
    std::string treno;
    std::int32_t j = 1;
};

class casuale {
public:
    explicit casuale(std::uint64_t seme) : motore_(static_cast<std::mt19937_64::result_type>(seme)) {}
    // A whole number from a to b, both included.
    std::int64_t tra(std::int64_t a, std::int64_t b) {
        return a + static_cast<std::int64_t>(motore_() % static_cast<std::uint64_t>(b - a + 1));
    }
    bool probabile(int percento) { return tra(1, 100) <= percento; }

private:
    std::mt19937_64 motore_;
};

inline std::string riga(const std::string& chiave, const std::vector<std::int64_t>& valori) {
    std::string r = chiave;
    for (std::int64_t v : valori) r += ", " + std::to_string(v);
    return r + "\r\n";
}

// A name or board text: letters, blanks, hyphens, now and then a comma or a
// Windows-1252 letter (a comma needs quotes, which the writer of the row adds).
inline std::string testo_casuale(casuale& c) {
    static const std::string lettere = "ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghij-()";
    std::string t;
    const auto n = c.tra(1, 18);
    for (std::int64_t i = 0; i < n; ++i) t += lettere[static_cast<std::size_t>(c.tra(0, static_cast<std::int64_t>(lettere.size()) - 1))];
    if (c.probabile(15)) t += ",X";
    if (c.probabile(15)) t += "\xC8";
    while (!t.empty() && t.back() == ' ') t.pop_back();
    while (!t.empty() && t.front() == ' ') t.erase(t.begin());
    if (t.empty() || t.find(',') != std::string::npos) t = "\"" + t + "\"";
    return t;
}

// What the cells hold while the rows are chosen, so that no row is refused.
struct occupazione {
    std::vector<int> celle;
    bool libera(std::int64_t i) const {
        return i >= 2 && i < static_cast<std::int64_t>(celle.size()) - 2 && celle[static_cast<std::size_t>(i)] == 0;
    }
    void prendi(std::int64_t i) { celle[static_cast<std::size_t>(i)] = 1; }
};

inline std::int64_t cella_oggetto(std::int64_t posizione) { return static_cast<std::int64_t>(std::nearbyint(static_cast<double>(posizione) / 50.0 + 1.0)); }

// A position whose point object lands in the cell.
inline std::int64_t posizione_in(casuale& c, std::int64_t cella) { return 50 * (cella - 1) + c.tra(-24, 24); }

// Rows in a random order, save that each row of `fissi` keeps its place
// among the others of `fissi` (stations keep theirs), and each row named in
// `prima_di` comes before the row it names.
inline std::string in_ordine_casuale(casuale& c, std::vector<std::string> righe, const std::vector<bool>& fissi,
                                     const std::vector<int>& prima_di) {
    std::vector<std::size_t> ordine(righe.size());
    for (std::size_t i = 0; i < ordine.size(); ++i) ordine[i] = i;
    for (std::size_t i = ordine.size(); i > 1; --i)
        std::swap(ordine[i - 1], ordine[static_cast<std::size_t>(c.tra(0, static_cast<std::int64_t>(i) - 1))]);
    std::vector<std::size_t> posti_fissi, fissi_in_ordine;
    for (std::size_t k = 0; k < ordine.size(); ++k)
        if (fissi[ordine[k]]) posti_fissi.push_back(k), fissi_in_ordine.push_back(ordine[k]);
    std::sort(fissi_in_ordine.begin(), fissi_in_ordine.end());
    for (std::size_t k = 0; k < posti_fissi.size(); ++k) ordine[posti_fissi[k]] = fissi_in_ordine[k];
    for (std::size_t i = 0; i < righe.size(); ++i) {
        if (prima_di[i] < 0) continue;
        const auto qui = std::find(ordine.begin(), ordine.end(), i);
        const auto quella = std::find(ordine.begin(), ordine.end(), static_cast<std::size_t>(prima_di[i]));
        if (qui > quella) {
            ordine.erase(qui);
            ordine.insert(std::find(ordine.begin(), ordine.end(), static_cast<std::size_t>(prima_di[i])), i);
        }
    }
    std::string testo;
    for (std::size_t i : ordine) testo += righe[i];
    return testo;
}

// Mountains that overlap, nest, follow each other within 150 m or lie apart,
// of every kind (0 too, which clears the kind where it lies), marked (type
// above 10) or not.
inline std::vector<std::string> montagne_qualsiasi(casuale& c, std::int64_t numero_celle, std::int64_t ultima_posizione) {
    std::vector<std::string> righe;
    std::vector<std::pair<std::int64_t, std::int64_t>> fatte;
    const std::int64_t ultima_fine = 50 * (numero_celle - 2);
    for (int n = static_cast<int>(c.tra(0, c.probabile(50) ? 8 : 30)); n > 0; --n) {
        std::int64_t inizio = c.tra(0, ultima_posizione - 200);
        if (!fatte.empty() && c.probabile(60)) {
            const auto [a, b] = fatte[static_cast<std::size_t>(c.tra(0, static_cast<std::int64_t>(fatte.size()) - 1))];
            inizio = c.probabile(50) ? c.tra(a, b) : b + c.tra(-100, 200);
        }
        inizio = std::clamp<std::int64_t>(inizio, 0, ultima_posizione - 200);
        const std::int64_t fine = std::min(inizio + c.tra(50, 2500), ultima_fine);
        const std::int64_t tipo = c.probabile(15) ? (c.probabile(50) ? 3 : 13) : c.probabile(5) ? 0 : c.tra(1, 20);
        righe.push_back(riga("montagna", {inizio, fine, tipo}));
        fatte.emplace_back(inizio, fine);
    }
    return righe;
}

// The cells that the mountain rows mark.
inline std::vector<std::int64_t> celle_marcate(std::int64_t lunghezza, const std::vector<std::string>& montagne) {
    std::string l = "[generale]\r\n" + riga("lunghezza percorso", {lunghezza}) + "[montagne]\r\n";
    for (const std::string& r : montagne) l += r;
    sorgenti_in_memoria s(l + "[fine]\r\n", std::string("[generale]\r\n[fine]\r\n"));
    const risultato_percorso r = compila("Gen", "7", 0, s);
    std::vector<std::int64_t> marcate;
    for (std::size_t i = 0; i < r.modello.celle.size(); ++i)
        if (r.modello.celle[i].oggetto == oggetto_marca_montagna) marcate.push_back(static_cast<std::int64_t>(i));
    return marcate;
}

inline sorgenti_generate genera_una(casuale& c, ordine_righe modo = ordine_righe::per_posizione) {
    const bool qualsiasi = modo == ordine_righe::qualsiasi;
    sorgenti_generate g;
    g.j = c.probabile(80) ? 1 : 0;
    const std::int64_t lunghezza = c.probabile(10) ? c.tra(300, 2000) : c.probabile(85) ? c.tra(2000, 25000) : c.tra(25000, 80000);
    const std::int64_t estesa = lunghezza + 7000;
    const auto numero_celle = static_cast<std::int64_t>(std::nearbyint(static_cast<double>(estesa) / 50.0));
    const std::int64_t ultima_posizione = 50 * numero_celle - 100;  // the range check of a row
    occupazione occ{std::vector<int>(static_cast<std::size_t>(numero_celle + 1), 0)};
    auto posizione = [&](std::int64_t da, std::int64_t a) { return c.tra(da, std::max(da, a)); };

    std::string& l = g.linea;
    l = "[generale]\r\n" + riga("lunghezza percorso", {lunghezza});
    const char* nomi_progressive[] = {"uno", "due", "tre"};
    const bool da_zero = c.probabile(50);
    for (const char* nome : nomi_progressive) {
        const std::int64_t inizio = da_zero ? 0 : 50 * c.tra(0, lunghezza / 50);
        l += riga(std::string("progressiva chilometrica ") + nome, {inizio, 50 * c.tra(0, 4000), c.tra(0, 1)});
    }
    l += riga("sfondo uno", {c.tra(0, 5)}) + riga("sfondo due", {c.tra(0, 5)}) + riga("sfondo tre", {c.tra(0, 5)});
    l += riga(c.probabile(50) ? "ripetizione segnali 4 codici" : "ripetizione segnali 9 codici",
              {50 * c.tra(0, 20), c.probabile(15) ? 0 : 50 * c.tra(20, lunghezza / 50 + 20)});

    l += "[pendenze]\r\n";
    for (std::int64_t p = c.probabile(30) ? 0 : c.tra(1, 3000); p <= ultima_posizione - 100; p += c.tra(60, 3000))
        l += riga("pendenza", {p, c.tra(-100, 155)});

    if (g.j != 0) {
        l += "[curve]\r\n";
        for (std::int64_t inizio = c.tra(0, 2000); inizio <= ultima_posizione; ) {
            const std::int64_t lunghezza_curva = c.tra(1, 1500);
            if (inizio + lunghezza_curva > estesa) break;
            const std::string lato = c.probabile(50) ? "s" : "d";
            l += riga("curva" + lato + std::to_string(c.tra(1, 6)), {inizio, lunghezza_curva});
            inizio += lunghezza_curva + (c.probabile(25) ? 0 : c.tra(1, 2500));
        }
    }

    // In any order: mountains first, so that boards and signals may be put
    // on their markers.
    std::vector<std::string> montagne_scelte;
    std::vector<std::int64_t> marcate;
    if (qualsiasi) {
        montagne_scelte = montagne_qualsiasi(c, numero_celle, ultima_posizione);
        marcate = celle_marcate(lunghezza, montagne_scelte);
    }
    // A position for a point object: now and then on a marker.
    auto posizione_oggetto = [&](std::int64_t da, std::int64_t a) {
        if (!marcate.empty() && c.probabile(30))
            return posizione_in(c, marcate[static_cast<std::size_t>(c.tra(0, static_cast<std::int64_t>(marcate.size()) - 1))]);
        return posizione(da, a);
    };

    std::vector<std::string> corpo;
    for (int n = static_cast<int>(c.tra(0, 12)); n > 0; --n) {
        const std::int64_t p = posizione_oggetto(0, ultima_posizione);
        if (!occ.libera(cella_oggetto(p)) || p > ultima_posizione || p < 0) continue;
        occ.prendi(cella_oggetto(p));
        corpo.push_back(riga("indicatori_vmax", {p, c.tra(0, 200), c.tra(0, 200), c.tra(0, 200), c.tra(0, 9),
                                                 c.tra(0, 99), c.tra(0, 99), c.tra(0, 99), c.tra(0, 9)}));
    }
    const std::size_t cartelli = corpo.size();

    if (qualsiasi) {
        corpo.insert(corpo.end(), montagne_scelte.begin(), montagne_scelte.end());
    } else {
        int montagne = 0;
        for (std::int64_t inizio = c.tra(0, 3000); inizio <= ultima_posizione - 200 && montagne < 60; ++montagne) {
            const std::int64_t fine = std::min(inizio + c.tra(50, 2000), 50 * (numero_celle - 2));
            corpo.push_back(riga("montagna", {inizio, fine, c.tra(1, 20)}));
            inizio = fine + (c.probabile(30) ? c.tra(50, 150) : c.tra(151, 4000));
        }
    }
    const std::size_t prima_indicazione = corpo.size();

    for (int n = static_cast<int>(c.tra(0, 6)); n > 0; --n) {
        const std::int64_t p = posizione_oggetto(0, ultima_posizione);
        if (!occ.libera(cella_oggetto(p)) || p > ultima_posizione || p < 0) continue;
        occ.prendi(cella_oggetto(p));
        corpo.push_back("cartello_indicatore, " + std::to_string(p) + ", " + testo_casuale(c) + "\r\n");
    }
    if (qualsiasi && c.probabile(70)) {
        l += "[corpo]\r\n" + in_ordine_casuale(c, corpo, std::vector<bool>(corpo.size(), false),
                                               std::vector<int>(corpo.size(), -1));
    } else {
        for (std::size_t i = 0; i < corpo.size(); ++i)
            l += (i == 0 ? "[cartelli]\r\n" : "") + std::string(i == cartelli ? "[montagne]\r\n" : "") +
                 (i == prima_indicazione ? "[indicazioni]\r\n" : "") + corpo[i];
        if (corpo.empty()) l += "[cartelli]\r\n";
        if (cartelli == corpo.size()) l += "[montagne]\r\n";
        if (prima_indicazione == corpo.size()) l += "[indicazioni]\r\n";
    }
    l += "[fine]\r\n";

    std::string& t = g.treno;
    t = "[generale]\r\n" + riga("numero vetture", {c.tra(1, 20)}) + riga("percentuale massa frenata", {c.tra(50, 200)}) +
        riga("sabbia", {c.tra(0, 1000)}) + riga("orologio", {c.tra(0, 23), c.tra(0, 59), c.tra(0, 59)});
    t += "[aderenze]\r\n";
    for (std::int64_t p = c.probabile(50) ? 0 : c.tra(1, 3000); p <= ultima_posizione - 100; p += c.tra(60, 5000))
        t += riga("aderenza", {p, c.tra(0, 600)});
    t += "[vel_limite]\r\n";
    for (std::int64_t p = c.probabile(70) ? 0 : c.tra(1, 3000); p <= ultima_posizione - 100; p += c.tra(60, 5000))
        t += riga("velocita", {p, c.tra(0, 1275)});

    auto riga_segnale = [&](std::int64_t p) {
        const std::int64_t sx = c.tra(1, 3);
        const std::int64_t tempo = sx == 2 && c.probabile(40) ? c.tra(-5, 300) : 0;
        return riga("segnale", {p, sx, c.tra(0, 9), c.tra(0, 9), c.tra(0, 9), c.tra(0, 3), c.tra(0, 2), c.tra(0, 9),
                                c.tra(0, 9), c.tra(0, 9), tempo});
    };

    // The rows that place objects, each section's in turn; in any order they
    // are shuffled, stations keeping theirs and a signal under a stop coming
    // before its station.
    std::vector<std::string> oggetti;
    std::vector<bool> fissi;
    std::vector<int> prima_di;
    auto aggiungi = [&](std::string r, bool fisso = false, int prima = -1) {
        oggetti.push_back(std::move(r));
        fissi.push_back(fisso);
        prima_di.push_back(prima);
        return static_cast<int>(oggetti.size()) - 1;
    };
    std::size_t inizio_sezione[4] = {};  // restrictions, signals, abatements; the end

    // Stations, in order and apart; a stop lands over whatever the line put
    // there, boards included, and over a signal written before the stations.
    const occupazione linea_sola = occ;
    std::vector<std::string> stazioni;
    std::vector<std::int64_t> fermate;
    std::vector<std::size_t> riga_fermata;  // the station of each stop
    std::int64_t fine_precedente = -100000;
    for (std::int64_t punto = 50 * c.tra(0, 40); punto <= 50 * numero_celle - 800; punto += 50 * c.tra(1, 200)) {
        const int categorie[] = {2, 5, 6, 7, 8, 12, 24, 28, 30};
        const int categoria = categorie[c.tra(0, 8)];
        const std::int64_t lunghezza_stazione = 100 * c.tra(1, 9);
        const std::int64_t scelta3 = c.tra(0, 1);
        const bool breve = categoria == 5 || categoria == 6, lunga = categoria == 7 || categoria == 8;
        const std::int64_t inizio = breve || lunga ? punto - lunghezza_stazione : punto - lunghezza_stazione / 2;
        const std::int64_t fine = breve ? punto + 150 : lunga ? punto + lunghezza_stazione : punto + lunghezza_stazione / 2 + (scelta3 ? 50 : 0);
        const auto fermata = static_cast<std::int64_t>(std::nearbyint(static_cast<double>(fine) / 50.0 - 1.0));
        if (inizio - 350 < fine_precedente || fermata <= 1 || fermata > numero_celle - 1) continue;
        if (categoria < 25) {
            occ.prendi(fermata);
            fermate.push_back(fermata);
            riga_fermata.push_back(stazioni.size());
        }
        fine_precedente = fine;
        std::string r = riga("stazione", {punto, categoria, lunghezza_stazione, c.tra(0, 255), c.tra(0, 255), scelta3,
                                          c.tra(-5, 5), c.tra(0, 300), c.tra(0, 255), c.tra(0, 5), c.tra(0, 5), c.tra(0, 5),
                                          c.tra(0, 255), c.tra(0, 23), c.tra(0, 59), c.tra(0, 59)});
        r.resize(r.size() - 2);
        stazioni.push_back(r + ", " + testo_casuale(c) + "\r\n");
        if (c.probabile(20)) break;
    }
    // Signals under stops, then the stations.
    std::vector<std::pair<std::string, std::size_t>> sotto;
    for (std::size_t k = 0; k < fermate.size(); ++k)
        if (linea_sola.libera(fermate[k]) && c.probabile(30))
            sotto.emplace_back(riga_segnale(50 * (fermate[k] - 1) + c.tra(-24, 24)), riga_fermata[k]);
    for (std::size_t i = 0; i < sotto.size(); ++i)
        aggiungi(sotto[i].first, false, static_cast<int>(sotto.size() + sotto[i].second));
    for (const std::string& r : stazioni) aggiungi(r, true);
    // Signals close before and after the stops, over the approach marks.
    std::vector<std::string> vicini;
    for (std::size_t k = 0; qualsiasi && k < fermate.size(); ++k) {
        if (!c.probabile(60)) continue;
        for (int n = static_cast<int>(c.tra(1, 3)); n > 0; --n) {
            const std::int64_t cella = fermate[k] + c.tra(-10, 10);
            const std::int64_t p = posizione_in(c, cella);
            if (!occ.libera(cella) || cella < 3 || p > ultima_posizione) continue;
            occ.prendi(cella);
            vicini.push_back(riga_segnale(p));
        }
    }

    inizio_sezione[0] = oggetti.size();
    for (int n = static_cast<int>(c.tra(0, 5)); n > 0; --n) {
        const std::int64_t x = posizione(0, ultima_posizione - 1000);
        const std::int64_t lunghezza_r = c.probabile(10) ? c.tra(0, 20) : c.tra(50, 3000);
        const bool avviso = x > 1500, prima = avviso && c.probabile(50);
        const std::int64_t s = cella_oggetto(x), e = cella_oggetto(x + lunghezza_r), w = s - 24, m = s - 25;
        bool libere = occ.libera(s) && occ.libera(e) && (!avviso || occ.libera(w));
        for (int i = 0; prima && i < 4; ++i) libere = libere && occ.libera(m - i);
        if (!libere || e > numero_celle - 2) continue;
        for (std::int64_t k : {s, e}) occ.prendi(k);
        if (avviso) occ.prendi(w);
        for (int i = 0; prima && i < 4; ++i) occ.prendi(m - i);
        const std::int64_t v = c.probabile(50) ? c.tra(10, 109) : c.tra(110, 200);
        aggiungi(riga("rallentamento", {x, v, lunghezza_r, c.tra(0, 3), prima ? 1 : 0, c.probabile(50) ? 0 : c.tra(1, 9)}));
    }

    inizio_sezione[1] = oggetti.size();
    for (const std::string& r : vicini) aggiungi(r);
    for (std::int64_t p = c.tra(0, 1500); p <= ultima_posizione; p += c.tra(50, 1500)) {
        if (!occ.libera(cella_oggetto(p)) || cella_oggetto(p) < 3) continue;
        occ.prendi(cella_oggetto(p));
        aggiungi(riga_segnale(p));
    }
    for (int n = qualsiasi && !marcate.empty() ? static_cast<int>(c.tra(0, 6)) : 0; n > 0; --n) {
        const std::int64_t cella = marcate[static_cast<std::size_t>(c.tra(0, static_cast<std::int64_t>(marcate.size()) - 1))];
        const std::int64_t p = posizione_in(c, cella);
        if (!occ.libera(cella) || cella < 3 || p > ultima_posizione) continue;
        occ.prendi(cella);
        aggiungi(riga_segnale(p));
    }

    inizio_sezione[2] = oggetti.size();
    for (int n = static_cast<int>(c.tra(0, 6)); n > 0; --n) {
        const std::int64_t p = posizione(100, ultima_posizione);
        const auto a = static_cast<std::int64_t>(std::nearbyint(static_cast<double>(p) / 50.0));
        if (!occ.libera(a)) continue;
        occ.prendi(a);
        aggiungi(riga("abbattimento", {p, c.probabile(20) ? c.tra(-5, 0) : c.tra(1, 400)}));
    }
    inizio_sezione[3] = oggetti.size();

    if (qualsiasi && c.probabile(70)) {
        t += "[corpo]\r\n" + in_ordine_casuale(c, oggetti, fissi, prima_di);
    } else {
        const char* intestazioni[] = {"[stazioni]\r\n", "[rallentamenti]\r\n", "[segnali]\r\n", "[codici]\r\n"};
        for (std::size_t sezione = 0, i = 0; sezione < 4; ++sezione) {
            t += intestazioni[sezione];
            for (; i < inizio_sezione[sezione]; ++i) t += oggetti[i];
        }
    }
    t += "[fine]\r\n";
    return g;
}

// The sources of one seed: the first draw that compiles without a problem
// (the post-pass may still find its cells taken, or place a point in cell 1).
inline sorgenti_generate genera(std::uint64_t seme, ordine_righe modo = ordine_righe::per_posizione,
                                int tentativi = 50) {
    for (int n = 0; n < tentativi; ++n) {
        casuale c(seme * 1000003u + static_cast<std::uint64_t>(n));
        sorgenti_generate g = genera_una(c, modo);
        sorgenti_in_memoria s(g.linea, g.treno);
        const risultato_percorso r = compila("Gen", "7", g.j, s);
        if (r.esito == esito_percorso::completo && r.registro.codice_errore == 0) return g;
    }
    return {};
}

}  // namespace generatore
