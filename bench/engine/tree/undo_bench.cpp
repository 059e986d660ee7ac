// The tile undo record: saving every tile of a 1024 x 1024 16-bit layer at its first change, and
// applying (exchanging) them. Both share or swap tile blocks and copy no samples.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/bitmap/node/fbitmap.h"
#include "engine/bitmap/tiles/pix_blk16.h"
#include "engine/tree/undo/undo_tiles.h"

namespace undo_bench {

using namespace JQ;

constexpr int32_t kSide = 1024;
constexpr int32_t kTiles = (kSide / 64) * (kSide / 64);

std::unique_ptr<FBitmap> texturedLayer() {
    std::unique_ptr<FBitmap> layer(FBitmap::createPlane(kSide, kSide, 0, 16, nullptr));
    PixBlk16 tile(0);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) tile.setSample(x, y, static_cast<uint16_t>(x * 977 + y * 131));
    }
    for (int32_t y = 0; y < kSide; y += 64) {
        for (int32_t x = 0; x < kSide; x += 64) layer->writeTile(tile, {x, y}, false);
    }
    return layer;
}

void recordEveryTile(FBitmap::Undo& record) {
    for (int32_t ty = 0; ty < kSide / 64; ++ty) {
        for (int32_t tx = 0; tx < kSide / 64; ++tx) record.recordTile(tx, ty);
    }
}

void BM_UndoRecordTile(benchmark::State& state) {
    auto layer = texturedLayer();
    for (auto _ : state) {
        FBitmap::Undo record(layer.get(), false);
        recordEveryTile(record);
        benchmark::DoNotOptimize(record.copy.get());
    }
    state.SetItemsProcessed(state.iterations() * kTiles);
}
BENCHMARK(BM_UndoRecordTile);

void BM_UndoApplyTile(benchmark::State& state) {
    auto layer = texturedLayer();
    FBitmap::Undo record(layer.get(), false);
    recordEveryTile(record);
    for (auto _ : state) record.apply(false);
    state.SetItemsProcessed(state.iterations() * kTiles);
}
BENCHMARK(BM_UndoApplyTile);

}  // namespace undo_bench
