/*
 * Works out how many sheets a band gets and builds the polygon of a single sheet. Straight-edged
 * shapes are placed directly as points on one or two circles; curved ones are written as a Bezier
 * chain, flattened, and, except for the blob, turned by a random angle. The random numbers come
 * from one shared sequence, so adding, dropping or reordering a draw in one shape changes the
 * sheets that follow it.
 */
#include "filters/third/engines/cellophane_sheets.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "engine/bitmap/geometry/bezier_subdivide.h"
#include "filters/common/runtime_random.h"

namespace {

constexpr double kCellophaneDegree = 3.1415927 / 180.0;

// n is the divisor and must not be 0; callers whose bound comes from the sheet size have to see to
// that.
int32_t cellophaneRand(int32_t n) {
    return runtimeRandom() % n;
}

// Points at the given angles (degrees) and radius, as (x + r sin a, y + r cos a).
TmpPolygon cellophaneSinCos(float x, float y, float r, std::initializer_list<int32_t> angles) {
    // Angle 0 points along +y here and grows towards +x, unlike the star points, where it points
    // along +x.
    TmpPolygon p(1);
    for (const int32_t a : angles) {
        const double t = a * kCellophaneDegree;
        p.add({static_cast<float>(x + r * std::sin(t)), static_cast<float>(y + r * std::cos(t))});
    }
    return p;
}

// Alternating outer and inner points of a star of n points, as (x + r cos a, y + r sin a).
TmpPolygon cellophaneStarPoints(float x, float y, int32_t n, float outer, float inner) {
    const int32_t c = cellophaneRand(180);
    // Whole degrees: the star closes evenly because 360 divides by n and the step by 2. Five
    // points give 72 and 36 degrees, six give 60 and 30; an n such as 7 would leave a wider last
    // gap.
    const int32_t step = 360 / n;
    TmpPolygon p(1);
    for (int32_t i = 0; i < n; ++i)
        for (const auto& [a, r] :
             {std::pair{step * i + c, outer}, {step * i + c + step / 2, inner}}) {
            const double t = a * kCellophaneDegree;
            p.add(
                {static_cast<float>(x + r * std::cos(t)), static_cast<float>(y + r * std::sin(t))});
        }
    return p;
}

// Turns the points by degrees about (px, py).
void cellophaneTurn(TmpPolygon& p, float px, float py, int32_t degrees) {
    const double t = degrees * kCellophaneDegree;
    const double c = std::cos(t), s = std::sin(t);
    for (int32_t i = 0; i < p.size(); ++i) {
        // Both offsets are taken before the point is overwritten, since each new coordinate needs
        // the two old ones.
        const double dx = p[i].x - px, dy = p[i].y - py;
        p[i] = {static_cast<float>(px + dx * c - dy * s), static_cast<float>(py + dx * s + dy * c)};
    }
}

// Takes a chain of cubics that share their end points, so it holds 3k + 1 points: 4 for the half
// moon, 7 for the closed curves, 10 for the blob. The result is marked closed even where the curve
// ends away from its start.
TmpPolygon cellophaneFlatten(const TmpPolygon& chain) {
    TmpPolygon out(1);
    JQ::flattenBezierChain(chain, out, 1.0f, 16);
    out.closed = 1;
    return out;
}

TmpPolygon cellophaneChain(std::initializer_list<TmpPoint> points) {
    TmpPolygon p(1);
    for (const TmpPoint& q : points) p.add(q);
    return p;
}

}  // namespace

int32_t cellophaneSheetsPerBand(int32_t shape, int32_t maxSide, int32_t s) {
    // Widened so that the integer products below cannot overflow before the division. With maxSide
    // 1000 and s 64 a band gets 62 triangles, 34 squares or 156 lines; the quotients are cut, not
    // rounded, and s must not be 0.
    const int64_t m = maxSide;
    switch (shape) {
        case cellophaneTriangle:
            return static_cast<int32_t>(m * 4 / s);
        case cellophaneSquare:
            return static_cast<int32_t>(static_cast<float>(m) * 2.2f / s);
        case cellophaneLine:
            return static_cast<int32_t>(m * 10 / s);
        case cellophaneCircle:
        case cellophaneHalfMoon:
        case cellophaneStar:
            return static_cast<int32_t>(m * 2 / s);
        case cellophaneHeart:
            return static_cast<int32_t>(m * 3 / s);
        case cellophaneLeaf:
            return static_cast<int32_t>(m * 4 / s);
        case cellophaneCrystal:
            return static_cast<int32_t>(m * 5 / s);
        case cellophaneBlob:
            return static_cast<int32_t>(static_cast<double>(m) * 4.5 / s);
        default:
            // An unknown shape gets no sheets, matching the empty polygon that cellophaneOutline
            // returns for it.
            return 0;
    }
}

TmpPolygon cellophaneOutline(int32_t shape, float x, float y, int32_t span) {
    const int32_t t = span;
    const int32_t r = t / 2;
    const auto fr = static_cast<float>(r);
    switch (shape) {
        case cellophaneTriangle: {
            const int32_t d = cellophaneRand(360);
            // A draw of 15 puts the corners exactly 120 and 240 degrees from the first; other
            // draws make the triangle irregular. The corners stay on the circle of radius r.
            const int32_t b = d + 105 + cellophaneRand(31);
            const int32_t c = d + 225 + cellophaneRand(31);
            return cellophaneSinCos(x, y, fr, {d, b, c});
        }
        case cellophaneSquare: {
            const int32_t d = cellophaneRand(360);
            // As with the triangle, a draw of 15 gives the regular figure, here at 90, 180 and 270
            // degrees from the first corner.
            const int32_t b = d + 75 + cellophaneRand(31);
            const int32_t c = d + 165 + cellophaneRand(31);
            const int32_t e = d + 255 + cellophaneRand(31);
            return cellophaneSinCos(x, y, fr, {d, b, c, e});
        }
        case cellophaneLine: {
            const int32_t d = cellophaneRand(180);
            // Two pairs of points 10 degrees apart on opposite sides of the circle make a thin
            // strip, about 0.17 r wide at its ends.
            return cellophaneSinCos(x, y, fr, {d, d + 180, d + 190, d + 350});
        }
        case cellophaneCircle: {
            // The half width is cut by a random amount, which makes an oval. The lower bound of 1
            // keeps the modulus from being 0 for a span below 3.
            const auto h = static_cast<float>(t / 2 - cellophaneRand(std::max(t / 3, 1)));
            // A cubic whose two control points lie v off its chord reaches only three quarters of
            // v, so 1.4 r yields a half height of about 1.05 r.
            const auto v = static_cast<float>(static_cast<int32_t>(fr * 1.4f));
            TmpPolygon p = cellophaneFlatten(cellophaneChain({{x - h, y},
                                                              {x - h, y - v},
                                                              {x + h, y - v},
                                                              {x + h, y},
                                                              {x + h, y + v},
                                                              {x - h, y + v},
                                                              {x - h, y}}));
            // The oval looks the same after a half turn, so angles below 180 cover its positions;
            // the half moon and the heart need the full 360.
            cellophaneTurn(p, x, y, cellophaneRand(180));
            return p;
        }
        case cellophaneHalfMoon: {
            // The half width is 4/7 of the span, so the straight edge is longer than the span: a
            // span of 70 gives an edge of 80.
            const auto e = static_cast<float>(t * 4 / 7);
            const auto v = static_cast<float>(static_cast<int32_t>(e * 1.4f));
            TmpPolygon p = cellophaneFlatten(
                cellophaneChain({{x - e, y}, {x - e, y - v}, {x + e, y - v}, {x + e, y}}));
            p.add({x + e, y});  // the straight edge back to the start closes the half disc
            cellophaneTurn(p, x, y, cellophaneRand(360));
            return p;
        }
        case cellophaneStar:
            return cellophaneStarPoints(x, y, 5, fr, static_cast<float>(t / 4));
        case cellophaneHeart: {
            // For a span of 64, f is 40, g 20 and q 10: the notch lies at (x, y), the tip at (x, y
            // + 40), and the two halves mirror each other about x.
            const auto f = static_cast<float>(static_cast<int32_t>(static_cast<float>(t) * 0.625f));
            const auto fi = static_cast<int32_t>(f);
            const auto g = static_cast<float>(fi / 2);
            const float u = y - 1.3f * g;
            const auto q = static_cast<float>(fi / 4);
            TmpPolygon p = cellophaneFlatten(cellophaneChain({{x, y + f},
                                                              {x - f, y + q},
                                                              {x - g, u},
                                                              {x, y},
                                                              {x + g, u},
                                                              {x + f, y + q},
                                                              {x, y + f}}));
            // The pivot is the tip and not (x, y), so the turn also carries the notch around a
            // circle of radius f.
            cellophaneTurn(p, x, y + f, cellophaneRand(360));
            return p;
        }
        case cellophaneLeaf: {
            // A span of 64 gives w 16 and k 4: the leaf is 64 long and, as the curve reaches three
            // quarters of w, about 24 wide.
            const auto w = static_cast<float>(t / 4);
            const auto k = static_cast<float>(t / 16);
            TmpPolygon p = cellophaneFlatten(cellophaneChain({{x, y + fr},
                                                              {x - w, y + k},
                                                              {x - w, y - k},
                                                              {x, y - fr},
                                                              {x + w, y - k},
                                                              {x + w, y + k},
                                                              {x, y + fr}}));
            cellophaneTurn(p, x, y, cellophaneRand(180));
            return p;
        }
        case cellophaneCrystal:
            // The inner radius is about a sixth of the outer one, against a half for the star, so
            // the points become needles: a span of 48 gives 24 and 4.
            return cellophaneStarPoints(x, y, 6, fr, static_cast<float>(t / 12));
        case cellophaneBlob: {
            TmpPolygon chain(1);
            for (int32_t i = 0; i < 10; ++i) {
                // Two draws per point, x first. The clamp below keeps the control points, and with
                // them the curve, from going left of or above 0; the far sides are not limited
                // here.
                const auto px = x + static_cast<float>(cellophaneRand(t) - t / 2);
                const auto py = y + static_cast<float>(cellophaneRand(t) - t / 2);
                chain.add({std::max(px, 0.0f), std::max(py, 0.0f)});
            }
            return cellophaneFlatten(chain);
        }
        default:
            return TmpPolygon(1);
    }
}
