// The picture effect commands (stereogram to polar coordinates) on the 4000 x 3000 picture.
#include <bit>

#include "bench/filters/filter_command_bench.h"
#include "filters/third/commands/filter_blot_command.h"
#include "filters/third/commands/filter_bubble_command.h"
#include "filters/third/commands/filter_kaleidoscope_command.h"
#include "filters/third/commands/filter_kyoku_zahyo_command.h"
#include "filters/third/commands/filter_pale_color_command.h"
#include "filters/third/commands/filter_spread_command.h"
#include "filters/third/commands/filter_stereoview_command.h"
#include "filters/third/commands/filter_stone_pavement_command.h"

namespace {

void BM_StereoviewCommand(benchmark::State& state) {
    runFilterCommandBench(state, [] {
        // No field is set here, so the run uses whatever the record's own construction gives it.
        // The other benchmarks below write their values out and do not follow a change of
        // defaults.
        StereoviewRecord record;
        return CFilterStereoview::apply(record);
    });
}
BENCHMARK(BM_StereoviewCommand)->Unit(benchmark::kMillisecond);

void BM_KaleidoscopeCommand(benchmark::State& state) {
    runFilterCommandBench(state, [] {
        // The record holds integers, so the float travels as its bit pattern: 10.0f is stored as
        // 0x41200000, or 1092616192. A plain conversion would store 10, which read back as float
        // bits is about 1.4e-44.
        return CFilterKaleidoscope::apply({{3600, 4, std::bit_cast<int32_t>(10.0f), 1}});
    });
}
BENCHMARK(BM_KaleidoscopeCommand)->Unit(benchmark::kMillisecond);

void BM_SpreadCommand(benchmark::State& state) {
    // The values fill the fields in order: 3560 in field 0, then 30 in fields 1 and 2.
    runFilterCommandBench(state, [] { return CFilterSpread::apply({{3560, 30, 30}}); });
}
BENCHMARK(BM_SpreadCommand)->Unit(benchmark::kMillisecond);

void BM_StonePavementCommand(benchmark::State& state) {
    runFilterCommandBench(state, [] { return CFilterStonePavement::apply({{3730, 32, 25, 50}}); });
}
BENCHMARK(BM_StonePavementCommand)->Unit(benchmark::kMillisecond);

void BM_PaleColorCommand(benchmark::State& state) {
    runFilterCommandBench(state, [] { return CFilterPaleColor::apply({{3740, 5, 5}}); });
}
BENCHMARK(BM_PaleColorCommand)->Unit(benchmark::kMillisecond);

void BM_BlotCommand(benchmark::State& state) {
    runFilterCommandBench(state, [] { return CFilterBlot::apply({{3750, 50, 5}}); });
}
BENCHMARK(BM_BlotCommand)->Unit(benchmark::kMillisecond);

void BM_BubbleCommand(benchmark::State& state) {
    // Five values in field order, 64 being field 1. Three fields share the value 50, so a swap
    // among them would not show in the timing until one of them is changed.
    runFilterCommandBench(state, [] { return CFilterBubble::apply({{3760, 64, 50, 50, 50}}); });
}
BENCHMARK(BM_BubbleCommand)->Unit(benchmark::kMillisecond);

void BM_KyokuZahyoCommand(benchmark::State& state) {
    runFilterCommandBench(state, [] { return CFilterKyokuZahyo::apply({{3770, 0}}); });
}
BENCHMARK(BM_KyokuZahyoCommand)->Unit(benchmark::kMillisecond);

}  // namespace
