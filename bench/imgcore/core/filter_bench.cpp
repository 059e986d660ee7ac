/*
 * Times iFLT::compositeRGB32 over a row of 4096 pixels against an opaque white background.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "imgcore/core/filter.h"

static void BM_CompositeRGB32(benchmark::State& state) {
    std::vector<RGB32_t> row(4096);
    for (size_t i = 0; i < row.size(); ++i)
        row[i] = {uint8_t(i), uint8_t(i * 3), uint8_t(i * 7), uint8_t(i * 5)};
    const RGB32_t bg{255, 255, 255, 255};
    for (auto _ : state) {
        // The result goes back into the row, so later iterations composite pixels that were
        // already composited.
        for (RGB32_t& p : row) p = iFLT::compositeRGB32(p, bg);
        benchmark::DoNotOptimize(row.data());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(row.size()));
}
BENCHMARK(BM_CompositeRGB32);
