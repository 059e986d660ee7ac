/*
 * Blurs a region around its centre by averaging source samples along a path per pixel: straight
 * towards the centre, twisted around it, or along an arc. A disc in the middle stays clear.
 * renderRegion splits the region into square rings: even rings follow the full path through the
 * source, and odd rings average two finished results from the even rings on either side, or take
 * the full path near the edge. All even rings must therefore be finished before the first odd one.
 * The pixels share sums_ as scratch space, so an object can render only one region at a time.
 */
#include "filters/blurs/filter_dash.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "filters/blurs/blur_angles.h"

struct FilterDash::Geometry {
    int32_t width = 0, height = 0;
    int32_t cx = 0, cy = 0;  // centre relative to the corner
    // Last column and row, inclusive and in image coordinates, unlike cx and cy.
    int32_t right = 0, bottom = 0;
    float clearRadius = 0, blurScale = 0, diagonal = 0;
};

namespace {

// Which part of a ring a pixel lies on: the second pass interpolates across the ring.
enum DashPass : int32_t {
    kDashFull = 0,
    kDashTop = 1,
    kDashBottom = 2,
    kDashLeft = 3,
    kDashRight = 4
};

// Side of the square tiles the even rings are computed in.
constexpr int32_t kDashTile = 64;

}  // namespace

void FilterDash::renderRegion(const EffectRegion& region, EffectProgress& progress) {
    Geometry g;
    g.width = region.width;
    g.height = region.height;
    const int32_t m = std::max(g.width, g.height);
    // For a longer side of 1000, a rate of 50 clears a radius of 250 and a rate of 100 clears 500,
    // half the side. The 64-bit product cannot overflow.
    g.clearRadius = static_cast<float>(int64_t{clearRate} * m * 0.005);
    g.blurScale = static_cast<float>(int64_t{strength} * m * 0.0033333334);
    g.diagonal = std::sqrt(
        static_cast<float>(double{1.0} * g.width * g.width + double{1.0} * g.height * g.height));
    g.cx = g.width / 2;
    g.cy = g.height / 2;
    g.right = region.left + g.width - 1;
    g.bottom = region.top + g.height - 1;
    // Sized once here; fullPixel only refills it with zeros.
    sums_.assign(static_cast<size_t>(region.channelCount()), 0);

    // A side of 1000 has its centre at 500, so rings 0..500 are needed to reach column 0.
    const int32_t rings = m / 2 + 1;
    progress.begin(rings);
    // Every ring covers the region's pixels out to the farther edge. Even rings read the source
    // alone, so they run tile by tile: a tile's paths then stay within a few hundred rows and
    // columns that the cache holds, where a ring's side would sweep the whole region. Progress
    // still counts one step per even ring.
    const int32_t evenRings = (rings + 1) / 2;
    int32_t reported = 0;
    for (int32_t ty = 0; ty < g.height; ty += kDashTile) {
        const int32_t tyEnd = std::min(g.height, ty + kDashTile);
        for (int32_t tx = 0; tx < g.width; tx += kDashTile) {
            const int32_t txEnd = std::min(g.width, tx + kDashTile);
            // The larger axis distance is the ring number: offset (3, -4) lies on ring 4 and is
            // computed now, offset (3, 2) lies on ring 3 and waits for the odd pass.
            for (int32_t py = ty; py < tyEnd; ++py)
                for (int32_t px = tx; px < txEnd; ++px)
                    if (std::max(std::abs(px - g.cx), std::abs(py - g.cy)) % 2 == 0)
                        pixel(region, g, px, py, kDashFull);
        }
        // Spreads the even rings' steps over the tile rows. In a 1000 x 1000 region, 251 even
        // rings report 16 steps after the first 64 rows and all 251 after the last; the 250 odd
        // rings complete the 501 announced.
        const auto due = static_cast<int32_t>(int64_t{evenRings} * tyEnd / g.height);
        for (; reported < due; ++reported) progress.step();
    }
    // Odd rings interpolate across the even rings' results, ring by ring.
    for (int32_t i = 1; i < rings; i += 2) {
        // The top and bottom sides include the corners and the left and right sides leave them
        // out, so a pixel is computed once. Parts of a ring outside the region are dropped by
        // pixel().
        for (int32_t px = g.cx - i; px <= g.cx + i; ++px) pixel(region, g, px, g.cy - i, kDashTop);
        for (int32_t px = g.cx - i; px <= g.cx + i; ++px)
            pixel(region, g, px, g.cy + i, kDashBottom);
        for (int32_t py = g.cy - i + 1; py <= g.cy + i - 1; ++py)
            pixel(region, g, g.cx - i, py, kDashLeft);
        for (int32_t py = g.cy - i + 1; py <= g.cy + i - 1; ++py)
            pixel(region, g, g.cx + i, py, kDashRight);
        progress.step();
    }
    progress.end();
}

void FilterDash::pixel(const EffectRegion& r, const Geometry& g, int32_t px, int32_t py,
                       int32_t pass) {
    if (px < 0 || py < 0 || px >= g.width || py >= g.height) return;
    const auto ry = static_cast<float>(py - g.cy), rx = static_cast<float>(g.cx - px);
    const float dist = std::sqrt(ry * ry + rx * rx);
    // The result planes start as the source, so returning leaves the pixel unblurred. The centre,
    // at distance 0, also ends here when the radius is not negative, which keeps fullPixel from
    // dividing by a zero distance.
    if (dist <= g.clearRadius) return;
    // When interpolation declines, the full path can still run at this point because it reads only
    // the source planes.
    if (pass != kDashFull && interpolate(r, g, px, py, pass)) return;
    fullPixel(r, g, px, py, dist);
}

bool FilterDash::interpolate(const EffectRegion& r, const Geometry& g, int32_t px, int32_t py,
                             int32_t pass) {
    // The line through the pixel and the centre, one row (column) farther out and one nearer:
    // along the major axis the points step by one, the minor coordinate follows the line.
    const bool vertical = pass == kDashTop || pass == kDashBottom;
    const int32_t out = (pass == kDashTop || pass == kDashLeft) ? -1 : 1;
    const int32_t major = vertical ? py : px, minor = vertical ? px : py;
    const int32_t centreMajor = vertical ? g.cy : g.cx, centreMinor = vertical ? g.cx : g.cy;
    // A pixel on ring 5 with minor offset 2 gets 2 * 6 / 5 = 2.4 on ring 6 and 2 * 4 / 5 = 1.6 on
    // ring 4. The divisor is the ring number with a sign, never 0, as odd rings start at 1.
    const auto along = [&](int32_t at) {
        return static_cast<float>(centreMinor) + static_cast<float>(minor - centreMinor) *
                                                     static_cast<float>(at - centreMajor) /
                                                     static_cast<float>(major - centreMajor);
    };
    const auto farMajor = static_cast<float>(major + out),
               nearMajor = static_cast<float>(major - out);
    const float farMinor = along(major + out), nearMinor = along(major - out);
    float x1 = vertical ? farMinor : farMajor, y1 = vertical ? farMajor : farMinor;
    float x2 = vertical ? nearMinor : nearMajor, y2 = vertical ? nearMajor : nearMinor;
    x1 += static_cast<float>(r.left);
    x2 += static_cast<float>(r.left);
    y1 += static_cast<float>(r.top);
    y2 += static_cast<float>(r.top);
    // Testing the far point is enough, since the near one lies between it and the centre. Close to
    // the edge false sends the pixel to the full path.
    if (!(static_cast<float>(r.left) < x1 && x1 < static_cast<float>(g.right - 1) &&
          static_cast<float>(r.top) < y1 && y1 < static_cast<float>(g.bottom - 1)))
        return false;

    const auto sample = [&](float fx, float fy, int64_t& at) -> uint16_t {
        const auto ix = static_cast<int64_t>(fx + 0.5f) - r.left;
        const auto iy = static_cast<int64_t>(fy + 0.5f) - r.top;
        // Stays -1 for a point outside the region; its opacity then counts as 0 and the colour
        // loop must not index with it.
        at = -1;
        if (!r.inside(ix, iy)) return 0;
        at = r.at(static_cast<int32_t>(ix), static_cast<int32_t>(iy));
        return r.resultOpacity[at];
    };
    int64_t at1 = -1, at2 = -1;
    const uint16_t o1 = sample(x1, y1, at1);
    const uint16_t o2 = sample(x2, y2, at2);
    // Both neighbours are transparent: the pixel keeps its content, and true keeps the full path
    // from running.
    if (o1 == 0 && o2 == 0) return true;
    const int64_t at = r.at(px, py);
    for (int32_t c = 0; c < r.channelCount(); ++c) {
        const uint32_t c1 = at1 < 0 ? 0 : r.result[c][at1];
        const uint32_t c2 = at2 < 0 ? 0 : r.result[c][at2];
        // Colours are averaged only when both samples have opacity; otherwise the visible one is
        // taken alone, so the colour stored under a transparent pixel does not bleed in. Opacity
        // is averaged regardless: 60000 and 0 give 30000.
        r.result[c][at] =
            static_cast<uint16_t>(o1 != 0 && o2 != 0 ? (c1 + c2) >> 1 : (o1 != 0 ? c1 : c2));
    }
    r.resultOpacity[at] = static_cast<uint16_t>((uint32_t{o1} + o2) >> 1);
    return true;
}

namespace {

// What the samples along one pixel's path add up to.
struct DashTotals {
    uint64_t opacity = 0;
    uint32_t opaque = 0;  // samples with any opacity
};

// Adds up samples 0 .. n of a path; where(k, qx, qy) gives sample k in image coordinates.
// Channels > 0 keeps the sums in registers; 0 takes the count from the region.
template <int32_t Channels, class Where>
DashTotals dashAccumulate(const EffectRegion& r, int32_t n, uint64_t* sums, Where&& where) {
    const int32_t channels = Channels > 0 ? Channels : r.channelCount();
    // The run-time variant uses neither array; length 1 only keeps the types valid.
    constexpr size_t kLocal = Channels > 0 ? static_cast<size_t>(Channels) : 1;
    std::array<const uint16_t*, kLocal> planes{};
    std::array<uint64_t, kLocal> local{};
    if constexpr (Channels > 0)
        for (size_t c = 0; c < kLocal; ++c) planes[c] = r.source[c];
    DashTotals t;
    const uint16_t* opacity = r.sourceOpacity;
    for (int32_t k = 0; k <= n; ++k) {
        int64_t qx = 0, qy = 0;
        where(k, qx, qy);
        const int64_t lx = qx - r.left, ly = qy - r.top;
        // A point outside adds nothing, but fullPixel still divides the opacity by all n + 1
        // samples, so it weighs as transparent.
        if (!r.inside(lx, ly)) continue;
        const int64_t at = r.at(lx, ly);
        const uint16_t o = opacity[at];
        t.opacity += o;
        if (o == 0) continue;
        if constexpr (Channels > 0) {
#pragma GCC unroll 4
            for (size_t c = 0; c < kLocal; ++c) local[c] += planes[c][at];
        } else {
            // Adds onto the caller's sums, which must be zero on entry; the fixed-count variants
            // overwrite them at the end.
            for (int32_t c = 0; c < channels; ++c) sums[c] += r.source[c][at];
        }
        ++t.opaque;
    }
    if constexpr (Channels > 0)
        for (size_t c = 0; c < kLocal; ++c) sums[c] = local[c];
    return t;
}

template <class Where>
DashTotals dashAccumulateAny(const EffectRegion& r, int32_t n, uint64_t* sums, Where&& where) {
    switch (r.channelCount()) {
        case 1:
            return dashAccumulate<1>(r, n, sums, where);
        case 3:
            return dashAccumulate<3>(r, n, sums, where);
        case 4:
            return dashAccumulate<4>(r, n, sums, where);
        default:
            return dashAccumulate<0>(r, n, sums, where);
    }
}

}  // namespace

void FilterDash::fullPixel(const EffectRegion& r, const Geometry& g, int32_t px, int32_t py,
                           float dist) {
    // Path length grows with the distance from the clear disc. In a 1000 x 1000 region with
    // strength 50 and clear rate 50, a pixel at distance 500 gets 250 * 166.67 / 1414.2, about
    // 29.5, so n is 29.
    const float len = (dist - g.clearRadius) * g.blurScale / g.diagonal;
    int32_t n = std::max(1, static_cast<int32_t>(len));
    // The vector to the centre, scaled to the path length, in 1/65536 pixel.
    const auto sx = static_cast<int64_t>(len * static_cast<float>(g.cx - px) / dist * 65536.0f);
    const auto sy = static_cast<int64_t>(len * static_cast<float>(g.cy - py) / dist * 65536.0f);
    int32_t counterStep = 1;
    // Lower precision takes fewer, longer steps over the same length: 29 becomes 7 at precision 0
    // and 14 at precision 1. counterStep makes up for the smaller k in the twist. n stays at least
    // 1, as it divides below.
    if (precision == 0) {
        n = std::max(1, n >> 2);
        counterStep = 4;
    } else if (precision == 1) {
        n = std::max(1, n >> 1);
        counterStep = 2;
    }
    const int64_t stepX = sx / n, stepY = sy / n;
    const int64_t x = int64_t{r.left} + px, y = int64_t{r.top} + py;
    // The added half makes the shift count from the pixel's middle: with a step of -0.35 pixel,
    // samples 0, 1 and 2 fall on x, x and x - 1.
    const int64_t startX = x * 65536 + 0x8000, startY = y * 65536 + 0x8000;

    float span = static_cast<float>(angle);
    // Distance from the clear disc to the edge along the longer axis. The arc widens with it: at
    // angle 30 and reach 250, a pixel 125 beyond the disc sweeps 15 degrees.
    const float reach = static_cast<float>(std::max(g.cx, g.cy)) - g.clearRadius;
    // A clear disc reaching the edge leaves no distance to scale by: the arc is the angle.
    if (mode == kDashSpin && reach > 0)
        span = static_cast<float>(angle) * (dist - g.clearRadius) / reach;

    std::fill(sums_.begin(), sums_.end(), 0);
    const int32_t maxCentre = std::max(g.cx, g.cy);
    // Positions step exactly: sample k lies k whole steps (of 1/65536) from the start.
    const auto radial = [&](int32_t k, int64_t& qx, int64_t& qy) {
        qx = (startX + k * stepX) >> 16;
        qy = (startY + k * stepY) >> 16;
    };
    const auto clampToRegion = [&](int64_t& qx, int64_t& qy) {
        qx = std::clamp<int64_t>(qx, 0, g.right);
        qy = std::clamp<int64_t>(qy, 0, g.bottom);
    };
    // Takes the straight path's point, turns it by an amount growing with k, and converts it back.
    // phi runs clockwise from straight up, so right is 90. The turn is in whole degrees: k 20 at
    // full precision, angle 45 and maxCentre 500 give 900 / 500 = 1.
    const auto twist = [&](int32_t k, int64_t& qx, int64_t& qy) {
        radial(k, qx, qy);
        const auto dx = static_cast<float>(qx - g.cx);
        const auto dy = static_cast<float>(g.cy - qy);
        float phi = std::atan2(dx, dy) * 180.0f / 3.1415927f;
        if (phi < 0) phi += 360.0f;
        const float rr = std::sqrt(dy * dy + dx * dx);
        const int64_t turn = int64_t{k} * counterStep * angle / std::max(maxCentre, 1);
        const double theta = (phi + static_cast<float>(turn)) * kBlurDegree;
        qx = g.cx + static_cast<int64_t>(rr * std::sin(theta));
        qy = g.cy - static_cast<int64_t>(rr * std::cos(theta));
        clampToRegion(qx, qy);
    };
    // The arc is centred on the pixel: a span of 20 with n = 4 samples -10, -5, 0, 5 and 10
    // degrees.
    const auto spin = [&](int32_t k, int64_t& qx, int64_t& qy) {
        const double a =
            (-span / 2 + static_cast<float>(k) * span / static_cast<float>(n)) * kBlurDegree;
        const double ox = static_cast<double>(x - g.cx), oy = static_cast<double>(y - g.cy);
        qx = static_cast<int64_t>(ox * std::cos(a) - oy * std::sin(a) + g.cx);
        qy = static_cast<int64_t>(ox * std::sin(a) + oy * std::cos(a) + g.cy);
        clampToRegion(qx, qy);
    };
    DashTotals t;
    if (mode == kDashTwist)
        t = dashAccumulateAny(r, n, sums_.data(), twist);
    else if (mode == kDashSpin)
        t = dashAccumulateAny(r, n, sums_.data(), spin);
    else
        t = dashAccumulateAny(r, n, sums_.data(), radial);

    const int32_t channels = r.channelCount();
    const int64_t at = r.at(px, py);
    // Without an opaque sample the colour is left alone, which also avoids a division by zero.
    if (t.opaque != 0)
        for (int32_t c = 0; c < channels; ++c)
            r.result[c][at] = static_cast<uint16_t>(sums_[static_cast<size_t>(c)] / t.opaque);
    // Opacity averages all samples 0..n, colour only the opaque ones: opacities 40000, 40000, 0
    // and 0 give 20000, with the colour of the first two.
    r.resultOpacity[at] = static_cast<uint16_t>(t.opacity / static_cast<uint64_t>(n + 1));
}

FilterDashWithData::FilterDashWithData(int32_t strength_, int32_t clearRate_, int32_t precision_,
                                       int32_t kind, int32_t angle_)
    : FilterDash("ズーム") {
    // The mode is chosen from the angle as given. Kind 0 with angle 0 needs no turning and uses
    // the cheaper straight path.
    if (kind == 1)
        mode = kDashSpin;
    else
        mode = angle_ == 0 ? kDashRadial : kDashTwist;
    // An out-of-range precision becomes 1, not the nearest limit: 7 gives 1.
    precision = precision_ >= 0 && precision_ <= 2 ? precision_ : 1;
    strength = std::clamp(strength_, 1, 100);
    clearRate = std::clamp(clearRate_, 0, 100);
    // The limits depend on the mode: 60 becomes 45 for a twist but stays for an arc, where 0
    // becomes 1. A twist's angle is never 0 here.
    if (mode == kDashTwist)
        angle = std::clamp(angle_, -45, 45);
    else if (mode == kDashSpin)
        angle = std::clamp(angle_, 1, 90);
    else
        angle = angle_;
}
