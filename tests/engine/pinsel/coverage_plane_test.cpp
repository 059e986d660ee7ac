// The coverage grids' arithmetic and rectangle operations against small reference formulas
// written here from the level rules (product, blend, union and share).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/bitmap/tiles/value_grid.h"

namespace JQ {
namespace {

// Level product: the high half of a * b, plus one once that half reaches 32768. The extra step
// brings full times full back to full: 65535 * 65535 >> 16 is 65534, and 65534 >> 15 adds the
// missing 1. Small products just truncate, so 65535 times 2 gives 1.
uint16_t refProduct(uint32_t a, uint32_t b) {
    const uint32_t t = (a * b) >> 16;
    return static_cast<uint16_t>(t + (t >> 15));
}

// Moves d towards s by the weight w. w + (w >> 15) turns 65535 into 65536, so a full weight lands
// on s exactly. The factor is 64 bits wide because 65535 * 65536 overflows a signed 32-bit value.
// The shift rounds negative steps down: from 60000 to 100 at 20000 the step is -18281, giving
// 41719.
uint16_t refBlend(int32_t d, int32_t s, int32_t w) {
    return static_cast<uint16_t>(d + (((s - d) * static_cast<int64_t>(w + (w >> 15))) >> 16));
}

// a / b with the reciprocal of 0xFFFF0000 for b from 32768 up.
uint16_t refShare(uint32_t a, uint32_t b) {
    if (a >= b) return 0xFFFF;
    if (b > 32767) {
        // For b from 32768 to 65535 the quotient is at least 65536 and below 131072, so the
        // remainder only drops 65536; adding a on the next line puts that part back. With a =
        // 32768 and b = 49152, r is 21844 and the share 32768 + 10922 = 43690.
        const uint32_t r = static_cast<uint32_t>((0xFFFF0000ull / b) % 65536);
        return static_cast<uint16_t>(a + ((a * r) >> 16));
    }
    return b == 0 ? static_cast<uint16_t>(a) : static_cast<uint16_t>(a * 65535u / b);
}

// Builds a sampled grid from values listed row by row. There must be no more than w * h of them,
// since nothing checks the index.
ValueGrid grid(int32_t w, int32_t h, const std::vector<uint16_t>& samples) {
    ValueGrid g(w, h);
    uint16_t* v = g.ensure();
    for (size_t i = 0; i < samples.size(); ++i) v[i] = samples[i];
    // Cleared after the writes, so a test that later reads 1 knows that the operation under test
    // set it.
    g.filled = 0;
    return g;
}

std::vector<uint16_t> samplesOf(const ValueGrid& g) {
    std::vector<uint16_t> out;
    for (int32_t y = 0; y < g.height; ++y)
        for (int32_t x = 0; x < g.width; ++x) out.push_back(g.at(x, y));
    return out;
}

// A grid whose every sample is different: 1000 + 10 y + x.
ValueGrid numbered(int32_t w, int32_t h) {
    // The samples stay distinct only while w is at most 10; an eleventh column would repeat the
    // start of the next row.
    ValueGrid g(w, h);
    uint16_t* v = g.ensure();
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) v[y * w + x] = static_cast<uint16_t>(1000 + 10 * y + x);
    return g;
}

TEST(CoverPlaneLevels, ProductTruncates) {
    struct Case {
        uint16_t a, b, want;
    };
    const Case cases[] = {
        {65535, 65535, 65535}, {32768, 32768, 16384}, {65535, 2, 1}, {65535, 1, 0}, {0, 65535, 0},
    };
    for (const Case& c : cases) {
        // A lone sample takes the product without the pair shortcuts.
        ValueGrid g = grid(1, 1, {c.a});
        g.scale(c.b);
        EXPECT_EQ(g.at(0, 0), c.want) << c.a << " x " << c.b;
        ValueGrid h = grid(2, 1, {c.a, 7});
        h.multiplyRect({0, 0}, {0, 0}, 1, 1, grid(1, 1, {c.b}));
        EXPECT_EQ(h.at(0, 0), c.want) << c.a << " x " << c.b << " (rectangle)";
    }
}

TEST(CoverPlaneLevels, ScaleAndMultiplyPairShortcuts) {
    // Five samples make two pairs and a lone last one. Only the first pair is full on both sides
    // and takes 32768 itself; the full samples in third and fifth place go through the product and
    // lose one: 65535 * 32768 >> 16 = 32767.
    ValueGrid g = grid(5, 1, {65535, 65535, 65535, 32768, 65535});
    g.scale(32768);
    // A full pair takes the level itself; a full sample paired with another takes the product.
    EXPECT_EQ(samplesOf(g),
              (std::vector<uint16_t>{32768, 32768, refProduct(65535, 32768),
                                     refProduct(32768, 32768), refProduct(65535, 32768)}));
    EXPECT_EQ(g.filled, 1);

    ValueGrid keep = grid(2, 1, {5, 6});
    // A full level must leave the grid alone, flag included; the product would turn 5 into 4.
    keep.scale(65535);
    EXPECT_EQ(samplesOf(keep), (std::vector<uint16_t>{5, 6}));
    EXPECT_EQ(keep.filled, 0);
    keep.scale(0);
    EXPECT_FALSE(keep.hasValues());
    EXPECT_EQ(keep.value, 0);
    EXPECT_EQ(keep.filled, 0);

    ValueGrid uniform(3, 3, 65535);
    // A full uniform value takes the level itself, where the product would give 1233. The second
    // scale starts from 1234 and does use the product, giving 617.
    uniform.scale(1234);
    EXPECT_EQ(uniform.value, 1234);
    EXPECT_FALSE(uniform.hasValues());
    uniform.scale(32768);
    EXPECT_EQ(uniform.value, refProduct(1234, 32768));

    // The full pair takes the factors unchanged, 1000 and 2000. The other pair goes through the
    // product, so even a factor of 65535 lowers 100 to 99.
    ValueGrid m = grid(4, 1, {65535, 65535, 100, 200});
    m.multiply(grid(4, 1, {1000, 2000, 65535, 32768}));
    EXPECT_EQ(samplesOf(m),
              (std::vector<uint16_t>{1000, 2000, refProduct(100, 65535), refProduct(200, 32768)}));
    ValueGrid byUniform = grid(2, 1, {40000, 65535});
    byUniform.multiply(ValueGrid(2, 1, 30000));  // a uniform factor scales
    EXPECT_EQ(samplesOf(byUniform),
              (std::vector<uint16_t>{refProduct(40000, 30000), refProduct(65535, 30000)}));
}

// Runs each operation on a sampled row and on a uniform grid, which must stay uniform, and
// compares both with a scalar formula.
TEST(CoverPlaneLevels, PerSampleOperations) {
    // The inputs sit on both sides of the points where the rules change: 200 and 255 around the
    // 250 that subtract takes off, 255 and 300 around the limit in expand8, and 300 on the
    // threshold itself, which counts as reached.
    const std::vector<uint16_t> in = {0, 200, 255, 300, 40000, 65535};
    struct Case {
        const char* name;
        void (*apply)(ValueGrid&);
        uint16_t (*want)(uint16_t);
        bool marks;
    };
    const Case cases[] = {
        {"threshold", [](ValueGrid& g) { g.threshold(300); },
         [](uint16_t v) -> uint16_t { return v >= 300 ? 65535 : 0; }, true},
        {"expand8", [](ValueGrid& g) { g.expand8(); },
         [](uint16_t v) -> uint16_t { return static_cast<uint16_t>((v > 255 ? 255 : v) * 257); },
         true},
        {"reduce8", [](ValueGrid& g) { g.reduce8(); },
         [](uint16_t v) -> uint16_t { return static_cast<uint16_t>(v / 256); }, true},
        {"subtract", [](ValueGrid& g) { g.subtract(250); },
         [](uint16_t v) -> uint16_t { return static_cast<uint16_t>(v < 250 ? 0 : v - 250); }, true},
        {"invert", [](ValueGrid& g) { g.invert(); },
         [](uint16_t v) -> uint16_t { return static_cast<uint16_t>(65535 - v); }, false},
    };
    for (const Case& c : cases) {
        ValueGrid g = grid(6, 1, in);
        c.apply(g);
        for (size_t i = 0; i < in.size(); ++i)
            EXPECT_EQ(g.at(static_cast<int32_t>(i), 0), c.want(in[i])) << c.name << " of " << in[i];
        EXPECT_EQ(g.filled, c.marks ? 1 : 0) << c.name;
        ValueGrid u(8, 8, 300);
        c.apply(u);
        EXPECT_FALSE(u.hasValues()) << c.name;
        EXPECT_EQ(u.value, c.want(300)) << c.name;
    }
}

// A part cut off at one grid's edge moves the point in the other grid by the same amount, so both
// rectangles keep pairing the same samples. For p = (3, 3), q = (-1, -3) and 5 x 5, q moves to (0,
// 0), p to (4, 6), and the size becomes 4 x 2.
TEST(CoverPlaneRects, ClipMovesPointsAndSizeTogether) {
    struct Case {
        IntPoint p, q;
        int32_t w, h;
        bool ok;
        IntPoint wantP, wantQ;
        int32_t wantW, wantH;
    };
    // This grid is 10 x 8, the other 4 x 4.
    const Case cases[] = {
        {{0, 0}, {0, 0}, 4, 4, true, {0, 0}, {0, 0}, 4, 4},
        {{-2, 1}, {0, 0}, 4, 4, true, {0, 1}, {2, 0}, 2, 4},
        {{8, 6}, {0, 0}, 4, 4, true, {8, 6}, {0, 0}, 2, 2},
        {{3, 3}, {-1, -3}, 5, 5, true, {4, 6}, {0, 0}, 4, 2},
        {{10, 0}, {0, 0}, 2, 2, false, {}, {}, 0, 0},
        {{0, 0}, {4, 0}, 2, 2, false, {}, {}, 0, 0},
        {{0, 0}, {0, 0}, 0, 3, false, {}, {}, 0, 0},
    };
    const ValueGrid self(10, 8);
    const ValueGrid other(4, 4);
    for (const Case& c : cases) {
        IntPoint p = c.p, q = c.q;
        int32_t w = c.w, h = c.h;
        ASSERT_EQ(self.clipRect(p, q, other, w, h), c.ok) << c.p.x << "," << c.p.y;
        if (!c.ok) continue;
        EXPECT_EQ(p.x, c.wantP.x);
        EXPECT_EQ(p.y, c.wantP.y);
        EXPECT_EQ(q.x, c.wantQ.x);
        EXPECT_EQ(q.y, c.wantQ.y);
        EXPECT_EQ(w, c.wantW);
        EXPECT_EQ(h, c.wantH);
    }
    IntPoint a{-1, 0}, b{0, 0}, c{0, -2};
    int32_t w = 9, h = 9;
    ASSERT_TRUE(self.clipRect3(a, b, c, other, ValueGrid(3, 5), w, h));
    EXPECT_EQ(a.x, 0);
    EXPECT_EQ(b.x, 1);
    EXPECT_EQ(c.x, 1);
    EXPECT_EQ(a.y, 2);
    EXPECT_EQ(c.y, 0);
    EXPECT_EQ(w, 2);  // the third grid is 3 wide and starts at column 1
    EXPECT_EQ(h, 2);  // the other is 4 high and starts at row 2
}

// Moving a rectangle of a grid inside itself must read every sample before it is overwritten,
// whichever way it moves; the expected grid is copied from a snapshot.
TEST(CoverPlaneRects, MovesInsideItselfCopyAsFromUnchangedSource) {
    const IntPoint shifts[] = {{0, 1}, {1, 0}, {1, 1}, {0, -1}, {-1, 0}, {-1, 1}, {1, -1}, {2, 2}};
    enum Route { kCopy, kUniformWeight, kSampledWeight };
    for (const IntPoint s : shifts) {
        for (const Route route : {kCopy, kUniformWeight, kSampledWeight}) {
            ValueGrid g = numbered(7, 7);
            const ValueGrid before = g;
            const IntPoint src{1, 1};
            const IntPoint dst{1 + s.x, 1 + s.y};
            // copyRect takes the destination point first, blendRect the source point first. All
            // three routes must agree, since a full weight takes the source sample exactly.
            if (route == kCopy)
                g.copyRect(dst, src, 3, 3, g);
            else if (route == kUniformWeight)
                g.blendRect(src, dst, {0, 0}, 3, 3, g, ValueGrid(7, 7, 65535));
            else
                g.blendRect(src, dst, {0, 0}, 3, 3, g, grid(3, 3, std::vector<uint16_t>(9, 65535)));
            ValueGrid want = before;
            for (int32_t y = 0; y < 3; ++y)
                for (int32_t x = 0; x < 3; ++x)
                    want.values[(dst.y + y) * want.width + dst.x + x] =
                        before.at(src.x + x, src.y + y);
            EXPECT_EQ(samplesOf(g), samplesOf(want))
                << "shift " << s.x << "," << s.y << " route " << route;
        }
    }
}

TEST(CoverPlaneRects, CopyFromUniformSource) {
    ValueGrid g(4, 2, 9);
    g.copyRect({0, 0}, {0, 0}, 4, 2, ValueGrid(4, 2, 9));
    EXPECT_FALSE(g.hasValues());  // same value: nothing to write
    g.copyRect({1, 0}, {0, 0}, 2, 1, ValueGrid(2, 1, 500));
    EXPECT_EQ(samplesOf(g), (std::vector<uint16_t>{9, 500, 500, 9, 9, 9, 9, 9}));
    EXPECT_EQ(g.filled, 1);
}

TEST(CoverPlaneRects, BlendFollowsTheWeight) {
    ValueGrid d = grid(4, 1, {1000, 1000, 1000, 60000});
    const ValueGrid s = grid(4, 1, {50000, 50000, 50000, 100});
    d.blendRect({0, 0}, {0, 0}, {0, 0}, 4, 1, s, grid(4, 1, {0, 65535, 32768, 20000}));
    EXPECT_EQ(samplesOf(d), (std::vector<uint16_t>{1000, 50000, refBlend(1000, 50000, 32768),
                                                   refBlend(60000, 100, 20000)}));

    ValueGrid u(2, 2, 1000);
    // With all three grids uniform and the whole destination covered, the result is one value and
    // no samples: 1000 + (2000 * 40001 >> 16) = 2220.
    u.blendRect({0, 0}, {0, 0}, {0, 0}, 2, 2, ValueGrid(2, 2, 3000), ValueGrid(2, 2, 40000));
    EXPECT_FALSE(u.hasValues());
    EXPECT_EQ(u.value, refBlend(1000, 3000, 40000));

    ValueGrid zero = grid(1, 1, {7});
    zero.blendRect({0, 0}, {0, 0}, {0, 0}, 1, 1, ValueGrid(1, 1, 9), ValueGrid(1, 1, 0));
    EXPECT_EQ(zero.at(0, 0), 7);
    // A zero weight changes nothing and so must not set the flag.
    EXPECT_EQ(zero.filled, 0);
}

// accumulate lays a source over what is already there: the grid takes the union, 65535 less the
// product of both remainders, and out takes the source's share of that union. For 10000 and 20000
// the remainders multiply to 38587, the union is 26948 and the share 48638.
TEST(CoverPlaneRects, AccumulateUnionAndShare) {
    // Every branch of the per-sample rule, then the general case against the formulas.
    const std::vector<uint16_t> a = {32768, 500, 0, 65535, 32768, 10000};
    const std::vector<uint16_t> s = {32768, 0, 5000, 5000, 65535, 20000};
    ValueGrid acc = grid(6, 1, a);
    ValueGrid out(6, 1);
    acc.accumulate({0, 0}, {0, 0}, {0, 0}, 6, 1, grid(6, 1, s), out, true);
    const uint16_t u = static_cast<uint16_t>(65535 - refProduct(65535 - 10000, 65535 - 20000));
    EXPECT_EQ(samplesOf(out),
              (std::vector<uint16_t>{43690, 0, 65535, 5000, 65535, refShare(20000, u)}));
    EXPECT_EQ(samplesOf(acc), (std::vector<uint16_t>{49152, 500, 5000, 65535, 65535, u}));

    // With the last argument false the accumulation must stay as it was, while the shares come out
    // the same.
    ValueGrid noUpdate = grid(6, 1, a);
    ValueGrid out2(6, 1);
    noUpdate.accumulate({0, 0}, {0, 0}, {0, 0}, 6, 1, grid(6, 1, s), out2, false);
    EXPECT_EQ(samplesOf(noUpdate), a);
    EXPECT_EQ(samplesOf(out2), samplesOf(out));

    ValueGrid ua(2, 2, 32768);
    ValueGrid uo(2, 2);
    ua.accumulate({0, 0}, {0, 0}, {0, 0}, 2, 2, ValueGrid(2, 2, 32768), uo, true);
    EXPECT_FALSE(uo.hasValues());
    EXPECT_EQ(uo.value, 43690);
    EXPECT_EQ(ua.value, 49152);

    // Nothing laid yet: the source becomes the accumulation and every touched sample is its own.
    ValueGrid empty(3, 1, 0);
    ValueGrid eo(3, 1);
    empty.accumulate({0, 0}, {0, 0}, {0, 0}, 3, 1, grid(3, 1, {0, 7, 65535}), eo, true);
    EXPECT_EQ(samplesOf(empty), (std::vector<uint16_t>{0, 7, 65535}));
    // A source of 0 lays nothing and its share is 0, although refShare(0, 0) would return 65535.
    EXPECT_EQ(samplesOf(eo), (std::vector<uint16_t>{0, 65535, 65535}));
}

TEST(CoverPlaneRects, RemoveCoveredAndRectMask) {
    ValueGrid g = grid(3, 1, {200, 200, 200});
    // The covering levels run from 0 to 255 here: 0 keeps the sample and 255 removes it. For 128,
    // c is 127 and the sample becomes 127 * 200 / 255 = 99.
    g.removeCovered({0, 0}, {0, 0}, 3, 1, grid(3, 1, {0, 128, 255}));
    const int64_t c = (255 - 128) * 65535 / (65535 - 128);
    EXPECT_EQ(samplesOf(g), (std::vector<uint16_t>{200, static_cast<uint16_t>(c * 200 / 255), 0}));

    BoundRect r;
    r.set(3, 2, 1, 1, false);  // unordered corners
    // The corners are put in order as (1, 1) to (3, 2), both inclusive. The old 77 must vanish
    // outside the rectangle too.
    ValueGrid m(4, 3, 77);
    m.setRectMask({0, 0}, r);
    EXPECT_EQ(samplesOf(m), (std::vector<uint16_t>{0, 0, 0, 0,              //
                                                   0, 65535, 65535, 65535,  //
                                                   0, 65535, 65535, 65535}));
    ValueGrid inside(2, 2, 5);
    // The point is where the grid's origin lies in the rectangle's coordinates: this grid covers
    // (1, 1) to (2, 2), wholly inside, and so becomes uniform.
    inside.setRectMask({1, 1}, r);
    EXPECT_FALSE(inside.hasValues());
    EXPECT_EQ(inside.value, 65535);
    ValueGrid outside = grid(2, 2, {1, 2, 3, 4});
    outside.setRectMask({10, 10}, r);
    EXPECT_FALSE(outside.hasValues());
    EXPECT_EQ(outside.value, 0);
    ValueGrid invalid(2, 2, 5);
    invalid.setRectMask({0, 0}, BoundRect());
    EXPECT_EQ(invalid.value, 0);
}

TEST(CoverPlaneGeometry, TileRepeatsFromTheOrigin) {
    const ValueGrid pattern = numbered(4, 4);
    ValueGrid g(7, 6);
    // The pattern's first sample sits at (-3, 5) and repeats both ways. For (0, 0) the column is 3
    // and the row -5, which wraps to 3; C++ gives -5 % 4 = -1, hence the + 4 in the formula below.
    g.tile({-3, 5}, pattern);
    EXPECT_EQ(g.at(0, 0), pattern.at(3, 3));
    for (int32_t y = 0; y < 6; ++y)
        for (int32_t x = 0; x < 7; ++x)
            EXPECT_EQ(g.at(x, y), pattern.at(((x + 3) % 4 + 4) % 4, (((y - 5) % 4) + 4) % 4));
    g.tile({0, 0}, ValueGrid(2, 2, 42));
    EXPECT_FALSE(g.hasValues());
    EXPECT_EQ(g.value, 42);
}

TEST(CoverPlaneGeometry, RotationKeepsSamplesAndCoverage) {
    const ValueGrid g = grid(2, 2, {100, 200, 300, 400});
    ValueGrid out;
    // The call sizes the output, which is larger than the source, and the cells it does not reach
    // must be 0. The returned point is the middle of the source block.
    const FloatPoint centre = g.rotated(out, 0.0);
    ASSERT_EQ(out.width, 4);
    ASSERT_EQ(out.height, 4);
    EXPECT_FLOAT_EQ(centre.x, 1.0f);
    EXPECT_FLOAT_EQ(centre.y, 1.0f);
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 4; ++x)
            EXPECT_EQ(out.at(x, y), x < 2 && y < 2 ? g.at(x, y) : 0) << x << "," << y;

    // A turn spreads each sample over four cells whose shares add up to the sample; with a
    // blank border nothing falls outside, so the total is kept exactly.
    ValueGrid block = numbered(7, 5);
    for (int32_t y = 0; y < 5; ++y)
        for (int32_t x = 0; x < 7; ++x)
            if (x == 0 || y == 0 || x == 6 || y == 4) block.values[y * 7 + x] = 0;
    int64_t before = 0;
    for (uint16_t v : samplesOf(block)) before += v;
    for (const double angle : {0.3, 1.5707963267948966, 2.5, -0.7}) {
        ValueGrid turned;
        block.rotated(turned, angle);
        int64_t after = 0;
        for (uint16_t v : samplesOf(turned)) after += v;
        EXPECT_EQ(after, before) << angle;
    }
}

TEST(CoverPlaneGeometry, ResampleAveragesCells) {
    ValueGrid out;
    const ValueGrid row = grid(4, 1, {100, 200, 300, 400});
    row.resample(out, 1.0f, 1.0f, 0.0f, 0.0f);
    EXPECT_EQ(samplesOf(out), samplesOf(row));

    row.resample(out, 0.5f, 1.0f, 0.0f, 0.0f);
    EXPECT_EQ(samplesOf(out), (std::vector<uint16_t>{150, 350}));

    // Half a sample to the right: each sample splits over two cells.
    grid(2, 1, {1000, 1000}).resample(out, 1.0f, 1.0f, 0.5f, 0.0f);
    // The outer cells are only half covered and stay at 500; they are not scaled up to make good
    // the missing half.
    EXPECT_EQ(samplesOf(out), (std::vector<uint16_t>{500, 1000, 500}));

    // Both axes halved: a 2 x 2 block becomes its mean.
    grid(2, 2, {400, 800, 1200, 1600}).resample(out, 0.5f, 0.5f, 0.0f, 0.0f);
    EXPECT_EQ(samplesOf(out), (std::vector<uint16_t>{1000}));

    ValueGrid(5, 5, 321).resample(out, 0.5f, 0.5f, 0.25f, 0.0f);
    // 5 * 0.5 + 0.25 = 2.75 and 5 * 0.5 = 2.5 both round up to 3. Unlike the shifted row above, a
    // uniform grid keeps its value at partly covered edges.
    EXPECT_EQ(out.width, 3);
    EXPECT_EQ(out.height, 3);
    EXPECT_FALSE(out.hasValues());
    EXPECT_EQ(out.value, 321);
}

}  // namespace
}  // namespace JQ
