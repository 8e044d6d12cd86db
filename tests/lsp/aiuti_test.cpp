// Hover, completion and signature help: what the table says, at the place asked.

#include <gtest/gtest.h>

#include "lsp/cliente_prova.h"

namespace {

using namespace prova_lsp;

const std::string treno = codifica_testo(righe_treno());

class AiutiLsp : public ::testing::Test {
protected:
    void SetUp() override {
        std::string testo = sostituito(treno, "velocita,    7500,   105", "velocita,    7500,   93");
        c.apri(nome_treno, testo);
        testo_documento righe(testo);
        for (std::size_t i = 0; i < righe.righe(); ++i) {
            if (righe.riga(i).starts_with("velocita,    7500")) riga_velocita = i;
            if (righe.riga(i).starts_with("segnale,    4950")) riga_segnale = i;
            if (righe.riga(i).find("CASTELVERE") != std::string_view::npos) riga_stazione = i;
        }
        c.nuovi();
    }
    std::string passaggio(std::size_t riga, std::size_t carattere) {
        const json r = c.richiesta("textDocument/hover", c.posizione(nome_treno, riga, carattere));
        return r.is_null() ? "" : r["contents"]["value"].get<std::string>();
    }

    cliente_prova c;
    std::size_t riga_velocita = 0, riga_segnale = 0, riga_stazione = 0;
};

TEST_F(AiutiLsp, SullaChiaveIlTipoEISuoiCampi) {
    const std::string t = passaggio(riga_segnale, 2);
    EXPECT_NE(t.find("**signal**"), std::string::npos) << t;
    EXPECT_LT(t.find("1. position (m)"), t.find("2. aspect, side s")) << t;
}

TEST_F(AiutiLsp, SulValoreEtichettaValoreMemorizzatoCellaEChilometrica) {
    // "velocita,    7500,   93": the speed is stored in steps of 5
    const std::string v = passaggio(riga_velocita, 21);
    EXPECT_EQ(v.rfind("**speed limit** (km/h)", 0), 0u) << v;
    EXPECT_NE(v.find("written 93, stored as 95 km/h"), std::string::npos) << v;
    // the position: its cell, and the chainage of the line source's
    // progressive (82200 at 0, counting down)
    const std::string x = passaggio(riga_velocita, 14);
    EXPECT_NE(x.find("cell 150 (7500 to 7550 m)"), std::string::npos) << x;
    EXPECT_NE(x.find("chainage 74.700 km"), std::string::npos) << x;
    // a signal's field by its label
    EXPECT_EQ(passaggio(riga_segnale, 20).rfind("**aspect, side s**", 0), 0u);
    // a station's name: what the compile made of the row
    const std::string nome = passaggio(riga_stazione, 75);
    EXPECT_EQ(nome.rfind("**name**", 0), 0u) << nome;
    EXPECT_NE(nome.find("\n\nslot 3 of the record table, stop cell 239 (11950 to 12000 m)"), std::string::npos) << nome;
    // between fields, past the row's fields, and on a section header: nothing
    EXPECT_EQ(passaggio(riga_velocita, 18), "");
    EXPECT_EQ(passaggio(riga_segnale, 200), "");
    EXPECT_EQ(passaggio(0, 1), "");
}

TEST_F(AiutiLsp, AlPostoDellaChiaveLeChiaviDelFileComeSnippet) {
    c.cambia(nome_treno, treno + "\r\nse", 2);
    const std::size_t ultima = testo_documento(treno + "\r\nse").righe() - 1;
    const json elementi = c.richiesta("textDocument/completion", c.posizione(nome_treno, ultima, 2));
    const auto trova = [&](const std::string& etichetta) {
        for (const json& e : elementi)
            if (e["label"] == etichetta) return e;
        return json();
    };
    const json segnale = trova("segnale");
    ASSERT_FALSE(segnale.is_null()) << elementi.dump(1);
    EXPECT_EQ(segnale["insertTextFormat"], 2);
    EXPECT_EQ(segnale["textEdit"]["newText"].get<std::string>().rfind("segnale, ${1:position}, ${2:aspect, side s}, ", 0), 0u);
    EXPECT_EQ(segnale["textEdit"]["range"]["start"]["character"], 0);
    EXPECT_TRUE(trova("pendenza").is_null()) << "a line-source key in the train source";
    EXPECT_FALSE(trova("[stazioni]").is_null());
    // among the values nothing; after '[' the sections alone
    EXPECT_TRUE(c.richiesta("textDocument/completion", c.posizione(nome_treno, riga_segnale, 14)).empty());
    c.cambia(nome_treno, treno + "\r\n[", 3);
    const json sezioni = c.richiesta("textDocument/completion", c.posizione(nome_treno, ultima, 1));
    ASSERT_FALSE(sezioni.empty());
    for (const json& e : sezioni) EXPECT_EQ(e["label"].get<std::string>().front(), '[');
}

TEST_F(AiutiLsp, LaFirmaSegnaIlCampoAttivo) {
    const json f = c.richiesta("textDocument/signatureHelp", c.posizione(nome_treno, riga_segnale, 23));
    ASSERT_EQ(f["signatures"].size(), 1u);
    const std::string etichetta = f["signatures"][0]["label"];
    EXPECT_EQ(etichetta.rfind("segnale, position, aspect, side s, ", 0), 0u);
    EXPECT_EQ(f["activeParameter"], 2);
    const json p = f["signatures"][0]["parameters"][2]["label"];
    EXPECT_EQ(etichetta.substr(p[0], p[1].get<std::size_t>() - p[0].get<std::size_t>()), "value 1, tens");
    EXPECT_TRUE(c.richiesta("textDocument/signatureHelp", c.posizione(nome_treno, 0, 0)).is_null());
}

TEST_F(AiutiLsp, UnaRichiestaSuUnDocumentoChiusoEUnErrore) {
    json r = c.richiesta("textDocument/hover", c.posizione("altro_1-.txt", 0, 0));
    EXPECT_EQ(r["error"]["code"], -32603);
    r = c.richiesta("textDocument/hover", {{"textDocument", {{"uri", uri_di(nome_treno)}}}});
    EXPECT_EQ(r["error"]["code"], -32602);
}

}  // namespace
