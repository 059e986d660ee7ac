/*
 * Paints a lens flare straight into the three colour planes and the opacity plane of a region. The
 * constructor turns percentages into pixel positions, a radius and an intensity; run() then paints
 * its stages one over another, each pixel going through flarePlot, which mixes the new colour with
 * what is already there, so stage order affects the picture. Round shapes share eachInDisc, which
 * clips to the region, while polygons and streaks walk their own pixels. The filter class at the
 * end wraps a run with progress reporting and marks the painted rows.
 */
#include "filters/light/lens_flare.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "filters/common/runtime_random.h"

namespace {

// Indexed by colour type; the first colour of a pair goes to the streaks, the second to the glow.
constexpr std::array<std::array<FlareColour, 2>, 3> kFlarePresets{{
    {{{0x0900, 0x0900, 0x0C00}, {0xE000, 0xE000, 0xFFFF}}},
    {{{0xFFFF, 0xFC00, 0xF000}, {0xFFFF, 0xFFFF, 0xFFFF}}},
    {{{0x0C00, 0x0B00, 0x0900}, {0xFFFF, 0xF000, 0xE000}}},
}};

// Indexed by Ghost::colour. The last entry is used only by the large ghost of kTableB, so it
// appears only with disc ghosts.
constexpr std::array<FlareColour, 5> kGhostColours{{
    {0, 0xC800, 0},
    {0xC800, 0xC800, 0},
    {0xC800, 0, 0xC800},
    {0x4000, 0x4000, 0xFFFF},
    {0x6400, 0x3200, 0},
}};

// The first two and last two entries are equal on purpose: rainbow() blends entry k with k + 1, so
// the colour holds still in the outermost and innermost bands while the coverage fades there.
constexpr std::array<FlareColour, 8> kFlareRainbow{{
    {0x9600, 0, 0x0F00},
    {0x9600, 0, 0x0F00},
    {0xC300, 0x6900, 0},
    {0xC300, 0xE100, 0x0F00},
    {0x1E00, 0xE100, 0},
    {0, 0x4B00, 0xE100},
    {0x1E00, 0, 0x9600},
    {0x1E00, 0, 0x9600},
}};

constexpr FlareColour kHaloColour{0xFFFF, 0xDA00, 0xCA00};
constexpr FlareColour kRingColour{0xFF00, 0x8000, 0x5500};
constexpr FlareColour kBubbleColour{0x3700, 0x6C00, 0xFF00};
constexpr FlareColour kHighlightColour{0xBE00, 0xBE00, 0xBE00};

constexpr double kFlareRadians = std::numbers::pi / 180.0;

// Drops the fraction toward zero, so 19.6 gives 19. The clamp comes first because converting a
// double outside the int32_t range is undefined.
int32_t flareTrunc(double v) {
    return static_cast<int32_t>(std::clamp(v, -2.0e9, 2.0e9));
}

}  // namespace

// Every division is an integer one, so the order of operations matters: strength 50 gives 50 - 25
// = 25, then 25 * 6 / 5 = 30, then 70. Strengths 99 and 100 both give 100.
int32_t flareIntensity(int32_t strength) {
    return ((50 - (100 - strength) / 2) * 6 / 5) + 40;
}

std::array<uint16_t, 257> flareGlowTable(int32_t strength) {
    std::array<uint16_t, 257> table{};
    // The peak is 40290 at strength 1 and exactly 65535 at strength 100; a greater strength would
    // no longer fit the 16-bit entries.
    const int32_t a = strength * 255 + 40035;
    for (size_t i = 0; i < 63; ++i) table[i] = static_cast<uint16_t>(a);
    for (int32_t i = 0; i <= 188; ++i)
        table[static_cast<size_t>(63 + i)] =
            static_cast<uint16_t>(a * std::exp(-0.00012597631645250694 * i * i) + 0.001);
    for (size_t i = 252; i < 257; ++i) table[i] = 255;
    return table;
}

// Adds up the steps the stages report: 2 * 2.8r + 1 rows of the halo, 2r + 1 rows of the glow, and
// one each for ghosts, streaks and ring. Radius 100 gives 561 + 201 + 3 = 765. Change it together
// with any stage's use of step_.
int32_t flareProgressTotal(int32_t radius) {
    return flareTrunc(radius * 5.6 + 1 + (2.0 * radius + 1) + 3);
}

LensFlareRender::LensFlareRender(const LensFlareParams& params, const EffectRegion& planes,
                                 std::function<void()> step)
    : params_(params), planes_(planes), step_(std::move(step)) {
    const int32_t w = planes.width, h = planes.height;
    // Percent to pixels: 20 percent of a width of 1000 is column 200. The results are not limited
    // to the region, which is fine because the painting code clips.
    lx_ = flareTrunc(params.lightX * static_cast<double>(w) * 0.01);
    ly_ = flareTrunc(params.lightY * static_cast<double>(h) * 0.01);
    ex_ = flareTrunc(params.endX * static_cast<double>(w) * 0.01);
    ey_ = flareTrunc(params.endY * static_cast<double>(h) * 0.01);
    longer_ = std::max(w, h);
    // Taken from the longer side, so the flare stays round and keeps its size when width and
    // height are swapped.
    radius_ = flareTrunc(params.size * static_cast<double>(longer_) * 0.01);
    intensity_ = flareIntensity(params.strength);
    const auto& preset = kFlarePresets[static_cast<size_t>(std::clamp(params.colourType, 0, 2))];
    streakColour_ = preset[0];
    glowColour_ = preset[1];
}

template <class Paint, class RowDone>
void LensFlareRender::eachInDisc(int64_t cx, int64_t cy, int64_t r, Paint&& paint,
                                 RowDone&& rowDone) {
    // Columns are clipped once here, so the inner loop needs no test on x. Rows are tested inside
    // the loop instead, because rowDone must run for rows off the region too or the progress count
    // would fall short.
    const int64_t left = std::max(-r, -cx), right = std::min(r, planes_.width - 1 - cx);
    for (int64_t i = -r; i <= r; ++i) {
        const int64_t y = cy + i;
        if (y >= 0 && y < planes_.height)
            for (int64_t j = left; j <= right; ++j) {
                const double d = std::sqrt(static_cast<double>(i * i + j * j));
                // The strict comparison means radius 0 paints nothing, so paint callbacks may
                // divide by r without a check of their own.
                if (d < static_cast<double>(r)) paint(cx + j, y, d);
            }
        rowDone();
    }
}

// For shapes that report no progress per row; their stage calls step_ once itself.
template <class Paint>
void LensFlareRender::eachInDisc(int64_t cx, int64_t cy, int64_t r, Paint&& paint) {
    eachInDisc(cx, cy, r, std::forward<Paint>(paint), [] {});
}

void LensFlareRender::run() {
    glow();
    halo();
    ghosts();
    streaks();
    ring();
}

void LensFlareRender::glow() {
    const auto table = flareGlowTable(params_.strength);
    const int64_t r = radius_;
    eachInDisc(
        lx_, ly_, r,
        [&](int64_t x, int64_t y, double d) {
            const auto whole = static_cast<int64_t>(d);
            const double f = d - static_cast<double>(whole);
            // Since d < r, whole is at most r - 1 and idx at most 254, so idx + 1 stays inside the
            // table. With r = 300 and d = 100.5, idx is 100 * 255 / 300 = 85 and entries 85 and 86
            // are averaged.
            const auto idx = static_cast<size_t>(whole * 255 / r);
            const double v = table[idx] * (1 - f) + f * table[idx + 1];
            flarePlot(planes_, x, y, glowColour_,
                      static_cast<float>(static_cast<int32_t>(v)) / 65535.0f);
        },
        step_);
}

// Coverage falls in a straight line from 1 at the light to 0 at 2.8 radii: with radius 100, a
// pixel 70 away gets 1 - 70 / 280 = 0.75. Strength plays no part here.
void LensFlareRender::halo() {
    const int64_t r2 = flareTrunc(radius_ * 2.8);
    eachInDisc(
        lx_, ly_, r2,
        [&](int64_t x, int64_t y, double d) {
            flarePlot(planes_, x, y, kHaloColour,
                      static_cast<float>(1.0 - d / static_cast<double>(r2)));
        },
        step_);
}

void LensFlareRender::ghosts() {
    static constexpr std::array<Ghost, 13> kTableA{{
        {0, 20, 7, 0},
        {0, 25, 12, 1},
        {0, 29, 18, 2},
        {0, 35, 8, 0},
        {0, 40, 13, 3},
        {1, 44, 4, 3},
        {0, 50, 7, 3},
        {0, 53, 5, 0},
        {0, 65, 21, 2},
        {0, 75, 32, 1},
        {0, 80, 14, 0},
        {0, 88, 12, 2},
        {2, 99, 70, 1},
    }};
    static constexpr std::array<Ghost, 4> kTableB{{
        {0, 25, 20, 0},
        {0, 40, 200, 4},
        {0, 80, 16, 1},
        {0, 99, 32, 2},
    }};
    // The end point mirrored through the light: light at 200 and end at 800 give -400. Ghosts
    // aimed there lie on the opposite side of the light, often outside the region.
    const int32_t mx = 2 * lx_ - ex_, my = 2 * ly_ - ey_;
    for (const Ghost& g : kTableA) drawGhost(g, ex_, ey_);
    if (params_.shape == 0) {
        for (const Ghost& g : kTableB) drawGhost(g, mx, my);
    } else {
        // Polygon shapes reuse the first four entries of kTableA on the mirrored side, so kTableB
        // is drawn with discs only.
        for (size_t k = 0; k < 4; ++k) drawGhost(kTableA[k], mx, my);
    }
    step_();
}

// Places the ghost position percent of the way from the light to the target: from 200 toward 800,
// position 50 gives 500. The radius follows the longer side, so size 20 on 1000 pixels gives 45.
// Bubbles and rainbows ignore the table colour and use their own.
void LensFlareRender::drawGhost(const Ghost& g, int32_t toX, int32_t toY) {
    const auto cx = static_cast<int32_t>(lx_ + int64_t{toX - lx_} * g.position / 100);
    const auto cy = static_cast<int32_t>(ly_ + int64_t{g.position} * (toY - ly_) / 100);
    const int32_t r = flareTrunc(longer_ * 0.225 * g.size * 0.01);
    const FlareColour& colour = kGhostColours[static_cast<size_t>(g.colour)];
    if (g.kind == 1)
        bubble(cx, cy, r);
    else if (g.kind == 2)
        rainbow(cx, cy, r);
    else if (params_.shape == 1 || params_.shape == 2)
        polygon(cx, cy, r, colour);
    else
        disc(cx, cy, r, colour);
}

namespace {

// Full coverage up to two pixels inside the rim, then a linear ramp to 0 that softens the edge;
// one pixel inside gives 0.5.
float flareEdge(double r, double d) {
    return r - d >= 2.0 ? 1.0f : static_cast<float>((r - d) / 2.0);
}

}  // namespace

void LensFlareRender::disc(int32_t cx, int32_t cy, int32_t r, const FlareColour& colour) {
    const float scale = static_cast<float>(intensity_) * 0.006666667f;
    const double rr = r;
    eachInDisc(cx, cy, r, [&](int64_t x, int64_t y, double d) {
        // The factor d / rr makes the disc clear in the middle and strongest near the rim, before
        // flareEdge fades the last two pixels.
        const float coverage = flareEdge(rr, d) * scale * static_cast<float>(d / rr) * 0.72f;
        flarePlot(planes_, x, y, colour, coverage);
    });
}

void LensFlareRender::bubble(int32_t cx, int32_t cy, int32_t r) {
    const float level = static_cast<float>(intensity_) * 0.01f;
    const double rr = r;
    eachInDisc(cx, cy, r, [&](int64_t x, int64_t y, double d) {
        // A quarter sine wave: 1 at the centre, 0 at the rim. The level is applied twice below, so
        // bubbles weaken faster than the other ghosts; intensity 70 leaves 0.49.
        const double s = std::sin((1.0 - d / rr) * 90.0 * kFlareRadians);
        flarePlot(planes_, x, y, kBubbleColour,
                  flareEdge(rr, d) * static_cast<float>(s) * level * level);
    });
    // A highlight of about half the radius, moved up and left by a fifth. With r = 100 it has
    // radius 52 and its centre is about 28 away, so it stays within the bubble.
    const int32_t r2 = 13 * r / 25;
    const double rr2 = r2;
    eachInDisc(cx - r / 5, cy - r / 5, r2, [&](int64_t x, int64_t y, double d) {
        flarePlot(planes_, x, y, kHighlightColour, static_cast<float>(1.0 - d / rr2) * level);
    });
}

void LensFlareRender::rainbow(int32_t cx, int32_t cy, int32_t r) {
    const double rr = r;
    eachInDisc(cx, cy, r, [&](int64_t x, int64_t y, double d) {
        const double q = rr - (d + 0.5);
        if (q < 0) return;
        // Depth inward from the rim in percent of the radius. Only the outer 7 percent is painted.
        // With r = 200 and d = 194.5, q is 5 and p is 2.5, an even blend of entries 2 and 3.
        const double p = q / (rr * 0.01);
        const auto k = static_cast<int32_t>(p);
        if (k > 6) return;
        const double f = p - k;
        FlareColour colour{};
        for (size_t c = 0; c < 3; ++c)
            colour[c] = static_cast<uint16_t>(kFlareRainbow[static_cast<size_t>(k)][c] * (1 - f) +
                                              kFlareRainbow[static_cast<size_t>(k + 1)][c] * f);
        // Fades in over the first band and out over the last, so the ring has no hard edge on
        // either side.
        const double factor = k == 0 ? p : (k == 6 ? 1 - (p - 6) : 1.0);
        flarePlot(planes_, x, y, colour,
                  static_cast<float>(factor) * static_cast<float>(intensity_) * 0.007f * 0.6f);
    });
}

void LensFlareRender::polygon(int32_t cx, int32_t cy, int32_t r, const FlareColour& colour) {
    // This path does not go through eachInDisc, so it must rule out radius 0 itself before
    // dividing by r.
    if (r <= 0) return;
    const int32_t corners = params_.shape == 1 ? 5 : 6;
    std::array<std::pair<double, double>, 6> v{};
    for (int32_t k = 0; k < corners; ++k) {
        // Corner 0 points straight up and the rest follow clockwise. A pentagon leaves the sixth
        // slot of v unused, hence the wrap by corners rather than by the array size.
        const double a = 360.0 / corners * k * kFlareRadians;
        v[static_cast<size_t>(k)] = {cx + std::trunc(std::sin(a) * r),
                                     cy - std::trunc(std::cos(a) * r)};
    }
    const float scale = static_cast<float>(intensity_) * 0.006666667f;
    const int64_t top = std::max<int64_t>(cy - r, 0);
    const int64_t bottom = std::min<int64_t>(cy + r, planes_.height - 1);
    for (int64_t y = top; y <= bottom; ++y) {
        // The row meets the convex polygon between its leftmost and rightmost edge crossings.
        double left = 1e300, right = -1e300;
        for (int32_t k = 0; k < corners; ++k) {
            const auto [x0, y0] = v[static_cast<size_t>(k)];
            const auto [x1, y1] = v[static_cast<size_t>((k + 1) % corners)];
            const double yy = static_cast<double>(y);
            // Rows that just touch an end of the edge are kept, so corners count as crossings.
            if ((yy < y0 && yy < y1) || (yy > y0 && yy > y1)) continue;
            // A level edge, such as a pentagon's base, has no single crossing and would divide by
            // zero below; both of its ends are taken instead.
            if (y0 == y1) {
                left = std::min({left, x0, x1});
                right = std::max({right, x0, x1});
                continue;
            }
            const double x = x0 + (x1 - x0) * (yy - y0) / (y1 - y0);
            left = std::min(left, x);
            right = std::max(right, x);
        }
        // No edge met this row, as below a pentagon's base, which lies above cy + r. Skipping also
        // keeps the 1e300 start values out of the integer conversions.
        if (left > right) continue;
        // Rounded outward so partly covered end pixels are visited: with left at 10.25, pixel 10
        // is painted with a share of 0.75.
        const auto from = std::max<int64_t>(static_cast<int64_t>(std::floor(left)), 0);
        const auto to =
            std::min<int64_t>(static_cast<int64_t>(std::ceil(right)), planes_.width - 1);
        for (int64_t x = from; x <= to; ++x) {
            // Anti-aliased ends: the share of the pixel between the two crossings.
            const double share = std::clamp(
                std::min(static_cast<double>(x) + 1 - left, right - static_cast<double>(x)), 0.0,
                1.0);
            const double d = std::hypot(static_cast<double>(x - cx), static_cast<double>(y - cy));
            const float radial = scale * static_cast<float>(std::min(d / r, 1.0)) * 0.72f;
            flarePlot(planes_, x, y, colour, static_cast<float>(share) * radial);
        }
    }
}

void LensFlareRender::streaks() {
    const float s = static_cast<float>(intensity_) * 0.0025499999f;
    // At strength 100 on a longer side of 1000, e is 500 and the fixed part of the length is 5 *
    // 500 / 3 = 833.
    const int64_t e = int64_t{longer_ / 2} * params_.strength / 100;
    for (int32_t n = 0; n < 120; ++n) {
        // A base length of 0 (a tiny region at low strength) leaves only the fixed part.
        const int32_t draw = runtimeRandom();
        int64_t length = (e > 0 ? draw % (2 * e) : 0) + 5 * e / 3;
        // At least 10 pixels long, so the larger component is at least 7 and the divisions by
        // count are sound.
        length = std::max<int64_t>(length, 10);
        const double angle = (runtimeRandom() % 3600) * 0.1 * kFlareRadians;
        const auto vx = static_cast<int64_t>(static_cast<double>(length) * std::cos(angle));
        const auto vy = static_cast<int64_t>(static_cast<double>(length) * std::sin(angle));
        const int64_t count = std::max(std::abs(vx), std::abs(vy));
        if (count == 0) continue;
        const bool alongX = std::abs(vx) >= std::abs(vy);
        const int64_t major = alongX ? (vx < 0 ? -1 : 1) : (vy < 0 ? -1 : 1);
        // Walks one pixel at a time along the longer axis and keeps the other coordinate in 16.16
        // fixed point: vx = 100 and vy = 50 give a step of 32768, half a pixel.
        const int64_t minorStep = (alongX ? vy : vx) * 65536 / count;
        int64_t minor = int64_t{alongX ? ly_ : lx_} * 65536;
        for (int64_t i = 0; i < count; ++i, minor += minorStep) {
            // Falls from 1 at the light to about 0.2 at the far end.
            const float falloff = (static_cast<float>(count) - 0.8f * static_cast<float>(i)) /
                                  static_cast<float>(count);
            const float coverage = s * falloff;
            const float frac = static_cast<float>(minor & 0xFFFF) / 65536.0f;
            // The shift rounds down for negative positions too, matching the masked fraction: -0.5
            // gives pixel -1 and fraction 0.5. The two neighbouring pixels share the coverage by
            // that fraction, and flarePlot drops those outside the region.
            const int64_t m = minor >> 16;
            const int64_t a = (alongX ? lx_ : ly_) + i * major;
            if (alongX) {
                flarePlot(planes_, a, m, streakColour_, coverage * (1 - frac));
                flarePlot(planes_, a, m + 1, streakColour_, coverage * frac);
            } else {
                flarePlot(planes_, m, a, streakColour_, coverage * (1 - frac));
                flarePlot(planes_, m + 1, a, streakColour_, coverage * frac);
            }
        }
    }
    step_();
}

void LensFlareRender::ring() {
    const int32_t r3 = flareTrunc(radius_ - radius_ * 0.3);
    const double rr = r3;
    const float level = static_cast<float>(intensity_) * 0.01f * 0.5f;
    eachInDisc(lx_, ly_, int64_t{r3} + 1, [&](int64_t x, int64_t y, double d) {
        const double q = rr - (d + 0.5);
        // Must precede the division: with r3 = 0 the disc of radius 1 still visits its centre,
        // where q is -0.5 and rr is 0.
        if (q < 0) return;
        const double p = q / (rr * 0.01);
        if (static_cast<int64_t>(p) > 7) return;
        // Rises to 1 at a depth of 4 percent, then falls to almost 0 at 8; depth 6 gives 2.1 *
        // 0.25 = 0.525. The 8.1 makes the falling side start slightly above 1, which the min below
        // cuts off.
        double o = p * 0.25;
        if (o > 1) o = (8.1 - p) * 0.25;
        o = std::min(o, 1.0);
        flarePlot(planes_, x, y, kRingColour, static_cast<float>(o) * level);
    });
    step_();
}

void FilterLensFlareWithData::margins(JQ::Pinsel::FilterMargins& m) {
    m.top = m.bottom = m.left = m.right = 1;
    m.rowStep = 1;
}

bool FilterLensFlareWithData::processRows(JQ::Pinsel::Engine& engine, const ::BoundRect& work,
                                          const JQ::Pinsel::FilterRows& rows) {
    // Refused before any progress starts or any pixel changes, since the flare colours and
    // flarePlot work on exactly three channels.
    if (rows.channelCount() != 3) return false;
    const EffectRegion planes = effectRegionOf(work, rows);
    LensFlareRender render(params_, planes, [&] { progressStep(engine, 1); });
    // Comes after the renderer is built, because the total depends on its radius, and before
    // run(), which reports the steps.
    progressBegin(engine, flareProgressTotal(render.radius()));
    render.run();
    markRegionRows(*this, work, rows, 0, planes.height - 1);
    progressEnd(engine);
    return true;
}
