// The whole document: outline, folding, inlay hints and semantic tokens.

#include <gtest/gtest.h>

#include "lsp/cliente_prova.h"

namespace {

using namespace prova_lsp;

json documento(const std::string& nome) { return {{"textDocument", {{"uri", uri_di(nome)}}}}; }

TEST(StrutturaLsp, IlSommarioHaLeSezioniEDentroStazioniPerNomeESegnali) {
    cliente_prova c;
    c.apri(nome_treno, codifica_testo(righe_treno()));
    const json s = c.richiesta("textDocument/documentSymbol", documento(nome_treno));
    std::vector<std::string> sezioni;
    for (const json& x : s) sezioni.push_back(x["name"]);
    EXPECT_EQ(sezioni, (std::vector<std::string>{"[generale]", "[aderenze]", "[vel_limite]", "[stazioni]",
                                                  "[rallentamenti]", "[segnali]", "[codici]", "[fine]"}));
    const json& stazioni = s[3];
    ASSERT_EQ(stazioni["children"].size(), 8u);
    EXPECT_EQ(stazioni["children"][5]["name"], "MONTE SAVINO");
    EXPECT_EQ(stazioni["children"][5]["detail"], "station at 26650 m");
    // the section covers its rows
    EXPECT_EQ(stazioni["range"]["start"]["line"], 11);
    EXPECT_EQ(stazioni["range"]["end"]["line"], 19);
    EXPECT_EQ(s[5]["children"][0]["name"], "signal at 4950 m");
    EXPECT_TRUE(s[0]["children"].empty());
}

TEST(StrutturaLsp, OgniSezionePiegataFinoAllaSuaUltimaRiga) {
    cliente_prova c;
    c.apri(nome_treno, codifica_testo(righe_treno()));
    const json p = c.richiesta("textDocument/foldingRange", documento(nome_treno));
    std::vector<std::pair<int, int>> pieghe;
    for (const json& x : p) pieghe.emplace_back(x["startLine"], x["endLine"]);
    // [rallentamenti], [codici] and [fine] hold no row
    EXPECT_EQ(pieghe, (std::vector<std::pair<int, int>>{{0, 4}, {5, 6}, {7, 10}, {11, 19}, {21, 38}}));
}

TEST(StrutturaLsp, UnEtichettaPrimaDiOgniValore) {
    cliente_prova c;
    c.apri(nome_treno, "[generale]\r\norologio, 19   21 30\r\nsegnale, 4950, 1\r\n");
    json parametri = documento(nome_treno);
    parametri["range"] = {{"start", {{"line", 1}, {"character", 0}}}, {"end", {{"line", 2}, {"character", 0}}}};
    const json e = c.richiesta("textDocument/inlayHint", parametri);
    std::vector<std::tuple<int, int, std::string>> viste;
    for (const json& x : e) viste.emplace_back(x["position"]["line"], x["position"]["character"], x["label"]);
    // the clock's three numbers end at blanks, as the reader reads them
    EXPECT_EQ(viste, (std::vector<std::tuple<int, int, std::string>>{{1, 10, "hour:"},
                                                                      {1, 15, "minute:"},
                                                                      {1, 18, "second:"},
                                                                      {2, 9, "position:"},
                                                                      {2, 15, "aspect, side s:"}}));
}

TEST(StrutturaLsp, GettoniPerSezioneChiaveNumeroTestoCommentoEResto) {
    cliente_prova c;
    c.apri(nome_treno,
           "[generale]\n"
           "  # a comment\n"
           "stazione, 0, 8, 500, 0, 0, 0, 1,1,0, 4,1,1, 1, 19,23, 0, VALDESCA\n"
           "segnalle, 4950\n"
           "sabbia, 300, 7, x\n");
    const json g = c.richiesta("textDocument/semanticTokens/full", documento(nome_treno));
    const std::vector<int> dati = g["data"];
    ASSERT_EQ(dati.size() % 5, 0u);
    std::vector<std::tuple<int, int, int, int>> assoluti;  // line, start, length, type
    for (std::size_t i = 0, riga = 0, inizio = 0; i < dati.size(); i += 5) {
        inizio = dati[i] == 0 ? inizio + dati[i + 1] : dati[i + 1];
        riga += dati[i];
        assoluti.emplace_back(riga, inizio, dati[i + 2], dati[i + 3]);
    }
    const json legenda = c.richiesta("initialize", json::object())["capabilities"]["semanticTokensProvider"]["legend"];
    EXPECT_EQ(legenda["tokenTypes"], json({"namespace", "keyword", "number", "string", "comment", "invalid"}));
    ASSERT_EQ(assoluti.size(), 1u + 1u + 18u + 2u + 4u);
    EXPECT_EQ(assoluti[0], std::make_tuple(0, 0, 10, 0));
    EXPECT_EQ(assoluti[1], std::make_tuple(1, 2, 11, 4));
    EXPECT_EQ(assoluti[2], std::make_tuple(2, 0, 8, 1));
    EXPECT_EQ(assoluti[3], std::make_tuple(2, 10, 1, 2));
    EXPECT_EQ(assoluti[19], std::make_tuple(2, 57, 8, 3));  // the name
    EXPECT_EQ(assoluti[20], std::make_tuple(3, 0, 8, 5));   // a key that matches nothing
    EXPECT_EQ(assoluti[21], std::make_tuple(3, 10, 4, 5));  // so do its values
    EXPECT_EQ(assoluti[23], std::make_tuple(4, 8, 3, 2));
    EXPECT_EQ(assoluti[24], std::make_tuple(4, 13, 1, 5));  // past the sand's one value
    EXPECT_EQ(assoluti[25], std::make_tuple(4, 16, 1, 5));
}

}  // namespace
