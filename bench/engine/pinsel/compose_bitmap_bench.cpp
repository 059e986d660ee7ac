// ComposeBitmap painting a solid colour through a 1024 x 1024 antialiased disc coverage into a
// 16-bit RGB layer, against pixman compositing a solid colour OVER an a8r8g8b8 image through an
// a8 mask of the same disc (the usual peer operation; target: within 4x of pixman).

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/bitmap/planes/fbitmap16.h"
#include "engine/pinsel/compose_bitmap.h"
#include "engine/pinsel/engine.h"
#include "engine/storage/storage_services.h"
#include "engine/tree/multi/fbitmap_rgb.h"
#include "engine/tree/root/fbitmap_root.h"
#include "engine/tree/scans/tree_services.h"
#include "engine/tree/solid/fbitmap_simple_color.h"
#include "engine/tree/undo/undo_list.h"

namespace {

constexpr int kComposeSide = 1024;

// Coverage of a disc filling the square, with a one-pixel soft edge (0..65535).
uint16_t composeDiscLevel(int x, int y) {
    const double c = kComposeSide / 2.0, r = kComposeSide / 2.0 - 1;
    const double d = std::hypot(x + 0.5 - c, y + 0.5 - c);
    const double v = std::clamp(r - d + 0.5, 0.0, 1.0);
    return static_cast<uint16_t>(std::lround(v * 65535));
}

// Keeps no undo lists: a benchmark run commits thousands.
struct ComposeBenchEngine : JQ::Pinsel::Engine {
    void commitUndo(DocImageState*, Engine&, JQ::FBitmap::UndoAry* list) override { delete list; }
};

void BM_ComposeBitmapDisc(benchmark::State& state) {
    JQ::installTreeServices();
    JQ::installStorageServices();
    JQ::FBitmapRoot root(kComposeSide, kComposeSide);
    auto* layer = new JQ::FBitmapRGB(kComposeSide, kComposeSide, 0, 16, true);
    layer->fill(JQ::PixVec(JQ::FColor16(0x2000, 0x4000, 0x6000, 0xFFFF)), 0);
    root.appendChild(layer, false);
    JQ::FBitmap16Bit coverage(kComposeSide, kComposeSide, 0);
    for (int y = 0; y < kComposeSide; ++y)
        for (int x = 0; x < kComposeSide; ++x)
            coverage.setPixel({x, y}, composeDiscLevel(x, y), false);
    // Tiles inside and outside the disc become single values, as the forms leave them.
    if (state.range(0) != 0) coverage.compact();
    JQ::FBitmapSimpleColor red(JQ::FColor16(0xFFFF, 0x1000, 0x1000, 0xFFFF));
    JQ::Pinsel::ComposeBitmap compose;
    compose.colorSource = &red;
    ComposeBenchEngine engine;
    engine.target = layer;
    engine.displayRoot = &root;
    for (auto _ : state) {
        compose.apply(nullptr, engine, &coverage, nullptr, 0, 0);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kComposeSide * kComposeSide);
}
// Argument 1: the coverage is compacted first; 0: every tile keeps its samples.
BENCHMARK(BM_ComposeBitmapDisc)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_PixmanOverSolidThroughA8(benchmark::State& state) {
    std::vector<uint32_t> dest(static_cast<size_t>(kComposeSide) * kComposeSide, 0xFF204060u);
    std::vector<uint8_t> mask(static_cast<size_t>(kComposeSide) * kComposeSide);
    for (int y = 0; y < kComposeSide; ++y)
        for (int x = 0; x < kComposeSide; ++x)
            mask[static_cast<size_t>(y) * kComposeSide + x] =
                static_cast<uint8_t>(composeDiscLevel(x, y) >> 8);
    pixman_image_t* d = pixman_image_create_bits(PIXMAN_a8r8g8b8, kComposeSide, kComposeSide,
                                                 dest.data(), kComposeSide * 4);
    pixman_image_t* m =
        pixman_image_create_bits(PIXMAN_a8, kComposeSide, kComposeSide,
                                 reinterpret_cast<uint32_t*>(mask.data()), kComposeSide);
    const pixman_color_t colour{0xFFFF, 0x1000, 0x1000, 0xFFFF};
    pixman_image_t* s = pixman_image_create_solid_fill(&colour);
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_OVER, s, m, d, 0, 0, 0, 0, 0, 0, kComposeSide,
                                 kComposeSide);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kComposeSide * kComposeSide);
    pixman_image_unref(s);
    pixman_image_unref(m);
    pixman_image_unref(d);
}
BENCHMARK(BM_PixmanOverSolidThroughA8)->Unit(benchmark::kMillisecond);

}  // namespace
