// Authors' mistakes, one at a time, through `check` and `compile` as an
// author runs them: the exact lines they print and the exit status.

#include <gtest/gtest.h>

#include <sstream>

#include "platform/piattaforma.h"
#include "files/scrittore_testo.h"
#include "output/file_binari.h"
#include "scenario/sorgenti_incorporate.h"
#include "strumento.h"
#include "support/compila_in_memoria.h"
#include "tools/supporto.h"

namespace {

using namespace supporto;

struct modifica {
    bool in_linea;
    std::string da;  // replaced once; empty: a prefix of the whole file
    std::string a;
};

struct esito_comando {
    int stato = -1;
    std::vector<std::string> righe;  // stdout then stderr, with the folder left out
};

// The embedded sources as L.txt and T.txt in a folder of their own.
class ErroriAutore : public ::testing::Test {
protected:
    void SetUp() override {
        scrivi(dir / "L.txt", codifica_testo(righe_linea()));
        scrivi(dir / "T.txt", codifica_testo(righe_treno()));
    }

    void applica(const std::vector<modifica>& modifiche) {
        for (const modifica& m : modifiche) {
            const fs::path file = dir / (m.in_linea ? "L.txt" : "T.txt");
            if (m.da.empty())
                scrivi(file, m.a + leggi(file));
            else
                sostituisci(file, m.da, m.a);
        }
    }

    esito_comando esegui(std::vector<std::string> argomenti) {
        auto p = crea_piattaforma_locale();
        std::ostringstream out, err;
        esito_comando e;
        e.stato = scenario_tool_main(argomenti, *p, out, err);
        // The folder as printed, and as a JSON string holds it (a backslash doubled).
        const std::string cartella = (dir.percorso() / "").string();
        std::string in_json;
        for (char c : cartella) in_json += c == '\\' ? std::string("\\\\") : std::string(1, c);
        for (const std::string& testo : {out.str(), err.str()}) {
            std::istringstream in(testo);
            for (std::string r; std::getline(in, r);) {
                for (const std::string& forma : {in_json, cartella})
                    for (auto i = r.find(forma); i != std::string::npos; i = r.find(forma)) r.erase(i, forma.size());
                e.righe.push_back(r);
            }
        }
        return e;
    }

    esito_comando check(std::vector<std::string> altro = {}) {
        std::vector<std::string> a = {"check", "--line", (dir / "L.txt").string(), "--train-source", (dir / "T.txt").string()};
        a.insert(a.end(), altro.begin(), altro.end());
        return esegui(a);
    }

    esito_comando compile(std::vector<std::string> altro = {}) {
        std::vector<std::string> a = {"compile", "--line", (dir / "L.txt").string(), "--train-source", (dir / "T.txt").string(),
                                      "--route", "R", "--train", "1", "--out", dir.percorso().string()};
        a.insert(a.end(), altro.begin(), altro.end());
        return esegui(a);
    }

    cartella_temporanea dir;
};

struct caso {
    const char* nome;
    std::vector<modifica> modifiche;
    std::vector<std::string> righe;  // check's lines, the summary last
    int stato;
};

const std::string segnale_4950 = "segnale,    4950,   1, 4, 1,  0, 0,    0,  0,0,0, 0";
const std::string castelvere = "stazione,   11850, 12,  300,  0, 0, 0,  1,1,0,  4,1,1,    0,   0, 0, 0, CASTELVERE";

std::string prima_di_codici(const std::string& riga) { return riga + "\r\n[codici]"; }

std::string utf16(const std::string& testo) {
    std::string t = "\xFF\xFE";
    for (char c : testo) t += std::string{c, '\0'};
    return t;
}

TEST_F(ErroriAutore, OgniErroreComuneDaLeSueRigheEsatteEIlSuoStato) {
    const std::vector<caso> casi = {
        {"key typo in the train source",
         {{false, segnale_4950, "segnalle,    4950,   1, 4, 1,  0, 0,    0,  0,0,0, 0"}},
         {"T.txt:24: warning: \"segnalle\" matches no key of the train source, so the row is ignored; did you mean "
          "\"segnale\"? [unknown-key]",
          "0 errors, 1 warning"},
         0},
        {"key typo in a station row",
         {{false, "stazione,   18300", "stazoine,   18300"}},
         {"T.txt:16: warning: \"stazoine\" matches no key of the train source, so the row is ignored; did you mean "
          "\"stazione\"? [unknown-key]",
          "0 errors, 1 warning"},
         0},
        {"key typo in the line source",
         {{true, "pendenza,  6500,", "pendneza,  6500,"}},
         {"L.txt:13: warning: \"pendneza\" matches no key of the line source, so the row is ignored; did you mean "
          "\"pendenza\"? [unknown-key]",
          "0 errors, 1 warning"},
         0},
        {"a progressive key with a capital",
         {{true, "progressiva chilometrica uno", "Progressiva chilometrica uno"}},
         {"L.txt:3: warning: \"Progressiva chilometrica uno\" is not read: the words \"progressiva\" and \"uno\" of "
          "this key must be written in small letters [key-case]",
          "0 errors, 1 warning"},
         0},
        {"a train row in the line source",
         {{true, "[fine]", "velocita, 100, 50\r\n[fine]"}},
         {"L.txt:62: warning: \"velocita\" is a train-source row; the line source ignores it [wrong-file]",
          "0 errors, 1 warning"},
         0},
        {"a line row in the train source",
         {{false, "[codici]", "pendenza, 100, 2\r\n[codici]"}},
         {"T.txt:40: warning: \"pendenza\" is a line-source row; the train source ignores it [wrong-file]",
          "0 errors, 1 warning"},
         0},
        {"a train source without [generale]",
         {{false, "[generale]", "[generali]"}},
         {"T.txt: error: the train source has no [generale] section: none of its rows is read [no-general]",
          "1 error, 0 warnings"},
         2},
        {"a gradient out of order",
         {{true, "pendenza,  13800,   -8", "pendenza,  3800,   -8"}},
         {"L.txt:17: warning: this gradient row at 3800 m comes after the one at 11500 m (L.txt:16) and undoes it: "
          "these rows must come in order of position [out-of-order]",
          "0 errors, 1 warning"},
         0},
        {"each fill kept apart, the key in capitals",
         {{false, "velocita,   12050,   110",
           "velocita,   12050,   110\r\naderenza, 5000, 80\r\nVELOCITA, 12000, 100"}},
         {"T.txt:13: warning: this speed limit row at 12000 m comes after the one at 12050 m (T.txt:11) and undoes "
          "it: these rows must come in order of position [out-of-order]",
          "0 errors, 1 warning"},
         0},
        {"a station in the spare cells",
         {{false, "[rallentamenti]",
           "stazione, 45500, 28, 300, 0, 0, 0, 0,0,0, 0,0,0, 0, 0, 0, 0, OLTRE\r\n[rallentamenti]"}},
         {"T.txt:21: warning: the station at 45500 m lies past the route's end (45000 m), in the spare cells beyond "
          "it [past-route-end]",
          "0 errors, 1 warning"},
         0},
        {"a fraction",
         {{false, "velocita,    7500,", "velocita,    7500.5,"}},
         {"T.txt:10: warning: the number \"7500.5\" holds a fraction; it is stored as 7500 [fraction]",
          "0 errors, 1 warning"},
         0},
        {"a station row broken after a trailing comma",
         {{false, "4,1,1,    0,   0, 0, 0, CASTELVERE", "4,1,1,\r\n0,    0,   0, 0, 0, CASTELVERE"}},
         {"T.txt:15: warning: the station's name is the number \"0\"; a stray comma has probably shifted the row's "
          "fields [numeric-name]",
          "T.txt:15: warning: the row's fields run from line 15 to line 16; a comma at the end of a line carries the "
          "next line's fields into the row [row-over-lines]",
          "T.txt:16: warning: \"CASTELVERE\" matches no key of the train source, so the row is ignored; did you mean "
          "\"segnale\"? [unknown-key]",
          "0 errors, 3 warnings"},
         0},
        {"a signal too near the start for its marks",
         {{false, "[codici]", prima_di_codici("segnale, 100, 1, 4, 1, 0, 0, 0, 0,0,0, 0")}},
         {"T.txt:40: warning: 3 of the signal's 4 code-repetition marks would fall before cell 0 and were dropped "
          "[marks-dropped]",
          "0 errors, 1 warning"},
         0},
        {"clock minutes above 59",
         {{false, "orologio,    19              21", "orologio,    19              75"}},
         {"T.txt:5: warning: the clock's minutes are 75; above 59 they run into the next hour [time-over-59]",
          "0 errors, 1 warning"},
         0},
        {"a UTF-8 name",
         {{false, "0,  19,51, 0, MORLANO", "0,  19,51, 0, MORLAN\xC3\x92"}},
         {"T.txt:20: warning: the file looks like UTF-8, but it is read byte for byte as Windows-1252: "
          "\"MORLAN\xC3\x92\" will be stored as \"MORLAN\xC3\x83\xE2\x80\x99\" [utf8]",
          "0 errors, 1 warning"},
         0},
        {"a signal on a station stop",
         {{false, "[codici]", prima_di_codici("segnale,   11900,   1, 4, 1,  0, 0,    0,  0,0,0, 0")}},
         {"T.txt:40: error 16 at 11900 m: the signal's cell 239 (11950-12000 m) already holds the stop of station "
          "CASTELVERE (T.txt:15)",
          "1 error, 0 warnings"},
         2},
        {"a station too close to the one before",
         {{false, "stazione,   11850", "stazione,   7900"}},
         {"T.txt:15: error 22 at 7900 m: the station stretch starts less than 350 m after the previous station's "
          "stretch ends: this stretch starts at 7750 m, and the previous station's (SPINO, T.txt:14) ends at 7450 m",
          "T.txt:16: note: lines 16 to 39 were not read: the compile stops at the error above", "1 error, 0 warnings"},
         2},
        {"a progressive off the grid",
         {{true, "0,    82200,", "0,    82225,"}},
         {"L.txt:3: error 2: a kilometric progressive has a start or chainage that is not a multiple of 50: start 0 m, "
          "chainage 82225 m",
          "1 error, 0 warnings"},
         2},
        {"a speed too high for its byte, found by the fill",
         {{false, "velocita,    7500,   105", "velocita,    7500,   1300"}},
         {"T.txt:10: error 25: the source could not be read: speed 1300 km/h, stored as 260, does not fit the speed "
          "limit byte (0 to 255, that is 0 to 1275 km/h)",
          "T.txt:12: note: lines 12 to 39 were not read: the compile stops at the error above", "1 error, 0 warnings"},
         2},
        {"a restriction whose end lies outside",
         {{false, "[codici]", prima_di_codici("rallentamento, 44000, 60, 9000, 1, 1, 0")}},
         {"T.txt:40: error 15 at 44000 m: the speed restriction lies outside the route's cells: its end at 53000 m "
          "lies past the last cell (the cells end at 52050 m)",
          "1 error, 0 warnings"},
         2},
        {"a signal in cell 1",
         {{false, "[codici]", prima_di_codici("segnale, 0, 1, 4, 1, 0, 0, 0, 0,0,0, 0")}},
         {"T.txt:40: warning: 4 of the signal's 4 code-repetition marks would fall before cell 0 and were dropped "
          "[marks-dropped]",
          "T.txt:40: error 1250: the header stamp fields are already taken: cell 1 (50-100 m) holds "
          "object 1 (a signal) with a first value of 40, where the stamp goes; this row put it there",
          "1 error, 1 warning"},
         2},
        {"no abatement point before a signal ahead of a warning board",
         {{false, "[rallentamenti]",
           "[rallentamenti]\r\nrallentamento, 9000, 30, 800, 1, 1, 0\r\nabbattimento, 7400, 0\r\nabbattimento, 7450, 0"}},
         {"T.txt:22: error 11 at 7500 m: no free cell for the abatement point before the signal at T.txt:29, which "
          "stands within 20 cells before this restriction's warning board",
          "1 error, 0 warnings"},
         2},
        // Values the files keep as other values.
        {"a gradient that does not fit its byte",
         {{true, "pendenza,  6500,   0", "pendenza,  6500,   200"}},
         {"L.txt:13: warning: the gradient 200 does not fit its byte (-100 to 155): it is stored as -56 [value-wraps]",
          "0 errors, 1 warning"},
         0},
        {"a gradient row with its columns swapped",
         {{true, "pendenza,  1000,   2", "pendenza,  12,   6000"}},
         {"L.txt:11: warning: the gradient 6000 does not fit its byte (-100 to 155): it is stored as 112 [value-wraps]",
          "0 errors, 1 warning"},
         0},
        {"an adhesion above its byte",
         {{false, "aderenza,       0,    90", "aderenza,       0,    300"}},
         {"T.txt:7: warning: the adhesion 300 does not fit its byte (0 to 255): it is stored as 44 [value-wraps]",
          "0 errors, 1 warning"},
         0},
        {"a board's stripes of side d spilling into side s",
         {{true, "indicatori_vmax,  6300,  95,  100,  105,  2,  ,  ,  ,  0",
           "indicatori_vmax,  6300,  95,  100,  105,  2,  ,  ,  ,  12"}},
         {"L.txt:52: warning: the stripes, side d 12 does not fit its field (0 to 9): it is stored as 2; so the "
          "stripes, side s 2 is stored as 3 [value-wraps]",
          "0 errors, 1 warning"},
         0},
        {"a signal's time value above its byte",
         {{false, "segnale,    9400,   1, 4, 1,  0, 0,    0,  0,0,0, 0", "segnale,    9400,   2, 4, 1,  0, 0,    0,  0,0,0, 300"}},
         {"T.txt:27: warning: the time value 300 does not fit its byte (0 to 255): it is stored as 44 [value-wraps]",
          "0 errors, 1 warning"},
         0},
        {"a line speed not a multiple of 5",
         {{false, "velocita,    7500,   105", "velocita,    7500,   93"}},
         {"T.txt:10: warning: the speed limit 93 km/h is stored as 95 km/h, in steps of 5 [speed-rounded]",
          "0 errors, 1 warning"},
         0},
        // Rows that do not do what they say.
        {"a mountain written backwards",
         {{true, "montagna,12700,13500,11", "montagna,13500,12700,11"}},
         {"L.txt:58: warning: the mountain ends at 12700 m, before it starts at 13500 m: it marks no cell [backwards]",
          "0 errors, 1 warning"},
         0},
        {"a mountain of kind 0",
         {{true, "montagna,5200,5500,2", "montagna,5200,5500,0"}},
         {"L.txt:57: warning: the mountain's kind is 0: its cells say \"no mountain\" [mountain-kind-0]",
          "0 errors, 1 warning"},
         0},
        {"a curve without a side letter",
         {{true, "curvad3,  7650,  300", "curvax3,  7650,  300"}},
         {"L.txt:34: warning: \"curvax3\" has no side letter (d or s) right after \"curva\": it turns right "
          "[curve-side]",
          "0 errors, 1 warning"},
         0},
        {"a curve d with an s elsewhere",
         {{true, "curvad3,  7650,  300", "curvadestra3,  7650,  300"}},
         {"L.txt:34: warning: \"curvadestra3\" turns left: a curve key that holds an s anywhere turns left, d or not "
          "[curve-side]",
          "0 errors, 1 warning"},
         0},
        {"a restriction faster than the line",
         {{false, "[rallentamenti]", "[rallentamenti]\r\nrallentamento, 10000, 800, 60, 0, 0, 0"}},
         {"T.txt:22: warning: the speed restriction of 800 km/h is not below the line speed of 105 km/h where it "
          "starts [not-slower]",
          "0 errors, 1 warning"},
         0},
        {"a station time before the previous one",
         {{false, "19,51, 0, MORLANO", "19,0, 0, MORLANO"}},
         {"T.txt:20: warning: the station's time 19:00:00 is earlier than 19:23:00 at VALDESCA-CORNIOLA (T.txt:13), a "
          "station before it on the route [time-backwards]",
          "0 errors, 1 warning"},
         0},
        {"clock hours above 23",
         {{false, "orologio,    19", "orologio,    25"}},
         {"T.txt:5: warning: the clock's hours are 25; above 23 they run into the next day [time-over-59]",
          "0 errors, 1 warning"},
         0},
        {"a signal just after a station",
         {{false, "[codici]", prima_di_codici("segnale,   12200,   1, 4, 1,  0, 0,    0,  0,0,0, 0")}},
         {"T.txt:40: warning: its code-repetition marks overwrite those of the station's approach at T.txt:15 "
          "[marks-overwritten]",
          "0 errors, 1 warning"},
         0},
        {"a signal's marks over another signal's",
         {{false, "[codici]", prima_di_codici("segnale,   6000,   1, 4, 1,  0, 0,    0,  0,0,0, 0")}},
         {"T.txt:40: warning: its code-repetition marks overwrite those of the signal at T.txt:25 [marks-overwritten]",
          "0 errors, 1 warning"},
         0},
        {"a station without a name",
         {{false, "0, 0, 0, SPINO", "0, 0, 0, "}},
         {"T.txt:14: warning: the station has no name [empty-name]", "0 errors, 1 warning"},
         0},
        // Stops, and what they leave unread.
        {"a clock cut short",
         {{false, "orologio,    19              21            30 ", "orologio, 8.29"}},
         {"T.txt:5: warning: the number \"8.29\" holds a fraction; it is stored as 8 [fraction]",
          "T.txt:5: error 25: the clock row has 1 of its 3 values; the next field, \"[aderenze]\", is not a number",
          "T.txt:6: note: lines 6 to 39 were not read: the compile stops at the error above", "1 error, 1 warning"},
         2},
        {"a signal row with 4 of its 11 values",
         {{false, "segnale,    9400,   1, 4, 1,  0, 0,    0,  0,0,0, 0", "segnale,    9400,   1, 4, 1"}},
         {"T.txt:27: error 25: the signal row has 4 of its 11 values; the next field, \"segnale\", is not a number",
          "T.txt:28: note: lines 28 to 39 were not read: the compile stops at the error above", "1 error, 0 warnings"},
         2},
        {"a curve key without its class",
         {{true, "curvad3,  7650,  300", "curvas,  3000,  600"}},
         {"L.txt:34: error 103: a curve key has no class digit 1 to 6, or the plan runs past 1000000 m",
          "L.txt:35: note: lines 35 to 61 were not read: the compile stops at the error above",
          "T.txt: note: the train source was not read at all: the compile ends in the line source",
          "1 error, 0 warnings"},
         2},
        {"a station past the last position a station may have",
         {{false, "[rallentamenti]",
           "stazione, 51500, 28, 300, 0, 0, 0, 0,0,0, 0,0,0, 0, 0, 0, 0, OLTRE\r\n[rallentamenti]"}},
         {"T.txt:21: error 15 at 51500 m: the station lies outside the route's cells: the last position a station may "
          "have is 51200 m",
          "T.txt:22: note: lines 22 to 40 were not read: the compile stops at the error above", "1 error, 0 warnings"},
         2},
        {"a UTF-8 byte-order mark",
         {{false, "", "\xEF\xBB\xBF"}},
         {"0 errors, 0 warnings"},
         0},
    };
    for (const caso& c : casi) {
        SCOPED_TRACE(c.nome);
        SetUp();
        applica(c.modifiche);
        const esito_comando e = check();
        EXPECT_EQ(e.righe, c.righe);
        EXPECT_EQ(e.stato, c.stato);
        EXPECT_EQ(check({"--strict"}).stato, c.righe.size() > 1 ? 2 : 0);
    }
}

// The post-pass's problems, on small sources of their own: the row that
// caused each, and the other row involved.
TEST_F(ErroriAutore, IProblemiDelPassaggioFinaleNominanoLeLoroRighe) {
    struct caso_finale {
        const char* nome;
        std::string treno;
        std::vector<std::string> righe;
    };
    const std::vector<caso_finale> casi = {
        {"an automatic point pushed into cell 1",
         "[generale]\r\nrallentamento, 350, 60, 100, 1, 0, 0\r\nabbattimento, 150, 0\r\nabbattimento, 100, 0\r\n",
         {"T.txt:2: error 1250: the header stamp fields are already taken: cell 1 (50-100 m) holds "
          "object 12 (a code abatement point) with a first value of 180, where the stamp goes; the object is an "
          "automatic abatement point for this row",
          "1 error, 0 warnings"}},
        {"no free cell before the signal after a restriction",
         "[generale]\r\nrallentamento, 1000, 60, 200, 1, 0, 0\r\nsegnale, 1350, 1, 4, 1, 0, 0, 0, 0,0,0, 0\r\n"
         "abbattimento, 1350, 0\r\nabbattimento, 1300, 0\r\n",
         {"T.txt:2: error 13 at 1250 m: no free cell for an abatement point inside or after this speed restriction; "
          "the signal is the row at T.txt:3",
          "1 error, 0 warnings"}},
    };
    for (const caso_finale& c : casi) {
        SCOPED_TRACE(c.nome);
        scrivi(dir / "L.txt", "[generale]\r\nlunghezza percorso, 5000\r\n[x]\r\n");
        scrivi(dir / "T.txt", c.treno + "[fine]\r\n");
        const esito_comando e = check();
        EXPECT_EQ(e.righe, c.righe);
        EXPECT_EQ(e.stato, 2);
    }
}

// A train source the compile ignores whole is an error without a number:
// check and compile exit 2, and the files are what they are without it.
TEST_F(ErroriAutore, UnaSorgenteDelTrenoIgnorataInteraEUnErrore) {
    const std::vector<std::pair<std::string, std::string>> casi = {
        {utf16(codifica_testo(righe_treno())),
         "T.txt: error: the file is UTF-16 (it begins with a byte-order mark), which the reader cannot read; save it "
         "as Windows-1252 (\"ANSI\") text [utf16]"},
        {"", "T.txt: error: the train source is empty: no train row is read [no-general]"},
    };
    for (const auto& [testo, riga] : casi) {
        SCOPED_TRACE(riga);
        scrivi(dir / "T.txt", testo);
        const esito_comando e = check();
        EXPECT_EQ(e.righe, (std::vector<std::string>{riga, "1 error, 0 warnings"}));
        EXPECT_EQ(e.stato, 2);

        sorgenti_in_memoria sorgenti(leggi(dir / "L.txt"), testo);
        const risultato_percorso atteso = compila("R", "1", 1, sorgenti);
        const esito_comando c = compile();
        EXPECT_EQ(c.stato, 2);
        EXPECT_EQ(c.righe.back(), riga);
        EXPECT_TRUE(leggi(dir / "R_1.dat") == codifica_celle(atteso.modello.celle));
    }
}

TEST_F(ErroriAutore, TreErroriIndipendentiTreRigheCiascunaAllaSuaRiga) {
    applica({{true, "[fine]", "cartello_indicatore, 500, (X)\r\n[fine]"},
             {false, "stazione,   11850", "stazione,   11875"},
             {false, "[codici]", prima_di_codici(segnale_4950)}});
    const esito_comando e = check();
    EXPECT_EQ(e.righe,
              (std::vector<std::string>{
                  "L.txt:62: error 6 at 500 m: the indication board's cell 11 (550-600 m) already holds a speed "
                  "indicator board (L.txt:51)",
                  "T.txt: note: the train source was not read at all: the compile ends in the line source",
                  "T.txt:15: error 8 at 11875 m: the station position is not a multiple of 50",
                  "T.txt:40: error 16 at 4950 m: the signal's cell 100 (5000-5050 m) already holds a signal (T.txt:24)",
                  "3 errors, 0 warnings"}));
    EXPECT_EQ(e.stato, 2);

    // The row's columns, the code as a number, the note as an entry of its own.
    const esito_comando json = check({"--json"});
    ASSERT_GE(json.righe.size(), 4u);
    EXPECT_EQ(json.righe[2],
              "    {\"file\":\"L.txt\",\"line\":62,\"first_column\":1,\"last_column\":29,\"severity\":\"error\","
              "\"code\":6,\"name\":null,\"position\":500,\"message\":\"the indication board's cell 11 (550-600 m) "
              "already holds a speed indicator board (L.txt:51)\"},");
    EXPECT_EQ(json.righe[3],
              "    {\"file\":\"T.txt\",\"line\":null,\"first_column\":null,\"last_column\":null,\"severity\":\"note\","
              "\"code\":null,\"name\":null,\"position\":null,\"message\":\"the train source was not read at all: the "
              "compile ends in the line source\"},");
}

// A warning's columns are those of its field, its name a string.
TEST_F(ErroriAutore, IlJsonDaLeColonneDelCampoEIlNomeDellAvviso) {
    applica({{true, "pendenza,  6500,   0", "pendenza,  6500,   200"}});
    const esito_comando json = check({"--json"});
    ASSERT_GE(json.righe.size(), 3u);
    EXPECT_EQ(json.righe[2],
              "    {\"file\":\"L.txt\",\"line\":13,\"first_column\":20,\"last_column\":22,\"severity\":\"warning\","
              "\"code\":null,\"name\":\"value-wraps\",\"position\":null,\"message\":\"the gradient 200 does not fit "
              "its byte (-100 to 155): it is stored as -56\"}");
}

// A row that matches no key is read field by field in key position; its
// columns run from its first field, not from its last.
TEST_F(ErroriAutore, UnaRigaSenzaChiaveSegnataDalSuoPrimoCampo) {
    applica({{true, "pendenza,  6500,", "pendneza,  6500,"}});
    const esito_comando json = check({"--json"});
    ASSERT_GE(json.righe.size(), 3u);
    EXPECT_NE(json.righe[2].find("\"line\":13,\"first_column\":1,\"last_column\":20,"), std::string::npos)
        << json.righe[2];
}

// An error without a row ends the search; 50 problems end it too.
TEST_F(ErroriAutore, LaRicercaFinisceSenzaRigaOACinquantaProblemi) {
    applica({{true, "lunghezza percorso,    45000\r\n", ""}});
    const esito_comando senza_lunghezza = check();
    EXPECT_EQ(senza_lunghezza.righe,
              (std::vector<std::string>{
                  "L.txt: error 25: the source could not be read: the general section gives no route length "
                  "(\"lunghezza percorso\")",
                  "L.txt:10: note: lines 10 to 60 were not read: the compile stops at the error above",
                  "T.txt: note: the train source was not read at all: the compile ends in the line source",
                  "1 error, 0 warnings"}));
    // No cells: 1, as compile gives.
    EXPECT_EQ(senza_lunghezza.stato, 1);
    EXPECT_EQ(compile().stato, 1);

    SetUp();
    std::string doppi;
    for (int i = 0; i < 60; ++i) doppi += segnale_4950 + "\r\n";
    applica({{false, "[codici]", doppi + "[codici]"}});
    const esito_comando e = check();
    ASSERT_EQ(e.righe.size(), 52u);  // the first stop's note among them
    EXPECT_EQ(e.righe[50], "T.txt:89: error 16 at 4950 m: the signal's cell 100 (5000-5050 m) already holds a signal "
                           "(T.txt:24)");
    EXPECT_EQ(e.righe.back(), "50 errors, 0 warnings");
}

TEST_F(ErroriAutore, NomiSbagliatiOSorgenteIlleggibileDannoStato1) {
    EXPECT_EQ(check({"--route", "a b"}).stato, 1);
    fs::remove(dir / "T.txt");
    EXPECT_EQ(check().stato, 1);
}

// Warnings, notes and --strict change the status, never a byte of the files.
TEST_F(ErroriAutore, AvvisiNoteERigoreNonCambianoUnByte) {
    struct caso_byte {
        modifica m;
        std::string ultima;  // compile's last line
        int stato;           // without --strict
    };
    const std::vector<caso_byte> casi = {
        {{false, segnale_4950, "segnalle,    4950,   1, 4, 1,  0, 0,    0,  0,0,0, 0"},
         "T.txt:24: warning: \"segnalle\" matches no key of the train source, so the row is ignored; did you mean "
         "\"segnale\"? [unknown-key]",
         0},
        {{false, "segnale,    9400,   1, 4, 1,  0, 0,    0,  0,0,0, 0", "segnale,    9400,   1, 4, 1"},
         "T.txt:28: note: lines 28 to 39 were not read: the compile stops at the error above",
         2},
    };
    for (const caso_byte& c : casi) {
        SCOPED_TRACE(c.ultima);
        SetUp();
        applica({c.m});
        sorgenti_in_memoria sorgenti(leggi(dir / "L.txt"), leggi(dir / "T.txt"));
        const risultato_percorso atteso = compila("R", "1", 1, sorgenti);
        const std::string dat = codifica_celle(atteso.modello.celle), sim = codifica_voci(atteso.modello.voci);
        for (const std::vector<std::string>& altro : {std::vector<std::string>{}, std::vector<std::string>{"--strict"}}) {
            const esito_comando e = compile(altro);
            EXPECT_EQ(e.stato, altro.empty() ? c.stato : 2);
            ASSERT_FALSE(e.righe.empty());
            EXPECT_EQ(e.righe.back(), c.ultima);
            EXPECT_TRUE(leggi(dir / "R_1.dat") == dat);
            EXPECT_TRUE(leggi(dir / "R_1.sim") == sim);
        }
    }
}

// In compile the warnings stand among the errors in line order, the standing code last.
TEST_F(ErroriAutore, CompileMetteIlCodiceInVigoreInFondo) {
    applica({{true, "pendenza,  6500,", "pendneza,  6500,"},
             {false, "[codici]", prima_di_codici("segnale,   11900,   1, 4, 1,  0, 0,    0,  0,0,0, 0")},
             {false, "orologio,    19              21", "orologio,    19              75"}});
    const esito_comando e = compile();
    EXPECT_EQ(e.stato, 2);
    EXPECT_EQ(e.righe,
              (std::vector<std::string>{
                  "wrote R_linea.dat", "wrote R_1.sim", "wrote R_1.dat",
                  "L.txt:13: warning: \"pendneza\" matches no key of the line source, so the row is ignored; did you "
                  "mean \"pendenza\"? [unknown-key]",
                  "T.txt:5: warning: the clock's minutes are 75; above 59 they run into the next hour [time-over-59]",
                  "T.txt:40: error 16 at 11900 m: the signal's cell 239 (11950-12000 m) already holds the stop of "
                  "station CASTELVERE (T.txt:15)"}));
}

TEST_F(ErroriAutore, LoScenarioIncorporatoNonDaAvvisi) {
    const esito_comando e = check({"--strict"});
    EXPECT_EQ(e.righe, std::vector<std::string>{"0 errors, 0 warnings"});
    EXPECT_EQ(e.stato, 0);
}

}  // namespace
