#include "engine/tree/selection/coverage_product.h"

#include "engine/bitmap/tiles/tile_arith.h"
#include "engine/tree/multi/clip_copy_rect.h"

namespace JQ {

namespace {

bool tileReaches(const FBitmap& channel, IntPoint at) {
    return channel.unbounded ||
           (at.x + 63 >= 0 && at.x < channel.width && at.y + 63 >= 0 && at.y < channel.height);
}

// Multiplies the channel's part of the rectangle at point into grid; the cells the channel
// does not reach keep their value. The part is read into a grid of its own size, since a
// plane's rectangle read may make its whole target uniform.
void multiplyChannelRect(FBitmap& channel, ValueGrid& grid, IntPoint point) {
    IntPoint source{point.x - channel.offset.x, point.y - channel.offset.y};
    IntPoint target{0, 0};
    int32_t w = grid.width;
    int32_t h = grid.height;
    if (!clipCopyRect(channel, source, target, grid.width, grid.height, w, h)) return;
    if (w <= 0 || h <= 0) return;
    ValueGrid part(w, h, 0xFFFF);
    channel.syncStroke();
    channel.readRectRaw(source, {0, 0}, w, h, part);
    if (!part.hasValues() && part.value == 0xFFFF) return;
    uint16_t* cells = grid.ensure();
    for (int32_t y = 0; y < h; ++y) {
        uint16_t* row = cells + static_cast<int64_t>(target.y + y) * grid.width + target.x;
        for (int32_t x = 0; x < w; ++x) row[x] = mulCoverage(row[x], part.at(x, y));
    }
}

}  // namespace

void readCoverageProduct(PixBlk16& out, ChannelList channels, IntPoint origin) {
    out.setUniform(0xFFFF);
    for (FBitmap* channel : channels) {
        if (!channel || !channel->visible) continue;
        const IntPoint at{origin.x - channel->offset.x, origin.y - channel->offset.y};
        PixBlk16 t(0);
        if (tileReaches(*channel, at)) {
            channel->syncStroke();
            channel->readTile16(t, at);
        }
        out.multiply(t);
    }
}

void readRectCoverageProduct(ValueGrid& grid, ChannelList channels, IntPoint point, int32_t width,
                             int32_t height) {
    grid.freeValues();
    grid.width = width;
    grid.height = height;
    grid.value = 0xFFFF;
    for (FBitmap* channel : channels) {
        if (channel && channel->visible) multiplyChannelRect(*channel, grid, point);
    }
}

}  // namespace JQ
