/*
 * Checks the CmdCharPen tool in three stages: setSource collects a layer and its siblings,
 * buildPattern fills a map of scaled patterns keyed by source and size index, and a later drag
 * stamps them into the target layer. The first press through the engine does the building and
 * paints nothing, so the stroke tests press once before the stroke they measure. Further checks
 * cover a cancelled build and the stroke parameter of degenerate areas.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/pinsel/actions/tools/cmd_char_pen.h"
#include "engine/pinsel/pinsel_random.h"
#include "tests/engine/pinsel/actions/action_support.h"

using namespace actiontest;

namespace {

// A group of n opaque RGB source layers of w x h, one colour each; the group is owned here.
struct Sources {
    std::unique_ptr<FBitmapRoot> group;
    // Borrowed pointers to the children of group, in order of creation; they are not freed through
    // this vector.
    std::vector<FBitmap*> layers;
    Sources(int32_t n, int32_t w, int32_t h) : group(std::make_unique<FBitmapRoot>(w, h)) {
        for (int32_t i = 0; i < n; ++i) {
            auto* l = new FBitmapRGB(w, h, 0, 16, true);
            // Red is 0x4000, 0x8000, 0xC000 for the first three layers; the cast wraps a fourth to
            // 0, and a fifth would repeat the first.
            l->fill(PixVec(FColor16(static_cast<uint16_t>(0x4000 * (i + 1)), 0, 0, 0xFFFF)), 0);
            l->newOpeque(0xFFFF, 8);
            group->appendChild(l, false);
            layers.push_back(l);
        }
    }
};

TEST(ImageHose, EqualScalesBuildEightSizesFromHalfToOneAndAHalf) {
    CmdCharPen hose;
    hose.operation = CmdCharPen::fixed;
    hose.startScale = hose.endScale = 1.0f;
    // Equal scales would give one size only, so the range is widened by 0.5 on both sides: 1.0
    // becomes 0.5 to 1.5.
    const auto [s0, s1] = hose.scaleRange();
    EXPECT_FLOAT_EQ(s0, 0.5f);
    EXPECT_FLOAT_EQ(s1, 1.5f);
    Sources src(1, 70, 14);
    hose.setSource(src.layers[0]);
    // With true as second argument the call answers whether a build is due and leaves the patterns
    // unbuilt; with false it builds.
    EXPECT_TRUE(hose.buildPattern(nullptr, true));
    ASSERT_TRUE(hose.buildPattern(nullptr, false));
    ASSERT_EQ(hose.patterns.size(), 8u);
    for (int32_t i = 0; i < 8; ++i) {
        // The exact widths are 35, 45 and so on up to 105, whole numbers, so a tiny rounding error
        // decides what truncation gives. The expected value therefore uses the same float product.
        const double m = 0.5 + i / 7.0;
        EXPECT_EQ(hose.patterns.at({0, i})->width, static_cast<int32_t>(70 * static_cast<float>(m)))
            << i;
    }
    EXPECT_FALSE(hose.buildPattern(nullptr, true)) << "built for this range";
}

TEST(ImageHose, TheFirstPressBuildsTheNextStampsAsOneUndoStep) {
    EnvScope scope;
    Doc doc(200, 100);
    doc.layer->newOpeque(0xFFFF, 8);
    Sources src(2, 12, 12);
    CmdCharPen hose;
    hose.setSource(src.layers[1]);
    ASSERT_EQ(hose.sources.size(), 2u) << "the layer and its sibling";
    TestEngine e;
    doc.aim(e);
    e.setCommand(&hose, 0);
    const std::vector<uint16_t> before = samples(*doc.layer);
    e.buttonDown(nullptr, 50, 50, 0xFFFF, 0, -1);
    e.buttonUp(nullptr, 50, 50, 0xFFFF, 0, -1);
    EXPECT_EQ(samples(*doc.layer), before) << "the first press only prepares";
    EXPECT_TRUE(e.committed.empty());
    // A fixed seed makes the random choices of the stroke repeatable.
    seedRandom(3);
    e.buttonDown(nullptr, 20, 50, 0xFFFF, 0, -1);
    for (int32_t x = 24; x <= 180; x += 4) e.mouseMove(nullptr, float(x), 50, 0xFFFF, 0, -1);
    e.buttonUp(nullptr, 180, 50, 0xFFFF, 0, -1);
    EXPECT_GT(hose.stampCount, 3);
    EXPECT_NE(samples(*doc.layer), before);
    ASSERT_EQ(e.committed.size(), 1u);
    e.committed[0]->apply(true);
    EXPECT_EQ(samples(*doc.layer), before);
    e.setCommand(nullptr, 0);
}

TEST(ImageHose, AHiddenSourceRowStampsNothingAndACancelledBuildStaysDirty) {
    EnvScope scope;
    Doc doc(200, 100);
    Sources src(3, 10, 10);
    CmdCharPen hose;
    hose.setSource(src.layers[0]);
    src.layers[1]->visible = 0;  // hidden after the list was made: no row of patterns
    TestEngine e;
    doc.aim(e);
    e.setCommand(&hose, 0);
    e.buttonDown(nullptr, 5, 5, 0xFFFF, 0, -1);
    e.buttonUp(nullptr, 5, 5, 0xFFFF, 0, -1);
    // Two of the three sources are visible, with 8 sizes each: 16 patterns.
    EXPECT_EQ(hose.patterns.size(), 16u);
    seedRandom(11);
    e.buttonDown(nullptr, 10, 50, 0xFFFF, 0, -1);
    for (int32_t x = 12; x <= 190; x += 2) e.mouseMove(nullptr, float(x), 50, 0xFFFF, 0, -1);
    e.buttonUp(nullptr, 190, 50, 0xFFFF, 0, -1);
    EXPECT_GT(hose.stampCount, 5);
    e.setCommand(nullptr, 0);

    CmdCharPen cancelled;
    cancelled.setSource(src.layers[0]);
    TestEngine stopping;
    stopping.cancel = true;
    stopping.now = 0;
    doc.aim(stopping);
    stopping.progressDelay = 0;
    try {
        cancelled.buildPattern(&stopping, false);
    } catch (Err) {
    }
    // The flag must survive a cancelled build, or a partly filled map would pass for a finished
    // one.
    EXPECT_TRUE(cancelled.patternsDirty);
    EXPECT_TRUE(cancelled.buildPattern(nullptr, true)) << "the next press builds again";
}

TEST(ImageHose, FromTheCentreOfAOnePixelAreaGivesZero) {
    CmdCharPen hose;
    // Corners are inclusive, so this area is one pixel and its centre has no extent to divide by;
    // the result must still be finite.
    hose.area.set(7, 7, 7, 7, false);
    for (int32_t op :
         {int32_t(CmdCharPen::fromCentreSquare), int32_t(CmdCharPen::fromCentreCircle)}) {
        hose.operation = op;
        const float t = hose.strokeParameter({9, 12}, 0);
        EXPECT_TRUE(std::isfinite(t)) << op;
        EXPECT_EQ(t, 0.0f) << op;
    }
    hose.area.set(0, 0, 9, 1, false);  // two pixels high: one axis has a half-extent of 1
    hose.operation = CmdCharPen::fromCentreSquare;
    // The point lies on the top row, a full half-extent from the centre on the short axis, which
    // gives 1.
    EXPECT_FLOAT_EQ(hose.strokeParameter({5, 0}, 0), 1.0f);
}

}  // namespace
