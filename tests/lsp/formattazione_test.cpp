// Formatting: rows laid out as decompile writes them, everything else as
// written, and the compile of the result the same byte for byte.

#include <gtest/gtest.h>

#include "lsp/cliente_prova.h"
#include "output/file_binari.h"
#include "support/compila_in_memoria.h"

namespace {

using namespace prova_lsp;

std::string file_di(const std::string& linea, const std::string& treno) {
    const risultato_percorso r = compila_testi(linea, treno);
    return codifica_planimetria(r.modello.planimetria) + codifica_voci(r.modello.voci) + codifica_celle(r.modello.celle);
}

// The document's text with the edits put in (each edit one whole line).
std::string applica(const std::string& testo, const json& modifiche) {
    const testo_documento righe(testo);
    std::string risultato;
    std::size_t da = 0;
    for (const json& m : modifiche) {
        const std::string_view vecchia = righe.riga(m["range"]["start"]["line"]);
        const auto inizio = static_cast<std::size_t>(vecchia.data() - testo.data());
        risultato += testo.substr(da, inizio - da) + m["newText"].get<std::string>();
        da = inizio + vecchia.size();
    }
    return risultato + testo.substr(da);
}

TEST(FormattazioneLsp, RigheComeLeScriveDecompileStessiByte) {
    cliente_prova c;
    const std::string linea = codifica_testo(righe_linea());
    const std::string treno = "# the train\r\n" +
                              sostituito(codifica_testo(righe_treno()), "sabbia,    300", "sabbia,300,") +
                              "\r\nsegnalle,  1,2\r\n";
    c.apri(nome_treno, treno);
    const json modifiche =
        c.richiesta("textDocument/formatting", {{"textDocument", {{"uri", uri_di(nome_treno)}}},
                                                {"options", {{"tabSize", 4}, {"insertSpaces", true}}}});
    ASSERT_FALSE(modifiche.empty());
    const std::string dopo = applica(treno, modifiche);
    const testo_documento righe(dopo);
    std::vector<std::string> attese = {
        "# the train",
        "[generale]",
        "numero vetture, 9",
        "percentuale massa frenata, 130",
        "sabbia, 300,",
        "orologio,    19              21            30 ",  // blank-separated numbers stay
    };
    for (std::size_t i = 0; i < attese.size(); ++i) EXPECT_EQ(righe.riga(i), attese[i]);
    EXPECT_NE(dopo.find("\r\nstazione, 0, 8, 500, 0, 0, 0, 1, 1, 0, 4, 1, 1, 1, 19, 23, 0, VALDESCA-CORNIOLA\r\n"),
              std::string::npos);
    EXPECT_NE(dopo.find("\r\nsegnalle,  1,2\r\n"), std::string::npos) << "a key that matches nothing stays";
    EXPECT_EQ(file_di(linea, dopo), file_di(linea, treno));
}

}  // namespace
