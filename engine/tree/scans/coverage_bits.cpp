/*
 * Finds the outline pixels of one 64 x 64 tile. A reader turns the node's thresholded coverage
 * into 64-bit rows, and shifts and ANDs of those rows pick out the set pixels that lack a set
 * neighbour on some side. Adjacent tiles go through the same reader, so they get the same clipping
 * and threshold and the outline runs on across tile edges.
 */
#include "engine/tree/scans/coverage_bits.h"

#include <array>
#include <optional>

#include "engine/bitmap/tiles/pix_blk16.h"
#include "engine/tree/ops/opacity_tile.h"

namespace JQ {
namespace {

constexpr int32_t kBitsSide = 64;
constexpr int kRowBytes = 8;
constexpr uint64_t kLeftmostBit = uint64_t{1} << 63;

// 64 rows of a bit tile, the leftmost pixel in the most significant bit.
using BitRows = std::array<uint64_t, kBitsSide>;

BitRows rowsOf(const PixBlk1& bits) {
    BitRows rows{};
    for (int y = 0; y < kBitsSide; ++y) {
        if (!bits.hasBits()) {
            rows[y] = bits.value ? ~uint64_t{0} : 0;
            continue;
        }
        uint64_t r = 0;
        for (int i = 0; i < kRowBytes; ++i) r = (r << 8) | bits.bits[y * kRowBytes + i];
        rows[y] = r;
    }
    return rows;
}

// Fetches the node's bounds once and reuses them for up to five tile reads, so a reader must not
// outlive the node or a change of its bounds.
class CoverageBitReader {
  public:
    CoverageBitReader(FBitmap& node, bool ownOpacity, uint16_t threshold)
        : node_(node), ownOpacity_(ownOpacity), threshold_(threshold) {
        node.getBounds(bounds_);
    }

    BitRows read(IntPoint origin) {
        PixBlk16 coverage(0);
        if (ownOpacity_) {
            readOpequeTile(node_, coverage, origin, FBitmap::opOwnOpacity);
        } else if (node_.tileIntersects(origin)) {
            node_.syncStroke();
            node_.readTile16(coverage, origin);
        }
        // Masking to the bounds before thresholding makes everything outside them clear, so
        // coverage that runs up to the border gets an outline there.
        PixBlk16 inside;
        inside.fillRectMask(origin.x, origin.y, bounds_);
        coverage.multiply(inside);
        return rowsOf(PixBlk1(coverage, threshold_));
    }

  private:
    FBitmap& node_;
    bool ownOpacity_;
    uint16_t threshold_;
    BoundRect bounds_;
};

}  // namespace

void readCoverageBits(FBitmap& node, PixBlk1& out, IntPoint origin, bool ownOpacity,
                      uint16_t threshold) {
    // Both early returns below rely on this: out is then already the empty tile.
    out = PixBlk1(0);
    CoverageBitReader reader(node, ownOpacity, threshold);
    const BitRows rows = reader.read(origin);

    bool anySet = false, leftColumn = false, rightColumn = false;
    for (uint64_t r : rows) {
        anySet |= r != 0;
        leftColumn |= (r & kLeftmostBit) != 0;
        rightColumn |= (r & 1) != 0;
    }
    if (!anySet) return;

    // Neighbouring tiles, each read only when an edge pixel of this tile needs it.
    std::optional<BitRows> above, below, left, right;
    // The loop dereferences above and below without a check. That holds because each is read
    // exactly when its edge row has a bit, and the loop skips empty rows.
    if (rows[0]) above = reader.read({origin.x, origin.y - kBitsSide});
    if (rows[kBitsSide - 1]) below = reader.read({origin.x, origin.y + kBitsSide});
    if (leftColumn) left = reader.read({origin.x - kBitsSide, origin.y});
    if (rightColumn) right = reader.read({origin.x + kBitsSide, origin.y});

    BitRows outline{};
    bool anyOutline = false;
    for (int y = 0; y < kBitsSide; ++y) {
        const uint64_t r = rows[y];
        if (!r) continue;
        const uint64_t up = y > 0 ? rows[y - 1] : (*above)[kBitsSide - 1];
        const uint64_t down = y < kBitsSide - 1 ? rows[y + 1] : (*below)[0];
        // The shift moves each pixel's left neighbour into the pixel's own bit. The leftmost bit
        // comes from the last column of the left tile; if that was not read, no pixel in this
        // column is set and the 0 does no harm.
        uint64_t west = r >> 1;
        if (left) west |= ((*left)[y] & 1) << 63;
        uint64_t east = r << 1;
        if (right) east |= (*right)[y] >> 63;
        // With up and down all set, r = 01110 gives west 00111 and east 11100; their AND is 00100,
        // so 01010 remains as outline.
        outline[y] = r & ~(up & down & west & east);
        anyOutline |= outline[y] != 0;
    }
    if (!anyOutline) return;
    out.materialize();
    // Reverses the packing in rowsOf: byte 0 takes the top eight bits, the leftmost pixels.
    for (int y = 0; y < kBitsSide; ++y)
        for (int i = 0; i < kRowBytes; ++i)
            out.bits[y * kRowBytes + i] = static_cast<uint8_t>(outline[y] >> (56 - 8 * i));
    out.compact();
}

}  // namespace JQ
