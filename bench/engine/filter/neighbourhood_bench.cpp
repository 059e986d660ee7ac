// The blur, a 3 x 3 convolution and the tone curve against libvips on one thread, on the same
// 4000 x 3000 16-bit RGB picture: FilterOutFocus3 radius 10 with the Gaussian blur's grid against
// vips_gaussblur sigma 10 / 3, a 3 x 3 sharpen through FilterMatrix against vips_conv with an
// integer mask, FilterToneCurve against vips_maplut with a 65536-entry table. Each engine run
// filters the layer through the buffered or tile driver and writes it back; each vips run writes
// its whole result to memory. bench/engine/filter/compare_vips.sh prints the ratios.

#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include "bench/engine/filter/filter_bench_source.h"
#include "engine/filter/convolution/filter_matrix2.h"
#include "engine/filter/tone/filter_tone_curve.h"

namespace {

using namespace JQ;
using namespace JQ::Pinsel;

void neighbourhoodRun(benchmark::State& state, Filter& filter) {
    FilterBenchSource& s = filterBenchSource();
    Engine engine;
    s.aim(engine);
    for (auto _ : state) {
        filter.begin(nullptr, engine);
        filter.run(engine, {}, nullptr);
    }
    state.SetItemsProcessed(state.iterations() * kFilterBenchWidth * kFilterBenchHeight);
}

void BM_FilterOutFocus3Radius10(benchmark::State& state) {
    FilterOutFocus3 blur;
    blur.radius = 10.0f;
    blur.buildBlurKernel();
    blur.grid2.spreadingMode = static_cast<int32_t>(SpreadingMode::gridOnly);
    blur.grid2.stepXMinus1 = blur.grid2.stepYMinus1 = 1;
    neighbourhoodRun(state, blur);
}
BENCHMARK(BM_FilterOutFocus3Radius10)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_VipsGaussblur(benchmark::State& state) {
    filterBenchVips(state, [](VipsImage* in, VipsImage** out) {
        return vips_gaussblur(in, out, 10.0 / 3.0, nullptr);
    });
}
BENCHMARK(BM_VipsGaussblur)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FilterMatrix3x3(benchmark::State& state) {
    FilterMatrix sharpen;
    std::vector<int16_t> w(9, -1);
    w[4] = 21;
    sharpen.setKernel(1, 1, 1, 1, 2, w, 1, 0);
    neighbourhoodRun(state, sharpen);
}
BENCHMARK(BM_FilterMatrix3x3)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_VipsConv3x3(benchmark::State& state) {
    VipsImage* mask =
        vips_image_new_matrixv(3, 3, -1.0, -1.0, -1.0, -1.0, 21.0, -1.0, -1.0, -1.0, -1.0);
    vips_image_set_double(mask, "scale", 13.0);
    filterBenchVips(state, [mask](VipsImage* in, VipsImage** out) {
        return vips_conv(in, out, mask, "precision", VIPS_PRECISION_INTEGER, nullptr);
    });
    g_object_unref(mask);
}
BENCHMARK(BM_VipsConv3x3)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FilterToneCurve(benchmark::State& state) {
    std::array<int32_t, 256> curve{};
    for (int i = 0; i < 256; ++i) curve[static_cast<size_t>(i)] = (255 - i) * 257;
    FilterToneCurve tone(-1, curve.data());
    neighbourhoodRun(state, tone);
}
BENCHMARK(BM_FilterToneCurve)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_VipsMaplut(benchmark::State& state) {
    filterBenchVipsReady();
    std::vector<uint16_t> table(65536);
    for (size_t i = 0; i < table.size(); ++i) table[i] = static_cast<uint16_t>(65535 - i);
    VipsImage* lut = vips_image_new_from_memory(table.data(), table.size() * sizeof(uint16_t),
                                                65536, 1, 1, VIPS_FORMAT_USHORT);
    filterBenchVips(state, [lut](VipsImage* in, VipsImage** out) {
        return vips_maplut(in, out, lut, nullptr);
    });
    g_object_unref(lut);
}
BENCHMARK(BM_VipsMaplut)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
