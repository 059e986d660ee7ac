/*
 * Crumples an image by treating it as a flat sheet, splitting it into ever smaller triangles with
 * randomly moved midpoints, and painting those with shaded image texture. processRows() builds a
 * WrinklesRender, whose run() clears the result opacity and recurses through subdivide(); at full
 * depth drawLeaf() projects a triangle, scans its rows and hands pixels to writePixel(). Leaves
 * paint in recursion order without a depth test, so a later one covers an earlier one. The
 * generator is reseeded from the vertex for each displacement, which keeps shared edges joined.
 */
#include "filters/strokes/wrinkles.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "filters/common/runtime_random.h"

namespace {

constexpr float kWrinkleSideways = 0.55f;
// Depth is y + 1020 against a focal length of 1000, so an undisturbed sheet shrinks to about 0.98:
// at width 1000 its left edge lands on column 9.
constexpr double kWrinkleEye = 1020.0;
constexpr double kWrinkleFocal = 1000.0;
// Projections beyond this leave the leaf out: far outside every region, and int-safe.
constexpr double kWrinkleScreenLimit = 1073741824.0;

float wrinkleLength(const WrinkleVertex& a, const WrinkleVertex& b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Maps r = 0 to -amplitude / 2 and r = 32767 to +amplitude / 2.
float wrinkleDisplacement(int32_t r, float amplitude) {
    return static_cast<float>(r) * amplitude / 32767.0f - amplitude / 2.0f;
}

struct WrinkleScreen {
    double x, y, u, v;
};

}  // namespace

// Halves the shorter side once per level and stops before it falls under 3 pixels: 100 pixels at
// level 8 give depth 5, as 100 / 32 is 3.1 but 100 / 64 is 1.6.
int32_t wrinkleDepth(int32_t level, int32_t width, int32_t height) {
    const double shorter = std::min(width, height);
    for (int32_t i = 1; i <= level; ++i)
        if (shorter / std::ldexp(1.0, i) < 3) return i - 1;
    return level;
}

// Depends on nothing but the vertex and the variant. The sum is cut to a whole number, so vertices
// that agree in it get the same value.
int32_t wrinkleRandom(const WrinkleVertex& p, int64_t variant) {
    const float sum = p.z * p.z + p.v * 7.0f + p.y * 2.0f + p.u + p.x;
    // Out-of-range sums (a wildly displaced vertex) seed from 0 rather than overflow.
    const int64_t whole =
        std::isfinite(sum) && std::fabs(sum) < 9.0e18f ? static_cast<int64_t>(sum) : 0;
    seedRuntimeRandom(
        static_cast<uint32_t>(static_cast<uint64_t>(whole) + static_cast<uint64_t>(variant)));
    for (int32_t k = 0; k < 6; ++k) runtimeRandom();
    return runtimeRandom();
}

std::array<float, 3> wrinkleLight() {
    const float x = -0.8f, y = 1.0f, z = 0.5f;
    const float n = std::sqrt(x * x + y * y + z * z);
    return {x / n, y / n, z / n};
}

// The normal is a negated cross product of two edges, so the corner order matters: as run() winds
// them, a flat leaf faces +y and gets about -740, slightly darker than the source. A leaf facing
// away from the light, or one with no area, gets -24576.
int32_t wrinkleShade(const WrinkleVertex& a, const WrinkleVertex& b, const WrinkleVertex& c) {
    const float px = b.x - a.x, py = b.y - a.y, pz = b.z - a.z;
    const float qx = c.x - b.x, qy = c.y - b.y, qz = c.z - b.z;
    float nx = -(py * qz - pz * qy), ny = -(pz * qx - px * qz), nz = -(px * qy - py * qx);
    const float length = std::sqrt(nx * nx + ny * ny + nz * nz);
    if (length != 0) nx /= length, ny /= length, nz /= length;
    static const std::array<float, 3> light = wrinkleLight();
    const float sigma = std::max(nx * light[0] + ny * light[1] + nz * light[2], 0.0f);
    return static_cast<int32_t>((sigma - 0.75f) * 32768.0f);
}

WrinklesRender::WrinklesRender(const WrinklesParams& params, const EffectRegion& planes,
                               std::function<void()> step)
    : params_(params),
      planes_(planes),
      step_(std::move(step)),
      depth_(wrinkleDepth(params.level, planes.width, planes.height)),
      heightFactor_(static_cast<float>(params.strength) * 0.005f) {}

void WrinklesRender::run() {
    const int32_t w = planes_.width, h = planes_.height;
    // Leaves need not cover the whole region; a pixel that none of them reaches must end
    // transparent.
    for (int32_t y = 0; y < h; ++y)
        std::fill_n(planes_.resultOpacity + planes_.at(0, y), w, uint16_t{0});
    const float hw = static_cast<float>(w) * 0.5f, hh = static_cast<float>(h) * 0.5f;
    const float right = static_cast<float>(w - 1), bottom = static_cast<float>(h - 1);
    const WrinkleVertex v1{-hw, 0, hh, 0, 0}, v2{-hw, 0, -hh, 0, bottom};
    const WrinkleVertex v3{hw, 0, -hh, right, bottom}, v4{hw, 0, hh, right, 0};
    // The variant's parity picks the diagonal, v2-v4 or v1-v3. All four calls wind the same way,
    // which wrinkleShade() relies on.
    if (params_.variant % 2 == 0) {
        subdivide(0, v1, v2, v4);
        subdivide(0, v4, v2, v3);
    } else {
        subdivide(0, v1, v3, v4);
        subdivide(0, v1, v2, v3);
    }
}

// Gives the same point for (a, b) and (b, a), as the two triangles at an edge walk it in opposite
// directions. At strength 30 an edge of 100 moves by up to 7.5 in y and 4.125 in x and z.
WrinkleVertex WrinklesRender::midpoint(const WrinkleVertex& a, const WrinkleVertex& b) const {
    WrinkleVertex m{(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2, (a.u + b.u) / 2,
                    (a.v + b.v) / 2};
    const float l = wrinkleLength(a, b) * heightFactor_;
    // Each displacement is seeded from the vertex as it stands, so both sides of an edge agree.
    m.x += wrinkleDisplacement(wrinkleRandom(m, params_.variant), kWrinkleSideways * l);
    // The seed now includes the moved x, so reordering these three lines changes the picture.
    m.y += wrinkleDisplacement(wrinkleRandom(m, params_.variant), l);
    m.z += wrinkleDisplacement(wrinkleRandom(m, params_.variant), kWrinkleSideways * l);
    return m;
}

void WrinklesRender::subdivide(int32_t d, const WrinkleVertex& a, const WrinkleVertex& b,
                               const WrinkleVertex& c) {
    if (d == depth_) {
        drawLeaf(a, b, c);
        // Depth 5 makes 2048 leaves and a step every 20, so 102 steps, the total processRows()
        // announces.
        if (++leaves_ % leavesPerStep() == 0) step_();
        return;
    }
    // The three corner triangles and the middle one all keep the parent's winding.
    const WrinkleVertex i = midpoint(a, b), j = midpoint(b, c), k = midpoint(c, a);
    subdivide(d + 1, a, i, k);
    subdivide(d + 1, b, j, i);
    subdivide(d + 1, c, k, j);
    subdivide(d + 1, i, j, k);
}

void WrinklesRender::drawLeaf(const WrinkleVertex& a, const WrinkleVertex& b,
                              const WrinkleVertex& c) {
    const int32_t beta = wrinkleShade(a, b, c);
    const double w = planes_.width, h = planes_.height;
    std::array<WrinkleScreen, 3> s{};
    const std::array<const WrinkleVertex*, 3> in{&a, &b, &c};
    for (size_t k = 0; k < 3; ++k) {
        const WrinkleVertex& p = *in[k];
        const double depth = static_cast<double>(p.y) + kWrinkleEye;
        // Truncating to whole pixels makes the row comparisons below exact.
        const double x = std::trunc(p.x * kWrinkleFocal / depth + w * 0.5);
        const double y = std::trunc(h * 0.5 - p.z * kWrinkleFocal / depth);
        // A vertex near the eye plane projects out of all reach: leave the leaf out.
        if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > kWrinkleScreenLimit ||
            std::fabs(y) > kWrinkleScreenLimit)
            return;
        s[k] = {x, y, p.u, p.v};
    }
    std::sort(s.begin(), s.end(),
              [](const WrinkleScreen& l, const WrinkleScreen& r) { return l.y < r.y; });
    const bool ab = s[1].y != s[0].y, ac = s[2].y != s[0].y, bc = s[2].y != s[1].y;
    if (!ab && !ac && !bc) return;
    const auto y0 = static_cast<int64_t>(s[0].y), y1 = static_cast<int64_t>(s[1].y),
               y2 = static_cast<int64_t>(s[2].y);
    // Divides by the row difference, so an edge may be passed in just when its flag ab, ac or bc
    // is set.
    auto cross = [](const WrinkleScreen& p, const WrinkleScreen& q, double r) {
        const double t = (r - p.y) / (q.y - p.y);
        return WrinkleScreen{p.x + t * (q.x - p.x), r, p.u + t * (q.u - p.u),
                             p.v + t * (q.v - p.v)};
    };
    // Only rows of the region are scanned.
    const int64_t top = std::max<int64_t>(y0, 0), last = std::min<int64_t>(y2, planes_.height - 1);
    for (int64_t r = top; r <= last; ++r) {
        std::array<WrinkleScreen, 2> ends{};
        int32_t found = 0;
        const double rr = static_cast<double>(r);
        // The upper edge gives up row y1 when a lower edge follows: with corners on rows 0, 4 and
        // 10 it serves 0 .. 3, the lower edge 4 .. 10 and the long edge all of them. With a flat
        // bottom it keeps y1.
        if (ab && r >= y0 && r <= (bc ? y1 - 1 : y1))
            ends[static_cast<size_t>(found++)] = cross(s[0], s[1], rr);
        if (ac && r >= y0 && r <= y2) ends[static_cast<size_t>(found++)] = cross(s[0], s[2], rr);
        if (found < 2 && bc && r >= y1 && r <= y2)
            ends[static_cast<size_t>(found++)] = cross(s[1], s[2], rr);
        if (found < 2) continue;
        if (ends[1].x < ends[0].x) std::swap(ends[0], ends[1]);
        const auto from = static_cast<int64_t>(ends[0].x), to = static_cast<int64_t>(ends[1].x);
        // The right end is excluded, leaving that column to the leaf across the edge; an empty
        // span must stop here, before the division.
        if (to <= from) continue;
        const double step = 1.0 / static_cast<double>(to - from);
        // Clipping moves x, but t still counts from the unclipped end, so the texture does not
        // shift at the border.
        for (int64_t x = std::max<int64_t>(from, 0); x < std::min<int64_t>(to, planes_.width);
             ++x) {
            const double t = static_cast<double>(x - from) * step;
            writePixel(x, r, (1 - t) * ends[0].u + t * ends[1].u,
                       (1 - t) * ends[0].v + t * ends[1].v, beta);
        }
    }
}

void WrinklesRender::writePixel(int64_t x, int64_t y, double u, double v, int32_t beta) {
    const EffectRegion& p = planes_;
    const int64_t to = p.at(x, y);
    // Texture positions stay on the region (the margin holds the bilinear neighbours).
    u = std::clamp(u, 0.0, static_cast<double>(p.width - 1));
    v = std::clamp(v, 0.0, static_cast<double>(p.height - 1));
    const auto iu = static_cast<int64_t>(u), iv = static_cast<int64_t>(v);
    if (!params_.smooth) {
        const int64_t from = p.at(iu, iv);
        for (size_t c = 0; c < p.result.size(); ++c)
            p.result[c][to] =
                static_cast<uint16_t>(std::clamp<int64_t>(p.source[c][from] + beta, 0, 65535));
        p.resultOpacity[to] = p.sourceOpacity[from];
        return;
    }
    const double fx = u - static_cast<double>(iu), fy = v - static_cast<double>(iv);
    const std::array<int64_t, 4> at{p.at(iu, iv), p.at(iu + 1, iv), p.at(iu, iv + 1),
                                    p.at(iu + 1, iv + 1)};
    std::array<double, 4> a{};
    for (size_t k = 0; k < 4; ++k) a[k] = p.sourceOpacity[at[k]];
    const double w00 = (1 - fx) * (1 - fy);
    // The products fx * (1 - fy), (1 - fx) * fy and fx * fy, obtained by subtraction: fx = 0.25
    // and fy = 0.5 give 0.375, 0.125, 0.375 and 0.125.
    const std::array<double, 4> weight{w00, (1 - fy) - w00, (1 - fx) - w00, w00 + fy - (1 - fx)};
    std::array<double, 4> q{};
    double total = 0;
    // Colour is weighted by opacity too, so clear corners do not tint the result: one opaque and
    // one clear corner at weight 0.5 each give the opaque one's colour at opacity 32767.
    for (size_t k = 0; k < 4; ++k) total += q[k] = weight[k] * a[k] / 65535.0;
    // No opaque corner with any weight: the sample is transparent (also where the only
    // opaque corner weighs 0, which would divide by zero).
    if (total <= 0) {
        p.resultOpacity[to] = 0;
        return;
    }
    double opacity = 0;
    for (size_t k = 0; k < 4; ++k) opacity += weight[k] * a[k];
    p.resultOpacity[to] = static_cast<uint16_t>(std::clamp(opacity, 0.0, 65535.0));
    for (size_t c = 0; c < p.result.size(); ++c) {
        double sum = 0;
        for (size_t k = 0; k < 4; ++k) sum += q[k] * p.source[c][at[k]];
        const double value = beta + sum / total;
        p.result[c][to] = static_cast<uint16_t>(std::clamp(value, 0.0, 65535.0));
    }
}

void FilterWrinklesWithData::margins(JQ::Pinsel::FilterMargins& m) {
    m.top = m.bottom = m.left = m.right = 1;
    m.rowStep = 1;
}

bool FilterWrinklesWithData::processRows(JQ::Pinsel::Engine& engine, const ::BoundRect& work,
                                         const JQ::Pinsel::FilterRows& rows) {
    const EffectRegion planes = effectRegionOf(work, rows);
    WrinklesRender render(params_, planes, [&] { progressStep(engine, 1); });
    progressBegin(engine, static_cast<int32_t>(render.leafCount() / render.leavesPerStep()));
    render.run();
    // run() rewrites the opacity of every row, so all rows are marked, even those no leaf touched.
    markRegionRows(*this, work, rows, 0, planes.height - 1);
    progressEnd(engine);
    return true;
}
