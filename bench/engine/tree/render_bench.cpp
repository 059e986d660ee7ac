// renderTile of a 5-layer document (1024 x 1024, 16-bit RGB layers with noise opacity planes in
// the group "Data" of a root) over the whole view at counts 1, 2 and 4: what a view redraws
// after a zoom. Items are screen pixels per view. At count 1 the render cache is dropped before
// each pass, so every pass composites.

#include <benchmark/benchmark.h>

#include <memory>

#include "bench/engine/tree/noise_layer.h"
#include "engine/bitmap/tiles/tile_list.h"
#include "engine/tree/multi/fbitmap_rgb.h"
#include "engine/tree/render/render_tile.h"
#include "engine/tree/root/fbitmap_group.h"
#include "engine/tree/root/fbitmap_root.h"
#include "engine/tree/scans/tree_services.h"

namespace {

using namespace JQ;

constexpr int32_t kDocSide = 1024;
constexpr int kDocLayers = 5;

std::unique_ptr<FBitmap> renderNoiseLayer(int index) {
    auto layer = benchtree::noiseLayer(index, kDocSide);
    layer->composeMode = index == 3 ? 2 : 1;  // one multiply layer among plain ones
    return layer;
}

struct RenderDocument {
    FBitmapRoot root{kDocSide, kDocSide};
    FBitmapGroup* data = new FBitmapGroup(kDocSide, kDocSide, 0);

    RenderDocument() {
        installTreeServices();
        root.initDefaults();
        data->name = String("Data");
        root.appendChild(data, false);
        for (int i = 0; i < kDocLayers; ++i)
            data->appendChild(renderNoiseLayer(i).release(), false);
    }
};

void BM_RenderTileView(benchmark::State& state) {
    const auto count = static_cast<int32_t>(state.range(0));
    RenderDocument doc;
    const int32_t screen = kDocSide / count;
    for (auto _ : state) {
        if (count == 1) {
            state.PauseTiming();
            doc.root.releaseRenderCache();
            doc.data->releaseRenderCache();
            state.ResumeTiming();
        }
        for (int32_t y = 0; y < screen; y += 64) {
            for (int32_t x = 0; x < screen; x += 64) {
                RgbTiles rgb;
                PixBlk16 coverage;
                renderTile(doc.root, rgb, coverage, {x, y}, count, 1.0f);
                benchmark::DoNotOptimize(coverage);
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * int64_t{screen} * screen);
}
BENCHMARK(BM_RenderTileView)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

}  // namespace
