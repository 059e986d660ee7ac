/*
 * Copies samples between a bitmap and a buffer after cutting the request to what both can hold.
 * Reads and writes share one helper that moves the two start positions together, so a sample keeps
 * its partner whichever edge cuts. Samples are touched only when something is left to copy.
 */
#include "engine/tree/undo/clipped_access.h"

#include <algorithm>

#include "engine/bitmap/tiles/value_grid.h"

namespace JQ {

namespace {

// A rectangle between a bitmap position and a buffer position, both moved and cut together.
struct RectPair {
    IntPoint inBitmap;
    IntPoint inBuffer;
    int32_t w;
    int32_t h;
};

// Moves a negative start on one side to 0, shifting the other side and shrinking the size.
void clipStart(int32_t& start, int32_t& other, int32_t& size) {
    if (start >= 0) return;
    // Start -3, other 5 and size 10 become start 0, other 8 and size 7.
    other -= start;
    size += start;
    start = 0;
}

// False when nothing is left to copy.
bool clipPair(const FBitmap& bitmap, const ValueGrid& buffer, RectPair& r) {
    // An unbounded bitmap skips this cut, so its positions may stay negative and only the buffer
    // limits the copy.
    if (!bitmap.unbounded) {
        if (r.inBitmap.x + r.w <= 0 || r.inBitmap.x >= bitmap.width || r.inBitmap.y + r.h <= 0 ||
            r.inBitmap.y >= bitmap.height) {
            return false;
        }
        clipStart(r.inBitmap.x, r.inBuffer.x, r.w);
        clipStart(r.inBitmap.y, r.inBuffer.y, r.h);
        r.w = std::min(r.w, bitmap.width - r.inBitmap.x);
        r.h = std::min(r.h, bitmap.height - r.inBitmap.y);
    }
    // Raising the bitmap start here takes the same amount off the size, so the far edge cut above
    // still holds.
    clipStart(r.inBuffer.x, r.inBitmap.x, r.w);
    clipStart(r.inBuffer.y, r.inBitmap.y, r.h);
    r.w = std::min(r.w, buffer.width - r.inBuffer.x);
    r.h = std::min(r.h, buffer.height - r.inBuffer.y);
    return r.w > 0 && r.h > 0;
}

}  // namespace

uint16_t getPixelClipped(FBitmap& bitmap, IntPoint p) {
    if (!bitmap.contains(p)) return 0;
    bitmap.syncStroke();
    return bitmap.getPixel(p);
}

void readRect(FBitmap& bitmap, IntPoint from, IntPoint to, int32_t w, int32_t h,
              ValueGrid& buffer) {
    RectPair r{from, to, w, h};
    if (!clipPair(bitmap, buffer, r)) return;
    bitmap.syncStroke();
    bitmap.readRectRaw(r.inBitmap, r.inBuffer, r.w, r.h, buffer);
}

void writeRect(FBitmap& bitmap, IntPoint from, IntPoint to, int32_t w, int32_t h,
               const ValueGrid& buffer, int32_t flags) {
    if (!bitmap.visible || !bitmap.editable) return;
    RectPair r{to, from, w, h};
    if (!clipPair(bitmap, buffer, r)) return;
    BoundRect area;
    // The corners are inclusive: x 10 with w 4 ends at 13.
    area.set(r.inBitmap.x, r.inBitmap.y, r.inBitmap.x + r.w - 1, r.inBitmap.y + r.h - 1, false);
    // Has to come before the raw write, or the undo would save the new samples.
    bitmap.touchRect(area);
    const bool invalidate = (flags & 0xFF) != 0;
    bitmap.writeRectRaw(r.inBuffer, r.inBitmap, r.w, r.h, buffer, invalidate);
    if (invalidate) bitmap.invalidate(area, true);
}

}  // namespace JQ
