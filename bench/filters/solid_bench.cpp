// The tile, twist, patchwork, beads and circle commands on the shared picture, one thread each.
#include "bench/filters/filter_command_bench.h"
#include "filters/solid/solid_commands.h"

namespace {

// A command's engine from its default record with some fields replaced.
template <class Command>
std::unique_ptr<JQ::Pinsel::Filter> solidEngine(
    std::initializer_list<std::pair<size_t, int32_t>> fields) {
    // Starting from the defaults means a benchmark lists only the fields it changes. Field 0 is
    // not set by any benchmark here, so it keeps the command's own value.
    typename Command::Record record = Command::defaultRecord();
    // Each pair is an index into fields and its new value, applied in order: {{1, 3}, {4, 2}} sets
    // fields[1] to 3 and fields[4] to 2. An index must lie within the command's record.
    for (auto [index, value] : fields) record.fields[index] = value;
    return Command::apply(record);
}

void BM_TileHexagonCommand(benchmark::State& state) {
    runFilterCommandBench(state, [] { return solidEngine<CFilterTile>({{1, 3}, {4, 2}}); });
}
BENCHMARK(BM_TileHexagonCommand)->Unit(benchmark::kMillisecond);

void BM_TileSquareCommand(benchmark::State& state) {
    // The 0 is written out so that this case stays the same even if the default of field 1
    // changes.
    runFilterCommandBench(state, [] { return solidEngine<CFilterTile>({{1, 0}}); });
}
BENCHMARK(BM_TileSquareCommand)->Unit(benchmark::kMillisecond);

void BM_TwistRandomCommand(benchmark::State& state) {
    runFilterCommandBench(state, [] { return solidEngine<CFilterTwist>({{2, 3}}); });
}
BENCHMARK(BM_TwistRandomCommand)->Unit(benchmark::kMillisecond);

void BM_PatchworkSquaresCommand(benchmark::State& state) {
    runFilterCommandBench(state, [] { return solidEngine<CFilterPatchwork>({}); });
}
BENCHMARK(BM_PatchworkSquaresCommand)->Unit(benchmark::kMillisecond);

void BM_PatchworkTrianglesCommand(benchmark::State& state) {
    // Differs from the squares case in field 1 alone, so the two timings compare that one choice.
    runFilterCommandBench(state, [] { return solidEngine<CFilterPatchwork>({{1, 1}}); });
}
BENCHMARK(BM_PatchworkTrianglesCommand)->Unit(benchmark::kMillisecond);

void BM_BeadCommand(benchmark::State& state) {
    runFilterCommandBench(state, [] { return solidEngine<CFilterBead>({}); });
}
BENCHMARK(BM_BeadCommand)->Unit(benchmark::kMillisecond);

void BM_CircleCommand(benchmark::State& state) {
    runFilterCommandBench(state, [] { return solidEngine<CFilterCircle>({}); });
}
BENCHMARK(BM_CircleCommand)->Unit(benchmark::kMillisecond);

}  // namespace
