// Resize throughput: whole images pulled row by row through the resize stage.
#include <benchmark/benchmark.h>

#include <vector>

#include "imgcore/core/resize_filter.h"
#include "resample_bench_source.h"

namespace {

// Args: source width and height, target width and height, alpha-aware (0/1).
void BM_Resize(benchmark::State& state) {
    const int sw = static_cast<int>(state.range(0)), sh = static_cast<int>(state.range(1));
    const int tw = static_cast<int>(state.range(2)), th = static_cast<int>(state.range(3));
    BenchSource src(sw, sh, static_cast<int>(state.range(4)));
    PixInfo_t out;
    out.width = tw;
    out.height = th;
    PixCaps_t caps;
    Progress_t progress;
    std::vector<RGB32_t> row(static_cast<size_t>(tw));
    for (auto _ : state) {
        JQiFltResize rs(caps, out, src.link(), progress);
        for (int y = 0; y < th; ++y) {
            int flags = 0;
            rs.getPix(0, y, tw, row.data(), &flags);
        }
        benchmark::DoNotOptimize(row.data());
    }
    const double iters = static_cast<double>(state.iterations());
    state.counters["src_Mpix/s"] =
        benchmark::Counter(iters * sw * sh / 1e6, benchmark::Counter::kIsRate);
    state.counters["dst_Mpix/s"] =
        benchmark::Counter(iters * tw * th / 1e6, benchmark::Counter::kIsRate);
}

BENCHMARK(BM_Resize)
    ->ArgNames({"sw", "sh", "tw", "th", "alpha"})
    ->Args({2048, 2048, 1024, 1024, 0})  // 2x reduction
    ->Args({2048, 2048, 256, 256, 0})    // 8x reduction
    ->Args({2048, 2048, 3072, 3072, 0})  // 1.5x enlargement
    ->Args({1024, 1024, 3072, 3072, 0})  // 3x enlargement
    ->Args({2048, 2048, 1024, 1024, 1})  // 2x reduction, alpha-aware
    ->Args({1024, 1024, 3072, 3072, 1})  // 3x enlargement, alpha-aware
    ->Unit(benchmark::kMillisecond);

}  // namespace
