// Copy: a layer tree flattened over a background into a bottom-up 24-bit DIB.
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/bitmap/node/fbitmap.h"
#include "engine/bitmap/tiles/pix_blk8.h"
#include "engine/bitmap/tiles/tile_list.h"
#include "engine/display/dib_convert.h"
#include "engine/display/wdc/wdc.h"
#include "engine/tree/ops/composite_tiles.h"

namespace JQ {

namespace {

// The default copy background: 8 x 8 squares, light grey where the square's column and row
// add up even, white elsewhere. Built once.
const RgbTiles& copyBackgroundChecker() {
    static const RgbTiles checker = [] {
        RgbTiles t;
        for (PixBlk16* tile : {&t.r, &t.g, &t.b})
            for (int y = 0; y < kTileSide; ++y)
                for (int x = 0; x < kTileSide; ++x)
                    tile->setSample(x, y, ((x / 8 + y / 8) % 2 == 0) ? 0xC0C0 : 0xFFFF);
        return t;
    }();
    return checker;
}

}  // namespace

std::unique_ptr<GlobalBlock> toGlobalDib(FBitmap& tree, const RgbTiles* background,
                                         int32_t resolution) {
    const RgbTiles& back = background ? *background : copyBackgroundChecker();
    const int32_t w = tree.width;
    const int32_t h = tree.height;
    if (w <= 0 || h <= 0) return nullptr;
    const int32_t tilesX = (w + kTileSide - 1) / kTileSide;
    const int32_t tilesY = (h + kTileSide - 1) / kTileSide;
    const size_t workStride = size_t(tilesX) * kTileSide * 3;
    const int32_t workRows = tilesY * kTileSide;
    std::vector<uint8_t> work(workStride * size_t(workRows));

    TileList channels;
    PixBlk16 opacity;
    for (int32_t ty = 0; ty < tilesY; ++ty) {
        for (int32_t tx = 0; tx < tilesX; ++tx) {
            const IntPoint origin{tx * kTileSide, ty * kTileSide};
            emptyChannelTiles(tree, channels);
            opacity.setUniform(0);
            readCompositeTiles(tree, channels, opacity, origin);
            // A grey tree composites one channel: it serves as red, green and blue.
            const int32_t n = channels.size();
            const PixBlk16* rendered[3] = {&channels[0], &channels[std::min(1, n - 1)],
                                           &channels[std::min(2, n - 1)]};
            const PixBlk16* backs[3] = {&back.r, &back.g, &back.b};
            PixBlk8 out[3];
            const PixBlk8 cover(opacity);
            for (int c = 0; c < 3; ++c) {
                out[c] = PixBlk8(*backs[c]);
                out[c].blendMasked(PixBlk8(*rendered[c]), cover);
            }
            packRgbTilesToDib(work, out[0], out[1], out[2], int32_t(workStride), workRows, origin.x,
                              origin.y);
        }
    }

    const size_t stride = (size_t(w) * 3 + 3) / 4 * 4;
    auto dib = std::make_unique<GlobalBlock>(kDibHeaderBytes + stride * size_t(h), uint8_t{0});
    DibHeader header;
    header.size = kDibHeaderBytes;
    header.width = w;
    header.height = h;
    header.planes = 1;
    header.bitCount = 24;
    header.compression = kBiRgb;
    header.imageSize = static_cast<uint32_t>(stride * size_t(h));
    header.xPelsPerMeter = header.yPelsPerMeter = pixelsPerMeterFromDpi(resolution);
    header.store(std::span<uint8_t, kDibHeaderBytes>(dib->data(), kDibHeaderBytes));
    // The image rows are the last h of the working rows; the padding past the right edge comes
    // from the rendered tile beyond it.
    for (int32_t r = 0; r < h; ++r)
        std::memcpy(dib->data() + kDibHeaderBytes + size_t(r) * stride,
                    &work[size_t(workRows - h + r) * workStride], stride);
    return dib;
}

}  // namespace JQ
