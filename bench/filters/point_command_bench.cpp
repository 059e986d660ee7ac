// The point and row filter commands.
#include "bench/filters/filter_command_bench.h"
#include "filters/records/filter_point_commands.h"

namespace {

void BM_PosterizeCommand(benchmark::State& state) {
    runFilterCommandBench(state, [] {
        CFilterPostalization::Record record = CFilterPostalization::defaultRecord();
        record.fields[1] = 4;
        return CFilterPostalization::apply(record);
    });
}
BENCHMARK(BM_PosterizeCommand)->Unit(benchmark::kMillisecond);

}  // namespace
