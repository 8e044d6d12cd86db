// Quick fixes: each warning with one obvious repair gets it, and the
// repaired source compiles without that warning.

#include <gtest/gtest.h>

#include "lsp/cliente_prova.h"
#include "lsp/uri.h"

namespace {

using namespace prova_lsp;

struct caso {
    const char* avviso;
    bool in_linea;
    std::string da, a;   // the row written wrong, in place of the embedded one
    std::string attesa;  // what the repaired row holds
};

TEST(CorrezioniLsp, OgniAvvisoConUnaRiparazioneOvvia) {
    const std::vector<caso> casi = {
        {"unknown-key", false, "segnale,    4950,", "segnalle,    4950,", "segnale,    4950,"},
        {"key-case", true, "progressiva chilometrica uno", "Progressiva Chilometrica uno",
         "progressiva chilometrica uno"},
        {"speed-rounded", false, "velocita,    7500,   105", "velocita,    7500,   93", "velocita,    7500,   95"},
        {"fraction", false, "velocita,    7500,   105", "velocita,    7500,   105.4", "velocita,    7500,   105"},
        {"curve-side", true, "curvas5,2250,500", "curva5,2250,500", "curvad5,2250,500"},
        {"curve-side", true, "curvas5,2250,500", "curvad5s,2250,500", "curvas5s,2250,500"},
        // a file saved as UTF-8 and opened as Windows-1252: "\xc3\xa8" shows as two letters
        {"utf8", false, "0, SPINO", "0, SP\xc3\x83\xc2\xa8NO", "0, SP\xe8NO"},
    };
    for (const caso& k : casi) {
        SCOPED_TRACE(k.a);
        cliente_prova c;
        const std::string nome = k.in_linea ? nome_linea : nome_treno;
        const std::string testo =
            sostituito(codifica_testo(k.in_linea ? righe_linea() : righe_treno()), k.da, k.a);
        c.apri(nome, testo);
        const auto pubblicate = cliente_prova::diagnosi_di(c.nuovi(), nome);
        ASSERT_EQ(pubblicate.size(), 1u);
        json parametri = {{"textDocument", {{"uri", uri_di(nome)}}},
                          {"range", {{"start", {{"line", 0}, {"character", 0}}}, {"end", {{"line", 0}, {"character", 0}}}}},
                          {"context", {{"diagnostics", pubblicate[0]}}}};
        const json azioni = c.richiesta("textDocument/codeAction", parametri);
        // The repair, then the row in the route viewer.
        ASSERT_EQ(azioni.size(), 2u) << pubblicate[0].dump(1);
        EXPECT_EQ(azioni[1]["command"]["command"], comando_visore);
        EXPECT_EQ(azioni[0]["diagnostics"][0]["code"], k.avviso);
        const json modifiche = azioni[0]["edit"]["changes"][uri_di(nome)];
        ASSERT_EQ(modifiche.size(), 1u);
        const json& modifica = modifiche[0];
        // In the server's columns: one per Windows-1252 byte.
        const std::string byte = windows1252_del_client(testo);
        std::string scritta(testo_documento(byte).riga(modifica["range"]["start"]["line"]));
        const std::size_t da = modifica["range"]["start"]["character"], a = modifica["range"]["end"]["character"];
        scritta.replace(da, a - da, windows1252_del_client(modifica["newText"].get<std::string>()));
        EXPECT_NE(scritta.find(k.attesa), std::string::npos) << scritta;
    }
}

// The row in the route viewer, from any place: the command writes the pair's
// page beside the sources under view's name for it, and asks the client to
// show it at the row, the fragment naming the file as the page's data do.
TEST(CorrezioniLsp, LaRigaNelVisore) {
    cliente_prova c(json::object(), {{"window", {{"showDocument", {{"support", true}}}}}});
    c.apri(nome_treno, codifica_testo(righe_treno()));
    c.nuovi();
    const json dove = {{"line", 9}, {"character", 0}};
    const json azioni = c.richiesta("textDocument/codeAction", {{"textDocument", {{"uri", uri_di(nome_treno)}}},
                                                                {"range", {{"start", dove}, {"end", dove}}},
                                                                {"context", {{"diagnostics", json::array()}}}});
    ASSERT_EQ(azioni.size(), 1u);
    const json comando = azioni[0]["command"];
    EXPECT_EQ(comando["arguments"], json::array({uri_di(nome_treno), 9}));

    c.servitore.ricevi(json{{"jsonrpc", "2.0"},
                            {"id", 99},
                            {"method", "workspace/executeCommand"},
                            {"params", {{"command", comando["command"]}, {"arguments", comando["arguments"]}}}}
                           .dump(),
                       c.adesso);
    json mostra;
    bool risposta = false;
    for (const json& m : c.nuovi()) {
        if (m.value("method", "") == "window/showDocument") mostra = m;
        if (m.value("id", json()) == 99) risposta = m.contains("result");
    }
    EXPECT_TRUE(risposta);
    const std::string treno = cartella + "/" + nome_treno;
    const std::string pagina = cartella + "/" + nome_percorso_incorporato + "_" + numero_treno_incorporato + ".html";
    ASSERT_EQ(c.p.file.count(pagina), 1u);
    EXPECT_NE(c.p.file.at(pagina).find("\"" + treno + ":"), std::string::npos) << "the rows named by the file's path";
    EXPECT_EQ(mostra["params"]["uri"], uri_da_percorso(pagina) + "#riga=" + percorso_codificato(treno) + ":10");
    EXPECT_EQ(mostra["params"]["external"], true);

    // A client that opens no page (Neovim 0.7) is told where it is.
    cliente_prova senza;
    senza.apri(nome_treno, codifica_testo(righe_treno()));
    senza.nuovi();
    senza.servitore.ricevi(json{{"jsonrpc", "2.0"},
                                {"id", 7},
                                {"method", "workspace/executeCommand"},
                                {"params", {{"command", comando["command"]}, {"arguments", comando["arguments"]}}}}
                               .dump(),
                           senza.adesso);
    std::string detto;
    for (const json& m : senza.nuovi()) {
        EXPECT_NE(m.value("method", ""), "window/showDocument");
        if (m.value("method", "") == "window/showMessage") detto = m["params"]["message"];
    }
    EXPECT_NE(detto.find(mostra["params"]["uri"].get<std::string>()), std::string::npos) << detto;
}

}  // namespace
