/*
 * Keeps a tile either as one uniform value or as a pooled block of samples that several tiles may
 * share by count. chunk, data and shareCountPtr are set and cleared together, and value stands for
 * the samples while chunk is null. Writers first obtain a block of their own through
 * writableData() or overwritableData(), and compact() later drops a dirty block whose samples are
 * all equal. The rest shifts tiles, converts between depths and exchanges rectangles with a
 * ValueGrid.
 */
#include "engine/bitmap/tiles/pix_blk.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "engine/bitmap/runtime/bulk_copy.h"
#include "engine/bitmap/tiles/pix_blk1.h"
#include "engine/bitmap/tiles/tile_chunk.h"
#include "engine/bitmap/tiles/tile_geometry.h"
#include "engine/bitmap/tiles/value_grid.h"

namespace JQ {

int32_t PixBlk::addShare() {
    return shareCountPtr ? ++*shareCountPtr : -1;
}

int32_t PixBlk::shareCount() const {
    return shareCountPtr ? *shareCountPtr : -1;
}

// Only lowers the count: a block that reaches 0 here is not handed back to the ring, which is the
// work of release().
int32_t PixBlk::dropShare() {
    return shareCountPtr ? --*shareCountPtr : -1;
}

int32_t* PixBlk::setShareCount(int32_t n) {
    if (shareCountPtr) *shareCountPtr = n;
    return shareCountPtr;
}

// ---- PixBlkOf ----

namespace {

template <class Sample>
TilePool& poolOf() {
    if constexpr (sizeof(Sample) == 2)
        return tilePool16();
    else
        return tilePool8();
}

template <class Sample>
BlockRing& ringOf() {
    if constexpr (sizeof(Sample) == 2)
        return blockRing16();
    else
        return blockRing8();
}

}  // namespace

template <class Sample>
PixBlkOf<Sample>::PixBlkOf(const PixBlkOf& other) : PixBlkOf(other.value) {
    dirty = other.dirty;
    if (other.chunk) {
        adopt(other);
        ++*shareCountPtr;
    }
}

template <class Sample>
PixBlkOf<Sample>& PixBlkOf<Sample>::operator=(const PixBlkOf& other) {
    if (this == &other) return *this;
    value = other.value;
    dirty = other.dirty;
    share(other);
    return *this;
}

// Clears the pointers without touching the count, for use when the share has been settled or
// passed on.
template <class Sample>
void PixBlkOf<Sample>::forget() {
    chunk = nullptr;
    data = nullptr;
    shareCountPtr = nullptr;
}

// Copies the pointers without counting a share; the caller must raise the count or make other
// forget the block.
template <class Sample>
void PixBlkOf<Sample>::adopt(const PixBlkOf& other) {
    index = other.index;
    chunk = other.chunk;
    data = other.data;
    shareCountPtr = other.shareCountPtr;
}

// Neither counts a share nor gives up a block held before; both are left to the caller.
template <class Sample>
void PixBlkOf<Sample>::attach(TileChunk* c, int32_t i) {
    index = i;
    if (!c) {
        forget();
        return;
    }
    chunk = c;
    data = reinterpret_cast<Sample*>(c->blockData(i));
    shareCountPtr = &c->shareCounts[i];
}

template <class Sample>
void PixBlkOf<Sample>::release() {
    if (!chunk) return;
    // The test for vanished tile memory comes first because the count lives in that memory and
    // must not be touched afterwards.
    if (tileMemoryGone() || --*shareCountPtr > 0) {
        forget();
        return;
    }
    // The pointers are saved before forget() clears them, since the ring needs them to take the
    // block back.
    const BlockRef ref{index, chunk, data, shareCountPtr};
    forget();
    releaseBlockTo(ringOf<Sample>(), ref);
}

// The samples are not filled in here, so each caller has to write them before they are read.
template <class Sample>
void PixBlkOf<Sample>::takeBlock() {
    release();  // a tile that still holds a block gives it up first
    const BlockRef ref = takeBlockFrom(poolOf<Sample>(), ringOf<Sample>());
    index = ref.index;
    chunk = ref.chunk;
    data = static_cast<Sample*>(ref.data);
    shareCountPtr = ref.shareCount;
}

template <class Sample>
void PixBlkOf<Sample>::materialize() {
    if (chunk) return;
    takeBlock();
    if constexpr (sizeof(Sample) == 2)
        fillBlock16(data, value);
    else
        fillBytes(data, valueSample(), kTileSamples);
    // Marks the block for checking, so that compact() can drop it again if nothing but the fill
    // value ends up in it.
    dirty = 1;
}

template <class Sample>
void PixBlkOf<Sample>::unshare() {
    if (!chunk || *shareCountPtr <= 1) return;
    // Take the new block before dropping the share so a failure leaves the tile intact.
    PixBlkOf fresh(0);
    fresh.takeBlock();
    if constexpr (sizeof(Sample) == 2)
        copyTile16Data(fresh.data, data);
    else
        copyDwords(fresh.data, data, kTileSamples / 4);
    --*shareCountPtr;
    adopt(fresh);
    // The new block's count stands for one holder, so fresh lets go without lowering it; otherwise
    // two tiles would hold the block on one share.
    fresh.forget();
}

// Moves this tile onto other's block, or onto none. value and dirty are not copied; operator= does
// that itself.
template <class Sample>
void PixBlkOf<Sample>::share(const PixBlkOf& other) {
    if (other.chunk == chunk && other.data == data) return;
    // The new share is counted before the old one is given up, so other's block stays held
    // throughout.
    if (other.chunk) ++*other.shareCountPtr;
    release();
    if (other.chunk) adopt(other);
}

// Gives a block of this tile's own with the present samples kept: a shared block is copied, a
// uniform tile is filled out from value. dirty is raised only in the second case.
template <class Sample>
Sample* PixBlkOf<Sample>::writableData() {
    if (chunk)
        unshare();
    else
        materialize();
    return data;
}

// For callers that replace the whole tile: a shared block is swapped for a new one without
// copying, so the samples have no defined content.
template <class Sample>
Sample* PixBlkOf<Sample>::overwritableData() {
    if (!chunk || *shareCountPtr > 1) takeBlock();
    return data;
}

template <class Sample>
void PixBlkOf<Sample>::setUniform(uint16_t v) {
    // The round trip through the sample type leaves a value that the tile's own samples can
    // represent.
    value = valueOf(sampleOf(v));
    dirty = 0;
    release();
}

template <class Sample>
bool PixBlkOf<Sample>::allSamplesEqual() const {
    if (!data) return true;
    const Sample first = data[0];
    return std::all_of(data + 1, data + kTileSamples, [first](Sample s) { return s == first; });
}

template <class Sample>
bool PixBlkOf<Sample>::compact() {
    bool done = false;
    if (chunk && dirty) {
        // Compares two samples at each end first, which rejects most varied tiles without a scan
        // of the whole block.
        if (data[0] == data[1] && data[0] == data[kTileSamples - 1] &&
            data[kTileSamples - 2] == data[kTileSamples - 1] && allSamplesEqual()) {
            // The value has to be read before release(), which clears data.
            value = valueOf(data[0]);
            release();
            done = true;
        }
    }
    dirty = 0;
    return done;
}

// Looks only at the top-left w by h samples. With w 40 and h 10, columns from 40 and rows from 10
// are ignored, and their content is lost if the block is dropped.
template <class Sample>
bool PixBlkOf<Sample>::compactArea(int w, int h) {
    bool done = false;
    if (chunk && dirty) {
        const Sample first = data[0];
        bool equal = true;
        for (int y = 0; y < h && equal; ++y) {
            const Sample* row = data + y * kTileSide;
            equal = std::all_of(row, row + w, [first](Sample s) { return s == first; });
        }
        if (equal) {
            value = valueOf(first);
            release();
            done = true;
        }
    }
    dirty = 0;
    return done;
}

// Builds the tile from four half-side quarters in the order top left, top right, bottom left,
// bottom right; a null quarter is filled with its value. The quarters must not point into this
// tile's own block, because takeBlock() gives that up first.
template <class Sample>
void PixBlkOf<Sample>::setFromQuarters(const Sample* const quarters[4], const uint16_t values[4]) {
    value = 0;
    dirty = 1;
    depth = sizeof(Sample) * 8;
    takeBlock();
    constexpr int kHalf = kTileSide / 2;
    for (int q = 0; q < 4; ++q) {
        // With a side of 64, quarter 3 starts at 1 * 32 * 64 + 1 * 32 = 2080.
        Sample* to = data + (q / 2) * kHalf * kTileSide + (q % 2) * kHalf;
        for (int y = 0; y < kHalf; ++y, to += kTileSide) {
            if (quarters[q] != nullptr)
                std::copy_n(quarters[q] + y * kHalf, kHalf, to);
            else
                std::fill_n(to, kHalf, sampleOf(values[q]));
        }
    }
}

template <class Sample>
void PixBlkOf<Sample>::convertFrom1(const PixBlk1& src) {
    value = valueOf(sampleOf(src.value));
    dirty = src.dirty;
    if (!src.bits) {
        release();
        return;
    }
    overwritableData();
    const Sample set = sampleOf(0xFFFF);
    // Each byte yields eight samples, highest bit first: 0xA0 sets samples 0 and 2 and clears the
    // other six.
    for (int i = 0; i < PixBlk1::kBytes; ++i) {
        const uint8_t byte = src.bits[i];
        Sample* out = data + i * 8;
        for (int b = 0; b < 8; ++b) out[b] = (byte & (0x80 >> b)) ? set : 0;
    }
    dirty = 1;
}

// Destination sample (x, y) comes from source (x + dx, y + dy). Destination samples outside the
// overlap keep their content, and a shift that leaves no overlap changes nothing.
template <class Sample>
template <class To>
void PixBlkOf<Sample>::shiftInto(PixBlkOf<To>& dst, int dx, int dy) const {
    if (!shiftWithinTile(dx, dy)) return;
    if (!dst.chunk && !chunk && dst.value == value) return;
    // The source is read from a pinned copy: it may be the destination itself.
    const PixBlkOf src(*this);
    // If dst is this very tile, the share held by src makes the count at least 2, so dst moves to
    // a copy and src keeps the old samples.
    dst.writableData();
    const TileOverlap o(dx, dy);
    const int n = o.width();
    for (int y = o.y0; y <= o.y1; ++y) {
        To* d = dst.data + y * kTileSide + o.x0;
        if (!src.data) {
            std::fill_n(d, n, PixBlkOf<To>::sampleOf(src.value));
            continue;
        }
        const Sample* s = src.data + (y + dy) * kTileSide + o.x0 + dx;
        if constexpr (std::is_same_v<To, Sample>)
            std::memmove(d, s, n * sizeof(Sample));
        else
            std::transform(s, s + n, d,
                           [](Sample v) { return PixBlkOf<To>::sampleOf(valueOf(v)); });
    }
    dst.dirty = 1;
    dst.compact();
}

// Without a shift the block is shared rather than copied.
template <class Sample>
void PixBlkOf<Sample>::copyShifted(PixBlkOf& dst, int dx, int dy) const {
    if (dx == 0 && dy == 0)
        dst = *this;
    else
        shiftInto(dst, dx, dy);
}

// Copies a tile rectangle into the grid. A grid without values is uniform, and it stays so when
// the tile is uniform with the same value. Nothing is clipped: the rectangle must lie inside both
// tile and grid.
template <class Sample>
void PixBlkOf<Sample>::readRect(int tx, int ty, int gx, int gy, int w, int h,
                                ValueGrid& grid) const {
    if (!grid.values) {
        if (!chunk && value == grid.value) return;
        grid.ensure();
    }
    for (int j = 0; j < h; ++j) {
        // The row offset is computed in 64 bits so that a large grid does not overflow int.
        uint16_t* g = grid.values + static_cast<int64_t>(gy + j) * grid.width + gx;
        if (!data)
            std::fill_n(g, w, value);
        else if constexpr (sizeof(Sample) == 2)
            std::copy_n(data + (ty + j) * kTileSide + tx, w, g);
        else
            std::transform(data + (ty + j) * kTileSide + tx, data + (ty + j) * kTileSide + tx + w,
                           g, valueOf);
    }
}

template <class Sample>
void PixBlkOf<Sample>::writeRect(int gx, int gy, int tx, int ty, int w, int h,
                                 const ValueGrid& grid) {
    // A uniform grid of the tile's own value changes nothing, so no block is taken.
    if (!chunk && !grid.values && grid.value == value) return;
    writableData();
    for (int j = 0; j < h; ++j) {
        Sample* d = data + (ty + j) * kTileSide + tx;
        if (!grid.values) {
            std::fill_n(d, w, sampleOf(grid.value));
            continue;
        }
        const uint16_t* g = grid.values + static_cast<int64_t>(gy + j) * grid.width + gx;
        if constexpr (sizeof(Sample) == 2)
            std::copy_n(g, w, d);
        else
            std::transform(g, g + w, d, sampleOf);
    }
}

// The template bodies are visible only here, so both sample types are instantiated for other
// files. Instantiating the class does not cover shiftInto between different sample types, hence
// the two extra lines.
template class PixBlkOf<uint16_t>;
template class PixBlkOf<uint8_t>;
template void PixBlkOf<uint16_t>::shiftInto(PixBlkOf<uint8_t>&, int, int) const;
template void PixBlkOf<uint8_t>::shiftInto(PixBlkOf<uint16_t>&, int, int) const;

}  // namespace JQ
