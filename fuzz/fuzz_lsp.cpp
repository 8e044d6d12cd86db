// Arbitrary bytes as the standard input of scenario_tool lsp, run in-process
// on the in-memory platform with the embedded scenario's two sources in /r,
// so that an open document finds its pair. The run must end with status 0
// or 1, and every frame it writes must be a JSON-RPC 2.0 message; anything
// else aborts.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "files/scrittore_testo.h"
#include "lsp/ciclo.h"
#include "lsp/jsonrpc.h"
#include "scenario/sorgenti_incorporate.h"
#include "support/piattaforma_memoria.h"

namespace {

// Small enough that an oversized message is within the fuzzer's reach.
constexpr std::size_t massimo_messaggio = 1 << 16;

[[noreturn]] void violazione(const char* cosa, const std::string& dettaglio) {
    std::fprintf(stderr, "fuzz_lsp: %s\n%s\n", cosa, dettaglio.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t dimensione) {
    static const std::string linea = codifica_testo(righe_linea());
    static const std::string treno = codifica_testo(righe_treno());
    piattaforma_memoria p;
    p.file["/r/" + nome_percorso_incorporato + "_linea.txt"] = linea;
    p.file["/r/" + nome_percorso_incorporato + "_" + numero_treno_incorporato + "-.txt"] = treno;
    std::istringstream in(std::string(reinterpret_cast<const char*>(dati), dimensione));
    std::ostringstream out;
    const int stato = esegui_servitore(in, out, p, massimo_messaggio);
    if (stato != 0 && stato != 1) violazione("the exit status is neither 0 nor 1", std::to_string(stato));
    std::istringstream scritti(out.str());
    while (const auto m = leggi_messaggio(scritti, std::numeric_limits<std::size_t>::max())) {
        const nlohmann::json j = nlohmann::json::parse(m->corpo, nullptr, false);
        if (j.is_discarded() || !j.is_object() || j.value("jsonrpc", "") != "2.0")
            violazione("a frame written is no JSON-RPC 2.0 message", m->corpo);
    }
    if (!scritti.eof() && scritti.peek() != std::char_traits<char>::eof())
        violazione("the output ends in a frame cut short", out.str().substr(out.str().size() - 100));
    return 0;
}
