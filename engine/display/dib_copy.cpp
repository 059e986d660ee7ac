// Copy: a layer tree flattened over a background into a bottom-up 24-bit DIB.
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/bitmap/node/fbitmap.h"
#include "engine/bitmap/tiles/pix_blk8.h"
#include "engine/bitmap/tiles/tile_list.h"
#include "engine/display/dib_convert.h"
#include "engine/display/wdc/tree_dib.h"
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
    TileList channels;
    PixBlk16 opacity;
    const TreeDib work =
        renderTreeDib(w, h, back, [&](IntPoint origin, PixBlk8 rgb[3], PixBlk8& cover) {
            emptyChannelTiles(tree, channels);
            opacity.setUniform(0);
            readCompositeTiles(tree, channels, opacity, origin);
            // A grey tree composites one channel: it serves as red, green and blue.
            const int32_t n = channels.size();
            for (int c = 0; c < 3; ++c) rgb[c] = PixBlk8(channels[std::min(c, n - 1)]);
            cover = PixBlk8(opacity);
        });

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
    const std::span<const uint8_t> rows = work.imageRows(h);
    for (int32_t r = 0; r < h; ++r)
        std::memcpy(dib->data() + kDibHeaderBytes + size_t(r) * stride,
                    &rows[size_t(r) * size_t(work.stride)], stride);
    return dib;
}

}  // namespace JQ
