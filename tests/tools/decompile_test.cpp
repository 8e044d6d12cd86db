// decompile: the sources back from compiled files, proven by compiling them
// again; its refusals; and the report for files no sources can give.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <set>

#include "authoring/diagnosi.h"
#include "decompila.h"
#include "output/file_binari.h"
#include "output/lettura_binari.h"
#include "support/generatore_scenari.h"
#include "tools/supporto.h"

namespace {

using namespace supporto;

const std::string route = "Valdesca_Morlano";
const std::string train = "52816";
const std::string linea = "Valdesca_Morlano_linea.txt";
const std::string treno = "Valdesca_Morlano_52816-.txt";
const std::vector<std::string> binari = {"Valdesca_Morlano_52816.dat", "Valdesca_Morlano_52816.sim",
                                         "Valdesca_Morlano_linea.dat"};

struct pacchetto {
    std::optional<std::string> pianta;
    std::string voci;
    std::string celle;
    bool operator==(const pacchetto&) const = default;
};

// The files as the compile leaves them in memory: what the encoders write
// and the decoders give back (their round trip is tested on its own).
file_compilati compila_file(const std::string& l, const std::string& t, std::int32_t j, const std::string& nome,
                            const std::string& numero) {
    sorgenti_in_memoria s(l, t);
    risultato_percorso r = compila(nome, numero, j, s);
    EXPECT_EQ(r.esito, esito_percorso::completo);
    file_compilati f{std::move(r.modello.celle), r.modello.voci, std::nullopt};
    if (j != 0) f.planimetria = std::move(r.modello.planimetria);
    return f;
}

pacchetto codifica(const file_compilati& f) {
    pacchetto p{std::nullopt, codifica_voci(f.voci), codifica_celle(f.celle)};
    if (f.planimetria) p.pianta = codifica_planimetria(*f.planimetria);
    return p;
}

bool stessi_file(const file_compilati& a, const file_compilati& b) {
    return a.celle == b.celle && a.voci == b.voci && a.planimetria.has_value() == b.planimetria.has_value() &&
           (!a.planimetria || (a.planimetria->metri == b.planimetria->metri &&
                               a.planimetria->elementi == b.planimetria->elementi));
}

std::string differenze(const decompilazione& d) {
    std::string t;
    for (const differenza& x : d.differenze) t += x.testo + "\n";
    return t;
}

// The seeds of one round-trip run: "FROM:TO" in SCENARIO_DECOMPILE_SEEDS for
// a long run, a few hundred otherwise.
std::pair<std::uint64_t, std::uint64_t> semi() {
    const char* v = std::getenv("SCENARIO_DECOMPILE_SEEDS");
    if (!v) return {1, 300};
    const std::string s = v;
    const auto due_punti = s.find(':');
    return {std::stoull(s.substr(0, due_punti)), std::stoull(s.substr(due_punti + 1))};
}

// Why the round trip of generated sources does not hold, or nothing.
std::optional<std::string> giro(const generatore::sorgenti_generate& g, bool& con_avvisi) {
    const file_compilati originale = compila_file(g.linea, g.treno, g.j, "Gen", "7");
    const decompilazione d = decompila(originale, "Gen", "7");
    const std::string sorgenti = g.linea + "\n---\n" + g.treno;
    if (!d.differenze.empty()) return differenze(d) + sorgenti;
    const std::string linea_tornata = testo_sorgente(d.righe_linea);
    const std::string treno_tornato = testo_sorgente(d.righe_treno);
    const file_compilati ritorno = compila_file(linea_tornata, treno_tornato, g.j, "Gen", "7");
    if (!stessi_file(ritorno, originale)) return "the files differ\n" + sorgenti;
    // The authoring checks find nothing in the recovered sources that they
    // did not find in the authored ones.
    const nomi_sorgenti nomi{"L.txt", "T.txt"};
    std::set<std::string> prima;
    for (const diagnosi& x : compila_per_autore({g.linea, g.treno}, "Gen", "7", g.j, nomi).avvisi) prima.insert(x.nome);
    con_avvisi = !prima.empty();
    for (const diagnosi& x : compila_per_autore({linea_tornata, treno_tornato}, "Gen", "7", g.j, nomi).avvisi)
        if (!prima.count(x.nome)) return testo_diagnosi(x, nomi) + "\n" + linea_tornata + "\n---\n" + treno_tornato;
    return std::nullopt;
}

class DecompilaGenerati : public testing::TestWithParam<generatore::ordine_righe> {};

// Generated sources compile; their files decompile into sources that compile
// into the same bytes, with nothing to report: for every seed of sources in
// position order, and for all but one in two hundred of sources in any order
// (the search for the order is bounded).
TEST_P(DecompilaGenerati, IlGiroTornaBytePerByte) {
    const auto [da, a] = semi();
    std::uint64_t senza_sorgenti = 0, con_avvisi = 0;
    std::vector<std::uint64_t> falliti;
    const auto inizio = std::chrono::steady_clock::now();
    for (std::uint64_t seme = da; seme <= a; ++seme) {
        const generatore::sorgenti_generate g = generatore::genera(seme, GetParam());
        if (g.linea.empty()) {
            ++senza_sorgenti;
            continue;
        }
        bool avvisi = false;
        if (auto perche = giro(g, avvisi)) {
            if (falliti.size() < 3) std::printf("seed %llu: %s\n", static_cast<unsigned long long>(seme), perche->c_str());
            falliti.push_back(seme);
        }
        con_avvisi += avvisi;
    }
    const std::uint64_t validi = a - da + 1 - senza_sorgenti;
    // A generator that seldom manages valid sources would test little.
    EXPECT_LE(senza_sorgenti * 20, a - da + 1);
    if (GetParam() == generatore::ordine_righe::per_posizione)
        EXPECT_TRUE(falliti.empty());
    else
        EXPECT_LE(falliti.size() * 200, validi);
    const auto secondi =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - inizio).count();
    std::string elenco;
    for (std::uint64_t s : falliti) elenco.append(elenco.empty() ? ": " : " ").append(std::to_string(s));
    std::printf("seeds %llu to %llu: %llu without valid sources, %llu with authoring warnings, %zu of %llu not "
                "back byte for byte (%.2f %%)%s, %lld s\n",
                static_cast<unsigned long long>(da), static_cast<unsigned long long>(a),
                static_cast<unsigned long long>(senza_sorgenti), static_cast<unsigned long long>(con_avvisi),
                falliti.size(), static_cast<unsigned long long>(validi),
                validi ? 100.0 * static_cast<double>(falliti.size()) / static_cast<double>(validi) : 0.0,
                elenco.c_str(), static_cast<long long>(secondi));
}

INSTANTIATE_TEST_SUITE_P(Ordini, DecompilaGenerati,
                         testing::Values(generatore::ordine_righe::per_posizione, generatore::ordine_righe::qualsiasi),
                         [](const testing::TestParamInfo<generatore::ordine_righe>& i) {
                             return i.param == generatore::ordine_righe::per_posizione ? "PerPosizione" : "Qualsiasi";
                         });

// Rows the generator does not write: a restriction from 1501 m (its start
// cell is that of 1500 m, its warning board is not), a first station whose
// stretch carries the extra 50 m, and a signal whose code needs more than
// one digit.
TEST(DecompilaCasi, CasiAlLimite) {
    const std::string l = "[generale]\r\nlunghezza percorso, 6000\r\n[corpo]\r\n"
                          "cartello_indicatore, 900, \"A, B\"\r\ncartello_indicatore, 1000, \" C \"\r\n[fine]\r\n";
    const std::string t = "[generale]\r\n"
                          "stazione, 1000, 12, 400, 0, 9, 1, 0,0,0, 0,0,0, 0, 1,2,3, PRIMA\r\n"
                          "rallentamento, 1501, 60, 400, 1, 1, 2\r\n"
                          "segnale, 3000, 3, 1, 2, 3, 4, 2, 5, 6, 7, 0\r\n"
                          "segnale, 3100, 2, 1, 2, 3, 0, 1, 0, 0, 0, 40\r\n"
                          "abbattimento, 4000, 200\r\nabbattimento, 4500, -1\r\n[fine]\r\n";
    const pacchetto originale = codifica(compila_file(l, t, 1, "Gen", "7"));
    file_compilati letti{decodifica_celle(originale.celle), decodifica_voci(originale.voci),
                         decodifica_planimetria(*originale.pianta)};
    const decompilazione d = decompila(letti, "Gen", "7");
    EXPECT_EQ(differenze(d), "");
    EXPECT_TRUE(codifica(compila_file(testo_sorgente(d.righe_linea), testo_sorgente(d.righe_treno), 1, "Gen", "7")) ==
                originale);
}

// Rows whose effects depend on their order or overlap come back as rows
// that give the same bytes, each out of position order with the reason.
TEST(DecompilaCasi, OrdineESovrapposizioniTornanoBytePerByte) {
    struct caso {
        const char* nome;
        std::string linea, treno;       // the rows after "[generale]" and the length
        std::vector<std::string> righe;  // lines the recovered sources hold, in this order
    };
    const std::string segnale_2200 = "segnale, 2200, 1, 4, 1, 0, 0, 0, 0, 0, 0, 0";
    const std::string stazione = ", 12, 400, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, ";
    const std::vector<caso> casi = {
        {"a mountain over the start of one written before it, their markers in other classes",
         "montagna, 2000, 4000, 12\r\nmontagna, 1050, 2600, 13\r\n", "",
         {"montagna, 2000, 4000, 12", "# its order matters: it lies over part of the row at 2000-4000 m, written before it",
          "montagna, 1050, 2600, 13"}},
        {"a stretch of kind 3 from two overlapping marked rows",
         "montagna, 1000, 2000, 13\r\nmontagna, 1850, 3000, 13\r\n", "",
         {"montagna, 1000, 2000, 13", "montagna, 1850, 3000, 13"}},
        // The 150 m rule measures each row from the row before it in the
        // file, whatever its kind: the one at 0 m, itself turned into kind 3.
        {"a mountain within 150 m of another that keeps its kind",
         "montagna, 1000, 2000, 5\r\nmontagna, 0, 500, 4\r\nmontagna, 2100, 3000, 7\r\n", "",
         {"montagna, 0, 500, 3", "montagna, 1000, 2000, 5", "montagna, 0, 0, 0", "montagna, 2100, 3000, 7"}},
        {"a mountain 160 m after another, within the same cells as one 150 m after it",
         "montagna, 1000, 2000, 5\r\nmontagna, 2160, 3000, 7\r\n", "",
         {"montagna, 1000, 2000, 5",
          "# its metres matter: the 150 m rule measures its start from the end of the row before, 174 m, and so it "
          "keeps its kind",
          "montagna, 2174, 3000, 7"}},
        {"a mountain of kind 0 over part of a marked one, its markers left in cells of no kind",
         "montagna, 1000, 3000, 12\r\nmontagna, 0, 500, 1\r\nmontagna, 1500, 2000, 0\r\n", "",
         {"montagna, 1000, 2000, 12", "montagna, 0, 0, 0", "montagna, 1500, 2000, 0", "montagna, 2000, 3000, 12"}},
        {"signals whose marks overlap, against cell order", "",
         "segnale, 3100, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0\r\nsegnale, 3000, 2, 1, 0, 0, 0, 1, 0, 0, 0, 0\r\n",
         {"segnale, 3100, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0",
          "# its order matters: its marks lie over those of the signal at 3100 m, written before it",
          "segnale, 3000, 2, 1, 0, 0, 0, 1, 0, 0, 0, 0"}},
        {"signals close before and after a station, their marks and the station's over each other", "",
         segnale_2200 + "\r\nstazione, 2000" + stazione + "ALFA\r\nsegnale, 2150, 3, 4, 1, 0, 0, 2, 0,0,0, 0\r\n",
         {"# its order matters: the station at 2000 m, written after it, lays its marks over some of these",
          segnale_2200, "stazione, 2000" + stazione + "ALFA", "[segnali]", "segnale, 2150, 3, 4, 1, 0, 0, 2, 0, 0, 0, 0"}},
        {"a board, an indication, a signal, a restriction and an abatement point on a mountain's markers",
         "indicatori_vmax, 1300, 100, 110, 120, 0, , , , 0\r\nmontagna, 1000, 3000, 12\r\n"
         "cartello_indicatore, 1500, TESTO\r\n",
         "segnale, 1700, 1, 4, 1, 0, 0, 0, 0,0,0, 0\r\nrallentamento, 2100, 60, 400, 1, 0, 0\r\nabbattimento, 2350, 150\r\n",
         {"montagna, 1000, 3000, 12", "rallentamento, 2100, 60, 400, 1, 0, 0", "segnale, 1700, 1, 4, 1, 0, 0, 0, 0, 0, 0, 0",
          "abbattimento, 2350, 150"}},
        {"stops over a signal, over a restriction's numbered cell and over a board",
         "indicatori_vmax, 5100, 100, 110, 120, 2, , , , 3\r\n",
         "segnale, 1100, 2, 4, 1, 0, 0, 1, 0,0,0, 50\r\nstazione, 1000" + stazione +
             "UNO\r\nrallentamento, 4400, 120, 500, 1, 1, 0\r\nstazione, 3000" + stazione + "DUE\r\nstazione, 5000" +
             stazione + "TRE\r\n",
         {"indicatori_vmax, 5100, 0, 110, 120, 2, 15, 0, 0, 3",
          "# its order matters: it lies under the stop of the station at 1000 m, which covers it, so it comes before "
          "that station",
          "segnale, 1100, 2, 0, 1, 0, 0, 1, 1, 0, 0, 101", "stazione, 1000" + stazione + "UNO",
          "# its order matters: it comes before the station at 3000 m, whose stop covers one of its cells",
          "rallentamento, 4400, 120, 500, 1, 1, 0",
          "stazione, 3000" + stazione + "DUE"}},
    };
    for (const caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const std::string l = "[generale]\r\nlunghezza percorso, 6000\r\n[corpo]\r\n" + c.linea + "[fine]\r\n";
        const std::string t = "[generale]\r\n" + c.treno + "[fine]\r\n";
        const file_compilati originale = compila_file(l, t, 1, "Gen", "7");
        const decompilazione d = decompila(originale, "Gen", "7");
        ASSERT_EQ(differenze(d), "");
        const std::string linea = testo_sorgente(d.righe_linea), treno = testo_sorgente(d.righe_treno);
        EXPECT_TRUE(stessi_file(compila_file(linea, treno, 1, "Gen", "7"), originale));
        std::vector<std::string> tutte = d.righe_linea;
        tutte.insert(tutte.end(), d.righe_treno.begin(), d.righe_treno.end());
        auto dove = tutte.begin();
        for (const std::string& r : c.righe) {
            dove = std::find(dove, tutte.end(), r);
            ASSERT_NE(dove, tutte.end()) << r << "\n" << linea << "---\n" << treno;
        }
        const bool commenti = std::any_of(tutte.begin(), tutte.end(), [](const std::string& r) { return r[0] == '#'; });
        EXPECT_EQ(commenti, std::any_of(c.righe.begin(), c.righe.end(), [](const std::string& r) {
                      return r[0] == '#' || r == "montagna, 0, 0, 0";
                  }));
    }
}

// A mark edited by hand, which no order of the rows gives: its cell is
// reported, with the reason.
TEST(DecompilaCasi, UnSegnoCheNessunOrdineDa) {
    const std::string l = "[generale]\r\nlunghezza percorso, 6000\r\n[fine]\r\n";
    const std::string t = "[generale]\r\nsegnale, 3100, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0\r\n"
                          "segnale, 3000, 2, 1, 0, 0, 0, 1, 0, 0, 0, 0\r\n[fine]\r\n";
    file_compilati f = compila_file(l, t, 0, "Gen", "7");
    f.celle[57].ripetizione = 200;
    const decompilazione d = decompila(f, "Gen", "7");
    ASSERT_EQ(d.differenze.size(), 1u) << differenze(d);
    EXPECT_EQ(d.differenze[0].dove, file_scenario::celle);
    EXPECT_EQ(d.differenze[0].testo.rfind("cell 57 (2850-2900 m): ripetizione stored 200, the sources give ", 0), 0u)
        << d.differenze[0].testo;
    EXPECT_NE(d.differenze[0].testo.find("no order of their rows was found that gives every stored mark"),
              std::string::npos);
}

// Files edited at random bytes still decompile: the report lists what does
// not come back, and when it lists nothing the sources give the same files.
TEST(DecompilaCasi, ByteAlterati) {
    // Sources in position order, edited in any file; sources in any order,
    // edited in the cells, where the searches for an order work.
    for (const auto modo : {generatore::ordine_righe::per_posizione, generatore::ordine_righe::qualsiasi}) {
        generatore::sorgenti_generate g = generatore::genera(7, modo);
        g.j = 1;
        const pacchetto originale = codifica(compila_file(g.linea, g.treno, 1, "Gen", "7"));
        generatore::casuale c(99);
        for (int n = 0; n < 40; ++n) {
            SCOPED_TRACE("edit " + std::to_string(n));
            pacchetto p = originale;
            const int quale = modo == generatore::ordine_righe::qualsiasi ? 1 : n % 3;
            std::string& file = quale == 0 ? p.voci : quale == 1 ? p.celle : *p.pianta;
            for (int k = 0; k < 1 + n % 4; ++k)
                file[static_cast<std::size_t>(c.tra(0, static_cast<std::int64_t>(file.size()) - 1))] ^=
                    static_cast<char>(1 << c.tra(0, 7));
            file_compilati f;
            try {
                f = file_compilati{decodifica_celle(p.celle), decodifica_voci(p.voci),
                                   decodifica_planimetria(*p.pianta)};
            } catch (const errore_lettura&) {
                continue;  // refused as dump refuses it
            }
            if (controlla_file_compilati(f, "Gen", "7")) continue;
            const decompilazione d = decompila(f, "Gen", "7");
            if (d.differenze.empty()) {
                EXPECT_TRUE(codifica(compila_file(testo_sorgente(d.righe_linea), testo_sorgente(d.righe_treno), 1,
                                                  "Gen", "7")) == p);
            }
        }
    }
}

#ifdef SCENARIO_TOOL_EXE

// The golden package of the embedded scenario in a folder of its own, and an
// out/ folder for the sources.
class DecompilaStrumento : public ::testing::Test {
protected:
    void SetUp() override {
        for (const auto& nome : binari) fs::copy_file(fs::path(SCENARIO_TEST_DATA) / "pacchetto" / nome, dir / nome);
        fs::create_directory(dir / "out");
    }

    esito decompila_qui(const std::string& r = route, const std::string& t = train, std::vector<std::string> altro = {}) {
        std::vector<std::string> a = {"decompile", "--route", r, "--train", t, "--out", "out"};
        a.insert(a.end(), altro.begin(), altro.end());
        return strumento(dir.percorso(), a);
    }

    void modifica(const std::string& nome, std::size_t offset, const std::string& byte) {
        std::string contenuto = leggi(dir / nome);
        contenuto.replace(offset, byte.size(), byte);
        scrivi(dir / nome, contenuto);
    }

    cartella_temporanea dir;
};

TEST_F(DecompilaStrumento, IlPacchettoIncorporatoTornaBytePerByte) {
    const esito e = decompila_qui();
    ASSERT_EQ(e.stato, 0) << e.err;
    EXPECT_EQ(e.err, "");
    EXPECT_EQ(nomi_in(dir / "out"), (std::vector<std::string>{treno, linea}));

    fs::create_directory(dir / "di_nuovo");
    const esito c = strumento(dir.percorso(), {"compile", "--line", "out/" + linea, "--train-source", "out/" + treno,
                                               "--route", route, "--train", train, "--out", "di_nuovo"});
    ASSERT_EQ(c.stato, 0) << c.err;
    for (const auto& nome : binari) {
        SCOPED_TRACE(nome);
        EXPECT_TRUE(leggi(dir / "di_nuovo" / nome) == leggi(dir / nome));
    }
    // Readable rows in the sections of the embedded sources.
    const std::string l = leggi(dir / "out" / linea);
    for (const char* r : {"progressiva chilometrica uno, 0, 82200, 1\r\n", "curvas5, 2250, 500\r\n",
                          "montagna, 12700, 13500, 11\r\n", "[indicazioni]\r\ncartello_indicatore, 34100, (RACCORDO)(MORLANESE)\r\n"})
        EXPECT_NE(l.find(r), std::string::npos) << r;
    const std::string t = leggi(dir / "out" / treno);
    for (const char* r : {"velocita, 7500, 105\r\n", "segnale, 4950, 1, 4, 1, 0, 0, 0, 0, 0, 0, 0\r\n",
                          "stazione, 0, 8, 500, 0, 0, 0, 1, 1, 0, 4, 1, 1, 1, 19, 23, 0, VALDESCA-CORNIOLA\r\n"})
        EXPECT_NE(t.find(r), std::string::npos) << r;
}

TEST_F(DecompilaStrumento, SenzaPlanimetriaSiCompilaConNoPlan) {
    fs::remove(dir / "Valdesca_Morlano_linea.dat");
    const esito e = decompila_qui();
    ASSERT_EQ(e.stato, 0) << e.err;
    EXPECT_NE(e.out.find("--no-plan"), std::string::npos) << e.out;
    EXPECT_EQ(leggi(dir / "out" / linea).find("curva"), std::string::npos);
}

TEST_F(DecompilaStrumento, RifiutaSenzaScrivereNulla) {
    struct caso {
        const char* nome;
        std::function<void(const fs::path&)> prepara;
        std::vector<std::string> argomenti;
        std::string messaggio;
    };
    const std::string celle = binari[0], voci = binari[1], pianta = binari[2];
    const std::vector<caso> casi = {
        // The files renamed: the names stored inside no longer match.
        {"route name", [&](const fs::path& d) {
             for (const auto& nome : binari) fs::rename(d / nome, d / ("Valdesca_Morlana" + nome.substr(route.size())));
         }, {"--route", "Valdesca_Morlana"}, "the record table names the route \"Valdesca_Morlano\", not \"Valdesca_Morlana\""},
        {"train number", [&](const fs::path& d) {
             fs::rename(d / celle, d / "Valdesca_Morlano_52817.dat");
             fs::rename(d / voci, d / "Valdesca_Morlano_52817.sim");
         }, {"--train", "52817"}, "the record table names the train \"52816\", not \"52817\""},
        {"no such train", [](const fs::path&) {}, {"--train", "52817"},
         "there is no " + nativo("./Valdesca_Morlano_52817.sim")},
        {"missing cells", [&](const fs::path& d) { fs::remove(d / celle); }, {}, "there is no"},
        {"missing records", [&](const fs::path& d) { fs::remove(d / voci); }, {}, "there is no"},
        {"cells cut", [&](const fs::path& d) { fs::resize_file(d / celle, 15 * 100 + 7); }, {}, "at offset"},
        {"one cell more", [&](const fs::path& d) { scrivi(d / celle, leggi(d / celle) + std::string(15, '\0')); },
         {}, celle + ": the cell track holds 1042 cells; the route length 45000 needs 1041"},
        {"plan short", [&](const fs::path& d) { fs::resize_file(d / pianta, 20 * 52000 - 36 - 4); }, {},
         pianta + ": the plan holds"},
        {"target exists", [](const fs::path& d) { scrivi(d / "out" / treno, "mine"); }, {}, "give --force"},
        {"bad name", [](const fs::path&) {}, {"--route", "a/b"}, "only ASCII letters"},
    };
    for (const caso& c : casi) {
        SCOPED_TRACE(c.nome);
        for (const auto& voce : fs::directory_iterator(dir.percorso())) fs::remove_all(voce.path());
        SetUp();
        c.prepara(dir.percorso());
        std::string r = route, t = train;
        if (!c.argomenti.empty()) (c.argomenti[0] == "--route" ? r : t) = c.argomenti[1];
        const std::vector<std::string> prima = nomi_in(dir / "out");
        const esito e = decompila_qui(r, t);
        EXPECT_EQ(e.stato, 1);
        ASSERT_EQ(e.righe_err().size(), 1u) << e.err;
        EXPECT_EQ(e.err.rfind("error: ", 0), 0u) << e.err;
        EXPECT_NE(e.err.find(c.messaggio), std::string::npos) << e.err;
        EXPECT_EQ(nomi_in(dir / "out"), prima);
    }
}

TEST_F(DecompilaStrumento, ForceSostituisceISorgenti) {
    scrivi(dir / "out" / linea, "mine");
    const esito e = decompila_qui(route, train, {"--force"});
    ASSERT_EQ(e.stato, 0) << e.err;
    EXPECT_EQ(leggi(dir / "out" / linea).rfind("[generale]\r\n", 0), 0u);
}

// The two sources are replaced together or not at all: with the second
// target a folder, the author's edited line source stays, and status 1
// says that nothing was written.
TEST_F(DecompilaStrumento, ForceConUnBersaglioCheNonSiSostituisceNonScriveNulla) {
    scrivi(dir / "out" / linea, "mine");
    fs::create_directories(dir / "out" / treno / "dentro");
    const esito e = decompila_qui(route, train, {"--force"});
    EXPECT_EQ(e.stato, 1) << e.err;
    EXPECT_NE(e.err.find("nothing was replaced"), std::string::npos) << e.err;
    EXPECT_EQ(leggi(dir / "out" / linea), "mine");
    EXPECT_EQ(e.out, "");
}

// Files edited by hand: each value that no row gives is one line of the
// report, the sources are written all the same, and the status is 2.
TEST_F(DecompilaStrumento, IlRapportoNominaCioCheNessunaRigaDa) {
    // Plan metre 3000's first coordinate, 10 bytes a metre after metres 0 and 1.
    modifica(binari[2], 8 + 10 * (3000 - 2) + 2, std::string("\x01\x02\x03\x04\x05\x06\x07\x40", 8));
    // Cell 500's object: a kind no row places.
    modifica(binari[0], 15 * 500, "\x09");
    // The gradient of the last cell, which no row fills.
    modifica(binari[0], 15 * 1040 + 13, "\x07");

    const esito e = decompila_qui();
    EXPECT_EQ(e.stato, 2) << e.err;
    const std::vector<std::string> righe = e.righe_err();
    ASSERT_EQ(righe.size(), 4u) << e.err;
    const std::string celle = nativo("./Valdesca_Morlano_52816.dat"), pianta = nativo("./Valdesca_Morlano_linea.dat");
    EXPECT_EQ(righe[0].rfind(celle + ": cell 500 (25000-25050 m): oggetto stored 9, the sources give 0: "
                                     "no row places an object of kind 9", 0), 0u) << righe[0];
    EXPECT_EQ(righe[1], celle + ": cell 1040 (52000-52050 m): pendenza stored 7, the sources give 0: "
                                "no row fills the last three cells");
    EXPECT_EQ(righe[2].rfind(pianta + ": plan metre 3000: stored (", 0), 0u) << righe[2];
    EXPECT_NE(righe[2].find(": no step (straight, or a curve of class 1 to 6 to either side)"), std::string::npos);
    EXPECT_EQ(righe[3].rfind("error: 3 values differ", 0), 0u) << righe[3];
    EXPECT_EQ(nomi_in(dir / "out"), (std::vector<std::string>{treno, linea}));
}

#endif

}  // namespace
