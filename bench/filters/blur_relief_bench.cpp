// The blur and relief commands on the shared picture, one thread each.
#include "bench/filters/filter_command_bench.h"
#include "filters/blurs/blur_commands.h"
#include "filters/relief/relief_commands.h"

#include <vector>

namespace {

// A command's engine from its default record with some fields replaced.
template <class Command>
std::unique_ptr<JQ::Pinsel::Filter> blurReliefEngine(
    std::initializer_list<std::pair<size_t, int32_t>> fields) {
    // Each pair is an index into record.fields and its new value, so {4, 9} sets fields[4] to 9.
    // An empty list keeps the defaults, and if an index appears twice the later pair wins.
    typename Command::Record record = Command::defaultRecord();
    for (auto [index, value] : fields) record.fields[index] = value;
    return Command::apply(record);
}

void BM_CameraShakeCommand(benchmark::State& state) {
    // The lambda is called once per iteration while timing is paused, so building the record and
    // the engine is not counted. A null engine ends the benchmark with an error.
    runFilterCommandBench(state, [] { return blurReliefEngine<CFilterBlur>({}); });
}
BENCHMARK(BM_CameraShakeCommand)->Unit(benchmark::kMillisecond);

void BM_MirrageCommand(benchmark::State& state) {
    runFilterCommandBench(state, [] { return blurReliefEngine<CFilterMirrage>({{4, 9}}); });
}
BENCHMARK(BM_MirrageCommand)->Unit(benchmark::kMillisecond);

void BM_MotionBlurCommand(benchmark::State& state) {
    runFilterCommandBench(state, [] { return blurReliefEngine<CFilterMotionBlur>({{2, 30}}); });
}
BENCHMARK(BM_MotionBlurCommand)->Unit(benchmark::kMillisecond);

void BM_ZoomCommand(benchmark::State& state) {
    // These overrides match those of BM_ZoomKernel. Commands that also have a kernel benchmark
    // need the same fields in both places, or their times no longer compare the same work.
    runFilterCommandBench(state, [] { return blurReliefEngine<CFilterDash>({{1, 50}}); });
}
BENCHMARK(BM_ZoomCommand)->Unit(benchmark::kMillisecond);

void BM_EmbossCommand(benchmark::State& state) {
    runFilterCommandBench(state, [] { return blurReliefEngine<CFilterEmboss>({}); });
}
BENCHMARK(BM_EmbossCommand)->Unit(benchmark::kMillisecond);

void BM_DiffusionCommand(benchmark::State& state) {
    runFilterCommandBench(state, [] { return blurReliefEngine<CFilterDiffusion>({}); });
}
BENCHMARK(BM_DiffusionCommand)->Unit(benchmark::kMillisecond);

void BM_WindCommand(benchmark::State& state) {
    runFilterCommandBench(state, [] { return blurReliefEngine<CFilterWind>({}); });
}
BENCHMARK(BM_WindCommand)->Unit(benchmark::kMillisecond);

void BM_OilpictureCommand(benchmark::State& state) {
    runFilterCommandBench(state, [] { return blurReliefEngine<CFilterOilpicture>({}); });
}
BENCHMARK(BM_OilpictureCommand)->Unit(benchmark::kMillisecond);

void BM_SolarizationCommand(benchmark::State& state) {
    runFilterCommandBench(state, [] { return blurReliefEngine<CFilterSolarization>({{1, 1}}); });
}
BENCHMARK(BM_SolarizationCommand)->Unit(benchmark::kMillisecond);

}  // namespace

// The whole-region engines' own work on planar buffers of the picture's size, without the
// buffered driver's loading and writing back.
namespace {

// Owns the sample planes together with pointers into them. The vectors must not be resized once
// the pointers are taken, and a copy of the struct would still point into the original's buffers.
struct BlurReliefPlanes {
    static constexpr int32_t kWidth = kFilterBenchWidth, kHeight = kFilterBenchHeight;
    std::vector<std::vector<uint16_t>> source, result;
    std::vector<uint16_t> opacity, resultOpacity, mask;
    std::vector<const uint16_t*> sourcePointers;
    std::vector<uint16_t*> resultPointers;

    BlurReliefPlanes() {
        const auto n = static_cast<size_t>(kWidth) * kHeight;
        // The fixed seed gives the same picture in every process. It is set once before the plane
        // loop, so the noise runs on through the three planes and differs between them.
        uint32_t state = 7;
        source.assign(3, std::vector<uint16_t>(n));
        for (auto& plane : source)
            for (size_t i = 0; i < n; ++i) {
                // The top ten bits of the state add 0 to 1023 of noise. At column 100, row 10 the
                // gradient is 1300 + 70 = 1370, so the sample lies between 1370 and 2393. Larger
                // sums wrap at 65536 in the cast.
                state = state * 1664525u + 1013904223u;
                // Smooth gradients with some noise, like a photograph.
                plane[i] =
                    static_cast<uint16_t>((i % kWidth) * 13 + (i / kWidth) * 7 + (state >> 22));
            }
        opacity.assign(n, 0xFFFF);
        mask.assign(n, 0xFFFF);
        // Copying the source gives the result planes their size and defined starting samples. This
        // has to come before the pointers are collected below, because the assignment allocates
        // new buffers.
        result = source;
        resultOpacity = opacity;
        for (auto& p : source) sourcePointers.push_back(p.data());
        for (auto& p : result) resultPointers.push_back(p.data());
    }
    // Builds a view of the planes without copying samples. The stride equals the width, so rows
    // follow each other without padding.
    EffectRegion region() {
        EffectRegion r;
        r.width = kWidth;
        r.height = kHeight;
        r.stride = kWidth;
        r.source = sourcePointers;
        r.sourceOpacity = opacity.data();
        r.mask = mask.data();
        r.result = resultPointers;
        r.resultOpacity = resultOpacity.data();
        return r;
    }
};

// Built on the first call and then shared by all kernel benchmarks, so the result planes carry
// over what earlier passes wrote.
BlurReliefPlanes& blurReliefPlanes() {
    static BlurReliefPlanes planes;
    return planes;
}

template <class Command>
void runBlurReliefKernel(benchmark::State& state,
                         std::initializer_list<std::pair<size_t, int32_t>> fields) {
    // Fetched before the loop so that filling the planes is not timed.
    BlurReliefPlanes& planes = blurReliefPlanes();
    typename Command::Record record = Command::defaultRecord();
    for (auto [index, value] : fields) record.fields[index] = value;
    for (auto _ : state) {
        // Unlike in the command benchmarks, building the engine is inside the timed part here.
        // Each pass gets its own engine.
        auto engine = Command::apply(record);
        EffectProgress quiet;
        engine->renderRegion(planes.region(), quiet);
    }
    // Items are pixels of the picture. The 64-bit iteration count comes first, so the whole
    // product is computed in 64 bits.
    state.SetItemsProcessed(state.iterations() * kFilterBenchWidth * kFilterBenchHeight);
}

void BM_CameraShakeKernel(benchmark::State& state) {
    runBlurReliefKernel<CFilterBlur>(state, {});
}
BENCHMARK(BM_CameraShakeKernel)->Unit(benchmark::kMillisecond);
void BM_MirrageKernel(benchmark::State& state) {
    runBlurReliefKernel<CFilterMirrage>(state, {{4, 9}});
}
BENCHMARK(BM_MirrageKernel)->Unit(benchmark::kMillisecond);
void BM_MotionBlurKernel(benchmark::State& state) {
    runBlurReliefKernel<CFilterMotionBlur>(state, {{2, 30}});
}
BENCHMARK(BM_MotionBlurKernel)->Unit(benchmark::kMillisecond);
void BM_ZoomKernel(benchmark::State& state) {
    runBlurReliefKernel<CFilterDash>(state, {{1, 50}});
}
BENCHMARK(BM_ZoomKernel)->Unit(benchmark::kMillisecond);
void BM_WindKernel(benchmark::State& state) {
    runBlurReliefKernel<CFilterWind>(state, {});
}
BENCHMARK(BM_WindKernel)->Unit(benchmark::kMillisecond);
void BM_OilpictureKernel(benchmark::State& state) {
    runBlurReliefKernel<CFilterOilpicture>(state, {});
}
BENCHMARK(BM_OilpictureKernel)->Unit(benchmark::kMillisecond);

}  // namespace
