// The light and stroke filter commands on the shared picture, one thread each.
#include "bench/filters/filter_command_bench.h"
#include "filters/light/light_commands.h"
#include "filters/strokes/stroke_commands.h"

namespace {

// Each benchmark gives runFilterCommandBench a lambda that turns a command's default record into
// an engine. Cross light and wrinkles change one field first, while the others run on plain
// defaults. The lambda is called with timing paused before each run, so only the engine's begin,
// run and end are measured, on a restored layer.
void BM_LensFlareCommand(benchmark::State& state) {
    runFilterCommandBench(
        state, [] { return CFilterLensFlare::apply(CFilterLensFlare::defaultRecord()); });
}
BENCHMARK(BM_LensFlareCommand)->Unit(benchmark::kMillisecond);

void BM_CrossLightCommand(benchmark::State& state) {
    runFilterCommandBench(state, [] {
        CFilterCrossLight::Record record = CFilterCrossLight::defaultRecord();
        // The field has to be set before apply builds the engine from the record.
        record.fields[4] = kCrossEight;
        return CFilterCrossLight::apply(record);
    });
}
BENCHMARK(BM_CrossLightCommand)->Unit(benchmark::kMillisecond);

void BM_LightAndShadowCommand(benchmark::State& state) {
    runFilterCommandBench(
        state, [] { return CFilterLightAndShadow::apply(CFilterLightAndShadow::defaultRecord()); });
}
BENCHMARK(BM_LightAndShadowCommand)->Unit(benchmark::kMillisecond);

void BM_ScratchCommand(benchmark::State& state) {
    runFilterCommandBench(state,
                          [] { return CFilterScratch::apply(CFilterScratch::defaultRecord()); });
}
BENCHMARK(BM_ScratchCommand)->Unit(benchmark::kMillisecond);

void BM_ByLineCommand(benchmark::State& state) {
    runFilterCommandBench(state,
                          [] { return CFilterByLine::apply(CFilterByLine::defaultRecord()); });
}
BENCHMARK(BM_ByLineCommand)->Unit(benchmark::kMillisecond);

void BM_WrinklesCommand(benchmark::State& state) {
    runFilterCommandBench(state, [] {
        CFilterWrinkles::Record record = CFilterWrinkles::defaultRecord();
        // Every iteration starts again from a new default record, so this value is set each time.
        record.fields[2] = 9;
        return CFilterWrinkles::apply(record);
    });
}
BENCHMARK(BM_WrinklesCommand)->Unit(benchmark::kMillisecond);

}  // namespace
