/*
 * Finds the smallest rectangle holding every sample of a plane that differs from a given value.
 * The plane is searched in 64x64 tiles from the top, bottom, left and right in that order, and
 * each search stops at the first tile row or column with a difference. The earlier results narrow
 * the later searches, and all four share one cache of measured tiles, so interior tiles may never
 * be read.
 */
#include "engine/tree/scans/content_bounds.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "engine/bitmap/tiles/pix_blk16.h"

namespace JQ {
namespace {

constexpr int32_t kSide = 64;

// Differing samples of one tile in tile-local coordinates; empty when none differ.
struct TileDiffBox {
    bool any = false;
    // Inclusive sides, started inside out so that the first differing sample sets all four through
    // min and max.
    int32_t left = kSide, top = kSide, right = -1, bottom = -1;
};

class ContentScan {
  public:
    // Tile counts round up: a plane 130 wide gets 3 columns, the last holding only 2 samples.
    ContentScan(FBitmap& plane, uint16_t value)
        : plane_(plane),
          value_(value),
          columns_((plane.width + kSide - 1) / kSide),
          rows_((plane.height + kSide - 1) / kSide),
          boxes_(static_cast<size_t>(columns_) * static_cast<size_t>(rows_)) {}

    int32_t columns() const { return columns_; }
    int32_t rows() const { return rows_; }

    // Each tile is looked at once, whichever edge asks first.
    const TileDiffBox& box(int32_t column, int32_t row) {
        std::optional<TileDiffBox>& slot = boxes_[static_cast<size_t>(row) * columns_ + column];
        // An empty slot means not measured yet, unlike a stored box with any false, so tiles
        // without differences are remembered too.
        if (!slot) slot = measure({column * kSide, row * kSide});
        return *slot;
    }

  private:
    TileDiffBox measure(IntPoint origin) {
        const int32_t w = std::min(kSide, plane_.width - origin.x);
        const int32_t h = std::min(kSide, plane_.height - origin.y);
        TileDiffBox full{true, 0, 0, w - 1, h - 1};
        // Uniform 0 and 0xFFFF are certain answers against the opposite extreme.
        if (value_ == 0 || value_ == 0xFFFF) {
            const uint16_t v = plane_.tileValue(origin);
            if (v == value_) return {};
            if (v == static_cast<uint16_t>(0xFFFF - value_))
                return {true, 0, 0, kSide - 1, kSide - 1};
        }
        PixBlk16 tile;
        plane_.readTile16(tile, origin);
        // Without sample data, the single tile.value stands for the whole tile.
        if (tile.data == nullptr) return tile.value == value_ ? TileDiffBox{} : full;
        TileDiffBox b;
        for (int32_t y = 0; y < h; ++y) {
            const uint16_t* row = tile.data + y * kSide;
            for (int32_t x = 0; x < w; ++x) {
                if (row[x] == value_) continue;
                b.any = true;
                b.left = std::min(b.left, x);
                b.right = std::max(b.right, x);
                b.top = std::min(b.top, y);
                b.bottom = std::max(b.bottom, y);
            }
        }
        return b;
    }

    FBitmap& plane_;
    uint16_t value_;
    int32_t columns_;
    int32_t rows_;
    std::vector<std::optional<TileDiffBox>> boxes_;
};

}  // namespace

BoundRect& planeContentBounds(FBitmap& plane, BoundRect& out, uint16_t value) {
    out = BoundRect{};
    ContentScan scan(plane, value);
    const int32_t columns = scan.columns();
    const int32_t rows = scan.rows();

    // Top: the first tile row with any difference.
    int32_t firstRow = -1;
    for (int32_t r = 0; r < rows && firstRow < 0; ++r) {
        // The row is finished even after a hit, because a later tile may reach higher: in row 2,
        // tops of 40 and then 5 give 168, then 133.
        for (int32_t c = 0; c < columns; ++c) {
            const TileDiffBox& b = scan.box(c, r);
            if (!b.any) continue;
            if (firstRow < 0 || r * kSide + b.top < out.top) out.top = r * kSide + b.top;
            firstRow = r;
        }
    }
    // No tile differs, so out stays as reset and is not marked valid. Past this point each search
    // is bound to find a tile.
    if (firstRow < 0) return out;

    int32_t lastRow = -1;
    for (int32_t r = rows - 1; r >= firstRow && lastRow < 0; --r) {
        for (int32_t c = 0; c < columns; ++c) {
            const TileDiffBox& b = scan.box(c, r);
            if (!b.any) continue;
            if (lastRow < 0 || r * kSide + b.bottom > out.bottom) out.bottom = r * kSide + b.bottom;
            lastRow = r;
        }
    }
    int32_t firstColumn = -1;
    for (int32_t c = 0; c < columns && firstColumn < 0; ++c) {
        // Rows outside firstRow..lastRow hold no difference and can be skipped.
        for (int32_t r = firstRow; r <= lastRow; ++r) {
            const TileDiffBox& b = scan.box(c, r);
            if (!b.any) continue;
            if (firstColumn < 0 || c * kSide + b.left < out.left) out.left = c * kSide + b.left;
            firstColumn = c;
        }
    }
    int32_t lastColumn = -1;
    for (int32_t c = columns - 1; c >= firstColumn && lastColumn < 0; --c) {
        for (int32_t r = firstRow; r <= lastRow; ++r) {
            const TileDiffBox& b = scan.box(c, r);
            if (!b.any) continue;
            if (lastColumn < 0 || c * kSide + b.right > out.right) out.right = c * kSide + b.right;
            lastColumn = c;
        }
    }
    // A uniform tile of the opposite extreme reports all 64 columns and rows even where the plane
    // ends inside it: at width 130, column 2 gives 191, cut here to 129.
    out.right = std::min(out.right, plane.width - 1);
    out.bottom = std::min(out.bottom, plane.height - 1);
    out.setValid(true);
    return out;
}

}  // namespace JQ
