/*
 * Flattens a layer tree over a tiled background into a bottom-up 24-bit image. The caller's
 * callback fills each tile's colours and cover, which are blended over a copy of the background
 * tile and packed. The image is padded to whole tiles, so a blit takes its rows through imageRows.
 */
#include "engine/display/wdc/tree_dib.h"

#include "engine/display/wdc/wdc.h"

namespace JQ {

// Padding rows lie below the tree and so are stored first: a height of 100 gives 128 rows, of
// which 28 are skipped. height must not exceed rows.
std::span<const uint8_t> TreeDib::imageRows(int32_t height) const {
    return {bits.data() + size_t(rows - height) * size_t(stride), size_t(height) * size_t(stride)};
}

TreeDib renderTreeDib(int32_t width, int32_t height, const RgbTiles& background,
                      const TreeTileRenderer& render) {
    TreeDib dib;
    if (width <= 0 || height <= 0) return dib;
    const int32_t tilesX = (width + kTileSide - 1) / kTileSide;
    const int32_t tilesY = (height + kTileSide - 1) / kTileSide;
    dib.stride = tilesX * kTileSide * 3;
    dib.rows = tilesY * kTileSide;
    dib.bits.assign(size_t(dib.stride) * size_t(dib.rows), 0);
    const PixBlk8 backs[3] = {PixBlk8(background.r), PixBlk8(background.g), PixBlk8(background.b)};
    for (int32_t ty = 0; ty < tilesY; ++ty)
        for (int32_t tx = 0; tx < tilesX; ++tx) {
            const IntPoint origin{tx * kTileSide, ty * kTileSide};
            PixBlk8 rgb[3];
            PixBlk8 cover;
            render(origin, rgb, cover);
            PixBlk8 out[3];
            for (int c = 0; c < 3; ++c) {
                out[c] = backs[c];
                out[c].blendMasked(rgb[c], cover);
            }
            packRgbTilesToDib(dib.bits, out[0], out[1], out[2], dib.stride, dib.rows, origin.x,
                              origin.y);
        }
    return dib;
}

}  // namespace JQ
