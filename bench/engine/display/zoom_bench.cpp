// The zoom engine against libvips on one thread, on the same 2048 x 2048 16-bit RGBA picture:
// every target tile of FBFreeBlk::renderRGBWith from stored source tiles (the engine's own
// work), FBFreeBlk::renderRGB through a one-layer document (the view's path), and vips_shrink /
// vips_resize writing the whole result to memory. Items are target pixels; times are wall
// times, since libvips works on a thread of its own even when limited to one.
// bench/engine/display/compare_vips.sh prints the ratios.

#include <benchmark/benchmark.h>
#include <vips/vips.h>

#include <cstdlib>
#include <memory>

#include "bench/engine/display/zoom_source.h"

namespace {

using namespace JQ;
using benchdisplay::ZoomSource;

constexpr int32_t kSourceSide = 2048;

const ZoomSource& zoomSource() {
    static const ZoomSource source(kSourceSide);
    return source;
}

// Scales in per mille, with the engine's options: smooth, box average.
struct ZoomCase {
    int64_t perMille;
    bool smooth, average;
};

void renderAllTargets(FBFreeBlk& engine, const SourceTileRenderer* render) {
    RgbTiles colour;
    PixBlk16 alpha;
    for (int32_t y = 0; y < engine.targetHeight; y += 64)
        for (int32_t x = 0; x < engine.targetWidth; x += 64) {
            if (render)
                engine.renderRGBWith({x, y}, colour, alpha, *render);
            else
                engine.renderRGB({x, y}, colour, alpha);
            benchmark::DoNotOptimize(alpha.value);
        }
}

void BM_ZoomEngine(benchmark::State& state) {
    const double scale = double(state.range(0)) / 1000.0;
    const ZoomSource& source = zoomSource();
    std::unique_ptr<FBitmapRoot> doc = source.document();
    FBFreeBlk engine(doc.get(), scale, scale, state.range(1) != 0, state.range(2) != 0, true);
    const SourceTileRenderer render = source.renderer();
    for (auto _ : state) {
        engine.invalidateSlots();
        renderAllTargets(engine, &render);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(engine.targetWidth) * engine.targetHeight);
    state.SetLabel("mode " + std::to_string(int(engine.mode)));
}

void BM_ZoomRenderRGB(benchmark::State& state) {
    const double scale = double(state.range(0)) / 1000.0;
    std::unique_ptr<FBitmapRoot> doc = zoomSource().document();
    FBFreeBlk engine(doc.get(), scale, scale, state.range(1) != 0, state.range(2) != 0, true);
    for (auto _ : state) {
        engine.invalidateSlots();
        renderAllTargets(engine, nullptr);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(engine.targetWidth) * engine.targetHeight);
    state.SetLabel("mode " + std::to_string(int(engine.mode)));
}

VipsImage* vipsSource() {
    static VipsImage* image = [] {
        if (VIPS_INIT("bench_engine_display")) std::abort();
        vips_concurrency_set(1);
        vips_cache_set_max(0);
        const ZoomSource& s = zoomSource();
        VipsImage* in = vips_image_new_from_memory(s.interleaved.data(),
                                                   s.interleaved.size() * sizeof(uint16_t), s.side,
                                                   s.side, 4, VIPS_FORMAT_USHORT);
        if (!in) std::abort();
        in->Type = VIPS_INTERPRETATION_RGB16;
        return in;
    }();
    return image;
}

// range(0): scale per mille; range(1): 0 shrink (box), 1 resize linear, 2 resize nearest.
void BM_Vips(benchmark::State& state) {
    const double scale = double(state.range(0)) / 1000.0;
    VipsImage* in = vipsSource();
    int64_t pixels = 0;
    for (auto _ : state) {
        VipsImage* out = nullptr;
        int failed = 0;
        if (state.range(1) == 0)
            failed = vips_shrink(in, &out, 1.0 / scale, 1.0 / scale, nullptr);
        else
            failed = vips_resize(in, &out, scale, "kernel",
                                 state.range(1) == 1 ? VIPS_KERNEL_LINEAR : VIPS_KERNEL_NEAREST,
                                 nullptr);
        if (failed) {
            state.SkipWithError(vips_error_buffer());
            return;
        }
        size_t size = 0;
        void* bytes = vips_image_write_to_memory(out, &size);
        benchmark::DoNotOptimize(bytes);
        pixels = int64_t(out->Xsize) * out->Ysize;
        g_free(bytes);
        g_object_unref(out);
    }
    state.SetItemsProcessed(state.iterations() * pixels);
}

// The pairs the comparison script matches: engine case and vips case of the same scale.
//   1/2 and 1/4: whole-factor box average (mode 1) against vips_shrink;
//   0.4 box average (mode 3, as a resized copy does) against vips_shrink;
//   0.4 subsampled (mode 3, as a view does) against vips_resize nearest;
//   1.5 smooth (mode 3) against vips_resize linear;
//   2 and 3 nearest (mode 2) against vips_resize nearest.
#define ZOOM_CASES           \
    Args({500, 0, 0})        \
        ->Args({250, 0, 0})  \
        ->Args({400, 0, 1})  \
        ->Args({400, 0, 0})  \
        ->Args({1500, 1, 0}) \
        ->Args({2000, 0, 0}) \
        ->Args({3000, 0, 0})
BENCHMARK(BM_ZoomEngine)->ZOOM_CASES->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ZoomRenderRGB)->ZOOM_CASES->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Vips)
    ->Args({500, 0})
    ->Args({250, 0})
    ->Args({400, 0})
    ->Args({400, 2})
    ->Args({1500, 1})
    ->Args({2000, 2})
    ->Args({3000, 2})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();  // libvips computes on its own worker thread

}  // namespace
