// The shake and glass engines against a reference written from their mappings (double
// precision, single where the engines hold values so) and the whole-region sampler's weights, on
// a random smooth picture with transparency and a selection: at most one unit apart on 99.9 % of
// the pixels. (On noise a position one float step away can move a 14-bit weight and with it a
// sample by several units.) Also the one-pixel-wide area,
// the dense rings of the third wave glass and extreme glass values.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

#include "effect_scene.h"
#include "filters/third/commands/filter_glass_command.h"
#include "filters/third/commands/filter_shake_command.h"

using namespace effecttest;

namespace {

// This is 3.1415927 / 180, so it and kDeg rest on the same rounded pi. A more exact constant would
// move the positions slightly.
constexpr double kRad = 0.01745329277777778;
constexpr double kDeg = 180 / 3.1415927;

using Mapping = std::function<std::pair<double, double>(int32_t x, int32_t y)>;

// The whole-region sampler: 14-bit weights; transparent neighbours weighted out of the colour;
// four transparent neighbours leave the colour as it was.
EffectPixels displaceReference(const EffectScene& s, const Mapping& map) {
    // Starts as a copy of the scene only to have the right sizes; the loop then writes every
    // pixel, selected or not.
    EffectPixels out = s;
    // Declared outside the loops on purpose: a pixel with four transparent neighbours repeats the
    // colour of the pixel written before it, in row order, and black if there was none.
    Rgb colour{0, 0, 0};
    for (int32_t y = 0; y < s.height; ++y)
        for (int32_t x = 0; x < s.width; ++x) {
            auto [fx, fy] = map(x, y);
            // Narrowed to single precision before clamping, because the fraction that makes the
            // weights is taken from the float.
            auto px = float(fx), py = float(fy);
            // Written as a negated comparison so that a not-a-number position also goes to 0. The
            // one-pixel-wide shake area depends on this.
            if (!(px >= 0)) px = 0;
            if (px > float(s.width - 1)) px = float(s.width - 1);
            if (!(py >= 0)) py = 0;
            if (py > float(s.height - 1)) py = float(s.height - 1);
            const int32_t ix = int32_t(px), iy = int32_t(py);
            // In the last column or row the step is 0, so the neighbour is the pixel itself and
            // nothing past the edge is read.
            const int32_t sx = ix + 1 == s.width ? 0 : 1, sy = iy + 1 == s.height ? 0 : 1;
            const size_t at[4] = {s.at(ix, iy), s.at(ix + sx, iy), s.at(ix, iy + sy),
                                  s.at(ix + sx, iy + sy)};
            // Weight of the left column, where 16384 stands for 1: a fraction of 0.25 gives 12288.
            const int64_t gx = int64_t(16384.0f - (px - float(ix)) * 16384.0f);
            const int64_t gy = int64_t(16384.0f - (py - float(iy)) * 16384.0f);
            // Only the first product is rounded; the others are differences, so the four always
            // add up to 16384. With gx = 12288 and gy = 8192 they are 6144, 2048, 6144 and 2048.
            const int64_t w0 = (gx * gy) >> 14;
            const int64_t w[4] = {w0, gy - w0, gx - w0, 16384 - gx - gy + w0};
            int64_t a = 0;
            bool all = true, any = false;
            for (int i = 0; i < 4; ++i) {
                a += int64_t{s.opacity[at[i]]} * w[i];
                all = all && s.opacity[at[i]] != 0;
                any = any || s.opacity[at[i]] != 0;
            }
            uint16_t opacity = 0;
            if (any) {
                for (size_t c = 0; c < 3; ++c) {
                    int64_t v = 0;
                    // The plain average serves when all neighbours are visible, and also when the
                    // visible ones have weight 0, where dividing by a would fail.
                    if (all || a == 0) {
                        for (int i = 0; i < 4; ++i) v += int64_t{s.colour[at[i]][c]} * w[i];
                        v >>= 14;
                    } else {
                        for (int i = 0; i < 4; ++i)
                            v += int64_t{s.colour[at[i]][c]} * s.opacity[at[i]] * w[i];
                        // The opacity sum carries the same 14 extra bits as v, so they cancel here
                        // and no shift is needed. The products need 64 bits.
                        v /= a;
                    }
                    colour[c] = uint16_t(std::clamp<int64_t>(v, 0, 65535));
                }
                opacity = uint16_t(std::clamp<int64_t>(a >> 14, 0, 65535));
            }
            out.colour[s.at(x, y)] = colour;
            out.opacity[s.at(x, y)] = opacity;
        }
    return out;
}

// Sums two waves of a grid, the second faded with the distance from the centre. The amplitude is
// in pixels and the frequency in degrees per pixel; both are captured by value, so the mapping
// outlives the call.
Mapping shakeReference(double a, double f, int32_t w, int32_t h) {
    return [=](int32_t x, int32_t y) -> std::pair<double, double> {
        const auto S = [](double d) { return std::sin(d * kRad); };
        const auto C = [](double d) { return std::cos(d * kRad); };
        const double ax = f * x, by = f * y, l = f * (x + y);
        // The sums held in single precision, as the engine's note says.
        const float dx1 = float((a * C(ax) - a * S(l)) + (a * C(l) - a * S(by)));
        const float dy1 = float(a * (S(ax) + C(2 * l)) + (a * S(l) - a * C(by / 2)));
        double s = l / 2;
        long k = long(s / 360);
        // Odd turns are mirrored: 400 becomes 720 - 400 = 320. That keeps the cosine but flips the
        // sign of the sine, so the fold does change the picture.
        if (k % 2) s = (k + 1) * 360.0 - s;
        double v = f * (y - x) / 2;
        k = long(v / 180);
        // The quotient is cut toward zero and may be negative: -200 gives k = -1, which also
        // counts as odd, and v becomes 200. C(v) is unaffected, S(2 * v) changes sign.
        if (k % 2) v = (k + 1) * 180.0 - v;
        const float s2 = float(a * S(s) - a * C(v));
        const double m2 = a * (S(2 * v) + C(s));
        const double dist =
            std::sqrt(double(h / 2 - y) * (h / 2 - y) + double(w / 2 - x) * (w / 2 - x));
        // 1 at the centre, 0 at the largest circle that fits and negative beyond it. In an area
        // one pixel wide the divisor is 0, the cosine is not a number and so are both coordinates.
        const double damp = C(dist * 90 / std::min(w / 2, h / 2));
        return {x + (damp * s2 + dx1), y + (damp * m2 + dy1)};
    };
}

// Returns the mapping for one glass type. The cell size s must be at least 1, as it divides
// integers, and type 0 needs at least 10 so that its bar width is not 0.
Mapping glassReference(int32_t type, int32_t s, int32_t m, int32_t p3, int32_t p4, int32_t w,
                       int32_t h) {
    return [=](int32_t x, int32_t y) -> std::pair<double, double> {
        const auto S = [](double d) { return std::sin(d * kRad); };
        const auto C = [](double d) { return std::cos(d * kRad); };
        // Integer division finds the cell: with s = 20, x = 47 lies in cell 2, whose centre is 50,
        // so dx is -3.
        const double c = s / 2.0, cx = s * (x / s) + c, cy = s * (y / s) + c;
        const double dx = x - cx, dy = y - cy, d = std::hypot(dx, dy);
        const bool lens = type >= 2 && type <= 4;
        // The lens types act within the circle that fits the cell. Leaving here for the corners
        // also keeps d / c at 1 or less for the arcsine.
        if (lens && d > c) return {x + dx / 4, y + dy / 4};
        switch (type) {
            case 0: {
                // The bars are a tenth of the cell wide: with s = 20, z is 2 and the inner part
                // runs from 3 to 17.
                const int32_t z = s / 10, xr = x % s, yr = y % s;
                if (xr > z && yr > z && s - xr > z && s - yr > z) return {x + dx / 2, y + dy / 2};
                // Bars at the left and right move the point vertically, bars at the top and bottom
                // horizontally. In a corner both apply.
                double sy = 0, sx = 0;
                if (s - xr <= z)
                    sy = z * S((z + xr - s) * 360.0 / z) * (z + yr - s) / z;
                else if (xr <= z)
                    sy = z * S((z - xr) * 360.0 / z) * (z - yr) / z;
                if (s - yr <= z)
                    sx = z * S((z + yr - s) * 360.0 / z) * (z + xr - s) / z;
                else if (yr <= z)
                    sx = z * S((z - yr) * 360.0 / z) * (z - xr) / z;
                return {x + sx, y + sy};
            }
            case 1:
                // Doubles the distance from the cell's centre: x = 47 with centre 50 reads from
                // 44.
                return {x + dx, y + dy};
            case 2: {
                // The arcsine runs from 0 at the centre to 90 degrees at the rim. With m = 30 the
                // divisor is 5 + 25 = 30, so the scale reaches 3 at the rim.
                const float k = float(std::asin(d / c) * kDeg) / float(5 + std::floor(0.85 * m));
                return {cx + k * dx, cy + k * dy};
            }
            case 3: {
                double phi = std::atan2(x - cx, cy - y) * kDeg;
                if (phi < 0) phi += 360;
                // The twist is the full m at the centre and fades to nothing at the rim: m = 180
                // halfway out turns by 90 degrees. The angle phi is counted from straight up.
                const double th = m - d * m / c + phi;
                const float r = float(d * p3);
                return {cx + r * S(th), cy - r * C(th)};
            }
            case 4: {
                // The last factor differs slightly from kRad, so the two must not be merged. The
                // cosine brings the turn down to zero at the rim.
                const double th = m * S(d * p4 * 180 / c) * C(d * 90 / c) * 0.01745292611111111;
                return {cx + (std::cos(th) * p3 * dx - std::sin(th) * p3 * dy),
                        cy + (std::cos(th) * p3 * dy + std::sin(th) * p3 * dx)};
            }
            case 6: {
                // Single precision throughout, with 1/360 and 1/90 as single constants.
                const auto tri = [](float phi) {
                    // A triangle wave: 0, 1, 0, -1 at 0, 90, 180 and 270 degrees. It expects a
                    // phase of zero or more, which the four sums below give for every pixel of the
                    // area.
                    phi -= 360.0f * std::trunc(phi * (1.0f / 360.0f));
                    const int q = int(phi * (1.0f / 90.0f)) % 4;
                    return q == 1 || q == 2 ? (180.0f - phi) / 90.0f
                                            : (q == 3 ? (phi - 360.0f) / 90.0f : phi / 90.0f);
                };
                const float p = float(s) * 0.5f;
                // One wave for each diagonal direction, so the sum lies in -4..4 and the shift is
                // at most 2m, equal on both axes.
                const float sum = tri(float(x + y) * p) + tri(float(w + y - x) * p) +
                                  tri(float(h + x - y) * p) + tri(float(w + h - x - y) * p);
                return {x + m / 2.0f * sum, y + m / 2.0f * sum};
            }
            case 7: {
                // A higher density gives narrower rings: 25 gives 76 / 15 = 5 and 95 gives 6 / 15
                // = 0, raised to 1 since the radius divides below.
                const int32_t r = std::max(1, (101 - s) / 15);
                const double u = double(y - h / 2) / r, v = double(x - w / 2) / r;
                return {x + m / 2.0 * C(u * u + v * v), y + m / 2.0 * S(u * u + v * v)};
            }
            default: {
                // Shifts by a fixed length m whose direction turns s times in one trip around the
                // centre.
                double u = std::atan2(x - w / 2, y - h / 2) * kDeg;
                if (u < 0) u += 360;
                return {x + m * C(u * s), y + m * S(u * s)};
            }
        }
    };
}

// Pixels (of the selection) further than one unit from the reference in some value.
double displaceFarShare(const EffectScene& scene, const EffectPixels& got,
                        const EffectPixels& want) {
    // The divisor is the whole picture, not the selection: of 97 x 83 = 8051 pixels, a share of
    // 0.001 allows 8.
    return double(effectMismatches(scene, got, want, 1)) / double(got.colour.size());
}

}  // namespace

TEST(FilterShake, WithinOneUnitOfTheReference) {
    const EffectScene scene = EffectScene::smooth(97, 83, 14);
    for (auto [amp, rate] : {std::pair{16, 40}, std::pair{50, 7}, std::pair{3, 100}}) {
        auto record = CFilterShake::defaultRecord();
        record.fields[1] = amp;
        record.fields[2] = rate;
        auto engine = CFilterShake::apply(record);
        const EffectPixels got = scene.run(*engine);
        // The record's rate is a fifth of a degree per pixel: 40 means 8.
        const EffectPixels want =
            displaceReference(scene, shakeReference(amp, rate * 0.2, scene.width, scene.height));
        EXPECT_LE(displaceFarShare(scene, got, want), 0.001) << amp << " " << rate;
    }
}

TEST(FilterShake, AOnePixelWideAreaTakesTheCornerEverywhere) {
    EffectScene scene(1, 40, 3, false, false);
    auto engine = CFilterShake::apply(CFilterShake::defaultRecord());
    const EffectPixels got = scene.run(*engine);
    // Half of width 1 is 0 in integers, so the damping divides by zero and each position falls
    // back to the corner.
    for (int32_t y = 0; y < 40; ++y) ASSERT_EQ(got.colour[size_t(y)], scene.colour[0]) << y;
}

TEST(FilterGlass, WithinOneUnitOfTheReference) {
    const EffectScene scene = EffectScene::smooth(97, 83, 15);
    const struct {
        int32_t type, s, m, p3, p4;
    } cases[] = {{0, 20, 0, 0, 0},   {0, 10, 0, 0, 0},   {1, 20, 0, 0, 0},   {2, 30, 30, 0, 0},
                 {2, 40, 100, 0, 0}, {3, 40, 180, 3, 0}, {3, 30, -90, 1, 0}, {4, 40, 90, 3, 4},
                 {6, 30, 20, 0, 0},  {7, 25, 25, 0, 0},  {7, 95, 40, 0, 0},  {8, 20, 15, 0, 0}};
    for (const auto& c : cases) {
        auto record = CFilterGlass::defaultRecord();
        record.fields = {3480, c.type, c.s, c.m, c.p3, c.p4};
        auto engine = CFilterGlass::apply(record);
        const EffectPixels got = scene.run(*engine);
        const EffectPixels want = displaceReference(
            scene, glassReference(c.type, c.s, c.m, c.p3, c.p4, scene.width, scene.height));
        EXPECT_LE(displaceFarShare(scene, got, want), 0.001) << c.type << " " << c.s;
    }
}

TEST(FilterGlass, DenseRingsStillShowThePicture) {
    // Densities 87..100 once gave rings of radius 0: one corner colour everywhere.
    const EffectScene scene(60, 50, 16, false, false);
    auto record = CFilterGlass::defaultRecord();
    // A density of 95 gives 6 / 15 = 0 before the radius is raised to 1.
    record.fields = {3480, 7, 95, 30, 0, 0};
    const EffectPixels got = scene.run(*CFilterGlass::apply(record));
    std::set<Rgb> colours(got.colour.begin(), got.colour.end());
    // A collapsed mapping would leave a single colour among the 3000 pixels, so 100 separates the
    // two outcomes clearly.
    EXPECT_GT(colours.size(), 100u);
}

TEST(FilterGlass, ExtremeRecordsRun) {
    const EffectScene scene(40, 30, 17);
    for (int32_t type = -1; type <= 9; ++type)
        for (int32_t v : {INT32_MIN, -1, 0, 1, INT32_MAX}) {
            // No values are compared; the test is that each run returns. The reference could not
            // serve here, since a size of 0 would divide by zero in it.
            auto record = CFilterGlass::defaultRecord();
            record.fields = {3480, type, v, v, v, v};
            scene.run(*CFilterGlass::apply(record));
        }
}

namespace {

// The run's table form of the shake mapping, opened for comparison.
class ShakeTables : public FilterShake {
  public:
    using FilterShake::mapPoint;
    using FilterShake::prepareMap;
};

}  // namespace

TEST(FilterShake, TheRunsTablesGiveTheFormulasPositionsExactly) {
    for (auto [w, h, amp, rate] :
         {std::array<int32_t, 4>{97, 83, 16, 40}, std::array<int32_t, 4>{1, 30, 50, 100},
          std::array<int32_t, 4>{300, 7, 3, 1}}) {
        ShakeTables tables;
        tables.amplitude = amp;
        tables.frequency = rate * 0.2;
        // Amplitude and frequency are set before the tables are built from them. prepareRow is not
        // called in this test, so mapPoint has to be right without it.
        tables.prepareMap(w, h);
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) {
                const DisplacePoint a = tables.mapPoint(x, y);
                const DisplacePoint b = FilterShake::shakeMap(amp, rate * 0.2, w, h, x, y);
                // Not-a-number positions (no reach) compare by their kind.
                ASSERT_TRUE((a.x == b.x || (a.x != a.x && b.x != b.x)) &&
                            (a.y == b.y || (a.y != a.y && b.y != b.y)))
                    << w << "x" << h << " at " << x << "," << y;
            }
    }
}

namespace {

// Opens the engine's mapping and its preparation to the test without changing either.
class GlassCellTables : public FilterGlass {
  public:
    using FilterGlass::mapPoint;
    using FilterGlass::prepareMap;
};

// Equal values match, and so do two not-a-number values, which would otherwise differ from
// themselves. 0 and -0 also count as equal.
bool sameDisplacePoint(const DisplacePoint& a, const DisplacePoint& b) {
    const auto same = [](float u, float v) { return u == v || (u != u && v != v); };
    return same(a.x, b.x) && same(a.y, b.y);
}

}  // namespace

// The per-row damping (odd and even widths, a one-pixel-wide area) and the sphere glass's per-cell
// scales (cells that fit the area and ones cut off by it) give the formulas' positions bit for
// bit.
TEST(FilterDisplace, RowAndCellTablesGiveTheFormulasPositionsExactly) {
    for (auto [w, h, amp, rate] :
         {std::array<int32_t, 4>{97, 83, 16, 40}, std::array<int32_t, 4>{96, 41, 50, 100},
          std::array<int32_t, 4>{1, 30, 50, 100}, std::array<int32_t, 4>{300, 7, 3, 1}}) {
        ShakeTables tables;
        tables.amplitude = amp;
        tables.frequency = rate * 0.2;
        tables.prepareMap(w, h);
        for (int32_t y = 0; y < h; ++y) {
            // Called once before the pixels of each row, as the damping is prepared for one row at
            // a time.
            tables.prepareRow(y);
            for (int32_t x = 0; x < w; ++x)
                ASSERT_TRUE(sameDisplacePoint(tables.mapPoint(x, y),
                                              FilterShake::shakeMap(amp, rate * 0.2, w, h, x, y)))
                    << "shake " << w << "x" << h << " at " << x << "," << y;
        }
    }
    // Size 13 fits 130 columns exactly ten times but cuts the last of 61 rows; size 400 leaves a
    // cell cut to 50 columns and all cells cut to 20 rows.
    for (auto [w, h, size, strength] :
         {std::array<int32_t, 4>{97, 83, 10, 1}, std::array<int32_t, 4>{130, 61, 13, 100},
          std::array<int32_t, 4>{450, 20, 400, 50}}) {
        GlassCellTables glass;
        // Type 2 is the sphere glass. Both sides of the comparison read these same clamped
        // settings, so the clamping itself is not tested here.
        glass.settings = GlassSettings::clamped(2, size, strength, 0, 0);
        glass.prepareMap(w, h);
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x)
                ASSERT_TRUE(sameDisplacePoint(glass.mapPoint(x, y),
                                              FilterGlass::glassMap(glass.settings, w, h, x, y)))
                    << "glass " << size << " at " << x << "," << y;
    }
}
