/*
 * Turns selected pixels into a brush image: inverts them, centres them on a black square, then
 * reads the square back block by block into a 16-bit image. It takes ownership of the selection
 * and gives null for a null or empty one.
 */
#include "ui/panel/pen/selection_brush.h"

#include <algorithm>

#include "engine/bitmap/node/compose_mode.h"
#include "engine/bitmap/planes/fbitmap16.h"
#include "engine/bitmap/tiles/pix_blk16.h"
#include "engine/bitmap/values/pix_vec.h"
#include "engine/tree/multi/fbitmap_rgb.h"
#include "engine/tree/ops/transfer.h"

std::unique_ptr<JQ::FBitmap> brushImageFromSelection(std::unique_ptr<JQ::FBitmap> selection) {
    if (!selection || selection->width <= 0 || selection->height <= 0) return nullptr;
    const int32_t side = std::max(selection->width, selection->height);
    // Inverting has to come before the copy, so that white areas turn black and merge with the
    // surround.
    selection->invert(0);

    // What lies outside the selection stays black: no coverage.
    auto canvas = std::make_unique<JQ::FBitmapRGB>(side, side, 0, 8, true);
    JQ::PixVec black;
    black.append(3, 0);
    canvas->fill(black, 0);
    // A 100 x 60 selection lands at (0, 20) on a side of 100.
    selection->setOffset({(side - selection->width) / 2, (side - selection->height) / 2}, false);
    JQ::transferFrom(*canvas, JQ::kBlendNormal, *selection, {}, false, false, 0, nullptr);
    selection.reset();

    auto image = std::make_unique<JQ::FBitmap16Bit>(side, side, 0);
    constexpr int32_t kBlock = 64;
    // Side 100 takes two tiles each way; those starting at 64 reach past the canvas edge.
    for (int32_t y = 0; y < side; y += kBlock) {
        for (int32_t x = 0; x < side; x += kBlock) {
            JQ::PixBlk16 grey;
            canvas->getBlkChecked(grey, {x, y});
            image->setTile(x / kBlock, y / kBlock, grey);
        }
    }
    return image;
}
