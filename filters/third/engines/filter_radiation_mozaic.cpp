/*
 * Paints rings of averaged cells over an area. In pass 0 processBand copies the source into
 * pixels_; early in pass 1 it lays the cells for the whole area once and sorts them by band, then
 * each call paints its own band's list. paintCell takes a colour from the copy, builds an outline
 * in band coordinates and passes it to the span converter, whose callbacks blend into the
 * destination. The callbacks receive just the engine pointer, so band_, rowOffset_ and colour_
 * must be set before each scan.
 */
#include "filters/third/engines/filter_radiation_mozaic.h"

#include <algorithm>
#include <cmath>

#include "engine/bitmap/geometry/bezier_subdivide.h"
#include "engine/tree/scan/polygon_spans.h"

namespace {

constexpr double kMozaicDegreesToRadians = 0.01745329277777778;

// The growth per ring steps by 0.025 up to rate 5 and by 0.05 above it: rate 5 gives 1.125, rate 6
// gives 1.15 and rate 10 gives 1.35.
float mozaicGrowth(int32_t changeRate) {
    return changeRate < 6 ? 1.0f + 0.025f * static_cast<float>(changeRate)
                          : 1.1f + 0.05f * static_cast<float>(changeRate - 5);
}

}  // namespace

// The span callbacks of the scan converter blend the cell colour into the band.
struct RadiationMozaicSpans {
    // The y received includes the offset paintCell added to the outline, so it is taken off again
    // to get the band row. Blending reads the destination back, so a cell laid later covers an
    // earlier one in proportion to its coverage; 0xFFFF replaces the old value entirely.
    static void blend(FilterRadiationMozaic& e, int x, int y, int coverage) {
        const EffectBand& band = *e.band_;
        const int32_t row = y - e.rowOffset_;
        if (coverage <= 0 || x < 0 || x >= e.pixels_.width() || row < 0 || row >= band.rows) return;
        const float c = static_cast<float>(std::min(coverage, 0xFFFF)) / 65535.0f;
        const int64_t at = int64_t{row} * band.stride + x;
        auto mix = [c](uint16_t cell, uint16_t old) {
            return static_cast<uint16_t>(c * float(cell) + (1.0f - c) * float(old));
        };
        for (size_t ch = 0; ch < 3; ++ch) band.dst[ch][at] = mix(e.colour_[ch], band.dst[ch][at]);
        band.dstOpacity[at] = mix(e.colour_[3], band.dstOpacity[at]);
    }
    static void pixel(void* user, int x, int y, int coverage) {
        blend(*static_cast<FilterRadiationMozaic*>(user), x, y, coverage);
    }
    static void run(void* user, int x0, int x1, int y, int coverage) {
        auto& e = *static_cast<FilterRadiationMozaic*>(user);
        if (coverage <= 0) return;
        // x1 is exclusive. Clipping here keeps a long span outside the area from being walked
        // pixel by pixel.
        const int first = std::max(x0, 0), end = std::min(x1, e.pixels_.width());
        for (int x = first; x < end; ++x) blend(e, x, y, coverage);
    }
};

FilterRadiationMozaic::FilterRadiationMozaic(const char* name) : EffectBandEngine(name) {
    setParams(kTypeSquare, 50, 50, 50, 5);
}

void FilterRadiationMozaic::setParams(int32_t type, int32_t centreX, int32_t centreY,
                                      int32_t clearRate, int32_t changeRate) {
    type_ = type;
    centreXPercent_ = std::clamp(centreX, kCentreMin, kCentreMax);
    centreYPercent_ = std::clamp(centreY, kCentreMin, kCentreMax);
    clearRate_ = std::clamp(clearRate, kClearRateMin, kClearRateMax);
    changeRate_ = std::clamp(changeRate, kChangeRateMin, kChangeRateMax);
    // Derived from the clamped rate, which keeps the growth above 1; the ring loop in layCells
    // needs that to widen its steps.
    growth_ = mozaicGrowth(changeRate_);
}

void FilterRadiationMozaic::getMargins(int32_t& top, int32_t& bottom, int32_t& left, int32_t& right,
                                       int32_t& bandRows, int32_t& writeMode) {
    top = left = right = 0;
    bottom = kBandHeight;
    bandRows = kBandHeight;
    writeMode = 1;
    // The cells depend on the area's size and the parameters, so a new run has to lay them again.
    cellsLaid_ = false;
    cells_.clear();
    bandCells_.clear();
}

std::vector<FilterRadiationMozaic::Cell> FilterRadiationMozaic::layCells(int32_t width,
                                                                         int32_t height) const {
    std::vector<Cell> cells;
    const auto cx = static_cast<float>(int64_t{width} * centreXPercent_ / 100);
    const auto cy = static_cast<float>(int64_t{height} * centreYPercent_ / 100);
    const auto diagonal =
        static_cast<int64_t>(std::sqrt(double(width) * width + double(height) * height));
    // Radius of the untouched disc: a 640 x 480 area at clear rate 50 gives 320 * 50 / 100 = 160.
    const int64_t r0 = int64_t{std::max(height / 2, width / 2)} * clearRate_ / 100;
    auto ring = [&](int64_t d, int64_t c, int32_t index) {
        if (c < 1) return;
        // Fits as many cells of width c as the circumference at radius d holds, the half cell
        // rounding to nearest. With d = 160 and c = 1 that is 1005 cells; with d = 0 it is none,
        // so the ring is skipped before the division by count.
        const auto count =
            static_cast<int64_t>((double(d) * 6.2831855 + double(c / 2)) / double(c));
        if (count < 1) return;
        const float step = 360.0f / static_cast<float>(count);
        // The ring reaches one pixel inside d, and each cell ends 1.1 steps after its start angle,
        // so neighbouring cells overlap instead of leaving seams.
        const auto outer = static_cast<float>(c + d), inner = static_cast<float>(d - 1);
        for (int64_t i = 0; i < count; ++i) {
            const double a1 = double(static_cast<float>(i) * step) * kMozaicDegreesToRadians;
            const double a2 =
                double((static_cast<float>(i) + 1.1f) * step) * kMozaicDegreesToRadians;
            const auto s1 = static_cast<float>(std::sin(a1)), c1 = static_cast<float>(std::cos(a1));
            const auto s2 = static_cast<float>(std::sin(a2)), c2 = static_cast<float>(std::cos(a2));
            Cell cell;
            cell.ring = index;
            // Sine goes to x and cosine to y, so angle 0 points down the picture and the angle
            // grows towards the right.
            cell.corners = {TmpPoint{cx + outer * s1, cy + outer * c1},
                            TmpPoint{cx + outer * s2, cy + outer * c2},
                            TmpPoint{cx + inner * s1, cy + inner * c1},
                            TmpPoint{cx + inner * s2, cy + inner * c2}};
            cells.push_back(cell);
        }
    };
    int32_t index = 0;
    ring(r0, 1, index);
    int64_t h = r0 + 1;
    float s = growth_;
    // The centre lies within the area, so no corner is farther away than the diagonal and the
    // rings cover the whole area. The cell size is s cut to an integer: at growth 1.125 the rings
    // stay one pixel deep until s reaches 1.125^6, about 2.03. Since s stays above 1, h advances
    // by at least one each time and the loop ends.
    while (h <= diagonal) {
        ++index;
        ring(h, static_cast<int64_t>(s), index);
        h = static_cast<int64_t>(static_cast<float>(h) + s);
        s *= growth_;
    }
    return cells;
}

// Takes a band-relative y and adds bandTop to reach the area row. Corners outside the area read
// the nearest edge pixel, and a non-finite coordinate reads column or row 0. The copy must not be
// empty, or the upper clamp bound falls below the lower one.
std::array<uint16_t, 4> FilterRadiationMozaic::sampleAt(float x, float y, int32_t bandTop) const {
    const float fy = y + static_cast<float>(bandTop);
    const auto sx = static_cast<int32_t>(
        std::clamp(std::isfinite(x) ? x : 0.0f, 0.0f, static_cast<float>(pixels_.width() - 1)));
    const auto sy = static_cast<int32_t>(
        std::clamp(std::isfinite(fy) ? fy : 0.0f, 0.0f, static_cast<float>(pixels_.height() - 1)));
    const uint16_t* p = pixels_.at(sx, sy);
    return {p[0], p[1], p[2], p[3]};
}

namespace {

std::array<uint16_t, 4> mozaicAverage(const std::array<std::array<uint16_t, 4>, 4>& samples) {
    std::array<uint16_t, 4> out{};
    for (size_t c = 0; c < 4; ++c) {
        uint32_t sum = 0;
        for (const auto& s : samples) sum += s[c];
        // Four 16-bit values fit easily in 32 bits; the shift divides by four and drops the
        // remainder, so a sum of 7 gives 1.
        out[c] = static_cast<uint16_t>(sum >> 2);
    }
    return out;
}

}  // namespace

void FilterRadiationMozaic::scan(const TmpPolygon& polygon) {
    // Quadrilaterals and triangles convert without allocating; circles take the general path.
    if (polygon.size() <= 5)
        fillShapeSpans(polygon, &RadiationMozaicSpans::pixel, &RadiationMozaicSpans::run, this,
                       0xFFFF, false);
    else
        fillPolygonSpans(polygon, &RadiationMozaicSpans::pixel, &RadiationMozaicSpans::run, this,
                         0xFFFF, false);
}

void FilterRadiationMozaic::paintCell(const Cell& cell, const EffectBand& band, int32_t bandTop) {
    std::array<TmpPoint, 4> p = cell.corners;
    float low = p[0].y - float(bandTop), high = low;
    for (TmpPoint& q : p) {
        q.y -= static_cast<float>(bandTop);
        low = std::min(low, q.y);
        high = std::max(high, q.y);
    }
    // Tested before any sampling, because the band lists also hold cells from neighbouring bands.
    if (high < 0.0f || low >= static_cast<float>(kBandHeight)) return;
    band_ = &band;
    auto corner = [&](size_t i) { return sampleAt(p[i].x, p[i].y, bandTop); };
    auto shifted = [](TmpPoint q, int32_t offset) {
        q.y += static_cast<float>(offset);
        return q;
    };
    if (type_ == kTypeSquare || type_ == kTypeTriangle) {
        // Moves the outline down just enough that no y is negative: low = -3.5 gives an offset of
        // 4 and a new top of 0.5. blend subtracts the same offset.
        rowOffset_ = low < 0.0f ? static_cast<int32_t>(1.0f - low) : 0;
        if (type_ == kTypeSquare) {
            colour_ = mozaicAverage({corner(0), corner(1), corner(2), corner(3)});
            polygon_.clear();
            // Corners 2 and 3 are swapped to walk round the edge; in stored order the outline
            // would cross itself.
            for (size_t i : {0, 1, 3, 2}) polygon_.add(shifted(p[i], rowOffset_));
            scan(polygon_);
            return;
        }
        // The diagonal alternates from ring to ring.
        const bool odd = cell.ring % 2 != 0;
        // Odd rings share the edge between corners 0 and 3, even rings the edge between 1 and 2.
        const std::array<std::array<size_t, 3>, 2> triangles =
            odd ? std::array<std::array<size_t, 3>, 2>{{{0, 3, 1}, {0, 2, 3}}}
                : std::array<std::array<size_t, 3>, 2>{{{0, 1, 2}, {1, 2, 3}}};
        for (const auto& t : triangles) {
            const float mx = (p[t[0]].x + p[t[1]].x + p[t[2]].x) * 0.33333334f;
            const float my = (p[t[0]].y + p[t[1]].y + p[t[2]].y) * 0.33333334f;
            colour_ = mozaicAverage(
                {sampleAt(mx, my, bandTop), corner(t[0]), corner(t[1]), corner(t[2])});
            polygon_.clear();
            for (size_t i : t) polygon_.add(shifted(p[i], rowOffset_));
            scan(polygon_);
        }
        return;
    }
    if (type_ != kTypeCircle) return;
    // Must come before the corners are moved by rowOffset_: corner reads p by reference and would
    // otherwise sample 1000 rows too low.
    colour_ = mozaicAverage({corner(0), corner(1), corner(2), corner(3)});
    rowOffset_ = 1000;
    for (TmpPoint& q : p) q.y += static_cast<float>(rowOffset_);
    const auto mx =
        static_cast<float>(static_cast<int32_t>((p[0].x + p[1].x + p[2].x + p[3].x) / 4.0f));
    const auto my =
        static_cast<float>(static_cast<int32_t>((p[0].y + p[1].y + p[2].y + p[3].y) / 4.0f));
    float ex = 0, ey = 0;
    for (const TmpPoint& q : p) {
        ex = std::max(ex, std::fabs(q.x - mx));
        ey = std::max(ey, std::fabs(q.y - my));
    }
    // Nine tenths of the larger half extent, in whole pixels: extents of 15.7 and 8.2 give 0.9 *
    // 15 = 13.5, so 13. Extents below 2 give radius 0.
    const auto radius =
        static_cast<float>(static_cast<int32_t>(0.9f * std::max(std::trunc(ex), std::trunc(ey))));
    // Each half circle is a single cubic curve, which rises to three quarters of its control
    // points' height; 1.33 * 0.75 brings the peak to about one radius.
    const float bulge = 1.33f * radius;
    const TmpPoint first[4] = {
        {mx - radius, my}, {mx - radius, my - bulge}, {mx + radius, my - bulge}, {mx + radius, my}};
    const TmpPoint second[4] = {
        {mx + radius, my}, {mx + radius, my + bulge}, {mx - radius, my + bulge}, {mx - radius, my}};
    polygon_.clear();
    for (const TmpPoint* curve : {first, second}) {
        polygon_.add(curve[0]);
        JQ::subdivideBezier(std::span<const TmpPoint, 4>(curve, 4), polygon_, 1.0f, 16, 16);
    }
    scan(polygon_);
}

bool FilterRadiationMozaic::processBand(JQ::Pinsel::Engine&, const EffectBand& band) {
    if (band.channels < 3) return true;
    const int32_t w = band.area.right - band.area.left + 1;
    const int32_t h = band.area.bottom - band.area.top + 1;
    const int32_t bandTop = band.originY - band.area.top;
    if (passIndex == 0) {
        if (bandTop == 0) pixels_.reset(w, h, {0, 0, 0, 0xFFFF});
        // storeRow reads just a band's first row, so each row is passed as a copy of the band with
        // its source pointers moved down.
        for (int32_t i = 0; i < band.rows; ++i) {
            EffectBand row = band;
            std::array<const uint16_t*, 3> src{band.src[0] + i * band.stride,
                                               band.src[1] + i * band.stride,
                                               band.src[2] + i * band.stride};
            row.src = src;
            row.srcOpacity = band.srcOpacity + i * band.stride;
            pixels_.storeRow(row, bandTop + i);
        }
        return true;
    }
    if (pixels_.empty() || bandTop >= pixels_.height()) return true;
    if (!cellsLaid_) {
        cells_ = layCells(pixels_.width(), pixels_.height());
        cellsLaid_ = true;
        // Sorting the cells into the bands their corners span (a band more on each side for
        // the rounding of the painter's own test) skips the rest, as the painter would.
        const int64_t bands = (int64_t{pixels_.height()} + kBandHeight - 1) / kBandHeight;
        bandCells_.assign(static_cast<size_t>(bands), {});
        for (size_t i = 0; i < cells_.size(); ++i) {
            float low = cells_[i].corners[0].y, high = low;
            for (const TmpPoint& q : cells_[i].corners) {
                low = std::min(low, q.y);
                high = std::max(high, q.y);
            }
            if (!std::isfinite(low) || !std::isfinite(high)) continue;
            // In an area of 100 rows, which has 4 bands, a cell from y = 70 to 100 covers bands 2
            // to 3, widened to 1 to 4 and clamped to 1 to 3.
            const auto first = static_cast<int64_t>(
                std::clamp(std::floor(low / kBandHeight) - 1.0f, 0.0f, float(bands - 1)));
            const auto last = static_cast<int64_t>(
                std::clamp(std::floor(high / kBandHeight) + 1.0f, 0.0f, float(bands - 1)));
            // Indices are appended in rising order, so every band keeps the laying order and outer
            // rings blend over inner ones where they overlap.
            for (int64_t b = first; b <= last; ++b)
                bandCells_[static_cast<size_t>(b)].push_back(static_cast<uint32_t>(i));
        }
    }
    // Relies on bands starting at multiples of kBandHeight from the area's top.
    const auto index = static_cast<size_t>(bandTop / kBandHeight);
    if (index < bandCells_.size())
        for (uint32_t i : bandCells_[index]) paintCell(cells_[i], band, bandTop);
    // The band belongs to the caller, so the pointer is not kept beyond this call.
    band_ = nullptr;
    return true;
}
