// The point and row filter commands, each from its record, over the shared 4000 x 3000 16-bit
// picture: whole runs of the engines, and through the preview machinery the time from a request
// to the worker's first progress message (the first partial redraw) and a request's restart while
// a preview runs.
#include <atomic>
#include <chrono>
#include <thread>

#include "bench/filters/filter_command_bench.h"
#include "filters/records/filter_point_commands.h"
#include "filters/records/filter_retouch_commands.h"
#include "filters/run/cfilter_base.h"
#include "filters/run/filter_run_events.h"
#include "filters/run/filter_run_view.h"

namespace {

// A command's default record with some fields replaced.
template <class Command>
std::unique_ptr<JQ::Pinsel::Filter> benchCommandEngine(
    std::initializer_list<std::pair<size_t, int32_t>> fields) {
    typename Command::Record record = Command::defaultRecord();
    for (auto [index, value] : fields) record.fields[index] = value;
    return Command::apply(record);
}

void BM_PosterizeCommand(benchmark::State& state) {
    runFilterCommandBench(state, [] { return benchCommandEngine<CFilterPostalization>({{1, 4}}); });
}
BENCHMARK(BM_PosterizeCommand)->Unit(benchmark::kMillisecond);

void BM_TwoToneCommand(benchmark::State& state) {
    runFilterCommandBench(state, [] { return benchCommandEngine<CFilterNichi>({{1, 128}}); });
}
BENCHMARK(BM_TwoToneCommand)->Unit(benchmark::kMillisecond);

void BM_GaussCommandRadius10(benchmark::State& state) {
    runFilterCommandBench(state, [] {
        return benchCommandEngine<CFilterShadingGauss>({{1, filterRecordFloatBits(10.0f)}});
    });
}
BENCHMARK(BM_GaussCommandRadius10)->Unit(benchmark::kMillisecond);

void BM_ScrollCommandWrap(benchmark::State& state) {
    runFilterCommandBench(state, [] {
        return benchCommandEngine<CFilterScroll>({{1, 1234}, {2, -567}, {3, kScrollWrap}});
    });
}
BENCHMARK(BM_ScrollCommandWrap)->Unit(benchmark::kMillisecond);

void BM_MaxOfLightCommandRange5(benchmark::State& state) {
    runFilterCommandBench(state, [] { return benchCommandEngine<CFilterMaxOfLight>({{1, 5}}); });
}
BENCHMARK(BM_MaxOfLightCommandRange5)->Unit(benchmark::kMillisecond);

void BM_NoiseCommand(benchmark::State& state) {
    runFilterCommandBench(state, [] {
        return benchCommandEngine<CFilterNoise>({{1, 50}, {2, 1}});
    });
}
BENCHMARK(BM_NoiseCommand)->Unit(benchmark::kMillisecond);

void BM_InterlaceCommandAverage(benchmark::State& state) {
    runFilterCommandBench(state, [] {
        return benchCommandEngine<CFilterInterlace>({{1, 0}, {2, 0}});
    });
}
BENCHMARK(BM_InterlaceCommandAverage)->Unit(benchmark::kMillisecond);

void BM_CustomMatrixCommand(benchmark::State& state) {
    runFilterCommandBench(state, [] { return benchCommandEngine<CFilterCustum>({}); });
}
BENCHMARK(BM_CustomMatrixCommand)->Unit(benchmark::kMillisecond);

// A view that handles the worker's messages on the worker's thread and notes the first
// progress message after each request.
class BenchRunView : public FilterRunView {
  public:
    std::atomic<int> progress{0};
    void sendFilterMessage(int32_t message, int32_t, int32_t) override {
        if (message != filterMessageProgress) return;
        ++progress;
        filterRunEvents().acknowledge.set();
    }
    void handleMessagesUntilIdle(const std::atomic<int>& running) override {
        while (running.load()) std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    void setBusy(int) override {}
    void waitForProgress() {
        while (progress.load() == 0) std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
};

// From a preview request to the first progress message; with restart, the request is a second
// one made once the first preview showed progress.
template <typename MakeEngine>
void runPreviewLatencyBench(benchmark::State& state, MakeEngine makeEngine, bool restart) {
    FilterBenchSource& source = filterBenchSource();
    for (auto _ : state) {
        source.restore();
        BenchRunView view;
        CFilterBase command;
        source.aim(command.engineContext);
        command.view = &view;
        const auto withProgress = [&] {
            auto engine = makeEngine();
            engine->progressShown = 1;
            return engine;
        };
        if (restart) {
            command.startPreview(withProgress());
            view.waitForProgress();
            view.progress = 0;
        }
        const auto start = std::chrono::steady_clock::now();
        command.startPreview(withProgress());
        view.waitForProgress();
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(elapsed.count());
        command.stopWorker();
    }
}

void BM_TwoTonePreviewFirstRedraw(benchmark::State& state) {
    runPreviewLatencyBench(
        state,
        [] {
            return benchCommandEngine<CFilterNichi>({{1, 128}});
        },
        false);
}
BENCHMARK(BM_TwoTonePreviewFirstRedraw)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_GaussPreviewFirstRedraw(benchmark::State& state) {
    runPreviewLatencyBench(
        state,
        [] {
            return benchCommandEngine<CFilterShadingGauss>({{1, filterRecordFloatBits(10.0f)}});
        },
        false);
}
BENCHMARK(BM_GaussPreviewFirstRedraw)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_GaussPreviewRestart(benchmark::State& state) {
    runPreviewLatencyBench(
        state,
        [] {
            return benchCommandEngine<CFilterShadingGauss>({{1, filterRecordFloatBits(10.0f)}});
        },
        true);
}
BENCHMARK(BM_GaussPreviewRestart)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
