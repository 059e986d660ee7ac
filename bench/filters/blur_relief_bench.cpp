// The blur and relief commands on the shared picture, one thread each.
#include "bench/filters/filter_command_bench.h"
#include "filters/blurs/blur_commands.h"
#include "filters/relief/relief_commands.h"

namespace {

// A command's engine from its default record with some fields replaced.
template <class Command>
std::unique_ptr<JQ::Pinsel::Filter> blurReliefEngine(
    std::initializer_list<std::pair<size_t, int32_t>> fields) {
    typename Command::Record record = Command::defaultRecord();
    for (auto [index, value] : fields) record.fields[index] = value;
    return Command::apply(record);
}

void BM_CameraShakeCommand(benchmark::State& state) {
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
