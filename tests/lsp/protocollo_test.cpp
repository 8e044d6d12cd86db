// The server's connection: frames, the message loop over streams, bad input
// that must not end it, and what initialize offers.

#include <gtest/gtest.h>

#include <sstream>

#include "lsp/ciclo.h"
#include "lsp/cliente_prova.h"
#include "lsp/jsonrpc.h"

namespace {

using namespace prova_lsp;

std::string trama(const std::string& corpo) { return "Content-Length: " + std::to_string(corpo.size()) + "\r\n\r\n" + corpo; }

TEST(CorniceLsp, OgniTramaLettaOPassataSenzaPerdereLaSeguente) {
    struct caso {
        const char* nome;
        std::string ingresso;
        std::vector<std::string> corpi;  // "!" for a body passed over as too long
    };
    const std::vector<caso> casi = {
        {"two frames", trama("{}") + trama("[1]"), {"{}", "[1]"}},
        {"header in any case, other headers", "content-length:  2\r\nContent-Type: x\r\n\r\n{}", {"{}"}},
        {"LF alone ends a header", "Content-Length: 2\n\n{}", {"{}"}},
        {"a frame without its length is passed over", "Content-Type: x\r\n\r\n" + trama("{}"), {"{}"}},
        {"a number that is no number", "Content-Length: x2\r\n\r\n" + trama("{}"), {"{}"}},
        {"too long, then the next", trama(std::string(100, 'a')) + trama("{}"), {"!", "{}"}},
        {"a length past any stream", "Content-Length: 99999999999999999999\r\n\r\n{}", {}},
        {"cut short", "Content-Length: 10\r\n\r\n{}", {}},
    };
    for (const caso& c : casi) {
        std::istringstream in(c.ingresso);
        std::vector<std::string> letti;
        while (auto m = leggi_messaggio(in, 64)) letti.push_back(m->troppo_lungo ? "!" : m->corpo);
        EXPECT_EQ(letti, c.corpi) << c.nome;
    }
}

// A whole session over streams: every bad message gets its error, and the
// server goes on to answer shutdown and end at exit with status 0.
TEST(CicloLsp, MessaggiGuastiNonFermanoIlServitore) {
    const auto richiesta = [](int id, const std::string& metodo) {
        return trama(json{{"jsonrpc", "2.0"}, {"id", id}, {"method", metodo}, {"params", json::object()}}.dump());
    };
    const std::string ingresso =
        richiesta(1, "textDocument/hover") + trama("{not json") + trama("{\"jsonrpc\":\"2.0\",\"method\":\"\xff\"}") +
        trama("[1, 2]") + trama(std::string(2000, ' ')) + richiesta(2, "initialize") + richiesta(3, "foo/bar") +
        trama(R"({"jsonrpc":"2.0","method":"$/unknown","params":{}})") +
        richiesta(5, "shutdown") + richiesta(6, "textDocument/hover") +
        trama(R"({"jsonrpc":"2.0","method":"exit"})");
    std::istringstream in(ingresso);
    std::ostringstream out;
    piattaforma_memoria p;
    EXPECT_EQ(esegui_servitore(in, out, p, 1000), 0);

    std::vector<std::pair<json, int>> risposte;  // id, error code (0: a result)
    for (const json& m : messaggi_in(out.str()))
        risposte.emplace_back(m["id"], m.contains("error") ? m["error"]["code"].get<int>() : 0);
    const std::vector<std::pair<json, int>> attese = {
        {1, -32002},       {nullptr, -32700}, {nullptr, -32700}, {nullptr, -32600}, {nullptr, -32600}, {2, 0},
        {3, -32601},       {5, 0},            {6, -32600}};
    EXPECT_EQ(risposte, attese);
}

TEST(CicloLsp, UnClientCheSparisceFinisceConStato1) {
    std::istringstream in(trama(R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{}})"));
    std::ostringstream out;
    piattaforma_memoria p;
    EXPECT_EQ(esegui_servitore(in, out, p), 1);
    ASSERT_EQ(messaggi_in(out.str()).size(), 1u);
}

TEST(InizializzazioneLsp, OffreSincroniaInteraEPosizioniUtf16) {
    cliente_prova c;
    const json r = c.richiesta("initialize", {{"capabilities", json::object()}});
    EXPECT_EQ(r["capabilities"]["positionEncoding"], "utf-16");
    EXPECT_EQ(r["capabilities"]["textDocumentSync"]["change"], 1);
    EXPECT_TRUE(r["capabilities"]["textDocumentSync"]["openClose"]);
}

}  // namespace
