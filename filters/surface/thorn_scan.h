#pragma once
// The anti-aliased scan of one thorn face. A row's writes depend only on where the face's edges
// cross that row and the row before, so the rows can be taken in drawing order (painting
// straight into the planes) or from the last to the first (gathering the visible writes from
// the last one back); both hand the same writes to a sink.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "filters/surface/thorn_kernel.h"

// The colour a mix leaves: the face's tone by weight w over the old value (keep = 1 - w).
inline uint16_t thornMixed(double tone, uint16_t old, double w) {
    const double keep = 1.0 - w;
    return static_cast<uint16_t>(tone * w + old * keep);
}

// floor for the scan's coordinates, which lie far inside the range of int64_t; inline, as the
// library call costs more than the rest of a row's arithmetic. (A -0 comes back as +0; every
// use compares or converts it, where the two agree.)
inline double thornFloor(double x) {
    const auto t = static_cast<double>(static_cast<int64_t>(x));
    return t > x ? t - 1.0 : t;
}

// Pixels x0 .. x1 of row y mixed by (x - before) / steps, or 1 minus that when falling.
struct ThornRamp {
    int32_t y;
    int64_t x0, x1, before;
    double steps;
    bool falling;
};

// The writes of one scanned row in drawing order, already cut to the area's columns and the
// rows being painted.
// Only the flags start set: a row is worked out millions of times, and each other field is
// read only under its flag.
struct ThornRowWrites {
    bool leftBlend = false, leftRamp = false, rightBlend = false, rightRamp = false, fill = false;
    int32_t y;
    int32_t leftX, rightX;
    double leftW, rightW;
    ThornRamp left, right;
    int64_t from, to;  // the filled pixels of row y, to excluded
};

// A face's edges and the rows it scans for the rows [rowBegin, rowEnd) of a W x H area.
class ThornEdges {
  public:
    ThornEdges(int32_t width, int32_t height, const ThornFace& face, int32_t rowBegin,
               int32_t rowEnd)
        : width_(width),
          rowBegin_(rowBegin),
          rowEnd_(rowEnd),
          xa_(face.v[0][0]),
          xb_(face.v[1][0]),
          xc_(face.v[2][0]),
          ya_(face.v[0][1]),
          yb_(face.v[1][1]),
          yc_(face.v[2][1]),
          ab_(yb_ != ya_),
          ac_(yc_ != ya_),
          bc_(yc_ != yb_) {
        // Each row's edge blends look at the row before, so the scan starts a row early.
        first_ = std::max({ya_, 0, rowBegin - 1});
        last_ = std::min({yc_, height - 1, rowEnd});
        if (!ac_) last_ = first_ - 1;  // with no edge at all nothing is drawn
    }

    int32_t firstRow() const { return first_; }
    int32_t lastRow() const { return last_; }

    // Bounds of the pixels the scanned rows can write: within a pixel of the edges over those
    // rows, and one more for the rounding of the bound itself.
    std::array<int64_t, 2> reach() const {
        double lo = std::numeric_limits<double>::max(), hi = std::numeric_limits<double>::lowest();
        const auto edge = [&](double x0, int32_t y0, double x1, int32_t y1) {
            const int32_t from = std::max(y0, first_), to = std::min(y1, last_);
            if (from > to) return;
            const double slope = y1 != y0 ? (x1 - x0) / (y1 - y0) : 0;
            const double a = x0 + slope * (from - y0), b = y1 != y0 ? x0 + slope * (to - y0) : x1;
            lo = std::min({lo, a, b});
            hi = std::max({hi, a, b});
        };
        edge(xa_, ya_, xb_, yb_);
        edge(xa_, ya_, xc_, yc_);
        edge(xb_, yb_, xc_, yc_);
        return {static_cast<int64_t>(thornFloor(lo)) - 2, static_cast<int64_t>(thornFloor(hi)) + 2};
    }

    // The span [s, e] where the edges cross row y.
    std::array<double, 2> ends(int32_t y) const {
        std::array<double, 3> cross{};
        int32_t n = 0;
        if (ab_ && y <= (bc_ ? yb_ - 1 : yb_))
            cross[n++] = xa_ + (xb_ - xa_) * (y - ya_) / (yb_ - ya_);
        cross[n++] = xa_ + (xc_ - xa_) * (y - ya_) / (yc_ - ya_);
        if (bc_ && y >= yb_) cross[n++] = xb_ + (xc_ - xb_) * (y - yb_) / (yc_ - yb_);
        if (n == 1) return {cross[0], cross[0]};
        return {std::min(cross[0], cross[1]), std::max(cross[0], cross[1])};
    }

    // Where the fill of a row with span start s begins (past a blended left end).
    double fillStart(double s) const {
        const double u = thornFloor(s);
        return s - u != 0 && u >= 0 && u < width_ ? s + 1 : s;
    }

    // The writes of row y with span [s, e], after a row whose fill began at m and whose span
    // ended at l (both -1 for the first row scanned).
    ThornRowWrites row(int32_t y, std::array<double, 2> span, double m, double l) const {
        ThornRowWrites w;
        w.y = y;
        const double s = span[0], e = span[1];
        const bool inside = rowInside(y);
        const double u = thornFloor(s);
        const double phi = s - u;
        double start = s;
        if (phi != 0 && u >= 0 && u < width_) {
            w.leftBlend = inside;
            w.leftX = static_cast<int32_t>(u);
            w.leftW = 1.0 - phi;
            start = s + 1;
        }
        if (m != -1 && std::fabs(s - m) >= 2) {
            const auto count = static_cast<int32_t>(std::fabs(s - m));
            const int32_t at = s <= m ? y - 1 : y;
            const auto first = static_cast<int32_t>(thornFloor(std::min(s, m) + 1));
            w.leftRamp = ramp(first, count, at, false, w.left);
        }
        const double t = e + 1;
        const double vEnd = thornFloor(t);
        const double psi = t - vEnd;
        if (psi != 0 && vEnd >= 0 && vEnd < width_) {
            w.rightBlend = inside;
            w.rightX = static_cast<int32_t>(vEnd);
            w.rightW = psi;
        }
        const auto lEnd = static_cast<int64_t>(l);
        const auto vInt = static_cast<int64_t>(vEnd);
        if (l != -1 && std::llabs(vInt - lEnd) >= 2) {
            const int64_t count = std::llabs(vInt - lEnd);
            const int32_t at = t >= l ? y - 1 : y;
            const auto first = static_cast<int32_t>(t < l ? thornFloor(t) : thornFloor(l));
            w.rightRamp = ramp(first, count, at, true, w.right);
        }
        w.from = std::max<int64_t>(0, static_cast<int64_t>(thornFloor(start)));
        w.to = std::min<int64_t>(width_, vInt);
        w.fill = w.from < w.to && inside;
        return w;
    }

  private:
    bool rowInside(int32_t y) const { return y >= rowBegin_ && y < rowEnd_; }

    // Pixels first .. first + count - 1 of row y weighted i / (count + 1), i counted from 1.
    bool ramp(int64_t first, int64_t count, int32_t y, bool falling, ThornRamp& out) const {
        if (!rowInside(y)) return false;
        const int64_t iFrom = std::max<int64_t>(1, 1 - first);
        const int64_t iTo = std::min<int64_t>(count, int64_t{width_} - first);
        if (iFrom > iTo) return false;
        out = {
            y,      first - 1 + iFrom, first - 1 + iTo, first - 1, static_cast<double>(count + 1),
            falling};
        return true;
    }

    int32_t width_, rowBegin_, rowEnd_;
    double xa_, xb_, xc_;
    int32_t ya_, yb_, yc_;
    bool ab_, ac_, bc_;
    int32_t first_ = 0, last_ = -1;
};

// Hands the writes of a face's rows in [rowBegin, rowEnd) to the sink in drawing order:
//   blend(x, y, w)     mixes pixel (x, y) by weight w;
//   ramp(r)            mixes the pixels of a ramp;
//   fill(from, to, y)  sets pixels from .. to - 1 of row y, opacity included.
template <typename Sink>
void thornScanFace(int32_t width, int32_t height, const ThornFace& face, int32_t rowBegin,
                   int32_t rowEnd, Sink& sink) {
    const ThornEdges edges(width, height, face, rowBegin, rowEnd);
    double m = -1, l = -1;
    for (int32_t y = edges.firstRow(); y <= edges.lastRow(); ++y) {
        const auto span = edges.ends(y);
        const ThornRowWrites w = edges.row(y, span, m, l);
        if (w.leftBlend) sink.blend(w.leftX, y, w.leftW);
        if (w.leftRamp) sink.ramp(w.left);
        if (w.rightBlend) sink.blend(w.rightX, y, w.rightW);
        if (w.rightRamp) sink.ramp(w.right);
        if (w.fill) sink.fill(w.from, w.to, y);
        m = edges.fillStart(span[0]);
        l = (span[1] + 1) - 1;
    }
}

// The same writes from the last to the first, leaving out the rows whose writes the sink says
// would not show: hidden(y, lo, hi) when pixels lo .. hi of row y are all covered.
template <typename Sink>
void thornScanFaceBackwards(const ThornEdges& edges, Sink& sink) {
    if (edges.lastRow() < edges.firstRow()) return;
    auto span = edges.ends(edges.lastRow());
    for (int32_t y = edges.lastRow(); y >= edges.firstRow(); --y) {
        const bool after = y > edges.firstRow();
        const std::array<double, 2> before = after ? edges.ends(y - 1) : span;
        // A row writes rows y and y - 1 from floor(lo) - 1 to floor(hi) + 1 of the spans of both
        // (the ramps' ends go through a rounding of the span end); a truncation lies within one
        // of the floor.
        const auto from = static_cast<int64_t>(std::min(span[0], before[0])) - 2;
        const auto to = static_cast<int64_t>(std::max(span[1], before[1])) + 2;
        if (sink.hidden(y, from, to) && sink.hidden(y - 1, from, to)) {
            span = before;
            continue;
        }
        const double m = after ? edges.fillStart(before[0]) : -1;
        const double l = after ? (before[1] + 1) - 1 : -1;
        const ThornRowWrites w = edges.row(y, span, m, l);
        if (w.fill) sink.fill(w.from, w.to, y);
        if (w.rightRamp) sink.ramp(w.right);
        if (w.rightBlend) sink.blend(w.rightX, y, w.rightW);
        if (w.leftRamp) sink.ramp(w.left);
        if (w.leftBlend) sink.blend(w.leftX, y, w.leftW);
        span = before;
    }
}
