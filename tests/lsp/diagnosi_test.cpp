// Diagnostics as an editor receives them: check's problems at their fields,
// the pair a document is compiled with, unsaved text, and the debounce.

#include <gtest/gtest.h>

#include "lsp/cliente_prova.h"
#include "lsp/coppie.h"

namespace {

using namespace prova_lsp;

const std::string linea = codifica_testo(righe_linea());
const std::string treno = codifica_testo(righe_treno());

json intervallo(int riga, int da, int a) {
    return {{"start", {{"line", riga}, {"character", da}}}, {"end", {{"line", riga}, {"character", a}}}};
}

TEST(DiagnosiLsp, AllApertureOgniProblemaAlSuoCampoConCodiceENome) {
    cliente_prova c;
    std::string testo = sostituito(linea, "pendenza,  6500,   0", "pendenza,  6500,   200");
    testo = sostituito(testo, "0,    82200,", "0,    82225,");
    c.apri(nome_linea, testo);
    const auto pubblicate = cliente_prova::diagnosi_di(c.nuovi(), nome_linea);
    ASSERT_EQ(pubblicate.size(), 1u);
    const json& d = pubblicate[0];
    ASSERT_EQ(d.size(), 2u) << d.dump(1);
    // error 2, numbered, on line 3 of the file
    EXPECT_EQ(d[0]["code"], 2);
    EXPECT_EQ(d[0]["severity"], 1);
    EXPECT_EQ(d[0]["range"]["start"]["line"], 2);
    EXPECT_EQ(d[0]["source"], "scenario_tool");
    // the warning at its field: line 13, columns 20 to 22
    EXPECT_EQ(d[1]["code"], "value-wraps");
    EXPECT_EQ(d[1]["severity"], 2);
    EXPECT_EQ(d[1]["range"], intervallo(12, 19, 22));
    EXPECT_NE(d[1]["message"].get<std::string>().find("stored as -56"), std::string::npos);
}

TEST(DiagnosiLsp, RigoreFaDegliAvvisiErrori) {
    cliente_prova c(json{{"strict", true}});
    c.apri(nome_linea, sostituito(linea, "pendenza,  6500,   0", "pendenza,  6500,   200"));
    const auto pubblicate = cliente_prova::diagnosi_di(c.nuovi(), nome_linea);
    ASSERT_EQ(pubblicate.size(), 1u);
    ASSERT_EQ(pubblicate[0].size(), 1u);
    EXPECT_EQ(pubblicate[0][0]["severity"], 1);
}

TEST(CoppieLsp, OgniNomeConLaSuaMetaESuoiTimbri) {
    struct caso {
        std::string nome;
        std::vector<std::string> cartella;
        std::string linea, treno, percorso, numero;
        bool da_solo;
    };
    const std::vector<caso> casi = {
        {"A_B_12-.txt", {}, "A_B_linea.txt", "A_B_12-.txt", "A_B", "12", false},
        {"A_linea.txt", {"A_9-.txt", "A_10-.txt", "B_1-.txt", "A_x.txt"}, "A_linea.txt", "A_10-.txt", "A", "10", false},
        {"A_linea.txt", {"B_1-.txt"}, "A_linea.txt", "", "A", "0", false},
        {"note.txt", {"A_1-.txt"}, "note.txt", "", "check", "0", true},
        {"_1-.txt", {}, "_1-.txt", "", "check", "0", true},
    };
    for (const caso& k : casi) {
        const coppia_sorgenti c = coppia_di(k.nome, k.cartella);
        EXPECT_EQ(std::tie(c.linea, c.treno, c.nome_percorso, c.numero_treno, c.da_solo),
                  std::tie(k.linea, k.treno, k.percorso, k.numero, k.da_solo))
            << k.nome;
    }
}

// The line source open with a mistake not yet saved: the train source is
// compiled with it, and shows the line's error on its first line, pointing there.
TEST(DiagnosiLsp, LaCoppiaUsaIlTestoApertoNonSalvato) {
    cliente_prova c;
    const std::string rotta = sostituito(linea, "0,    82200,", "0,    82225,");
    c.apri(nome_linea, rotta);
    c.apri(nome_treno, sostituito(treno, "stazione,   11850", "stazione,   7900"));
    const auto pubblicate = cliente_prova::diagnosi_di(c.nuovi(), nome_treno);
    ASSERT_EQ(pubblicate.size(), 1u);
    const json& d = pubblicate[0];
    ASSERT_EQ(d.size(), 3u) << d.dump(1);
    EXPECT_EQ(d[0]["code"], 2);
    EXPECT_EQ(d[0]["range"]["start"]["line"], 0);
    EXPECT_EQ(d[0]["relatedInformation"][0]["location"]["uri"], uri_di(nome_linea));
    EXPECT_EQ(d[0]["relatedInformation"][0]["location"]["range"]["start"]["line"], 2);
    EXPECT_EQ(d[1]["code"], 22);
    EXPECT_EQ(d[1]["range"]["start"]["line"], 14);
    // what the stop left unread: a note on the error, and shown at its own line
    EXPECT_EQ(d[1]["relatedInformation"][0]["location"]["range"]["start"]["line"], 15);
    EXPECT_EQ(d[2]["severity"], 3);
    EXPECT_EQ(d[2]["range"]["start"]["line"], 15);
}

TEST(DiagnosiLsp, UnNomeSenzaCoppiaEDettoUnaVoltaSola) {
    cliente_prova c;
    c.apri("appunti.txt", linea);
    c.cambia("appunti.txt", linea, 2);
    c.adesso += std::chrono::seconds(1);
    c.servitore.scadenze(c.adesso);
    int messaggi = 0;
    for (const json& m : c.nuovi()) messaggi += m.value("method", "") == "window/showMessage";
    EXPECT_EQ(messaggi, 1);
}

// A change is published once it has rested 100 ms, every open document with it.
TEST(DiagnosiLsp, UnCambioAttendeCentoMillisecondi) {
    cliente_prova c;
    c.apri(nome_linea, linea);
    c.apri(nome_treno, treno);
    c.servitore.scadenze(c.adesso + std::chrono::seconds(1));
    c.nuovi();
    c.cambia(nome_linea, sostituito(linea, "pendenza,  6500,   0", "pendenza,  6500,   200"), 2);
    c.adesso += std::chrono::milliseconds(99);
    c.cambia(nome_linea, sostituito(linea, "pendenza,  6500,   0", "pendenza,  6500,   300"), 3);
    c.servitore.scadenze(c.adesso + std::chrono::milliseconds(99));
    EXPECT_TRUE(c.nuovi().empty());
    EXPECT_EQ(c.servitore.prossima_scadenza(), c.adesso + std::chrono::milliseconds(100));
    c.servitore.scadenze(c.adesso + std::chrono::milliseconds(100));
    const std::vector<json> m = c.nuovi();
    const auto della_linea = cliente_prova::diagnosi_di(m, nome_linea);
    ASSERT_EQ(della_linea.size(), 1u);
    EXPECT_NE(della_linea[0][0]["message"].get<std::string>().find("300"), std::string::npos);
    EXPECT_EQ(cliente_prova::diagnosi_di(m, nome_treno).size(), 1u);
    EXPECT_FALSE(c.servitore.prossima_scadenza());
}

// The client's UTF-8 as Windows-1252, a character the code page lacks as '?'
// per UTF-16 unit, so that the columns after it still match.
TEST(DiagnosiLsp, IlTestoDelClientDiventaWindows1252) {
    EXPECT_EQ(windows1252_del_client("caff\xc3\xa8 \xe2\x82\xac \xe2\x86\x92 \xf0\x9f\x9a\x82."), "caff\xe8 \x80 ? ??.");
}

}  // namespace
