#include "engine/pinsel/coverage/coverage_raster.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/bitmap/tiles/tile_arith.h"
#include "engine/tree/scan/polygon_spans.h"
#include "engine/tree/scans/polygon_fill.h"
#include "engine/tree/transform/compact_tree.h"

namespace JQ::Pinsel {

namespace {

constexpr int32_t kRasterSide = 64;  // tile side: one band is one row of tiles
constexpr int32_t kRasterFull = 0xFFFF;

// The rows of one band of tiles, written into the plane tile by tile once the converter has
// moved past them (it reports rows top down, so a band is never revisited).
class CoverageBands {
    // What the reports of one band wrote into one tile column.
    struct Column {
        bool touched = false;
        bool mixed = false;  // the samples must be looked at
        int32_t full = 0;    // samples set to full cover, when not mixed
    };

  public:
    CoverageBands(FBitmap16Bit& plane, IntPoint origin)
        : plane_(plane),
          origin_(origin),
          tileCols_((plane.width + kRasterSide - 1) / kRasterSide),
          stride_(tileCols_ * kRasterSide),
          samples_(static_cast<size_t>(stride_) * kRasterSide, 0),
          columns_(static_cast<size_t>(tileCols_)) {}

    void pixel(int32_t x, int32_t y, int32_t coverage) {
        x += origin_.x;
        y += origin_.y;
        if (coverage <= 0 || x < 0 || x >= plane_.width) return;
        uint16_t* row = rowOf(y);
        if (!row) return;
        mix(row[x], coverage);
        note(x, x + 1, y, false);
    }

    void run(int32_t x0, int32_t x1, int32_t y, int32_t coverage) {
        if (coverage <= 0 || x1 <= x0) return;
        x0 = std::max(x0 + origin_.x, 0);
        x1 = std::min(x1 + origin_.x, plane_.width);
        y += origin_.y;
        uint16_t* row = rowOf(y);
        if (!row || x1 <= x0) return;
        const bool full = coverage >= kRasterFull;
        if (full)
            std::fill(row + x0, row + x1, static_cast<uint16_t>(kRasterFull));
        else
            for (int32_t x = x0; x < x1; ++x) mix(row[x], coverage);
        note(x0, x1, y, full);
    }

    void finish() { flush(); }

  private:
    // A partly covered pixel mixed in as fillCoveredPixel mixes full cover into a plane
    // without opacity plane: the earlier sample moves toward 0xFFFF by the coverage.
    static void mix(uint16_t& sample, int32_t coverage) {
        if (coverage >= kRasterFull) {
            sample = kRasterFull;
            return;
        }
        sample = lerp16(sample, kRasterFull, ratio16(static_cast<uint32_t>(coverage), kRasterFull));
    }

    // Records what a report wrote, per tile column: full samples are counted, anything else
    // (a partial pixel, a report overlapping an earlier one of its row) asks for a look at
    // the samples. A tile column whose count reaches its area is then known full.
    void note(int32_t x0, int32_t x1, int32_t y, bool full) {
        if (y != lastRow_) lastRow_ = y, lastEnd_ = 0;
        const bool overlaps = x0 < lastEnd_;
        lastEnd_ = std::max(lastEnd_, x1);
        for (int32_t c = x0 / kRasterSide; c <= (x1 - 1) / kRasterSide; ++c) {
            Column& col = columns_[c];
            col.touched = true;
            if (!full || overlaps) {
                col.mixed = true;
                continue;
            }
            col.full += std::min(x1, (c + 1) * kRasterSide) - std::max(x0, c * kRasterSide);
        }
    }

    // The band row of plane row y, starting a new band when y has left the current one.
    uint16_t* rowOf(int32_t y) {
        if (y < 0 || y >= plane_.height) return nullptr;
        const int32_t band = y / kRasterSide;
        if (band != band_) {
            flush();
            band_ = band;
        }
        return samples_.data() + static_cast<size_t>(y - band * kRasterSide) * stride_;
    }

    void flush() {
        if (band_ < 0) return;
        const int32_t top = band_ * kRasterSide;
        const int32_t rows = std::min(kRasterSide, plane_.height - top);
        for (int32_t c = 0; c < tileCols_; ++c) {
            Column& col = columns_[c];
            if (!col.touched) continue;
            writeTile(c, rows);
            for (int32_t y = 0; y < kRasterSide; ++y)
                std::memset(samples_.data() + static_cast<size_t>(y) * stride_ + c * kRasterSide, 0,
                            kRasterSide * sizeof(uint16_t));
            col = Column{};
        }
        band_ = -1;
    }

    // Tile column c of the band: its uniform value when the part inside the plane holds one
    // value (as compaction would leave it), else its samples with zeros outside the plane.
    void writeTile(int32_t c, int32_t rows) {
        const int32_t left = c * kRasterSide;
        const int32_t cols = std::min(kRasterSide, plane_.width - left);
        const uint16_t* first = samples_.data() + left;
        const IntPoint at{left, band_ * kRasterSide};
        const Column& col = columns_[c];
        if (!col.mixed && col.full == cols * rows) {
            plane_.writeTile(PixBlk16(static_cast<uint16_t>(kRasterFull)), at, false);
            return;
        }
        const uint16_t v = first[0];
        bool uniform = true;
        for (int32_t y = 0; y < rows && uniform; ++y) {
            const uint16_t* row = first + static_cast<size_t>(y) * stride_;
            for (int32_t x = 0; x < cols; ++x) uniform &= row[x] == v;
        }
        if (uniform) {
            if (v != 0) plane_.writeTile(PixBlk16(v), at, false);
            return;
        }
        PixBlk16 tile;
        uint16_t* out = tile.overwritableData();
        std::memset(out, 0, kRasterSide * kRasterSide * sizeof(uint16_t));
        for (int32_t y = 0; y < rows; ++y)
            std::memcpy(out + y * kRasterSide, first + static_cast<size_t>(y) * stride_,
                        static_cast<size_t>(cols) * sizeof(uint16_t));
        plane_.writeTile(tile, at, false);
    }

    FBitmap16Bit& plane_;
    IntPoint origin_;
    int32_t tileCols_;
    int32_t stride_;
    std::vector<uint16_t> samples_;  // kRasterSide rows of stride_ samples
    std::vector<Column> columns_;    // per tile column of the band
    int32_t band_ = -1;
    int32_t lastRow_ = -1;  // row and end of the last report, to see overlapping reports
    int32_t lastEnd_ = 0;
};

void onRasterPixel(void* user, int x, int y, int coverage) {
    static_cast<CoverageBands*>(user)->pixel(x, y, coverage);
}

void onRasterRun(void* user, int xStart, int xEnd, int y, int coverage) {
    static_cast<CoverageBands*>(user)->run(xStart, xEnd, y, coverage);
}

}  // namespace

std::unique_ptr<FBitmap16Bit> rasterCoverage(const TmpPolyPolygon& polygons, int32_t width,
                                             int32_t height) {
    auto plane = std::make_unique<FBitmap16Bit>(width, height, 1);
    FRectF bounds;
    IntPoint origin;
    if (width > 0 && height > 0 && fillOriginOf(polygons.bounds(bounds), origin)) {
        TmpPolyPolygon moved = polygons;
        moved.offset({-static_cast<float>(origin.x), -static_cast<float>(origin.y)});
        CoverageBands bands(*plane, origin);
        fillOutlineSpans(moved, onRasterPixel, onRasterRun, &bands, kRasterFull, false);
        bands.finish();
    }
    compactTree(*plane);
    return plane;
}

}  // namespace JQ::Pinsel
