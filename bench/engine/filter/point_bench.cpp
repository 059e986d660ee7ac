// The point filters against libvips on one thread, on the same 4000 x 3000 16-bit RGB picture:
// FilterNega over a one-layer document (tile driver, write-back and undo-free tile writes) and
// vips_invert writing the whole result to memory. Items are pixels; times are wall times, since
// libvips computes on a thread of its own even when limited to one.
// bench/engine/filter/compare_vips.sh prints the ratio.

#include <benchmark/benchmark.h>
#include <vips/vips.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

#include "engine/filter/point/point_filters.h"
#include "engine/pinsel/engine.h"
#include "engine/storage/storage_services.h"
#include "engine/tree/multi/fbitmap_rgb.h"
#include "engine/tree/root/fbitmap_root.h"
#include "engine/tree/scans/tree_services.h"

namespace {

using namespace JQ;
using namespace JQ::Pinsel;

constexpr int32_t kPointWidth = 4000;
constexpr int32_t kPointHeight = 3000;

// The picture interleaved (for vips) and as one RGB layer under a root (for the engine).
struct PointSource {
    std::vector<uint16_t> interleaved;
    std::unique_ptr<FBitmapRoot> root;
    FBitmapRGB* layer = nullptr;

    PointSource() {
        installTreeServices();
        installStorageServices();
        interleaved.resize(static_cast<size_t>(kPointWidth) * kPointHeight * 3);
        std::mt19937 rng(11);
        for (auto& v : interleaved) v = static_cast<uint16_t>(rng());
        root = std::make_unique<FBitmapRoot>(kPointWidth, kPointHeight);
        layer = new FBitmapRGB(kPointWidth, kPointHeight, 0, 16, true);
        std::vector<uint16_t> rows[3];
        for (auto& r : rows) r.resize(kPointWidth);
        for (int32_t y = 0; y < kPointHeight; ++y) {
            const uint16_t* line = &interleaved[static_cast<size_t>(y) * kPointWidth * 3];
            for (int32_t x = 0; x < kPointWidth; ++x)
                for (int c = 0; c < 3; ++c) rows[c][static_cast<size_t>(x)] = line[x * 3 + c];
            uint16_t* planes[3] = {rows[0].data(), rows[1].data(), rows[2].data()};
            layer->putRow({0, y}, kPointWidth, planes, false);
        }
        root->appendChild(layer, false);
    }
};

PointSource& pointSource() {
    static PointSource source;
    return source;
}

void BM_FilterNega(benchmark::State& state) {
    PointSource& s = pointSource();
    Engine engine;
    engine.target = s.layer;
    engine.displayRoot = s.root.get();
    engine.documentRoot = s.root.get();
    FilterNega nega;
    for (auto _ : state) nega.run(engine, {}, nullptr);
    state.SetItemsProcessed(state.iterations() * kPointWidth * kPointHeight);
}
BENCHMARK(BM_FilterNega)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_VipsInvert(benchmark::State& state) {
    PointSource& s = pointSource();
    static const bool ready = [] {
        if (VIPS_INIT("bench_engine_filter")) std::abort();
        vips_concurrency_set(1);
        vips_cache_set_max(0);
        return true;
    }();
    (void)ready;
    for (auto _ : state) {
        VipsImage* in = vips_image_new_from_memory(
            s.interleaved.data(), s.interleaved.size() * sizeof(uint16_t), kPointWidth,
            kPointHeight, 3, VIPS_FORMAT_USHORT);
        VipsImage* out = nullptr;
        if (vips_invert(in, &out, nullptr)) {
            state.SkipWithError(vips_error_buffer());
            g_object_unref(in);
            break;
        }
        size_t size = 0;
        void* bytes = vips_image_write_to_memory(out, &size);
        benchmark::DoNotOptimize(bytes);
        g_free(bytes);
        g_object_unref(out);
        g_object_unref(in);
    }
    state.SetItemsProcessed(state.iterations() * kPointWidth * kPointHeight);
}
BENCHMARK(BM_VipsInvert)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
