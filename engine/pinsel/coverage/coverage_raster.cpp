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
// moved past them (it reports rows top down, so a band is never revisited). The band keeps each
// tile's samples together, as the tile holds them, so that a tile is checked, copied and
// cleared in one piece.
class CoverageBands {
    static constexpr int32_t kTileSamples = kRasterSide * kRasterSide;

    // What the reports of one band wrote into one tile column.
    struct Column {
        bool touched = false;
        bool mixed = false;    // the samples must be looked at
        bool written = false;  // its samples differ from zero and must be cleared after
        int32_t full = 0;      // samples set to full cover, when not mixed
        bool known = false;    // at the flush: wholly full, its samples are not needed
    };
    // A full run of the band, kept aside: full cover is what such a sample ends as whatever
    // was mixed into it before or after, so only a tile that is not wholly full needs it.
    struct FullRun {
        int32_t x0, x1, row;
    };

  public:
    CoverageBands(FBitmap16Bit& plane, IntPoint origin)
        : plane_(plane),
          origin_(origin),
          tileCols_((plane.width + kRasterSide - 1) / kRasterSide),
          samples_(static_cast<size_t>(tileCols_) * kTileSamples, 0),
          columns_(static_cast<size_t>(tileCols_)) {}

    void pixel(int32_t x, int32_t y, int32_t coverage) {
        x += origin_.x;
        y += origin_.y;
        if (coverage <= 0 || x < 0 || x >= plane_.width || !enterRow(y)) return;
        mix(sampleAt(x, y), coverage);
        note(x, x + 1, y, false);
        columns_[x / kRasterSide].written = true;
    }

    void run(int32_t x0, int32_t x1, int32_t y, int32_t coverage) {
        if (coverage <= 0 || x1 <= x0) return;
        x0 = std::max(x0 + origin_.x, 0);
        x1 = std::min(x1 + origin_.x, plane_.width);
        y += origin_.y;
        if (x1 <= x0 || !enterRow(y)) return;
        const bool full = coverage >= kRasterFull;
        if (full) {
            fullRuns_.push_back({x0, x1, y - band_ * kRasterSide});
        } else {
            for (int32_t x = x0; x < x1; ++x) mix(sampleAt(x, y), coverage);
            for (int32_t c = x0 / kRasterSide; c <= (x1 - 1) / kRasterSide; ++c)
                columns_[c].written = true;
        }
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

    uint16_t* tileOf(int32_t c) { return samples_.data() + static_cast<size_t>(c) * kTileSamples; }

    // The band's sample of plane column x in plane row y (a row of the current band).
    uint16_t& sampleAt(int32_t x, int32_t y) {
        return tileOf(x / kRasterSide)[(y - band_ * kRasterSide) * kRasterSide + x % kRasterSide];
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

    // Whether plane row y exists; a row outside the current band starts its band.
    bool enterRow(int32_t y) {
        if (y < 0 || y >= plane_.height) return false;
        const int32_t band = y / kRasterSide;
        if (band != band_) {
            flush();
            band_ = band;
        }
        return true;
    }

    int32_t columnWidth(int32_t c) const {
        return std::min(kRasterSide, plane_.width - c * kRasterSide);
    }

    // Whether the tile column is known full without looking at its samples.
    bool wholeFull(const Column& col, int32_t c, int32_t rows) const {
        return !col.mixed && col.full == columnWidth(c) * rows;
    }

    void flush() {
        if (band_ < 0) return;
        const int32_t top = band_ * kRasterSide;
        const int32_t rows = std::min(kRasterSide, plane_.height - top);
        // The kept full runs go into the samples of the tiles that are looked at.
        // Those are few (the shape's edges): each run is cut against them alone.
        looked_.clear();
        for (int32_t c = 0; c < tileCols_; ++c) {
            Column& col = columns_[c];
            col.known = wholeFull(col, c, rows);
            if (col.touched && !col.known) looked_.push_back(c);
        }
        for (const FullRun& r : fullRuns_) {
            for (const int32_t c : looked_) {
                const int32_t left = c * kRasterSide;
                const int32_t from = std::max(r.x0, left);
                const int32_t to = std::min(r.x1, left + kRasterSide);
                if (from >= to) continue;
                uint16_t* row = tileOf(c) + r.row * kRasterSide - left;
                std::fill(row + from, row + to, static_cast<uint16_t>(kRasterFull));
                columns_[c].written = true;
            }
        }
        fullRuns_.clear();
        for (int32_t c = 0; c < tileCols_; ++c) {
            Column& col = columns_[c];
            if (!col.touched) continue;
            writeTile(c, rows);
            if (col.written)
                std::memset(tileOf(c), 0,
                            static_cast<size_t>(rows) * kRasterSide * sizeof(uint16_t));
            col = Column{};
        }
        band_ = -1;
    }

    // Tile column c of the band: its uniform value when the part inside the plane holds one
    // value (as compaction would leave it), else its samples with zeros outside the plane.
    void writeTile(int32_t c, int32_t rows) {
        const int32_t cols = columnWidth(c);
        const IntPoint at{c * kRasterSide, band_ * kRasterSide};
        if (columns_[c].known) {
            plane_.writeTile(PixBlk16(static_cast<uint16_t>(kRasterFull)), at, false);
            return;
        }
        // Samples right of the plane's edge stay zero, so a narrow tile compares its rows.
        const uint16_t* first = tileOf(c);
        const uint16_t v = first[0];
        bool uniform = true;
        for (int32_t y = 0; y < rows && uniform; ++y) {
            // A whole row at a time, without a branch per sample; a tile row of fixed length
            // the compiler turns into wide compares.
            const uint16_t* row = first + y * kRasterSide;
            uint32_t differs = 0;
            if (cols == kRasterSide) {
                for (int32_t x = 0; x < kRasterSide; ++x)
                    differs |= static_cast<uint32_t>(row[x] ^ v);
            } else {
                for (int32_t x = 0; x < cols; ++x) differs |= static_cast<uint32_t>(row[x] ^ v);
            }
            uniform = differs == 0;
        }
        if (uniform) {
            if (v != 0) plane_.writeTile(PixBlk16(v), at, false);
            return;
        }
        PixBlk16 tile;
        uint16_t* out = tile.overwritableData();
        std::memcpy(out, first, static_cast<size_t>(rows) * kRasterSide * sizeof(uint16_t));
        if (rows < kRasterSide)
            std::memset(out + rows * kRasterSide, 0,
                        static_cast<size_t>(kRasterSide - rows) * kRasterSide * sizeof(uint16_t));
        plane_.writeTile(tile, at, false);
    }

    FBitmap16Bit& plane_;
    IntPoint origin_;
    int32_t tileCols_;
    std::vector<uint16_t> samples_;  // per tile column of the band, its samples row by row
    std::vector<Column> columns_;    // per tile column of the band
    std::vector<FullRun> fullRuns_;  // the band's full runs, in band rows
    std::vector<int32_t> looked_;    // at the flush: touched tile columns not known full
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
