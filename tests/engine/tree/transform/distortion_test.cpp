// Distortion onto a quad, the 2 x 2 read it samples with, and the quad geometry helpers.
#include <gtest/gtest.h>

#include <vector>

#include "engine/bitmap/tiles/tile_list.h"
#include "engine/tree/transform/distortion.h"
#include "tests/engine/tree/transform/transform_test_support.h"

namespace distortion_test {

using namespace transformtest;
using JQ::FloatPoint;
using JQ::Quad;

// Corners are sample positions, so the far ones are at w - 1 and h - 1: for 70 x 66 that is (69,
// 65). They run from the top left to the top right, bottom right and bottom left.
Quad ownCorners(int w, int h) {
    return {FloatPoint{0, 0}, FloatPoint{float(w - 1), 0}, FloatPoint{float(w - 1), float(h - 1)},
            FloatPoint{0, float(h - 1)}};
}

TEST(Distortion, OwnCornersReproduceTheSource) {
    auto layer = paintedLayer(70, 66, true);
    const Quad quad = ownCorners(70, 66);
    // With its own corners every output position falls exactly on a source sample, so bilinear
    // reading has no neighbour to mix in and must match as exactly as nearest does.
    for (bool nearest : {true, false}) {
        auto out = JQ::createDistorted(*layer, quad, true, nearest, nullptr);
        ASSERT_TRUE(out);
        // The extent includes both corners: from 0 to 69 makes 70 columns.
        ASSERT_EQ(out->width, 70);
        ASSERT_EQ(out->height, 66);
        for (int y = 0; y < 66; ++y)
            for (int x = 0; x < 70; ++x)
                ASSERT_EQ(pixelAt(*out, x, y), paintedPixel(x, y, true))
                    << (nearest ? "nearest " : "bilinear ") << x << "," << y;
    }
}

TEST(Distortion, HalfwayToTransparencyKeepsTheOpaqueColour) {
    // Left column opaque red, right column transparent blue; stretched from 2 to 3 wide.
    auto layer = makeLayer(2, 2, true);
    // Both rows are alike, so only the horizontal mix affects the result.
    for (int y = 0; y < 2; ++y) {
        setPixel(*layer, 0, y, {0xFFFF, 0, 0, 0xFFFF});
        setPixel(*layer, 1, y, {0, 0, 0xFFFF, 0});
    }
    // Corners at x = 0 and 2 give three columns, and the middle one reads the source at 0.5, half
    // from each column.
    const Quad quad = {FloatPoint{0, 0}, FloatPoint{2, 0}, FloatPoint{2, 1}, FloatPoint{0, 1}};
    auto out = JQ::createDistorted(*layer, quad, true, false, nullptr);
    ASSERT_TRUE(out);
    ASSERT_EQ(out->width, 3);
    // The opacity is half of 65535, cut to 32767. The colour is weighted by opacity, so the
    // transparent blue adds nothing; a plain average would have given a half red, half blue pixel.
    EXPECT_EQ(pixelAt(*out, 1, 0), (Pixel{0xFFFF, 0, 0, 32767}));
}

TEST(Distortion, PixelsOutsideThePatchStayEmpty) {
    auto layer = paintedLayer(20, 20, true);
    // A triangle-like quad: the top edge is a point, so the top corners lie outside the patch.
    const Quad quad = {FloatPoint{10, 0}, FloatPoint{10, 0}, FloatPoint{19, 19}, FloatPoint{0, 19}};
    auto out = JQ::createDistorted(*layer, quad, true, true, nullptr);
    ASSERT_TRUE(out);
    EXPECT_EQ(pixelAt(*out, 0, 0), (Pixel{0, 0, 0, 0}));
    EXPECT_EQ(pixelAt(*out, 19, 0), (Pixel{0, 0, 0, 0}));
    // The bottom edge runs from x = 0 to 19 on row 19, the same as in the source, so (10, 19)
    // reads source sample (10, 19), unmixed because nearest is on.
    EXPECT_EQ(pixelAt(*out, 10, 19).a, paintedOpacity(10, 19));
}

TEST(Distortion, NoPointsNoCanvas) {
    auto layer = paintedLayer(4, 4, true);
    EXPECT_FALSE(JQ::createQuadCanvas(*layer, std::span<const FloatPoint>(), true));
}

TEST(Read2x2, InsideAcrossTilesAndOutside) {
    auto layer = paintedLayer(130, 70, false);
    struct Case {
        IntPoint p;
        bool inside;
        const char* why;
    } cases[] = {{{5, 6}, true, "within one tile"},
                 {{63, 10}, true, "across a tile column"},
                 {{63, 63}, true, "across four tiles"},
                 {{129, 3}, false, "right neighbour outside"},
                 {{-1, 3}, false, "left of the bitmap"}};
    // A block that is only partly outside reads as zero throughout: (129, 3) is itself within the
    // 130 columns, but its right neighbour is not.
    for (const Case& c : cases) {
        // Prefilled with a non-zero value, so the zeros expected outside must really have been
        // written. Twelve entries hold four samples for each of three channels.
        std::vector<uint16_t> out(12, 0xAAAA);
        JQ::read2x2(*layer, c.p, out);
        for (int ch = 0; ch < 3; ++ch) {
            // Samples are grouped by channel, and in each group they go top left, top right,
            // bottom left, bottom right: the bottom left of channel 1 is entry 6.
            const IntPoint at[4] = {
                c.p, {c.p.x + 1, c.p.y}, {c.p.x, c.p.y + 1}, {c.p.x + 1, c.p.y + 1}};
            for (int k = 0; k < 4; ++k) {
                const uint16_t want = c.inside ? paintedSample(ch, at[k].x, at[k].y) : 0;
                EXPECT_EQ(out[ch * 4 + k], want) << c.why << " channel " << ch << " sample " << k;
            }
        }
    }
}

TEST(IntersectLines2D, MeetingPointsAndParallels) {
    // Each line is a point plus t times its direction, so t1 and t2 count direction vectors and
    // not distance. For the diagonals (t1, t1) = (t2, 4 - t2) gives 2 for both, though the meeting
    // point is about 2.83 away from the start.
    struct Case {
        FloatPoint d1, p1, d2, p2;
        bool meets;
        FloatPoint at;
        float t1, t2;
        const char* why;
    } cases[] = {
        {{1, 0}, {0, 0}, {0, 1}, {3, -2}, true, {3, 0}, 3, 2, "t2 from the y direction"},
        {{1, 1}, {0, 0}, {1, -1}, {0, 4}, true, {2, 2}, 2, 2, "diagonals"},
        {{2, 0}, {0, 1}, {4, 0}, {0, 5}, false, {}, 0, 0, "parallel"},
        {{0, 0}, {0, 1}, {1, 0}, {0, 5}, false, {}, 0, 0, "no direction"},
    };
    for (const Case& c : cases) {
        // The -7 marks the outputs, which have to stay untouched when the lines do not meet.
        FloatPoint at{-7, -7};
        float t1 = -7, t2 = -7;
        EXPECT_EQ(JQ::intersectLines2D(c.d1, c.p1, c.d2, c.p2, &at, &t1, &t2), c.meets) << c.why;
        if (!c.meets) {
            EXPECT_EQ(at.x, -7) << c.why;
            EXPECT_EQ(t1, -7) << c.why;
            EXPECT_EQ(t2, -7) << c.why;
            continue;
        }
        EXPECT_FLOAT_EQ(at.x, c.at.x) << c.why;
        EXPECT_FLOAT_EQ(at.y, c.at.y) << c.why;
        EXPECT_FLOAT_EQ(t1, c.t1) << c.why;
        EXPECT_FLOAT_EQ(t2, c.t2) << c.why;
    }
    // Each output is optional; with all three null the call still reports whether the lines meet.
    EXPECT_TRUE(JQ::intersectLines2D({1, 0}, {0, 0}, {0, 1}, {1, 1}, nullptr, nullptr, nullptr));
}

TEST(MapPointThroughQuad, CarriesPointsAlong) {
    FRectF rect;
    rect.x0 = 0, rect.y0 = 0, rect.x1 = 10, rect.y1 = 20;
    rect.setValid(true);
    // Twice as large and moved by (5, 1): a parallelogram maps linearly.
    const Quad quad = {FloatPoint{5, 1}, FloatPoint{25, 1}, FloatPoint{25, 41}, FloatPoint{5, 41}};
    // The point is 4/10 across and 5/20 down, so it lands at 5 + 0.4 * 20 = 13 and 1 + 0.25 * 40 =
    // 11.
    FloatPoint p{4, 5};
    JQ::mapPointThroughQuad(p, rect, quad);
    EXPECT_FLOAT_EQ(p.x, 13);
    EXPECT_FLOAT_EQ(p.y, 11);
    // A trapezoid: the middle of the rectangle goes to the crossing of the mid-lines.
    const Quad trapezoid = {FloatPoint{0, 0}, FloatPoint{10, 0}, FloatPoint{14, 10},
                            FloatPoint{-4, 10}};
    // The mid-lines join (5, 0) to (5, 10) and (-2, 5) to (12, 5), crossing at (5, 5). A
    // perspective mapping would give the crossing of the diagonals instead, near y = 3.57.
    FloatPoint mid{5, 10};
    JQ::mapPointThroughQuad(mid, rect, trapezoid);
    EXPECT_FLOAT_EQ(mid.x, 5);
    EXPECT_FLOAT_EQ(mid.y, 5);
    // With no height there is no relative position to compute, so the point must come back
    // unchanged.
    FRectF flat = rect;
    flat.y1 = flat.y0;
    FloatPoint kept{4, 5};
    JQ::mapPointThroughQuad(kept, flat, quad);
    EXPECT_EQ(kept.x, 4);
    EXPECT_EQ(kept.y, 5);
}

TEST(TileListEquals, CountsBlocksAndValues) {
    JQ::PixBlk16 block(3);
    block.materialize();
    JQ::PixBlk16 other = block;  // shares the block
    JQ::PixBlk16 copied(3);
    copied.materialize();
    JQ::PixBlk16 changed(3);
    changed.materialize();
    // Changes the last sample of the 64 x 64 block, so a comparison that stops early would miss
    // it.
    changed.setSample(63, 63, 4);
    auto list = [](std::initializer_list<JQ::PixBlk16> tiles) {
        JQ::TileList l;
        for (const JQ::PixBlk16& t : tiles) l.append(t);
        return l;
    };
    // Equality also depends on how a tile is held: a block made from the value 3 does not equal
    // the plain value 3. In the last pair the first four tiles match and only the fifth differs.
    struct Case {
        JQ::TileList a, b;
        bool equal;
        const char* why;
    } cases[] = {
        {list({JQ::PixBlk16(5), JQ::PixBlk16(6)}), list({JQ::PixBlk16(5), JQ::PixBlk16(6)}), true,
         "uniform alike"},
        {list({JQ::PixBlk16(5)}), list({JQ::PixBlk16(5), JQ::PixBlk16(5)}), false, "counts"},
        {list({JQ::PixBlk16(5)}), list({JQ::PixBlk16(6)}), false, "values"},
        {list({block}), list({other}), true, "one shared block"},
        {list({block}), list({copied}), true, "equal samples in two blocks"},
        {list({block}), list({changed}), false, "one sample differs"},
        {list({block}), list({JQ::PixBlk16(3)}), false, "a block against a value"},
        {list({JQ::PixBlk16(1), JQ::PixBlk16(2), JQ::PixBlk16(3), JQ::PixBlk16(4), block}),
         list({JQ::PixBlk16(1), JQ::PixBlk16(2), JQ::PixBlk16(3), JQ::PixBlk16(4), changed}), false,
         "past the inline tiles"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.a.equals(c.b), c.equal) << c.why;
}

}  // namespace distortion_test
