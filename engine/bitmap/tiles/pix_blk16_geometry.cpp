// Copies, conversions and geometry of 16-bit tiles: widening from 8-bit tiles, shifted copies
// into 8-bit tiles, flips, turns, rectangle masks and filled runs.

#include <algorithm>
#include <cstring>

#include "engine/bitmap/runtime/row_kernels.h"
#include "engine/bitmap/tiles/pix_blk16.h"
#include "engine/bitmap/tiles/pix_blk8.h"
#include "engine/bitmap/tiles/tile_chunk.h"

namespace JQ {

void PixBlk16::copyFrom(const PixBlk8& src) {
    // An 8-bit tile keeps its byte in both halves of value, so 0x80 is held as 0x8080 and the word
    // needs no conversion here.
    value = src.value;
    dirty = src.dirty;
    if (!src.chunk) {
        release();
        return;
    }
    // The old samples need not survive, because the widening writes all kTileSamples of them.
    overwritableData();
    // Every form of the widening gives the same samples, so the fastest one serves.
    fastKernels().widenBytesTo16(data, src.data, kTileSamples);
}

void PixBlk16::copyShiftedTo8(PixBlk8& dst, int dx, int dy) const {
    // A zero offset converts the whole tile, its uniform form included; other offsets go through
    // the shifting copy.
    if (dx == 0 && dy == 0) {
        dst.convertFrom16(*this);
        return;
    }
    shiftInto(dst, dx, dy);
}

void PixBlk16::copyShiftedFrom8(const PixBlk8& src, int dx, int dy) {
    src.copyShiftedTo16(*this, dx, dy);
}

// Returns 0 for a uniform tile, which a flip cannot change, and 1 once the rows were reversed.
int PixBlk16::flipHorizontal() {
    if (!chunk) return 0;
    unshare();
    for (int y = 0; y < kTileSide; ++y)
        std::reverse(data + y * kTileSide, data + (y + 1) * kTileSide);
    return 1;
}

void PixBlk16::flipVertical() {
    if (!chunk) return;
    unshare();
    uint16_t row[kTileSide];
    // Half the rows are enough: row 0 swaps with 63 and row 31 with 32. Going on to row 63 would
    // swap them all back.
    for (int y = 0; y < kTileSide / 2; ++y) {
        uint16_t* top = data + y * kTileSide;
        uint16_t* bottom = data + (63 - y) * kTileSide;
        std::memcpy(row, top, sizeof row);
        std::memcpy(top, bottom, sizeof row);
        std::memcpy(bottom, row, sizeof row);
    }
}

void PixBlk16::turn(int turns) {
    // The mask also brings negative turns into 0..3, so -1 becomes 3.
    turns &= 3;
    if (turns == 0 || !chunk) return;
    // A half turn sends (x, y) to (63 - x, 63 - y), which is the two flips one after the other.
    if (turns == 2) {
        flipVertical();
        flipHorizontal();
        return;
    }
    unshare();
    // A quarter turn writes across rows, so reading from the block being written would pick up
    // samples already moved.
    alignas(32) uint16_t src[kTileSamples];
    copyTile16Data(src, data);
    for (int y = 0; y < kTileSide; ++y) {
        for (int x = 0; x < kTileSide; ++x) {
            const uint16_t s = src[y * kTileSide + x];
            if (turns == 1)
                data[x * kTileSide + (63 - y)] = s;  // (x, y) -> (63 - y, x)
            else
                data[(63 - x) * kTileSide + y] = s;  // (x, y) -> (y, 63 - x)
        }
    }
}

void PixBlk16::fillRectMask(int x, int y, const BoundRect& given) {
    BoundRect rect;
    rect.assign(given, true);  // an ordered copy: the corners may be stored in either order
    if (!rect.valid()) {
        setUniform(0);
        return;
    }
    const int64_t right = x + 63, bottom = y + 63;
    // Both rectangles include their right and bottom edges, so a rectangle of 0..63 fully covers a
    // tile at 0.
    if (rect.left <= x && right <= rect.right && rect.top <= y && bottom <= rect.bottom) {
        setUniform(0xFFFF);
        return;
    }
    if (!(right >= rect.left && x <= rect.right && bottom >= rect.top && y <= rect.bottom)) {
        setUniform(0);
        return;
    }
    value = 0;
    fillBlock16(overwritableData(), 0);
    dirty = 1;
    // The overlap in tile coordinates, inclusive at both ends. With x = 64 and a rectangle from
    // 100 to 200, c0 is 36 and c1 is min(136, 63) = 63. The subtractions are done in 64 bits so
    // that distant corners cannot overflow.
    const int r0 = static_cast<int>(std::max<int64_t>(int64_t{rect.top} - y, 0));
    const int r1 = static_cast<int>(std::min<int64_t>(int64_t{rect.bottom} - y, 63));
    const int c0 = static_cast<int>(std::max<int64_t>(int64_t{rect.left} - x, 0));
    const int c1 = static_cast<int>(std::min<int64_t>(int64_t{rect.right} - x, 63));
    for (int r = r0; r <= r1; ++r)
        std::fill(data + r * kTileSide + c0, data + r * kTileSide + c1 + 1, 0xFFFF);
}

// The run follows memory order and may continue into the next row: x = 60, y = 0, count = 10 fills
// the last four samples of row 0 and the first six of row 1.
void PixBlk16::fillSpan(int x, int y, int count, uint16_t v) {
    if (!chunk && value == v) return;
    writableData();
    const int start = std::clamp(y * kTileSide + x, 0, kTileSamples);
    // A negative count gives an empty run, and a long one stops at the end of the tile.
    const int end =
        static_cast<int>(std::clamp<int64_t>(int64_t{start} + std::max(count, 0), 0, kTileSamples));
    std::fill(data + start, data + end, v);
    dirty = 1;
    compact();
}

}  // namespace JQ
