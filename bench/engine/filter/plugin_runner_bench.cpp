// The invert plug-in over a 4000 x 3000 8-bit RGB layer, the module called in this process and
// through its runner process (buffers mirrored in shared memory, callbacks over the socket). The
// plug-in object is built inside the loop, as the view's command builds one per run, so the
// runner's start is counted. The runner may cost at most 1.25 x the in-process time.

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "engine/filter/plugin/filter_ps_plugin.h"
#include "engine/filter/plugin/runner/runner_module.h"
#include "engine/filter/plugin/runner/runner_process.h"
#include "engine/pinsel/compose_masks.h"
#include "engine/pinsel/engine.h"
#include "engine/storage/storage_services.h"
#include "engine/tree/multi/fbitmap_rgb.h"
#include "engine/tree/root/fbitmap_root.h"
#include "engine/tree/scans/tree_services.h"

namespace {

using namespace JQ;
using namespace JQ::Pinsel;

constexpr int32_t kRunnerBenchWidth = 4000;
constexpr int32_t kRunnerBenchHeight = 3000;

struct RunnerBenchPicture {
    std::unique_ptr<FBitmapRoot> root;
    FBitmapRGB* layer = nullptr;

    RunnerBenchPicture() {
        installTreeServices();
        installStorageServices();
        root = std::make_unique<FBitmapRoot>(kRunnerBenchWidth, kRunnerBenchHeight);
        layer = new FBitmapRGB(kRunnerBenchWidth, kRunnerBenchHeight, 0, 8, true);
        std::mt19937 rng(5);
        std::vector<uint16_t> rows[3];
        for (auto& r : rows) r.resize(kRunnerBenchWidth);
        for (int32_t y = 0; y < kRunnerBenchHeight; ++y) {
            for (auto& r : rows)
                for (auto& v : r) v = static_cast<uint16_t>((rng() & 0xFF) * 257);
            uint16_t* planes[3] = {rows[0].data(), rows[1].data(), rows[2].data()};
            layer->putRow({0, y}, kRunnerBenchWidth, planes, false);
        }
        root->appendChild(layer, false);
    }
};

RunnerBenchPicture& runnerBenchPicture() {
    static RunnerBenchPicture picture;
    return picture;
}

void runnerBenchInvert(benchmark::State& state, bool throughRunner) {
    RunnerBenchPicture& p = runnerBenchPicture();
    setPluginRunnerPath(LUMICRAFT_BENCH_RUNNER);
    Engine engine;
    engine.target = p.layer;
    engine.displayRoot = p.root.get();
    engine.documentRoot = p.root.get();
    std::vector<FBitmap*> masks = rootPlaneMasks(p.root.get(), p.layer);
    for (auto _ : state) {
        FilterPSPlugin plugin(throughRunner ? makeRunnerPluginModule() : makeInProcessPluginModule(),
                              LUMICRAFT_BENCH_INVERT_PLUGIN, 0, 0);
        if (!plugin.loaded) {
            state.SkipWithError("the invert plug-in did not load");
            break;
        }
        plugin.run(engine, masks);
    }
    state.SetItemsProcessed(state.iterations() * kRunnerBenchWidth * kRunnerBenchHeight);
}

void BM_PluginInvertInProcess(benchmark::State& state) { runnerBenchInvert(state, false); }
BENCHMARK(BM_PluginInvertInProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PluginInvertRunner(benchmark::State& state) { runnerBenchInvert(state, true); }
BENCHMARK(BM_PluginInvertRunner)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
