// view: one self-contained page whose data come from the same model the other
// tools read, from the compiled files or from the sources with their rows.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "language/decodifica.h"
#include "language/lingua.h"
#include "model/arrotondamento.h"
#include "model/oggetti.h"
#include "support/generatore_scenari.h"
#include "tools/supporto.h"

namespace {

using namespace supporto;
using json = nlohmann::json;

// The page's data, read back from its JSON island.
json dati_della_pagina(const std::string& html) {
    const std::string inizio = R"(<script type="application/json" id="dati">)";
    const std::size_t a = html.find(inizio);
    const std::size_t b = html.find("</script>", a);
    EXPECT_NE(a, std::string::npos);
    return json::parse(html.substr(a + inizio.size(), b - a - inizio.size()));
}

// The line (from 1) of the first row that holds the text.
std::int64_t riga_di(const std::string& sorgente, const std::string& testo) {
    std::int64_t riga = 1;
    for (std::size_t i = 0; i < sorgente.find(testo); ++i) riga += sorgente[i] == '\n' ? 1 : 0;
    return riga;
}

// What each object's cell keeps, decoded, by cell: from the page's data (its
// kind's fields in the language table's order, null where the cell keeps
// none) or from dump --json (each cell's "riga"). A station's stop cell is
// its station's on the page.
std::map<std::int64_t, json> decodificati_pagina(const json& d) {
    std::map<std::int64_t, json> celle;
    for (const json& o : d["oggetti"]) {
        if (!o.contains("chiave")) continue;
        json r = {{"chiave", o["chiave"]}};
        const json& campi = d["lingua"]["tipi"][o["chiave"].get<std::string>()]["campi"];
        for (std::size_t i = 0; i < campi.size(); ++i)
            if (!o["tenuti"][i].is_null()) r[campi[i][0].get<std::string>()] = o["tenuti"][i];
        celle[o["cella"].get<std::int64_t>()] = r;
    }
    return celle;
}

std::map<std::int64_t, json> decodificati_dump(const json& dump) {
    std::map<std::int64_t, json> celle;
    for (const json& c : dump["celle"])
        if (c.contains("riga") && c["riga"]["chiave"] != "stazione") celle[c["indice"].get<std::int64_t>()] = c["riga"];
    return celle;
}

// What decompile writes for each cell of a signal, a speed board, a
// restriction's start or a code abatement point, as dump decodes it: by
// cell, the row decompile's sources place there last, its values as the
// files give them back.
std::map<std::int64_t, json> decodificati_decompile(const std::vector<std::string>& sorgenti) {
    std::map<std::int64_t, json> celle;
    for (const std::string& testo : sorgenti) {
        std::istringstream righe(testo);
        for (std::string r; std::getline(righe, r);) {
            if (r.empty() || r[0] == '#' || r[0] == '[') continue;
            std::vector<std::string> campi;
            std::istringstream in(r);
            for (std::string c; std::getline(in, c, ',');) campi.push_back(c);
            const tipo_lingua* t = campi.empty() ? nullptr : tipo_della_chiave(campi[0], parte_sorgente::treno);
            if (!t) t = campi.empty() ? nullptr : tipo_della_chiave(campi[0], parte_sorgente::corpo);
            if (!t || (t->tipo != tipo_riga::segnale && t->tipo != tipo_riga::indicatori_vmax &&
                       t->tipo != tipo_riga::rallentamento && t->tipo != tipo_riga::abbattimento))
                continue;
            std::vector<std::int64_t> scritti;
            for (std::size_t i = 1; i < campi.size(); ++i) scritti.push_back(std::stoll(campi[i]));
            const std::vector<std::int64_t> tornano = valori_come_tornano(t->tipo, scritti);
            json v = {{"chiave", t->canonica}};
            for (std::size_t i = 0; i < t->campi.size() && i < tornano.size(); ++i) v[t->campi[i].nome] = tornano[i];
            const std::int64_t cella = t->tipo == tipo_riga::rallentamento
                                           ? celle_del_rallentamento(scritti[0], scritti[2]).inizio
                                           : indice_cella(scritti[0], *scostamento_cella(t->tipo));
            celle[cella] = v;
        }
    }
    return celle;
}

// Every field dump decodes for those cells, against the row decompile writes.
void come_decompile(const std::filesystem::path& dir, const std::string& percorso, const std::string& treno,
                    const json& dump) {
    ASSERT_EQ(strumento(dir, {"decompile", "--route", percorso, "--train", treno, "--out", "dec", "--force"}).stato, 0);
    const std::vector<std::string> sorgenti = {leggi(dir / "dec" / (percorso + "_linea.txt")),
                                               leggi(dir / "dec" / (percorso + "_" + treno + "-.txt"))};
    const std::map<std::int64_t, json> righe = decodificati_decompile(sorgenti);
    for (const json& c : dump["celle"]) {
        const int oggetto = c["oggetto"];
        if (oggetto != oggetto_segnale && oggetto != oggetto_indicatore_v_max &&
            oggetto != oggetto_inizio_rallentamento && oggetto != oggetto_punto_abbattimento)
            continue;
        const auto r = righe.find(c["indice"].get<std::int64_t>());
        // The post-pass's own abatement points have no row.
        if (r == righe.end() && oggetto == oggetto_punto_abbattimento) continue;
        ASSERT_NE(r, righe.end()) << "no decompiled row in cell " << c["indice"];
        for (const auto& [campo, valore] : c["riga"].items())
            EXPECT_EQ(r->second[campo], valore) << "cell " << c["indice"] << ", " << campo;
    }
}

class ViewStrumento : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(strumento(dir.percorso(), {"sources"}).stato, 0); }

    esito vista_da_sorgenti(const std::string& uscita = "pagina.html") {
        return strumento(dir.percorso(),
                         {"view", "--route", "R", "--train", "1", "--line", "Valdesca_Morlano_linea.txt",
                          "--train-source", "Valdesca_Morlano_52816-.txt", "--out", uscita});
    }

    cartella_temporanea dir;
};

TEST_F(ViewStrumento, DaiFileSenzaRigheConLeProgressiveScritte) {
    ASSERT_EQ(strumento(dir.percorso(), {"compile", "--line", "Valdesca_Morlano_linea.txt", "--train-source",
                                         "Valdesca_Morlano_52816-.txt", "--route", "R", "--train", "1"})
                  .stato,
              0);
    const esito e = strumento(dir.percorso(), {"view", "--route", "R", "--train", "1"});
    ASSERT_EQ(e.stato, 0) << e.err;
    const std::string html = leggi(dir / "R_1.html");
    // Nothing to fetch: no script, style or font from elsewhere.
    for (const char* esterno : {"src=\"http", "href=\"http", "@import", "url("})
        EXPECT_EQ(html.find(esterno), std::string::npos);
    const json d = dati_della_pagina(html);
    EXPECT_EQ(d["fonte"], "files");
    EXPECT_EQ(d["stazioni"].size(), 8u);
    EXPECT_TRUE(d["stazioni"][0]["riga"].is_null());
    // The chainage as written in the row, without the 100 that flag 1 adds.
    ASSERT_EQ(d["progressive"].size(), 1u);
    EXPECT_EQ(d["progressive"][0]["chilometrica"], 82200);
    EXPECT_EQ(d["progressive"][0]["inizio"], 0);
    EXPECT_EQ(d["conteggi"]["segnali"], 16);
}

TEST_F(ViewStrumento, DalleSorgentiOgniOggettoConLaSuaRiga) {
    const esito e = vista_da_sorgenti();
    ASSERT_EQ(e.stato, 0) << e.err;
    EXPECT_NE(e.out.find("0 errors, 0 warnings"), std::string::npos);
    // The sources are only read: no scenario file is written.
    EXPECT_FALSE(fs::exists(dir / "R_1.dat"));
    const json d = dati_della_pagina(leggi(dir / "pagina.html"));
    EXPECT_EQ(d["fonte"], "sources");
    EXPECT_EQ(d["stazioni"][2]["nome"], "CASTELVERE");
    EXPECT_EQ(d["stazioni"][2]["riga"],
              "Valdesca_Morlano_52816-.txt:" +
                  std::to_string(riga_di(leggi(dir / "Valdesca_Morlano_52816-.txt"), "CASTELVERE")));
    // The signal row of 4950 m fills cell 100, 5000 to 5050 m.
    bool trovato = false;
    for (const json& o : d["oggetti"])
        if (o["tipo"] == "signal" && o["cella"] == 100) {
            trovato = true;
            EXPECT_EQ(o["da"], 5000);
            EXPECT_EQ(o["riga"],
                      "Valdesca_Morlano_52816-.txt:" +
                          std::to_string(riga_di(leggi(dir / "Valdesca_Morlano_52816-.txt"), "segnale,    4950")));
        }
    EXPECT_TRUE(trovato);
}

// The curves as the plan turns, each with its class and side, over the
// metres the curve row names.
TEST_F(ViewStrumento, CurveLetteDallaPianta) {
    scrivi(dir / "L.txt",
           "[generale]\r\nlunghezza percorso, 30000\r\n[curve]\r\ncurvas5,2250,500\r\ncurvad1,16350,2050\r\n"
           "curvad6,20000,100\r\n[fine]\r\n");
    scrivi(dir / "T.txt", "[generale]\r\n[fine]\r\n");
    ASSERT_EQ(strumento(dir.percorso(),
                        {"view", "--route", "R", "--train", "1", "--line", "L.txt", "--train-source", "T.txt"})
                  .stato,
              0);
    const json d = dati_della_pagina(leggi(dir / "R_1.html"));
    EXPECT_EQ(d["curve"], json::parse(R"([[2250,2750,5,"s"],[16350,18400,1,"d"],[20000,20100,6,"d"]])"));
}

// A problem of the sources is listed with its row, and past the route's end
// an object is flagged; automatic abatement points are told from authored ones.
TEST_F(ViewStrumento, ProblemiOltreLaFineEPuntiAutomatici) {
    scrivi(dir / "L.txt", "[generale]\r\nlunghezza percorso, 20000\r\n[fine]\r\n");
    scrivi(
        dir / "T.txt",
        "[generale]\r\nvelocita, 0, 150\r\nrallentamento, 8000, 60, 1000, 1, 1, 0\r\nabbattimento, 3000, 180\r\n"
        "segnale, 21050, 1, 4, 1, 0, 0, 0, 0, 0, 0, 0\r\nsegnale, 21050, 1, 4, 1, 0, 0, 0, 0, 0, 0, 0\r\n[fine]\r\n");
    const esito e = strumento(dir.percorso(), {"view", "--route", "R", "--train", "1", "--line", "L.txt",
                                               "--train-source", "T.txt", "--out", "p.html"});
    ASSERT_EQ(e.stato, 2) << e.err;
    const json d = dati_della_pagina(leggi(dir / "p.html"));
    int automatici = 0, scritti = 0;
    for (const json& o : d["oggetti"]) {
        if (o["tipo"] == "abatement") (o["automatico"] == 1 ? automatici : scritti) += 1;
        if (o["tipo"] == "abatement" && o["automatico"] == 1) {
            EXPECT_EQ(o["riga"], "T.txt:3");
        }
        if (o["tipo"] == "signal") {
            EXPECT_EQ(o["oltre"], 1);
            EXPECT_EQ(o["riga"], "T.txt:5");
        }
    }
    EXPECT_GT(automatici, 0);
    EXPECT_EQ(scritti, 1);
    bool errore_16 = false;
    for (const json& p : d["diagnosi"]) errore_16 |= p["riga"] == "T.txt:6" && p["errore"] == 1;
    EXPECT_TRUE(errore_16);
}

// A name that would close the data's script in the page is escaped.
TEST_F(ViewStrumento, NomeCheChiudeloScriptEdErroriDeiFile) {
    sostituisci(dir / "Valdesca_Morlano_52816-.txt", "MORLANO", "MOR</script><!--LANO");
    ASSERT_EQ(vista_da_sorgenti().stato, 0);
    const std::string html = leggi(dir / "pagina.html");
    EXPECT_EQ(html.find("MOR</script>"), std::string::npos);
    EXPECT_EQ(dati_della_pagina(html)["stazioni"][7]["nome"], "MOR</script><!--LANO");

    // From files, a malformed file is refused as dump refuses it; nothing is written.
    scrivi(dir / "R_1.sim", std::string(10, 'x'));
    scrivi(dir / "R_1.dat", std::string(15, '\0'));
    const esito e = strumento(dir.percorso(), {"view", "--route", "R", "--train", "1", "--out", "rotta.html"});
    EXPECT_EQ(e.stato, 1);
    EXPECT_NE(e.err.find("R_1.sim"), std::string::npos) << e.err;
    EXPECT_FALSE(fs::exists(dir / "rotta.html"));
    EXPECT_EQ(strumento(dir.percorso(), {"view", "--route", "R", "--train", "1", "--out", "x.svg"}).stato, 1);
}

// An editor that empties the train source before it writes it (or a source
// that goes away) must not give a package without its train: watch keeps the
// last good files and says why; a hangup ends it as Ctrl-C does.
TEST_F(ViewStrumento, WatchTieneIFileBuoniSuUnaSorgenteVuotaEFinisceAlSighup) {
    SOLO_POSIX("signals and sh");
    const std::string comando =
        tra_apici(SCENARIO_TOOL_EXE) +
        " watch --line Valdesca_Morlano_linea.txt --train-source Valdesca_Morlano_52816-.txt --route R --train 1"
        " --out out >watch.out 2>watch.err & w=$!\n"
        "aspetta() { i=0; until grep -q \"$1\" watch.out; do i=$((i+1)); [ $i -lt 600 ] || return 1; sleep 0.1; done; }\n"
        "aspetta 'wrote out/R_1.html' || exit 11\n"
        "cp out/R_1.dat primo.dat\n"
        ": >Valdesca_Morlano_52816-.txt\n"
        "aspetta 'compile 2' && aspetta 'train source .* cannot be used: it is empty' || exit 12\n"
        "mv Valdesca_Morlano_linea.txt altrove.txt\n"
        "aspetta 'compile 3' && aspetta 'line source .* cannot be used' || exit 13\n"
        "kill -HUP $w; wait $w; echo \"status $?\" >>watch.out\n";
    fs::create_directory(dir / "out");
    const esito e = esegui_in(dir.percorso(), "sh", {"-c", comando});
    const std::string uscita = leggi(dir / "watch.out");
    ASSERT_EQ(e.stato, 0) << uscita << leggi(dir / "watch.err");
    EXPECT_TRUE(leggi(dir / "out" / "R_1.dat") == leggi(dir / "primo.dat")) << "the package lost its train";
    EXPECT_NE(uscita.find("keep the last compile that made them"), std::string::npos) << uscita;
    EXPECT_NE(uscita.find("stopped watching\nstatus 0"), std::string::npos) << uscita;
    EXPECT_NE(leggi(dir / "out" / "R_1.dati.js").find("cannot be used"), std::string::npos) << "the page says why";
}

// The page decodes every cell as dump does, by the model's one pair for each
// packed field: a board's side d written -5 is 95 with side s one lower
// (rounded down, as decompile writes it), and a signal's row shows each value
// under its own field, the time included. From the files and from the
// sources alike, and for generated scenarios of every row kind.
TEST_F(ViewStrumento, ValoriDecodificatiComeDump) {
    scrivi(dir / "L.txt",
           "[generale]\r\nlunghezza percorso, 3000\r\n[cartelli]\r\nindicatori_vmax,500,0,110,120,0,-5,0,0,0\r\n"
           "[fine]\r\n");
    scrivi(dir / "T.txt", "[generale]\r\nsegnale, 1500, 2, 4, 1, 0, 0, 0, 0, 0, 0, 7\r\n[fine]\r\n");
    ASSERT_EQ(strumento(dir.percorso(), {"compile", "--line", "L.txt", "--train-source", "T.txt", "--route", "B",
                                         "--train", "1"})
                  .stato,
              0);
    ASSERT_EQ(strumento(dir.percorso(), {"view", "--route", "B", "--train", "1"}).stato, 0);
    ASSERT_EQ(strumento(dir.percorso(), {"view", "--route", "B", "--train", "1", "--line", "L.txt", "--train-source",
                                         "T.txt", "--out", "s.html"})
                  .stato,
              0);
    const json dump = json::parse(strumento(dir.percorso(), {"dump", "B_1.dat", "--json"}).out);
    const json da_sorgenti = dati_della_pagina(leggi(dir / "s.html"));
    EXPECT_EQ(decodificati_pagina(dati_della_pagina(leggi(dir / "B_1.html"))), decodificati_dump(dump));
    EXPECT_EQ(decodificati_pagina(da_sorgenti), decodificati_dump(dump));
    come_decompile(dir.percorso(), "B", "1", dump);
    const json tabellone = decodificati_pagina(da_sorgenti).at(11);
    EXPECT_EQ(tabellone["vad"], 95);
    EXPECT_EQ(tabellone["vas"], -1);
    for (const json& o : da_sorgenti["oggetti"]) {
        if (o["tipo"] == "signal") {
            EXPECT_EQ(o["scritti"], json::parse("[1500, 2, 4, 1, 0, 0, 0, 0, 0, 0, 7]"));
            EXPECT_EQ(o["scritto_a"], 1500);
            EXPECT_EQ(o["cella"], 31);
        }
        if (o["tipo"] == "indicatore") {
            EXPECT_EQ(o["scritti"][5], -5);
        }
    }

    for (std::uint64_t seme = 1; seme <= 6; ++seme) {
        SCOPED_TRACE("seed " + std::to_string(seme));
        const generatore::sorgenti_generate g = generatore::genera(seme);
        if (g.linea.empty()) continue;
        // A route of its own, so that no plan of an earlier seed stays beside it.
        const std::string percorso = "G" + std::to_string(seme);
        scrivi(dir / "GL.txt", g.linea);
        scrivi(dir / "GT.txt", g.treno);
        std::vector<std::string> compila = {"compile", "--line", "GL.txt", "--train-source", "GT.txt", "--route",
                                            percorso, "--train", "7"};
        if (g.j == 0) compila.push_back("--no-plan");
        ASSERT_EQ(strumento(dir.percorso(), compila).stato, 0);
        ASSERT_EQ(strumento(dir.percorso(), {"view", "--route", percorso, "--train", "7"}).stato, 0);
        const json dump_g = json::parse(strumento(dir.percorso(), {"dump", percorso + "_7.dat", "--json"}).out);
        const auto attesi = decodificati_dump(dump_g);
        EXPECT_FALSE(attesi.empty());
        come_decompile(dir.percorso(), percorso, "7", dump_g);
        EXPECT_EQ(decodificati_pagina(dati_della_pagina(leggi(dir / (percorso + "_7.html")))), attesi);
    }
}

// --editor: the template the page makes each row's link from, with the
// sources' absolute paths; none leaves the rows as text; a template without
// its two places, or one that would run a script, is refused.
TEST_F(ViewStrumento, EditorDelleRighe) {
    const struct {
        std::vector<std::string> opzione;
        int stato;
        json modello;
    } casi[] = {
        {{}, 0, "vscode://file{file}:{line}"},
        {{"--editor", "none"}, 0, nullptr},
        {{"--editor", "myed://open?f={file}&l={line}"}, 0, "myed://open?f={file}&l={line}"},
        {{"--editor", "myed://open?f={file}"}, 1, nullptr},
        {{"--editor", "JavaScript:alert('{file}{line}')"}, 1, nullptr},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.opzione.empty() ? "default" : c.opzione[1]);
        fs::remove(dir / "e.html");
        std::vector<std::string> a = {"view", "--route", "R", "--train", "1", "--line", "Valdesca_Morlano_linea.txt",
                                      "--train-source", "Valdesca_Morlano_52816-.txt", "--out", "e.html"};
        a.insert(a.end(), c.opzione.begin(), c.opzione.end());
        const esito e = strumento(dir.percorso(), a);
        ASSERT_EQ(e.stato, c.stato) << e.err;
        if (c.stato != 0) {
            EXPECT_NE(e.err.find("--editor"), std::string::npos) << e.err;
            EXPECT_FALSE(fs::exists(dir / "e.html"));
            continue;
        }
        const json d = dati_della_pagina(leggi(dir / "e.html"));
        if (c.modello.is_null()) {
            EXPECT_TRUE(d["editor"].is_null());
            continue;
        }
        EXPECT_EQ(d["editor"]["modello"], c.modello);
        const fs::path linea = fs::path(d["editor"]["percorsi"][0].get<std::string>());
        EXPECT_EQ(linea.filename(), "Valdesca_Morlano_linea.txt");
        EXPECT_TRUE(linea.string().starts_with("/"));
    }
}
}  // namespace
