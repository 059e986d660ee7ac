// The slash: 16.16 line stepping worked by hand (also past 32-bit positions), curve flattening,
// runs over a black ground on uniform and tiny pictures, and the record rules.

#include <gtest/gtest.h>

#include <cstdlib>

#include "filters/common/runtime_random.h"
#include "filters/third/commands/cfilter_slash.h"
#include "tests/filters/third/painter_scene.h"

using paintertest::PainterScene;

namespace {

using SlashXY = std::vector<std::pair<int32_t, int32_t>>;

// Pairs let a whole line be compared in order with a braced list of expected points.
SlashXY slashXY(const std::vector<IntPoint>& points) {
    SlashXY out;
    for (const IntPoint& p : points) out.emplace_back(p.x, p.y);
    return out;
}

}  // namespace

// A line includes its start and omits its end, so joined lines don't repeat the shared pixel. It
// has as many pixels as the longer of its two extents. Here y reaches 3 x 26214 = 78642, past
// 65536, at the fourth pixel.
TEST(Slash, LinesStepIn16Dot16) {
    // (0,0) to (5,2): x steps of 1, y steps of 2 x 65536 / 5 = 26214 (truncated).
    EXPECT_EQ(slashXY(FilterSlash::linePixels({0, 0}, {5, 2})),
              (SlashXY{{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 1}}));
    // The way back is not the mirror image: y starts at 131072 and falls by 26214, so it is 52430,
    // below one pixel, by the fourth point.
    EXPECT_EQ(slashXY(FilterSlash::linePixels({5, 2}, {0, 0})),
              (SlashXY{{5, 2}, {4, 1}, {3, 1}, {2, 0}, {1, 0}}));
    // A vertical line steps along y, and (3,6) is left out as the end point.
    EXPECT_EQ(slashXY(FilterSlash::linePixels({3, 3}, {3, 6})), (SlashXY{{3, 3}, {3, 4}, {3, 5}}));
    EXPECT_TRUE(FilterSlash::linePixels({7, 7}, {7, 7}).empty());
    // A line longer than a 32-bit 16.16 position holds keeps going the right way.
    const std::vector<IntPoint> longLine = FilterSlash::linePixels({0, 0}, {40000, -7});
    ASSERT_EQ(longLine.size(), 40000u);
    for (size_t i = 0; i < longLine.size(); ++i) {
        ASSERT_EQ(longLine[i].x, int32_t(i));
        ASSERT_LE(longLine[i].y, 0);
        ASSERT_GE(longLine[i].y, -7);
    }
    // The y step is -458752 / 40000, truncated to -11. After 39999 steps that is -439989, or -6.71
    // pixels, so -7 requires rounding down, not towards zero.
    EXPECT_EQ(longLine.back().y, -7);
}

// Control points are x, y pairs in 16.16, while the returned points are whole pixels.
TEST(Slash, CurvesFlattenIntoTouchingPixels) {
    const int64_t p[4][2] = {{10 << 16, 10 << 16},
                             {int64_t(90) << 16, 0},
                             {int64_t(-30) << 16, int64_t(70) << 16},
                             {int64_t(60) << 16, int64_t(50) << 16}};
    const std::vector<IntPoint> points = FilterSlash::curvePixels(p);
    ASSERT_GT(points.size(), 40u);
    EXPECT_EQ(points.front().x, 10);
    EXPECT_EQ(points.front().y, 10);
    // Neighbours may touch diagonally or repeat, but a step of two in either axis would leave a
    // gap in the drawn curve.
    for (size_t i = 1; i < points.size(); ++i) {
        EXPECT_LE(std::abs(points[i].x - points[i - 1].x), 1) << i;
        EXPECT_LE(std::abs(points[i].y - points[i - 1].y), 1) << i;
    }
    EXPECT_LE(std::abs(points.back().x - 60) + std::abs(points.back().y - 50), 2);
    // The end point is the next piece's.
    EXPECT_FALSE(points.back().x == 60 && points.back().y == 50);
}

// With a single source colour it doesn't matter where the random pieces take their colour from, so
// each pixel can be checked without redoing the placement.
TEST(Slash, UniformPicturesGiveTheirColourOnBlack) {
    for (int32_t type = 0; type < 3; ++type)
        for (const int32_t gradation : {0, 1}) {
            PainterScene scene(40, 30);
            for (auto& c : scene.colour) c = {30000, 20000, 10000};
            auto engine = CFilterSlash::apply({{CFilterSlash::kTag, type, 7, 1, gradation}});
            ASSERT_TRUE(engine);
            // The run draws from the shared generator, so seeding just before it fixes the
            // placement for each combination.
            seedRuntimeRandom(17);
            const PainterScene out = scene.run(*engine);
            int32_t lines = 0;
            for (size_t i = 0; i < out.colour.size(); ++i) {
                const bool black = out.colour[i] == paintertest::Rgb16{0, 0, 0};
                // Counts the pixels that lines cover; without this a run that drew nothing would
                // still pass the colour checks.
                lines += !black;
                if (gradation) {
                    // Pieces ending outside the area fade towards its zero colour and opacity.
                    for (size_t c = 0; c < 3; ++c) ASSERT_LE(out.colour[i][c], scene.colour[i][c]);
                    continue;
                }
                // Zigzag and curve pieces may start outside the area: colour and opacity 0.
                if (type != slashStraight && out.opacity[i] == 0 && black) continue;
                // What remains must be fully opaque and either ground or the exact source colour,
                // with no blend between them.
                ASSERT_EQ(out.opacity[i], 0xFFFF);
                ASSERT_TRUE(black || out.colour[i] == scene.colour[i]) << type << " " << i;
            }
            EXPECT_GT(lines, 200) << type;
        }
}

TEST(Slash, RunsContinueTheGeneratorAndTinyAreasWork) {
    PainterScene scene = PainterScene::random(33, 21, 8, 6);
    // Each call seeds afresh, so two runs from one state must agree in colour and opacity.
    auto once = [&](uint32_t state) {
        auto engine = CFilterSlash::apply({{CFilterSlash::kTag, 2, 5, 0, 1}});
        seedRuntimeRandom(state);
        return scene.run(*engine);
    };
    const PainterScene a = once(3), b = once(3);
    EXPECT_EQ(a.colour, b.colour);
    EXPECT_EQ(a.opacity, b.opacity);
    // This run isn't seeded: it goes on from the state the second run left, and so its picture
    // differs.
    auto unseeded = CFilterSlash::apply({{CFilterSlash::kTag, 2, 5, 0, 1}});
    EXPECT_NE(scene.run(*unseeded).colour, a.colour);
    for (int32_t type = 0; type < 3; ++type)
        for (const auto& [w, h] : {std::pair{1, 1}, {2, 1}, {1, 3}}) {
            // Without specks the tiny picture starts opaque, so a zero in the result would come
            // from the filter.
            PainterScene tiny = PainterScene::random(w, h, 2);
            auto engine = CFilterSlash::apply({{CFilterSlash::kTag, type, 2, 1, 1}});
            const PainterScene out = tiny.run(*engine);
            for (const uint16_t o : out.opacity) EXPECT_GT(o, 0);
        }
}

TEST(Slash, RecordRules) {
    CFilterSlash command;
    CFilterBase& run = command;
    EXPECT_EQ(run.paramSize(), 20);
    EXPECT_EQ(run.macroId(), 577);
    // An unknown type is refused, unlike the sizes and flags below, which are brought into range.
    for (const int32_t type : {-1, 3, 99})
        EXPECT_FALSE(CFilterSlash::apply({{CFilterSlash::kTag, type, 50, 0, 0}}));
    // Piece size 0 becomes 2, and both flags, 5 and -1, become 1: a nonzero flag counts as set.
    auto held = CFilterSlash::apply({{CFilterSlash::kTag, 1, 0, 5, -1}});
    ASSERT_TRUE(held);
    EXPECT_EQ(held->pieceSize, 2);
    EXPECT_EQ(held->piece, 2);
    EXPECT_EQ(held->randomSize, 1);
    EXPECT_EQ(held->gradation, 1);
    EXPECT_EQ(CFilterSlash::apply({{CFilterSlash::kTag, 1, 1000, 0, 0}})->pieceSize, 200);
    // Type and size are valid, so the refusal comes from the tag alone.
    EXPECT_FALSE(CFilterSlash::apply({{3801, 0, 50, 0, 0}}));
}
