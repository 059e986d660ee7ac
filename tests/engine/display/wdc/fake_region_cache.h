/*
 * Lets the region drawing of WDC be tested without a real picture: a test marks tiles dirty, the
 * drawing code asks for them and has them rendered, and the flags, the counter and the colours
 * show what it did. A new cache starts with every tile dirty and its whole area active.
 */
#pragma once
// A view cache of cols x rows screen tiles whose dirty tiles render as one colour per tile
// (red = column, green = row, blue = 0x40) and count their renderings.

#include <vector>

#include "engine/bitmap/tiles/pix_blk8.h"
#include "engine/display/wdc/region_cache.h"

namespace JQ::testing {

class FakeRegionCache : public RegionCache {
  public:
    FakeRegionCache(int32_t width, int32_t height)
        : w(width), h(height), dirty(size_t(columns() * rows()), true) {
        range = {0, 0, columns() - 1, rows() - 1};
    }
    double zoom() override { return scale; }
    // Rounds up, so a partly covered tile counts: a width of 150 gives 213 / 64 = 3 columns.
    int32_t columns() const override { return (w + 63) / 64; }
    int32_t rows() const override { return (h + 63) / 64; }
    TileRange activeRange() const override { return range; }
    void setActiveRange(const TileRange& r) override { range = r; }
    int32_t viewWidth() const override { return w; }
    int32_t viewHeight() const override { return h; }
    bool isTileDirty(int32_t tx, int32_t ty) const override {
        return dirty[size_t(ty * columns() + tx)];
    }
    void renderTile(int32_t tx, int32_t ty, PixBlk8& r, PixBlk8& g, PixBlk8& b) override {
        ++renders;
        // Clearing the flag is what makes a second, unchanged redraw find nothing to do.
        dirty[size_t(ty * columns() + tx)] = false;
        // Multiplying by 257 puts the same number in both bytes: column 2 becomes 0x0202, and its
        // high byte is 2 again.
        r.setUniform(uint16_t(tx * 257));
        g.setUniform(uint16_t(ty * 257));
        b.setUniform(0x4040);
    }
    Array<GStroke*>* temporaryShapes() override { return &temporary; }
    int32_t attachmentRowCount() const override { return attachments.size() ? 1 : 0; }
    const Array<GStroke*>* attachmentRow(int32_t) const override { return &attachments; }

    void setAllClean() { dirty.assign(dirty.size(), false); }
    void setDirty(int32_t tx, int32_t ty) { dirty[size_t(ty * columns() + tx)] = true; }

    int32_t w, h;
    std::vector<bool> dirty;
    TileRange range;
    double scale = 1.0;
    int32_t renders = 0;
    Array<GStroke*> temporary;
    Array<GStroke*> attachments;  // not owned
};

}  // namespace JQ::testing
