#pragma once
// Runs a filter command's engine over the benchmark picture: every iteration builds a fresh
// engine (an engine runs once) and runs it on the calling thread; the layer is put back
// between iterations so every run sees the same picture.

#include <memory>

#include "bench/engine/filter/filter_bench_source.h"
#include "engine/pinsel/filter.h"

template <typename MakeEngine>
void runFilterCommandBench(benchmark::State& state, MakeEngine makeEngine) {
    FilterBenchSource& source = filterBenchSource();
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<JQ::Pinsel::Filter> filter = makeEngine();
        if (!filter) {
            state.SkipWithError("no engine for the record");
            break;
        }
        source.restore();
        JQ::Pinsel::Engine engine;
        source.aim(engine);
        state.ResumeTiming();
        filter->begin(nullptr, engine);
        filter->run(engine, {}, nullptr);
        filter->end(nullptr, engine);
    }
    state.SetItemsProcessed(state.iterations() * kFilterBenchWidth * kFilterBenchHeight);
}
