// The notch command on the shared picture: square and round teeth of size 16 (the target is
// under 1.5 s a run).
#include "bench/filters/filter_command_bench.h"
#include "filters/third/commands/cfilter_notch.h"

namespace {

void runNotchBench(benchmark::State& state, int32_t round, int32_t sway) {
    runFilterCommandBench(state, [round, sway] {
        CFilterNotch::Record record = CFilterNotch::defaultRecord();
        record.fields[1] = round;
        record.fields[4] = sway;
        return CFilterNotch::apply(record);
    });
}

void BM_NotchSquare16(benchmark::State& state) {
    runNotchBench(state, 0, 50);
}
BENCHMARK(BM_NotchSquare16)->Unit(benchmark::kMillisecond);

void BM_NotchRound16(benchmark::State& state) {
    runNotchBench(state, 1, 50);
}
BENCHMARK(BM_NotchRound16)->Unit(benchmark::kMillisecond);

}  // namespace
