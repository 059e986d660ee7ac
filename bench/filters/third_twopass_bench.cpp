// The two-pass effect commands and the colour quantiser on the 4000 x 3000 16-bit picture.
#include "bench/filters/filter_command_bench.h"
#include "filters/third/commands/filter_color_quantize_command.h"
#include "filters/third/commands/filter_crack_command.h"
#include "filters/third/commands/filter_kaleidoscope2_command.h"
#include "filters/third/commands/filter_metallic_command.h"
#include "filters/third/commands/filter_radiation_grad_command.h"
#include "filters/third/commands/filter_radiation_mozaic_command.h"
#include "filters/third/commands/filter_self_copy_command.h"

namespace {

void BM_MetallicCommand(benchmark::State& state) {
    // The default record is built inside the lambda, so each engine gets a new one and the
    // benchmark follows any change to the command's defaults.
    runFilterCommandBench(state,
                          [] { return CFilterMetallic::apply(CFilterMetallic::defaultRecord()); });
}
BENCHMARK(BM_MetallicCommand)->Unit(benchmark::kMillisecond);

void BM_RadiationGradCommand(benchmark::State& state) {
    runFilterCommandBench(
        state, [] { return CFilterRadiationGrad::apply(CFilterRadiationGrad::defaultRecord()); });
}
BENCHMARK(BM_RadiationGradCommand)->Unit(benchmark::kMillisecond);

void BM_Kaleidoscope2Command(benchmark::State& state) {
    runFilterCommandBench(
        state, [] { return CFilterKaleidoscope2::apply(CFilterKaleidoscope2::defaultRecord()); });
}
BENCHMARK(BM_Kaleidoscope2Command)->Unit(benchmark::kMillisecond);

// Ratio 99, minimum 0: all 200 copies.
void BM_SelfCopyCommand(benchmark::State& state) {
    runFilterCommandBench(state, [] {
        // The ratio is the 99 in field 1, straight after the tag. The values are positional, so
        // one inserted or dropped would shift the meaning of those behind it.
        return CFilterSelfCopy::apply(
            CFilterSelfCopy::Record{{CFilterSelfCopy::kTag, 99, 10, 0, 50, 50, 0}});
    });
}
BENCHMARK(BM_SelfCopyCommand)->Unit(benchmark::kMillisecond);

// Change rate 1: the slowest growth, the most rings.
void BM_RadiationMozaicCommand(benchmark::State& state) {
    runFilterCommandBench(state, [] {
        // The change rate is the last value, field 5. Raising it makes the rings grow faster and
        // leaves fewer to draw, so the benchmark would no longer time the slowest case.
        return CFilterRadiationMozaic::apply(
            CFilterRadiationMozaic::Record{{CFilterRadiationMozaic::kTag, 0, 50, 50, 50, 1}});
    });
}
BENCHMARK(BM_RadiationMozaicCommand)->Unit(benchmark::kMillisecond);

// Degree 100: 103 cracks drawn.
void BM_CrackCommand(benchmark::State& state) {
    runFilterCommandBench(state, [] {
        // This record has a layout of its own, with no tag in front: the degree comes first, and
        // the last member is a nested list of two number pairs, {40, 35} and {70, 75}.
        return CFilterCrack::apply(CrackRecord{100, 0, {{40, 35}, {70, 75}}});
    });
}
BENCHMARK(BM_CrackCommand)->Unit(benchmark::kMillisecond);

// 256 colours with error diffusion.
void BM_ColorQuantizeCommand(benchmark::State& state) {
    runFilterCommandBench(state, [] {
        // The record does not contain the number 256. The fields after the tag are 4 and 1,
        // settings from which the command derives its colour count and diffusion, so a different
        // palette size needs a different setting rather than the count itself.
        return CFilterColorQuantize::apply(
            CFilterColorQuantize::Record{{CFilterColorQuantize::kTag, 4, 1}});
    });
}
BENCHMARK(BM_ColorQuantizeCommand)->Unit(benchmark::kMillisecond);

}  // namespace
