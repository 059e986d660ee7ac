// Palette building and dithering over an image of the size the engine reduces to.
#include <benchmark/benchmark.h>

#include <vector>

#include "imgcore/core/dither.h"
#include "imgcore/core/quantize_filter.h"
#include "resample_bench_source.h"

namespace {

constexpr int kW = 1600, kH = 1200;  // 1,920,000 pixels

void setRate(benchmark::State& state) {
    state.counters["Mpix/s"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kW * kH / 1e6, benchmark::Counter::kIsRate);
}

void BM_QuantizeOctree256(benchmark::State& state) {
    BenchSource src(kW, kH);
    PixCaps_t caps;
    Progress_t progress;
    for (auto _ : state) {
        QuantizeInfo_t rec;
        // The stage is built anew in each iteration, so its construction is timed along with the
        // run.
        auto stage =
            makeQuantizeFilter(caps, src.info, src.link(), progress, QUANT_OCTREE, COLOR_t(), &rec);
        stage->run(PixLink_t{}, PATH_RGB32);
        benchmark::DoNotOptimize(rec.count);
    }
    setRate(state);
}
BENCHMARK(BM_QuantizeOctree256)->Unit(benchmark::kMillisecond);

// The 256-colour palette the dither benchmarks map to.
QuantizeInfo_t octreePalette(BenchSource& src, const PixCaps_t& caps, Progress_t& progress) {
    QuantizeInfo_t rec;
    // The stage is a temporary destroyed at the end of this statement, so the palette has to come
    // back through rec.
    makeQuantizeFilter(caps, src.info, src.link(), progress, QUANT_OCTREE, COLOR_t(), &rec)
        ->run(PixLink_t{}, PATH_RGB32);
    return rec;
}

// Arg: dither mode (0 none, 2 error diffusion); the table build is included.
void BM_Dither256(benchmark::State& state) {
    BenchSource src(kW, kH);
    PixCaps_t caps;
    Progress_t progress;
    // Built once, ahead of the loop, so the octree work stays out of the dither times.
    QuantizeInfo_t rec = octreePalette(src, caps, progress);
    std::vector<unsigned char> row(kW);
    for (auto _ : state) {
        auto stage = makeDitherFilter(caps, src.info, src.link(), progress,
                                      static_cast<int>(state.range(0)), &rec, COLOR_t());
        // Rows are pulled from the top down, because error diffusion carries error into the rows
        // that follow.
        for (int y = 0; y < kH; ++y) stage->getPix(0, y, 4, kW, row.data(), nullptr);
        benchmark::DoNotOptimize(row.data());
    }
    setRate(state);
}
BENCHMARK(BM_Dither256)->ArgName("mode")->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_NearestTable256(benchmark::State& state) {
    BenchSource src(kW, kH);
    PixCaps_t caps;
    Progress_t progress;
    QuantizeInfo_t rec = octreePalette(src, caps, progress);
    for (auto _ : state) {
        // No row is pulled here: what is timed is the work the factory does up front for mode 2,
        // plus the stage's destruction. Compare with BM_Dither256 to see the share of the rows.
        auto stage = makeDitherFilter(caps, src.info, src.link(), progress, 2, &rec, COLOR_t());
        benchmark::DoNotOptimize(stage.get());
    }
}
BENCHMARK(BM_NearestTable256)->Unit(benchmark::kMillisecond);

}  // namespace
