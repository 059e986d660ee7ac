/*
 * Paints a chain of random strokes, each starting where the last one ended. render sets the area
 * fields first: strokes work in area-relative coordinates, and colourPoints adds the area's corner
 * back before it reads or writes a pixel. linePixels and curvePixels turn a stroke into an ordered
 * list of points, which colourPoints walks in runs of `piece`. Points outside the area stay in the
 * list, so the runs keep their length, and are dropped just before writing.
 */
#include "filters/third/engines/filter_slash.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/pinsel/engine.h"
#include "filters/common/runtime_random.h"

namespace {

// Steps of a 16.16 line. The sums are 64-bit: a 32-bit position overflows past about 10900
// pixels of line length.
struct SlashSteps {
    int64_t x = 0, y = 0;
    int32_t count = 0;
};

// The longer axis moves one whole pixel per step, the other a fraction of one. The steps point
// from e back to s, so callers subtract them: (0, 0) to (4, 2) gives x = -65536, y = -32768 and
// count 4, hence the pixels (0, 0), (1, 0), (2, 1), (3, 1).
SlashSteps slashStepsOf(IntPoint s, IntPoint e) {
    const int64_t dx = int64_t{s.x} - e.x, dy = int64_t{s.y} - e.y;
    SlashSteps st;
    st.count = static_cast<int32_t>(std::max(std::llabs(dx), std::llabs(dy)));
    // Equal points leave here with zero steps; the divisor below would be 0.
    if (st.count == 0) return st;
    if (std::llabs(dy) < std::llabs(dx)) {
        st.x = dx > 0 ? 65536 : -65536;
        st.y = dy * 65536 / std::llabs(dx);
    } else {
        st.x = dx * 65536 / std::llabs(dy);
        st.y = dy > 0 ? 65536 : -65536;
    }
    return st;
}

// The shift rounds down, below zero too: -32768, half a pixel left of 0, lands on -1.
IntPoint slashPixel(int64_t x, int64_t y) {
    return {static_cast<int32_t>(x >> 16), static_cast<int32_t>(y >> 16)};
}

int64_t slashRound(int64_t v) {
    return (v + 32768) >> 16;
}

// Splits the cubic at its middle (de Casteljau) and writes the midpoint between the two recursive
// calls, so the points come out in order along the curve. Each call that splits adds one point, so
// depth 16 bounds the output at 65535.
void slashSubdivide(const int64_t (&p)[4][2], int32_t depth, bool top, std::vector<IntPoint>& out) {
    if (depth <= 0) return;
    // The test looks at the ends alone, so a curve that returns to its start would seem finished
    // at once; `top` forces the first split.
    if (!top && std::llabs(slashRound(p[3][0]) - slashRound(p[0][0])) <= 1 &&
        std::llabs(slashRound(p[3][1]) - slashRound(p[0][1])) <= 1)
        return;
    int64_t left[4][2], right[4][2];
    for (int k = 0; k < 2; ++k) {
        const int64_t p01 = (p[0][k] + p[1][k]) >> 1, p12 = (p[1][k] + p[2][k]) >> 1;
        const int64_t p23 = (p[2][k] + p[3][k]) >> 1;
        const int64_t p012 = (p01 + p12) >> 1, p123 = (p12 + p23) >> 1;
        const int64_t mid = (p012 + p123) >> 1;
        left[0][k] = p[0][k], left[1][k] = p01, left[2][k] = p012, left[3][k] = mid;
        right[0][k] = mid, right[1][k] = p123, right[2][k] = p23, right[3][k] = p[3][k];
    }
    slashSubdivide(left, depth - 1, false, out);
    out.push_back({static_cast<int32_t>(slashRound(left[3][0])),
                   static_cast<int32_t>(slashRound(left[3][1]))});
    slashSubdivide(right, depth - 1, false, out);
}

}  // namespace

std::vector<IntPoint> FilterSlash::linePixels(IntPoint s, IntPoint e) {
    const SlashSteps st = slashStepsOf(s, e);
    std::vector<IntPoint> out;
    out.reserve(static_cast<size_t>(st.count));
    int64_t x = int64_t{s.x} << 16, y = int64_t{s.y} << 16;
    for (int32_t i = 0; i < st.count; ++i) {
        out.push_back(slashPixel(x, y));
        x -= st.x;
        y -= st.y;
    }
    return out;
}

std::vector<IntPoint> FilterSlash::curvePixels(const int64_t (&p)[4][2]) {
    std::vector<IntPoint> out{
        {static_cast<int32_t>(slashRound(p[0][0])), static_cast<int32_t>(slashRound(p[0][1]))}};
    slashSubdivide(p, 16, true, out);
    return out;
}

template <class Ahead>
void FilterSlash::colourPoints(const std::vector<IntPoint>& points, Ahead ahead) {
    uint16_t a = 0, b = 0;
    const auto n = static_cast<int32_t>(points.size());
    for (int32_t i = 0; i < n; ++i) {
        const IntPoint here{areaLeft_ + points[size_t(i)].x, areaTop_ + points[size_t(i)].y};
        const int32_t phase = i % piece;
        if (phase == 0) {
            getPix(here, first_, srcPlanes);
            a = getSingle(here, srcOpacity);
            if (gradation) {
                const IntPoint later = ahead(i);
                const IntPoint there{areaLeft_ + later.x, areaTop_ + later.y};
                getPix(there, second_, srcPlanes);
                b = getSingle(there, srcOpacity);
            }
        }
        const IntPoint rel = points[size_t(i)];
        // Clipping comes after the colour pick: a piece that starts outside and enters the area
        // later still needs the colour taken at its first point.
        if (rel.x < 0 || rel.x >= areaWidth_ || rel.y < 0 || rel.y >= areaHeight_) continue;
        if (!gradation) {
            putPix(here, first_);
            putSingle(here, a);
            continue;
        }
        // Runs from 0 on a piece's first point to 1 on its last: with piece = 5 it is 0, 0.25,
        // 0.5, 0.75, 1. A piece of 1 would divide 0 by 0.
        const float t =
            piece == 1 ? 0.0f : static_cast<float>(phase) / static_cast<float>(piece - 1);
        // A (1 - t) + B t as a step from A, so equal ends give exactly their value.
        auto mix = [t](uint16_t from, uint16_t to) {
            const auto f = static_cast<float>(from);
            return static_cast<uint16_t>(
                std::clamp(f + t * (static_cast<float>(to) - f), 0.0f, 65535.0f));
        };
        mixed_ = first_;
        for (int32_t c = 0; c < mixed_.size(); ++c)
            *mixed_.at(c) = mix(first_.get(c), second_.get(c));
        putPix(here, mixed_);
        putSingle(here, mix(a, b));
    }
}

void FilterSlash::drawLine(IntPoint s, IntPoint e) {
    const SlashSteps st = slashStepsOf(s, e);
    const int64_t x0 = int64_t{s.x} << 16, y0 = int64_t{s.y} << 16;
    colourPoints(linePixels(s, e), [&](int32_t i) {
        // Gives the same positions as the repeated subtraction in linePixels but may run past e,
        // so the last piece blends towards a point on the line's extension.
        const int64_t k = int64_t{i} + piece;
        return slashPixel(x0 - k * st.x, y0 - k * st.y);
    });
}

// Draws seven lines. The points at 0, 1/4 and 2/4 of the way each send out a quarter-length vector
// turned by 10 degrees, then by -20; the last line closes at e. From (0, 0) to (400, 0) the
// corners are (98, 17), (93, -34), (198, 17), (193, -34), (298, 17), (293, -34).
void FilterSlash::drawZigzag(IntPoint s, IntPoint e) {
    const float qx = static_cast<float>(e.x - s.x) / 4.0f;
    const float qy = static_cast<float>(e.y - s.y) / 4.0f;
    auto turned = [&](double angle) {
        const double c = std::cos(angle), n = std::sin(angle);
        return std::pair{static_cast<float>(qx * c - qy * n), static_cast<float>(qx * n + qy * c)};
    };
    const auto q1 = turned(0.1745329277777778);
    const auto q2 = turned(-0.3490658555555556);
    IntPoint previous = s;
    for (int32_t k = 0; k < 3; ++k) {
        const float bx = static_cast<float>(s.x) + static_cast<float>(k) * qx;
        const float by = static_cast<float>(s.y) + static_cast<float>(k) * qy;
        const IntPoint p1{static_cast<int32_t>(bx + q1.first),
                          static_cast<int32_t>(by + q1.second)};
        const IntPoint p2{static_cast<int32_t>(bx + q2.first),
                          static_cast<int32_t>(by + q2.second)};
        drawLine(previous, p1);
        drawLine(p1, p2);
        previous = p2;
    }
    drawLine(previous, e);
}

void FilterSlash::drawCurve(IntPoint s, IntPoint e) {
    // The lower bound of 1 keeps the remainders below defined when s equals e.
    const int32_t d = std::max({std::abs(e.y - s.y), std::abs(e.x - s.x), 1});
    const int32_t f = runtimeRandom() % d;
    const int32_t g = runtimeRandom() % d;
    const int32_t h = runtimeRandom() % d;
    const int32_t l = runtimeRandom() % d;
    // The clamps hold one coordinate of each control point inside the area. The other may leave
    // it, and the curve with it, which colourPoints then clips.
    const int64_t c1x = std::clamp(s.x + g - d / 2, 0, areaWidth_ - 1);
    const int64_t c1y = s.y + f - d / 2;
    const int64_t c2x = e.x + l - d / 2;
    const int64_t c2y = std::clamp(e.y + h - d / 2, 0, areaHeight_ - 1);
    const int64_t p[4][2] = {{int64_t{s.x} << 16, int64_t{s.y} << 16},
                             {c1x << 16, c1y << 16},
                             {c2x << 16, c2y << 16},
                             {int64_t{e.x} << 16, int64_t{e.y} << 16}};
    const std::vector<IntPoint> points = curvePixels(p);
    colourPoints(points, [&](int32_t i) {
        // Unlike a line, a curve has no extension to read from, so the look-ahead stops at its
        // last point.
        return points[static_cast<size_t>(
            std::min<int64_t>(int64_t{i} + piece, static_cast<int64_t>(points.size()) - 1))];
    });
}

void FilterSlash::render(JQ::Pinsel::Engine& pinsel, const BoundRect& work) {
    areaWidth_ = std::abs(work.right - work.left) + 1;
    areaHeight_ = std::abs(work.bottom - work.top) + 1;
    areaLeft_ = work.left;
    areaTop_ = work.top;
    const int32_t w = areaWidth_, h = areaHeight_;
    const int64_t longest = std::max(w, h);
    const int64_t n = strokeType == slashZigzag ? longest * 3 / 2 : longest * 2;
    progressBegin(pinsel, static_cast<int32_t>(n));

    IntPoint start{w / 2, h / 2};
    IntPoint end;
    end.y = runtimeRandom() % h;
    end.x = runtimeRandom() % w;

    JQ::PixVec black;
    for (int32_t i = 0; i < channelCount; ++i) black.add(0);
    for (int32_t y = work.top; y <= work.bottom; ++y)
        for (int32_t x = work.left; x <= work.right; ++x) {
            putPix({x, y}, black);
            putSingle({x, y}, 0xFFFF);
        }

    for (int64_t k = 0; k < n; ++k) {
        if (strokeType == slashZigzag)
            drawZigzag(start, end);
        else if (strokeType == slashCurve)
            drawCurve(start, end);
        else
            drawLine(start, end);
        start = end;
        end.y = runtimeRandom() % h;
        end.x = runtimeRandom() % w;
        // Takes effect from the second stroke on. The + 1 keeps piece off 0, by which colourPoints
        // divides.
        if (randomSize) piece = runtimeRandom() % pieceSize + 1;
        progressStep(pinsel, 1);
    }
    progressEnd(pinsel);
}
