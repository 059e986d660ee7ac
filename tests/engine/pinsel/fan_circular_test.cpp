// The circular-arc gesture: its states, the chain of continuous mode with double click and
// right-click take-back, the feedback rows, and where the final rendering samples the arcs.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/pinsel/arc/ui_fan2.h"
#include "engine/pinsel/pen/form_pen.h"
#include "tests/engine/pinsel/capture_test_support.h"
#include "tests/engine/pinsel/engine_support.h"
#include "tests/engine/pinsel/fan_test_support.h"

namespace JQ::Pinsel {
namespace {

using capturetest::Log;

struct ArcRig {
    pinseltest::Doc doc{200, 200};
    capturetest::LoggedEngine engine;
    fantest::KeepCompose compose{engine.log};
    capturetest::Logged<FormPen> pen{engine.log, 0.5f};
    UIFan2 fan;
    explicit ArcRig(bool continuous = false) {
        doc.aim(engine);
        engine.currentForm = &pen;
        engine.currentCompose = &compose;
        fan.continuous = continuous;
    }
    void press(TmpPoint p) { fan.buttonDown(nullptr, engine, p, 65535, 0, -1); }
    void release(TmpPoint p) { fan.buttonUp(nullptr, engine, p, 65535, 0, -1); }
    void move(TmpPoint p) { fan.mouseMove(nullptr, engine, p, 65535, 0, -1); }
    void click(TmpPoint p) {
        press(p);
        release(p);
    }
    // A click that fixes the end, dragged to the bulge.
    void bend(TmpPoint endAt, TmpPoint bulgeAt) {
        move(endAt);
        press(endAt);
        move(bulgeAt);
        release(bulgeAt);
    }
    int32_t rowCount(int32_t row) {
        FBitmap::AttachmentRow* r = doc.root->attachmentRow(row);
        return r ? r->count : 0;
    }
};

TEST(FanCircular, SingleArcPassesTheBulgeLevelAndIsDrawnAtRelease) {
    ArcRig rig;
    rig.click({0, 20});
    EXPECT_EQ(rig.fan.state, fanChord);
    EXPECT_EQ(rig.engine.log, (Log{"capture"}));
    rig.move({100, 20});
    EXPECT_EQ(rig.rowCount(0), 1);  // the chord
    rig.press({100, 20});
    EXPECT_EQ(rig.fan.state, fanBending);
    EXPECT_FALSE(rig.fan.arcValid);  // the bulge starts on the chord
    rig.move({30, 40});
    EXPECT_TRUE(rig.fan.arcValid);
    EXPECT_EQ(rig.rowCount(0), 1);
    rig.engine.log.clear();
    rig.release({30, 40});
    EXPECT_EQ(rig.engine.log, (Log{"started", "form begin", "compose begin", "apply", "form end",
                                   "compose end", "done", "release"}));
    EXPECT_EQ(rig.fan.state, fanReady);
    EXPECT_FALSE(rig.fan.pressed);
    EXPECT_EQ(rig.rowCount(0), 0);
    // The one-pixel band goes through (50, 40), the level of the bulge, not through the bulge.
    EXPECT_GT(rig.compose.sample(50, 40), 32768);
    EXPECT_EQ(rig.compose.sample(30, 40), 0);
    EXPECT_GT(rig.compose.sample(0, 20) + rig.compose.sample(0, 21), 0);
    EXPECT_GT(rig.compose.sample(99, 20) + rig.compose.sample(99, 21), 0);
    // A double click outside continuous mode does nothing.
    rig.engine.log.clear();
    rig.fan.doubleClick(nullptr, rig.engine, {60, 60}, 65535, 0, -1);
    EXPECT_TRUE(rig.engine.log.empty());
}

TEST(FanCircular, ChordWithoutCircleReadsZeroDegrees) {
    ArcRig rig;
    rig.pen.setSize(8.0f);  // spacing 25 x 8 x 0.02 = 4
    rig.click({10, 10});
    rig.move({50, 10});
    rig.press({50, 10});
    rig.move({70, 10});  // on the chord's line: no circle
    EXPECT_FALSE(rig.fan.arcValid);
    EXPECT_FLOAT_EQ(rig.fan.radius, 40.0f);
    EXPECT_EQ(rig.fan.dabCount, 10);  // trunc((40 + 2) / 4)
    EXPECT_EQ(rig.fan.startAngle, 0);
    EXPECT_EQ(rig.fan.endAngle, 0);
    const TmpPolygon points = rig.fan.samplePoints(rig.engine, false);
    // Not yet a segment: nothing to sample. After the release the chord's 11 samples.
    EXPECT_EQ(points.count, 0);
    rig.release({70, 10});
    const TmpPolygon chord = rig.fan.samplePoints(rig.engine, false);
    ASSERT_EQ(chord.count, 11);
    for (int32_t e = 0; e <= 10; ++e) EXPECT_FLOAT_EQ(chord[e].x, 10.0f + 4.0f * e) << e;
}

TEST(FanCircular, ContinuousChainEndsByDoubleClickWithoutItsOwnArc) {
    ArcRig rig(true);
    rig.click({10, 100});
    rig.bend({60, 100}, {35, 80});
    EXPECT_EQ(rig.fan.state, fanChord);
    EXPECT_EQ(rig.fan.start, (TmpPoint{60, 100}));  // the next arc starts at the last end
    EXPECT_EQ(rig.rowCount(1), 1);                  // the finished arc stays visible
    rig.bend({110, 100}, {85, 120});
    EXPECT_EQ(rig.rowCount(1), 2);
    EXPECT_TRUE(rig.compose.applied.empty());  // nothing is drawn while the chain grows
    // The double click: its first click appends an arc at the clicked point.
    rig.move({140, 60});
    rig.press({140, 60});
    rig.release({140, 60});
    ASSERT_EQ(rig.fan.segments.size(), 3u);
    rig.engine.log.clear();
    rig.fan.doubleClick(nullptr, rig.engine, {140, 60}, 65535, 0, -1);
    EXPECT_EQ(rig.fan.segments.size(), 2u);
    EXPECT_EQ(rig.fan.state, fanEnded);
    EXPECT_EQ(rig.rowCount(0), 0);
    EXPECT_EQ(rig.rowCount(1), 0);
    ASSERT_EQ(rig.compose.applied.size(), 1u);  // both arcs in one step
    EXPECT_EQ(rig.engine.log.front(), "release");
    // Nothing was drawn towards (140, 60); both arcs' bulge levels were.
    EXPECT_EQ(rig.compose.sample(139, 60), 0);
    EXPECT_GT(rig.compose.sample(35, 80), 0);
    EXPECT_GT(rig.compose.sample(85, 119) + rig.compose.sample(85, 120), 0);
    rig.release({140, 60});
    EXPECT_EQ(rig.fan.state, fanReady);
}

TEST(FanCircular, RightClickTakesArcsBack) {
    ArcRig rig(true);
    rig.click({10, 100});
    rig.bend({60, 100}, {35, 80});
    rig.bend({110, 100}, {85, 120});
    rig.fan.rightButtonUp(nullptr, rig.engine, {0, 0}, 65535, 0, -1);
    EXPECT_EQ(rig.fan.segments.size(), 1u);
    EXPECT_EQ(rig.rowCount(1), 1);
    EXPECT_EQ(rig.fan.start, (TmpPoint{60, 100}));  // the chord goes on from the kept arc
    EXPECT_EQ(rig.fan.state, fanChord);
    // The only arc: the chain is abandoned without drawing.
    rig.engine.log.clear();
    rig.fan.rightButtonUp(nullptr, rig.engine, {0, 0}, 65535, 0, -1);
    EXPECT_TRUE(rig.fan.segments.empty());
    EXPECT_EQ(rig.fan.state, fanReady);
    EXPECT_FALSE(rig.fan.pressed);
    EXPECT_EQ(rig.rowCount(1), 0);
    EXPECT_EQ(rig.engine.log, (Log{"release"}));
    EXPECT_TRUE(rig.compose.applied.empty());
    // Control continues from that arc's start.
    rig.engine.modifiers = modControl;
    rig.press({150, 150});
    EXPECT_EQ(rig.fan.start, (TmpPoint{10, 100}));
}

TEST(FanCircular, ReversedArcsOfAChainAreSampledStartToEnd) {
    ArcRig rig(true);
    rig.pen.setSize(4.0f);  // spacing 2
    // Both arcs bulge downwards from left to right: each runs reversed (end back to start).
    rig.click({0, 50});
    rig.bend({40, 50}, {20, 60});
    rig.bend({80, 50}, {60, 60});
    ASSERT_EQ(rig.fan.segments.size(), 2u);
    rig.fan.start = rig.fan.segments[0].start;
    rig.fan.end = rig.fan.segments[0].end;
    rig.fan.bulge = rig.fan.segments[0].bulge;
    rig.fan.computeArc();
    EXPECT_TRUE(rig.fan.reversed);
    const int32_t n = rig.fan.dabCount;  // the same for both arcs

    // One-pixel sampling: each arc from its start, the shared point once.
    const TmpPolygon line = rig.fan.samplePoints(rig.engine, true);
    ASSERT_EQ(line.count, 2 * n + 1);
    EXPECT_NEAR(line[0].x, 0.0f, 1e-3);
    EXPECT_NEAR(line[n].x, 40.0f, 1e-3);
    EXPECT_NEAR(line[2 * n].x, 80.0f, 1e-3);
    for (int32_t i = 1; i < line.count; ++i) EXPECT_GT(line[i].x, line[i - 1].x) << i;

    // Stamping keeps the arcs' own direction and leaves out the shared point of the second.
    const TmpPolygon dabs = rig.fan.samplePoints(rig.engine, false);
    ASSERT_EQ(dabs.count, 2 * n + 1);
    EXPECT_NEAR(dabs[0].x, 40.0f, 1e-3);
    EXPECT_NEAR(dabs[n].x, 0.0f, 1e-3);
    EXPECT_NEAR(dabs[n + 1].x, 80.0f, 1e-3);
    for (int32_t i = n + 1; i < dabs.count; ++i) EXPECT_GT(dabs[i].x, 40.0f + 1e-3) << i;
}

TEST(FanCircular, TinyArcAndForeignFormsDrawSafely) {
    // An arc shorter than half the spacing has dab count 0: one sample at its start.
    ArcRig rig;
    rig.pen.setSize(40.0f);  // spacing 20
    rig.click({50, 50});
    rig.bend({52, 50}, {51, 51});
    ASSERT_EQ(rig.compose.applied.size(), 1u);
    const TmpPolygon points = rig.fan.samplePoints(rig.engine, false);
    ASSERT_EQ(points.count, 1);
    EXPECT_TRUE(std::isfinite(points[0].x) && std::isfinite(points[0].y));

    // A form that is not a pen: the states still run, nothing is drawn.
    ArcRig other;
    capturetest::SquareAtClick square;
    other.engine.currentForm = &square;
    EXPECT_FALSE(other.fan.acceptsForm(&square));
    other.click({10, 10});
    other.bend({60, 10}, {30, 30});
    EXPECT_EQ(other.fan.state, fanReady);
    EXPECT_TRUE(other.compose.applied.empty());
}

}  // namespace
}  // namespace JQ::Pinsel
