// The compile's stages one by one on the benchmark route (the one that
// generate_route.sh writes), at the route lengths given as the argument:
// the field reader, the line half, the plan, the train half, the post-pass
// and each encoder.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "line/memorizza_linea.h"
#include "line/planimetria.h"
#include "model/modello.h"
#include "model/problemi.h"
#include "output/file_binari.h"
#include "postpass/post_passo.h"
#include "reader/lettore_campi.h"
#include "train/memorizza_treno.h"
#include "percorso_bench.h"

namespace {

scenario fresh_model(std::int32_t j) {
    scenario s;
    s.nome_percorso = "bench";
    s.numero_treno = "1";
    s.j = j;
    return s;
}

// The model after the line half, and the state it hands on.
struct after_line {
    scenario s;
    stato_linea state;
};

after_line run_line_half(const std::string& source, std::int32_t j) {
    after_line d{fresh_model(j), {}};
    registro_problemi log;
    memorizza_linea(d.s, log, source, d.state);
    completa_linea(d.s, d.state);
    return d;
}

scenario whole_route(std::int64_t length, std::int32_t j) {
    after_line d = run_line_half(line_source(length), j);
    registro_problemi log;
    stato_treno train;
    memorizza_treno(d.s, log, train_source(length), d.state.voce_testo, train);
    completa_treno(d.s, log, train);
    post_passo(d.s, log);
    return d.s;
}

void metres_per_second(benchmark::State& state) {
    const double metres = static_cast<double>(state.range(0)) * static_cast<double>(state.iterations());
    state.counters["m/s"] = benchmark::Counter(metres, benchmark::Counter::kIsRate);
}

void field_reader(benchmark::State& state) {
    const std::string source = line_source(state.range(0));
    for (auto _ : state) {
        lettore_campi reader(source);
        std::size_t fields = 0;
        while (!reader.fine()) fields += reader.leggi_testo().size();
        benchmark::DoNotOptimize(fields);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(source.size()) * state.iterations());
}

void line_half(benchmark::State& state) {
    const std::string source = line_source(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(run_line_half(source, 0));
    metres_per_second(state);
}

// The line half with the plan: less line_half, the plan's cost.
void plan(benchmark::State& state) {
    const std::string source = line_source(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(run_line_half(source, 1));
    metres_per_second(state);
}

void train_half(benchmark::State& state) {
    const after_line start = run_line_half(line_source(state.range(0)), 0);
    const std::string source = train_source(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        scenario s = start.s;
        state.ResumeTiming();
        registro_problemi log;
        stato_treno train;
        memorizza_treno(s, log, source, start.state.voce_testo, train);
        completa_treno(s, log, train);
        benchmark::DoNotOptimize(s);
    }
    metres_per_second(state);
}

void cell_post_pass(benchmark::State& state) {
    const scenario start = whole_route(state.range(0), 0);
    for (auto _ : state) {
        state.PauseTiming();
        scenario s = start;
        state.ResumeTiming();
        registro_problemi log;
        post_passo(s, log);
        benchmark::DoNotOptimize(s);
    }
    metres_per_second(state);
}

template <typename F>
void encode(benchmark::State& state, std::int32_t j, F&& encode_file) {
    const scenario s = whole_route(state.range(0), j);
    std::size_t bytes = 0;
    const scrittore_blocchi write = [&](std::string_view block) { bytes += block.size(); };
    for (auto _ : state) {
        bytes = 0;
        encode_file(s, write);
        benchmark::DoNotOptimize(bytes);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes) * state.iterations());
}

void plan_encoder(benchmark::State& state) {
    encode(state, 1, [](const scenario& s, const scrittore_blocchi& w) {
        codifica_planimetria_a_blocchi(s.planimetria.vista(), w);
    });
}
void record_encoder(benchmark::State& state) {
    encode(state, 0, [](const scenario& s, const scrittore_blocchi& w) { codifica_voci_a_blocchi(s.voci, w); });
}
void cell_encoder(benchmark::State& state) {
    encode(state, 0, [](const scenario& s, const scrittore_blocchi& w) { codifica_celle_a_blocchi(s.celle, w); });
}

// 10 km and the longest route.
void lengths(benchmark::internal::Benchmark* b) { b->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond); }

}  // namespace

BENCHMARK(field_reader)->Apply(lengths);
BENCHMARK(line_half)->Apply(lengths);
BENCHMARK(plan)->Apply(lengths);
BENCHMARK(train_half)->Apply(lengths);
BENCHMARK(cell_post_pass)->Apply(lengths);
BENCHMARK(plan_encoder)->Apply(lengths);
BENCHMARK(record_encoder)->Apply(lengths);
BENCHMARK(cell_encoder)->Apply(lengths);
