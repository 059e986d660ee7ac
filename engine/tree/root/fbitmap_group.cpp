/*
 * Implements a node that draws nothing itself: its tiles are blank and its pixel record is empty,
 * while its channel layout is borrowed from its children. Swapping content exchanges position and
 * size alone.
 */
#include "engine/tree/root/fbitmap_group.h"

#include "engine/bitmap/runtime/record_end.h"
#include "engine/bitmap/tiles/tile_list.h"

namespace JQ {

void FBitmapGroup::swapContent(FBitmap& other, bool invalidate) {
    const IntPoint mine = offset;
    const IntPoint theirs = other.offset;
    const int32_t w = width;
    const int32_t h = height;
    if (invalidate) {
        // The areas are invalidated before and after the exchange, so that both the old and the
        // new extents are redrawn.
        invalidateBounds({0, 0}, true);
        other.invalidateBounds({0, 0}, true);
    }
    setOffset(theirs, true);
    width = other.width;
    height = other.height;
    other.setOffset(mine, true);
    other.width = w;
    other.height = h;
    if (invalidate) {
        invalidateBounds({0, 0}, true);
        other.invalidateBounds({0, 0}, true);
    }
    delete editMask;
    editMask = nullptr;
    delete other.editMask;
    other.editMask = nullptr;
}

void FBitmapGroup::savePixels(ARCBase& arc, Progress* /*progress*/) {
    writeRecordEnd(arc);
}

void FBitmapGroup::updateChannelList() {
    channelColors.clear();
    for (FBitmap* c : children()) {
        const FColorList& layout = c->getChannelColors();
        // Children without channels are passed over. If only adjustment layers have channels, the
        // last one's layout stands; with no such child the list stays empty and getTiles gives no
        // tiles.
        if (layout.size() == 0) continue;
        channelColors = layout;
        channelColors.flag = layout.flag;  // assignment leaves the extra word alone
        // An adjustment layer's layout stands only until a layer with pixels follows.
        if (!c->isFilterBitmap()) break;
    }
}

FBitmap* FBitmapGroup::createEmpty(int32_t w, int32_t h, uint8_t t) {
    return new FBitmapGroup(w, h, t);
}

void FBitmapGroup::getTiles(TileList& out, IntPoint /*origin*/) {
    out.resize(getChannelColors().size());
}

}  // namespace JQ
