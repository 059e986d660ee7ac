// A 10-layer composite of a 512 x 512 folder, tile by tile as the display reads it: with no
// render cache, from a clean cache, and after one layer in the middle changed (the cache keeps
// the runs below and above it). The peer is pixman compositing ten 512 x 512 a8r8g8b8 layers
// with their alpha (OVER and the separable modes). Items are document pixels per composite.

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <array>
#include <memory>
#include <vector>

#include "bench/engine/tree/noise_layer.h"
#include "engine/bitmap/runtime/jq_global.h"
#include "engine/bitmap/runtime/slot_ring.h"
#include "engine/bitmap/tiles/tile_list.h"
#include "engine/tree/multi/fbitmap_rgb.h"
#include "engine/tree/ops/composite_tiles.h"
#include "engine/tree/scans/tree_services.h"
#include "tests/engine/tree/ops/test_folder.h"

namespace {

using namespace JQ;

constexpr int32_t kSide = 512;
constexpr int32_t kTiles = kSide / 64;
constexpr int kLayers = 10;
// Compose modes of the layers, bottom first. Every layer above the first has an opacity plane
// of noise, so none hides the ones below it.
constexpr std::array<int32_t, kLayers> kModes = {1, 2, 1, 4, 1, 9, 1, 1, 3, 1};

std::unique_ptr<FBitmap> noiseLayer(int index, bool allNormal) {
    auto layer = benchtree::noiseLayer(index, kSide);
    layer->composeMode = allNormal ? 1 : kModes[static_cast<size_t>(index)];
    layer->opacity = index % 2 ? 0xC000 : 0xFFFF;
    return layer;
}

// Argument 0: the modes of kModes; 1: every layer in mode 1, so the layers below and above a
// changed one form cached runs.
std::unique_ptr<FBitmap> tenLayers(const benchmark::State& state) {
    installTreeServices();
    auto folder = std::make_unique<treeopstest::TestGroup>(kSide, kSide);
    for (int i = 0; i < kLayers; ++i)
        folder->appendChild(noiseLayer(i, state.range(0) != 0).release(), false);
    return folder;
}

void compositeAll(FBitmap& folder) {
    for (int32_t ty = 0; ty < kTiles; ++ty)
        for (int32_t tx = 0; tx < kTiles; ++tx) {
            TileList tiles;
            PixBlk16 opacity;
            readCompositeTiles(folder, tiles, opacity, {tx * 64, ty * 64});
            benchmark::DoNotOptimize(opacity.value);
        }
}

// Enough tile groups for every cell's entries (the application sizes the pool by preference).
constexpr int32_t kGroups = 4 * kTiles * kTiles;

void BM_Composite10Layers_Uncached(benchmark::State& state) {
    auto folder = tenLayers(state);
    tileGroupCache().resize(0);
    for (auto _ : state) compositeAll(*folder);
    tileGroupCache().resize(20);
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
BENCHMARK(BM_Composite10Layers_Uncached)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same with the integer-SSE paths enabled, as a processor that reports them would run: the
// blends of modes 2 to 4, the finishing mixes and the masked copies through the row kernels.
void BM_Composite10Layers_UncachedIntegerSse(benchmark::State& state) {
    const int32_t mmx = jqGlobal.mmxFlags[0], sse = jqGlobal.sseFlags[0];
    jqGlobal.mmxFlags[0] = jqGlobal.sseFlags[0] = 1;
    BM_Composite10Layers_Uncached(state);
    jqGlobal.mmxFlags[0] = mmx;
    jqGlobal.sseFlags[0] = sse;
}
BENCHMARK(BM_Composite10Layers_UncachedIntegerSse)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_Composite10Layers_CachedClean(benchmark::State& state) {
    auto folder = tenLayers(state);
    tileGroupCache().resize(kGroups);
    compositeAll(*folder);
    for (auto _ : state) compositeAll(*folder);
    tileGroupCache().resize(20);
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
BENCHMARK(BM_Composite10Layers_CachedClean)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_Composite10Layers_CachedOneLayerChanged(benchmark::State& state) {
    auto folder = tenLayers(state);
    tileGroupCache().resize(kGroups);
    compositeAll(*folder);
    FBitmap* middle = folder->child(kLayers / 2);
    for (auto _ : state) {
        middle->setOpacity(middle->opacity == 0xFFFF ? 0xE000 : 0xFFFF);  // invalidates it
        compositeAll(*folder);
    }
    tileGroupCache().resize(20);
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
BENCHMARK(BM_Composite10Layers_CachedOneLayerChanged)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

// pixman: ten layers with alpha composited onto an opaque background in the same modes.
pixman_op_t pixmanOp(int32_t mode) {
    switch (mode) {
        case 2:
            return PIXMAN_OP_MULTIPLY;
        case 4:
            return PIXMAN_OP_SCREEN;
        case 9:
            return PIXMAN_OP_OVERLAY;
        case 3:
            return PIXMAN_OP_DIFFERENCE;
        default:
            return PIXMAN_OP_OVER;
    }
}

void BM_Pixman10Layers(benchmark::State& state) {
    const size_t n = static_cast<size_t>(kSide) * kSide;
    std::vector<std::vector<uint32_t>> bits(kLayers, std::vector<uint32_t>(n));
    std::vector<uint32_t> dstBits(n, 0xFF808080u);
    std::vector<pixman_image_t*> layers;
    uint32_t s = 7;
    for (int i = 0; i < kLayers; ++i) {
        for (uint32_t& px : bits[static_cast<size_t>(i)]) {
            s = s * 1664525u + 1013904223u;
            // Premultiplied: every colour byte at most the alpha byte.
            const uint32_t a = i > 0 ? (s >> 24) : 0xFFu;
            const uint32_t c = (s >> 8) & 0xFFFFFFu;
            const uint32_t r = ((c >> 16) & 0xFF) * a / 255, g = ((c >> 8) & 0xFF) * a / 255,
                           b = (c & 0xFF) * a / 255;
            px = (a << 24) | (r << 16) | (g << 8) | b;
        }
        layers.push_back(pixman_image_create_bits(PIXMAN_a8r8g8b8, kSide, kSide,
                                                  bits[static_cast<size_t>(i)].data(), kSide * 4));
    }
    pixman_image_t* dst =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, kSide, kSide, dstBits.data(), kSide * 4);
    for (auto _ : state) {
        for (int i = 0; i < kLayers; ++i)
            pixman_image_composite32(pixmanOp(kModes[static_cast<size_t>(i)]),
                                     layers[static_cast<size_t>(i)], nullptr, dst, 0, 0, 0, 0, 0, 0,
                                     kSide, kSide);
        benchmark::DoNotOptimize(dstBits.data());
    }
    for (pixman_image_t* image : layers) pixman_image_unref(image);
    pixman_image_unref(dst);
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
BENCHMARK(BM_Pixman10Layers)->Unit(benchmark::kMillisecond);

}  // namespace
