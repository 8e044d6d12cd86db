// scenario_tool lsp on the longest route (1,000,000 m) with one error in it:
// the work after a one-character change (the compile and check's
// diagnostics, published), and a hover and a completion on it.

#include <benchmark/benchmark.h>

#include <chrono>
#include <optional>
#include <ostream>
#include <streambuf>
#include <string>

#include <nlohmann/json.hpp>

#include "lsp/servitore.h"
#include "percorso_bench.h"
#include "support/piattaforma_memoria.h"

namespace {

using json = nlohmann::json;
using orologio = servitore_lsp::orologio;

constexpr std::int64_t lunghezza = 1000000;
const std::string uri_treno = "file:///r/bench_1-.txt";

// Where the server's frames go: counted, not kept.
struct scarico final : std::streambuf {
    int_type overflow(int_type c) override { return c; }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

// A server with the route's line source on disk and its train source open,
// with one error: a signal past the route's cells.
struct banco {
    piattaforma_memoria p;
    scarico s;
    std::ostream out{&s};
    servitore_lsp servitore{p, out};
    orologio::time_point adesso{};
    std::string treno = train_source(lunghezza) + "segnale, 2000000, 2, 4, 1, 0, 0, 0, 0,0,0, 0\r\n";

    banco() {
        p.file["/r/bench_linea.txt"] = line_source(lunghezza);
        manda("initialize", json{{"capabilities", json::object()}}, 1);
        manda("textDocument/didOpen", {{"textDocument", {{"uri", uri_treno}, {"version", 1}, {"text", treno}}}});
    }
    void manda(const std::string& metodo, json parametri, std::optional<int> id = std::nullopt) {
        json m = {{"jsonrpc", "2.0"}, {"method", metodo}, {"params", std::move(parametri)}};
        if (id) m["id"] = *id;
        servitore.ricevi(m.dump(), adesso);
    }
    json posizione(std::size_t riga, std::size_t carattere) const {
        return {{"textDocument", {{"uri", uri_treno}}}, {"position", {{"line", riga}, {"character", carattere}}}};
    }
};

// The client's two messages made beforehand: a blank after a comma becomes a
// tab and back.
void cambio_e_diagnosi(benchmark::State& state) {
    banco b;
    std::string altro = b.treno;
    altro[altro.find("velocita,   500000,") + 10] = '\t';
    std::string messaggi[2];
    for (int i = 0; i < 2; ++i)
        messaggi[i] = json{{"jsonrpc", "2.0"},
                           {"method", "textDocument/didChange"},
                           {"params", {{"textDocument", {{"uri", uri_treno}, {"version", 2 + i}}},
                                       {"contentChanges", json::array({{{"text", i == 0 ? altro : b.treno}}})}}}}
                          .dump();
    int i = 0;
    for (auto _ : state) {
        b.servitore.ricevi(messaggi[i], b.adesso);
        i = 1 - i;
        b.adesso += servitore_lsp::attesa_diagnosi;
        b.servitore.scadenze(b.adesso);
    }
}

void passaggio(benchmark::State& state) {
    banco b;
    for (auto _ : state) b.manda("textDocument/hover", b.posizione(10003, 14), 2);
}

void completamento(benchmark::State& state) {
    banco b;
    for (auto _ : state) b.manda("textDocument/completion", b.posizione(20004, 0), 3);
}

}  // namespace

BENCHMARK(cambio_e_diagnosi)->Unit(benchmark::kMillisecond);
BENCHMARK(passaggio)->Unit(benchmark::kMillisecond);
BENCHMARK(completamento)->Unit(benchmark::kMillisecond);
