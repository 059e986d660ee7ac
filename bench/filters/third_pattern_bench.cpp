// The maze, line gradation, plaster, woodcut, torn paper, shake, glass and stained glass commands
// on the shared picture.
#include "bench/filters/filter_command_bench.h"
#include "filters/third/commands/filter_bumpy_command.h"
#include "filters/third/commands/filter_glass_command.h"
#include "filters/third/commands/filter_line_gradation_command.h"
#include "filters/third/commands/filter_maze_command.h"
#include "filters/third/commands/filter_pileup_command.h"
#include "filters/third/commands/filter_shake_command.h"
#include "filters/third/commands/filter_stained_glass_command.h"
#include "filters/third/commands/filter_woodcut_command.h"

namespace {

// The command's default record with some fields replaced.
template <class Command>
void runPatternBench(benchmark::State& state,
                     std::initializer_list<std::pair<size_t, int32_t>> set) {
    // Copying an initializer_list does not copy its elements. They live until the caller's
    // runPatternBench statement ends, so the lambda may be used during this call but must not be
    // kept after it.
    runFilterCommandBench(state, [set] {
        // The record is made afresh for each engine, so nothing carries over from one to the next.
        typename Command::Record record = Command::defaultRecord();
        // For {{1, 4}, {2, 30}} this sets fields[1] to 4 and fields[2] to 30 and leaves the rest
        // at their defaults. An empty list changes nothing.
        for (const auto& [field, value] : set) record.fields[field] = value;
        return Command::apply(record);
    });
}

void BM_MazeCell8(benchmark::State& state) {
    // The 8 in the benchmark's name is the value of field 2; keep the two in step when changing
    // either.
    runPatternBench<CFilterMaze>(state, {{2, 8}});
}
BENCHMARK(BM_MazeCell8)->Unit(benchmark::kMillisecond);

void BM_LineGradationTriangles(benchmark::State& state) {
    runPatternBench<CFilterLineGradation>(state, {{1, 4}, {2, 30}});
}
BENCHMARK(BM_LineGradationTriangles)->Unit(benchmark::kMillisecond);

void BM_Plaster(benchmark::State& state) {
    runPatternBench<CFilterBumpy>(state, {});
}
BENCHMARK(BM_Plaster)->Unit(benchmark::kMillisecond);

void BM_Woodcut(benchmark::State& state) {
    runPatternBench<CFilterWoodcut>(state, {});
}
BENCHMARK(BM_Woodcut)->Unit(benchmark::kMillisecond);

void BM_TornPaperRound(benchmark::State& state) {
    // Only field 3 departs from the defaults, so a change to any other default also changes what
    // this measures.
    runPatternBench<CFilterPileup>(state, {{3, 1}});
}
BENCHMARK(BM_TornPaperRound)->Unit(benchmark::kMillisecond);

void BM_Shake(benchmark::State& state) {
    runPatternBench<CFilterShake>(state, {});
}
BENCHMARK(BM_Shake)->Unit(benchmark::kMillisecond);

void BM_GlassSphere(benchmark::State& state) {
    runPatternBench<CFilterGlass>(state, {{1, 2}, {2, 50}, {3, 30}});
}
BENCHMARK(BM_GlassSphere)->Unit(benchmark::kMillisecond);

void BM_StainedGlass30(benchmark::State& state) {
    // Field 2 is skipped on purpose of the pair form: indices need not be consecutive, and the
    // field keeps its default.
    runPatternBench<CFilterStainedGlass>(state, {{1, 30}, {3, 1}});
}
BENCHMARK(BM_StainedGlass30)->Unit(benchmark::kMillisecond);

}  // namespace
