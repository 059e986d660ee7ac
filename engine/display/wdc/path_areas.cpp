/*
 * Inverts the pixels of a bottom-up 24-bit image that lie inside at least one of the given paths.
 * For each pixel row, invertPathAreas gets from crossingsAt the sorted positions where a path cuts
 * the row's centre line, marks the spans between pairs of them, and then flips the marked pixels.
 */
#include "engine/display/wdc/path_areas.h"

#include <algorithm>
#include <cmath>

namespace JQ {

namespace {

// Where the polygons' edges cross the horizontal line y (each polygon closed back to its start).
void crossingsAt(const TmpPolyPolygon& path, double y, std::vector<double>& xs) {
    xs.clear();
    for (const TmpPolygon& polygon : path) {
        const int32_t n = polygon.count;
        if (n < 3) continue;
        for (int32_t i = 0; i < n; ++i) {
            const TmpPoint& a = polygon[i];
            const TmpPoint& b = polygon[(i + 1) % n];
            const double ay = a.y, by = b.y;
            // Half-open in y, so a vertex on the line counts once for the two edges at it.
            if ((ay <= y && y < by) || (by <= y && y < ay))
                xs.push_back(a.x + (y - ay) * (double(b.x) - a.x) / (by - ay));
        }
    }
    // Crossings of all the path's polygons are sorted together, so pairing them fills by the
    // even-odd rule and a polygon inside another cuts a hole.
    std::sort(xs.begin(), xs.end());
}

}  // namespace

void invertPathAreas(std::span<uint8_t> bits, int32_t stride, int32_t width, int32_t height,
                     IntPoint at, const std::vector<TmpPolyPolygon>& areas) {
    if (width <= 0 || height <= 0 || areas.empty()) return;
    // A buffer too short for all rows is left untouched.
    if (bits.size() < size_t(height) * size_t(stride)) return;
    std::vector<FRectF> bounds(areas.size());
    for (size_t i = 0; i < areas.size(); ++i) areas[i].bounds(bounds[i]);
    // Marks are set, not toggled, so a pixel covered by two paths is still inverted only once.
    std::vector<uint8_t> inside(static_cast<size_t>(width));
    std::vector<double> xs;
    for (int32_t r = 0; r < height; ++r) {
        const double y = double(at.y) + r + 0.5;
        std::fill(inside.begin(), inside.end(), uint8_t{0});
        bool any = false;
        for (size_t i = 0; i < areas.size(); ++i) {
            const FRectF& b = bounds[i];
            if (!b.valid() || y < b.y0 || y > b.y1 || b.x1 < at.x || b.x0 > at.x + width) continue;
            crossingsAt(areas[i], y, xs);
            for (size_t k = 0; k + 1 < xs.size(); k += 2) {
                // Pixels whose centre lies between the two crossings.
                const double from = std::ceil(xs[k] - 0.5) - at.x;
                // Rounding both ends the same way leaves the right end out: with at.x 0, crossings
                // at 2.3 and 5.5 give 2 and 5, so pixels 2, 3 and 4 are marked.
                const double to = std::ceil(xs[k + 1] - 0.5) - at.x;
                // Clamped while still a double, because converting a value outside the int32_t
                // range would be undefined.
                const auto x0 = int32_t(std::clamp(from, 0.0, double(width)));
                const auto x1 = int32_t(std::clamp(to, 0.0, double(width)));
                for (int32_t x = x0; x < x1; ++x) inside[size_t(x)] = 1;
                any = any || x1 > x0;
            }
        }
        if (!any) continue;
        // Row 0 is the top of the image but the last in the buffer: with height 64 it starts 63
        // strides in.
        uint8_t* row = bits.data() + size_t(height - 1 - r) * size_t(stride);
        for (int32_t x = 0; x < width; ++x)
            if (inside[size_t(x)])
                for (int c = 0; c < 3; ++c) row[3 * x + c] = uint8_t(255 - row[3 * x + c]);
    }
}

}  // namespace JQ
