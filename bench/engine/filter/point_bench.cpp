// The point filters against libvips on one thread, on the same 4000 x 3000 16-bit RGB picture:
// FilterNega over a one-layer document (tile driver, write-back and undo-free tile writes) and
// vips_invert writing the whole result to memory. Items are pixels; times are wall times, since
// libvips computes on a thread of its own even when limited to one.
// bench/engine/filter/compare_vips.sh prints the ratio.

#include <benchmark/benchmark.h>
#include <vips/vips.h>

#include "bench/engine/filter/filter_bench_source.h"
#include "engine/filter/point/point_filters.h"
#include "engine/pinsel/engine.h"

namespace {

using namespace JQ;
using namespace JQ::Pinsel;

void BM_FilterNega(benchmark::State& state) {
    FilterBenchSource& s = filterBenchSource();
    Engine engine;
    s.aim(engine);
    FilterNega nega;
    for (auto _ : state) nega.run(engine, {}, nullptr);
    state.SetItemsProcessed(state.iterations() * kFilterBenchWidth * kFilterBenchHeight);
}
BENCHMARK(BM_FilterNega)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_VipsInvert(benchmark::State& state) {
    filterBenchVips(state,
                    [](VipsImage* in, VipsImage** out) { return vips_invert(in, out, nullptr); });
}
BENCHMARK(BM_VipsInvert)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
