// The picture tiling command and engine: the record's clamps and angle reduction, and runs against
// a reference written here from the tiling steps and the wrapped alpha-weighted sample.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "filters/filter_factory.h"
#include "filters/filter_makers.h"
#include "filters/third/commands/filter_spread_command.h"
#include "tests/filters/third/third_picture_reference.h"

using third_picture::Pixel;
using third_picture::Planes;

namespace {

std::unique_ptr<FilterSpreadWithData> spreadEngine(int32_t rate, int32_t angle) {
    return CFilterSpread::apply({{3560, rate, angle}});
}

// Entries (three channels and the opacity) of a w x h picture.
struct SpreadTestImage {
    int32_t w, h;
    std::vector<Pixel> px;
    // Reads the picture as if it repeated in both directions. A coordinate is corrected by one
    // size at most, so callers must pass one less than a whole size outside: at width 10, x =
    // -0.25 becomes 9.75 and blends columns 9 and 0 with a fraction of 0.75.
    Pixel sample(float x, float y) const {
        if (x < 0)
            x += float(w);
        else if (x >= float(w))
            x -= float(w);
        if (y < 0)
            y += float(h);
        else if (y >= float(h))
            y -= float(h);
        const int32_t x0 = int32_t(std::floor(x)), y0 = int32_t(std::floor(y));
        auto at = [&](int32_t xx, int32_t yy) {
            // The remainder of a negative number is negative in C++, so the size is added before
            // the second remainder: -1 at width 10 gives 9.
            xx = ((xx % w) + w) % w;
            yy = ((yy % h) + h) % h;
            return px[size_t(yy * w + xx)];
        };
        return third_picture::blendFour(at(x0, y0), at(x0 + 1, y0), at(x0, y0 + 1),
                                        at(x0 + 1, y0 + 1), x - float(x0), y - float(y0));
    }
};

// The tiling from its steps, single precision where they say so.
Planes spreadReference(const Planes& in, int32_t rate, int32_t rotation) {
    const int32_t w = in.w, h = in.h;
    SpreadTestImage area{w, h, {}};
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) area.px.push_back(third_picture::pixelAt(in, x, y));
    // The tile size rounds down but never below 1: rate 20 on 60 x 45 gives 12 x 9, and rate 50 on
    // 1 x 1 would otherwise give 0 and a division by zero in the step.
    const int32_t tw0 = std::max(1, rate * w / 100), th0 = std::max(1, rate * h / 100);
    const double r = rotation * 0.01745329277777778;
    const double sinR = std::sin(r), cosR = std::cos(r);
    double scale = 1.0, stepX = cosR, stepY = sinR;
    SpreadTestImage tile = area;
    if (w != tw0 || h != th0) {
        // The step comes from the width alone and serves both axes. Only a step above 2 builds a
        // reduced tile: 60 wide at rate 50 gives exactly 2 and does not, while 61 wide gives 61 /
        // 30 = 2.03 and does.
        const float step = float(w) / float(tw0);
        if (step > 2) {
            tile = {tw0, th0, {}};
            float y0 = 0;
            // Positions grow by repeated single-precision addition, not as i * step, so rounding
            // builds up along the tile and can change the blend fractions.
            for (int32_t i = 0; i < th0; ++i, y0 += step) {
                float x0 = 0;
                for (int32_t j = 0; j < tw0; ++j, x0 += step) {
                    if (step > 4) {
                        // Four samples half a step apart are averaged, for example 2.5 apart at
                        // step 5. The sum is formed in int, so four 16-bit values cannot overflow,
                        // and the division truncates.
                        const Pixel s[4] = {area.sample(x0, y0), area.sample(x0 + step / 2, y0),
                                            area.sample(x0, y0 + step / 2),
                                            area.sample(x0 + step / 2, y0 + step / 2)};
                        Pixel m;
                        for (int v = 0; v < 4; ++v)
                            m[size_t(v)] = uint16_t((s[0][v] + s[1][v] + s[2][v] + s[3][v]) / 4);
                        tile.px.push_back(m);
                    } else {
                        tile.px.push_back(area.sample(x0, y0));
                    }
                }
            }
        } else {
            // Without a reduced tile the full picture stays the source and the scale goes into the
            // walk instead. After a reduction the scale must stay 1, or the picture would shrink
            // twice.
            scale = double(w) / tw0;
            stepX = scale * cosR;
            stepY = scale * sinR;
        }
    }
    Planes out(w, h);
    const float e = float(tile.w - 1) * 0.5f, f = float(tile.h - 1) * 0.5f;
    for (int32_t y = 0; y < h; ++y) {
        // g and k are the row's start relative to the tile's centre, placed so that one unturned
        // tile sits in the middle of the area. For 60 wide and a 12 wide tile, g = -24 - 5.5 =
        // -29.5, so px starts at -24 and wraps to 0.
        const float g = (0.0f - float(w - tw0) * 0.5f) * float(scale) - e;
        const float k = float(scale) * (float(y) - float(h - th0) * 0.5f) - f;
        float px = e + float(g * cosR - k * sinR), py = f + float(g * sinR + cosR * k);
        while (px < 0) px += float(tile.w);
        while (px >= float(tile.w)) px -= float(tile.w);
        while (py < 0) py += float(tile.h);
        while (py >= float(tile.h)) py -= float(tile.h);
        // The start of a row can lie several tiles away and needs the loops above. Along the row
        // one step is at most 2 entries, so a single correction is enough for the tiles used here.
        for (int32_t x = 0; x < w; ++x) {
            const Pixel p = tile.sample(px, py);
            for (int c = 0; c < 4; ++c) out.at(c, x, y) = p[size_t(c)];
            px += float(stepX);
            py += float(stepY);
            if (px < 0)
                px += float(tile.w);
            else if (px >= float(tile.w))
                px -= float(tile.w);
            if (py < 0)
                py += float(tile.h);
            else if (py >= float(tile.h))
                py -= float(tile.h);
        }
    }
    return out;
}

}  // namespace

TEST(SpreadCommand, RateClampsAndAngleReduction) {
    registerFilterCommandMakers();
    EXPECT_TRUE(createFilter(CFilterSpread::kCommandId));
    EXPECT_EQ(CFilterSpread().macroId(), 540);
    EXPECT_EQ(CFilterSpread().paramSize(), 12);
    for (auto [rate, want] : {std::pair{-5, 1}, {0, 0}, {101, 100}, {40, 40}})
        EXPECT_EQ(spreadEngine(rate, 0)->rate(), want) << rate;
    // The expected rotation is the angle negated and reduced to 0..359, so 725 becomes 5 and then
    // 355. The INT32_MIN row takes the remainder first, -128, because negating the value itself
    // would overflow.
    struct Case {
        int32_t angle, rotation;
    } cases[] = {{0, 0},
                 {90, 270},
                 {-90, 90},
                 {270, 90},
                 {360, 0},
                 {-360, 0},
                 {725, 355},
                 {-1, 1},
                 {INT32_MAX, (360 - INT32_MAX % 360) % 360},
                 {INT32_MIN, (360 - (INT32_MIN % 360 + 360) % 360) % 360}};
    for (const Case& c : cases)
        EXPECT_EQ(spreadEngine(50, c.angle)->rotation(), c.rotation) << c.angle;
    EXPECT_FALSE(CFilterSpread::apply({{3561, 50, 0}}));
    EXPECT_STREQ(spreadEngine(50, 0)->displayName(), "絵で敷き詰める");
}

TEST(SpreadEngine, MatchesTheReference) {
    // Rates giving a step of 2 (no shrinking), 4 (single samples), 5 (four-sample means), odd
    // widths, a rate of 0 and the whole picture turned.
    struct Case {
        int32_t w, h, rate, angle;
    } cases[] = {{60, 40, 50, 30},  {60, 40, 25, 0}, {60, 45, 20, 200}, {61, 40, 50, -90},
                 {50, 50, 100, 90}, {40, 30, 0, 10}, {37, 53, 33, 123}, {1, 1, 50, 45}};
    for (const Case& c : cases) {
        const Planes in = third_picture::randomPlanes(c.w, c.h, uint32_t(c.w * 7 + c.rate));
        auto engine = spreadEngine(c.rate, c.angle);
        const Planes out = third_picture::runFilter(*engine, in);
        // The reference gets the engine's own clamped rate and reduced rotation, so a mismatch
        // here points at the tiling and not at the record's conversion.
        const Planes want = spreadReference(in, engine->rate(), engine->rotation());
        EXPECT_LE(third_picture::shareBeyond(out, want, 1), 0.001)
            << c.w << "x" << c.h << " rate " << c.rate << " angle " << c.angle;
    }
}

TEST(SpreadEngine, FullRateUnturnedKeepsThePictureAndEquivalentAnglesAgree) {
    const Planes in = third_picture::randomPlanes(50, 30, 9);
    // With a tile as large as the area and no turn, each sample falls on a whole position with
    // zero fractions, which is why exact equality can be asked for.
    auto same = spreadEngine(100, 0);
    EXPECT_EQ(third_picture::runFilter(*same, in).p, in.p);
    auto a = spreadEngine(40, -90), b = spreadEngine(40, 270);
    EXPECT_EQ(third_picture::runFilter(*a, in).p, third_picture::runFilter(*b, in).p);
    // A whole-area quarter turn: the picture turned clockwise about the centre.
    Planes square = third_picture::randomPlanes(21, 21, 10, 0);
    // Angle 90 is kept as 270, with sine -1, so px stays at y while py runs down from 20 to 20 -
    // x. The cosine is not exactly 0 in floating point, hence the tolerance of 2.
    auto turn = spreadEngine(100, 90);
    const Planes turned = third_picture::runFilter(*turn, square);
    for (int32_t y = 0; y < 21; ++y)
        for (int32_t x = 0; x < 21; ++x)
            EXPECT_NEAR(turned.at(0, x, y), square.at(0, y, 20 - x), 2) << x << "," << y;
}
