#pragma once
// A square 16-bit RGB layer of noise tiles with an opacity plane of noise (full for index 0), so
// no layer above the first hides the ones below it. Each index gives other noise.

#include <cstdint>
#include <memory>

#include "engine/bitmap/tiles/tile_list.h"
#include "engine/tree/multi/fbitmap_rgb.h"
#include "tests/engine/bitmap/support/tile_test_util.h"

namespace benchtree {

inline std::unique_ptr<JQ::FBitmap> noiseLayer(int index, int32_t side) {
    using namespace JQ;
    const int32_t tilesAcross = side / 64;
    auto layer = std::make_unique<FBitmapRGB>(side, side, 0, 16, true);
    std::unique_ptr<FBitmap> opq(FBitmap::createPlane(side, side, 0, 16, nullptr));
    for (int32_t ty = 0; ty < tilesAcross; ++ty) {
        for (int32_t tx = 0; tx < tilesAcross; ++tx) {
            const auto seed =
                static_cast<uint32_t>(((index * tilesAcross + ty) * tilesAcross + tx) * 4);
            TileList tiles;
            for (uint32_t c = 0; c < 3; ++c) tiles.append(testutil::noiseTile16(seed + c));
            layer->writeTileColor(tiles, {tx * 64, ty * 64}, false);
            const PixBlk16 cover = index > 0 ? testutil::noiseTile16(seed + 3) : PixBlk16(0xFFFF);
            opq->writeTile(cover, {tx * 64, ty * 64}, false);
        }
    }
    layer->setOpeque(opq.release(), false);
    return layer;
}

}  // namespace benchtree
