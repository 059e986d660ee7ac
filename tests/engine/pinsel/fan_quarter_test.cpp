// The quarter-ellipse gesture: its control points, the direction chosen by the first movement
// and flipped by Shift, the outline while dragging and the stroke at the release.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/display/wdc/outline_shapes.h"
#include "engine/pinsel/arc/ui_fan.h"
#include "engine/pinsel/pen/form_pen.h"
#include "tests/engine/pinsel/capture_test_support.h"
#include "tests/engine/pinsel/engine_support.h"
#include "tests/engine/pinsel/fan_test_support.h"

namespace JQ::Pinsel {
namespace {

using capturetest::Log;

using fantest::KeepCompose;

struct FanRig {
    pinseltest::Doc doc{200, 200};
    capturetest::LoggedEngine engine;
    KeepCompose compose{engine.log};
    capturetest::Logged<FormPen> pen{engine.log, 0.5f};
    UIFan fan;
    FanRig() {
        doc.aim(engine);
        engine.currentForm = &pen;
        engine.currentCompose = &compose;
    }
    // The polyline of the one outline in row 0.
    TmpPolygon shownArc() {
        FBitmap::AttachmentRow* row = doc.root->attachmentRow(0);
        if (!row || row->count != 1) return {};
        auto* set = dynamic_cast<GStrokePolyPolygon*>(row->data[0]);
        return set && set->polygons.count == 1 ? set->polygons[0] : TmpPolygon{};
    }
};

TEST(FanQuarter, ControlPointsOfTheQuarterArc) {
    struct Case {
        bool horizontal;
        TmpPoint inner1, inner2;
    } const cases[] = {
        {true, {55.22847f, 0}, {100, 22.385765f}},
        {false, {0, 27.614235f}, {44.77153f, 50}},
    };
    UIFan fan;
    for (const Case& c : cases) {
        fan.horizontalFirst = c.horizontal;
        fan.setControlPoints({0, 0}, {100, 50});
        ASSERT_EQ(fan.controlPoints.count, 4);
        EXPECT_EQ(fan.controlPoints[0], (TmpPoint{0, 0}));
        EXPECT_NEAR(fan.controlPoints[1].x, c.inner1.x, 1e-4);
        EXPECT_NEAR(fan.controlPoints[1].y, c.inner1.y, 1e-4);
        EXPECT_NEAR(fan.controlPoints[2].x, c.inner2.x, 1e-4);
        EXPECT_NEAR(fan.controlPoints[2].y, c.inner2.y, 1e-4);
        EXPECT_EQ(fan.controlPoints[3], (TmpPoint{100, 50}));
    }
    // The flattened arc starts at A, stays within the control hull and stops short of B.
    fan.horizontalFirst = true;
    const TmpPolygon line = fan.flattenedArc({0, 0}, {100, 50});
    ASSERT_GT(line.count, 4);
    EXPECT_EQ(line[0], (TmpPoint{0, 0}));
    EXPECT_FALSE(line[line.count - 1] == (TmpPoint{100, 50}));
    EXPECT_EQ(line.closed, 0);
    for (int32_t i = 1; i < line.count; ++i)
        EXPECT_LE(std::hypot(line[i].x - line[i - 1].x, line[i].y - line[i - 1].y), 8.0f);
}

TEST(FanQuarter, FirstMovementOffTheAxesAndDiagonalDecides) {
    struct Step {
        TmpPoint to;
        bool decided;
        bool horizontal;
    } const steps[] = {
        {{30, 10}, false, true},  // along the x axis
        {{10, 30}, false, true},  // along the y axis
        {{30, 30}, false, true},  // the diagonal
        {{14, 40}, true, false},  // steeper than the diagonal: leaves vertically
        {{90, 12}, true, false},  // decided once per press
    };
    FanRig rig;
    rig.fan.buttonDown(nullptr, rig.engine, {10, 10}, 65535, 0, -1);
    for (const Step& s : steps) {
        rig.fan.mouseMove(nullptr, rig.engine, s.to, 65535, 0, -1);
        EXPECT_EQ(rig.fan.directionDecided, s.decided) << s.to.x << "," << s.to.y;
        EXPECT_EQ(rig.fan.horizontalFirst, s.horizontal) << s.to.x << "," << s.to.y;
    }
    rig.fan.buttonUp(nullptr, rig.engine, {90, 12}, 65535, 0, -1);
    rig.fan.buttonDown(nullptr, rig.engine, {10, 10}, 65535, 0, -1);
    EXPECT_FALSE(rig.fan.directionDecided);
    EXPECT_TRUE(rig.fan.horizontalFirst);
}

TEST(FanQuarter, ShiftFlipsTheShownArcAtOnce) {
    FanRig rig;
    rig.fan.buttonDown(nullptr, rig.engine, {0, 0}, 65535, 0, -1);
    rig.fan.mouseMove(nullptr, rig.engine, {100, 50}, 65535, 0, -1);
    const TmpPolygon before = rig.shownArc();
    ASSERT_GT(before.count, 2);
    EXPECT_NEAR(before[1].y, 0.0f, 2.0f);  // leaves horizontally: hugs y = 0 at first
    rig.engine.modifiers = modShift;
    rig.fan.keyDown(nullptr, rig.engine, keyShift, 1);
    EXPECT_FALSE(rig.fan.horizontalFirst);
    const TmpPolygon after = rig.shownArc();
    ASSERT_GT(after.count, 2);
    EXPECT_NEAR(after[1].x, 0.0f, 2.0f);              // now leaves vertically
    EXPECT_EQ(rig.fan.cornerB, (TmpPoint{100, 50}));  // the re-run move restored the corner
}

TEST(FanQuarter, ReleasePaintsTheArcOnceAndControlContinuesIt) {
    FanRig rig;
    rig.fan.buttonDown(nullptr, rig.engine, {0, 0}, 65535, 0, -1);
    rig.fan.mouseMove(nullptr, rig.engine, {100, 50}, 65535, 0, -1);
    EXPECT_TRUE(rig.compose.applied.empty());  // only an outline while dragging
    rig.fan.buttonUp(nullptr, rig.engine, {100, 50}, 65535, 0, -1);
    ASSERT_EQ(rig.compose.applied.size(), 1u);
    EXPECT_EQ(rig.doc.root->attachmentRow(0) ? rig.doc.root->attachmentRow(0)->count : 0, 0);
    // The quarter of the ellipse with centre (0, 50) and half-axes 100 and 50 that the Bezier
    // points approximate: x = 100 sin t, y = 50 - 50 cos t.
    const auto ellipse = [](double t) {
        return TmpPoint{static_cast<float>(100 * std::sin(t)),
                        static_cast<float>(50 - 50 * std::cos(t))};
    };
    const auto nearEllipse = [&](double px, double py) {
        double best = 1e9;
        for (int i = 0; i <= 2000; ++i) {
            const TmpPoint q = ellipse(1.5707963 * i / 2000);
            best = std::min(best, std::hypot(px - q.x, py - q.y));
        }
        return best;
    };
    int32_t covered = 0;
    for (int32_t y = rig.compose.at.y; y < rig.compose.at.y + rig.compose.height; ++y)
        for (int32_t x = rig.compose.at.x; x < rig.compose.at.x + rig.compose.width; ++x)
            if (rig.compose.sample(x, y) >= 32768) {
                ++covered;
                EXPECT_LE(nearEllipse(x + 0.5, y + 0.5), 1.3) << x << "," << y;
            }
    EXPECT_GE(covered, 95);  // about one pixel per column of the 100-wide arc
    // Every part of the curve up to the last flattened point is painted.
    for (int i = 0; i <= 90; ++i) {
        const TmpPoint q = ellipse(1.5707963 * 0.97 * i / 90);
        uint16_t best = 0;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                best = std::max(best, rig.compose.sample(static_cast<int32_t>(q.x) + dx,
                                                         static_cast<int32_t>(q.y) + dy));
        EXPECT_GT(best, 0) << q.x << "," << q.y;
    }

    // Control: the next arc starts where this one ended.
    rig.engine.modifiers = modControl;
    rig.fan.buttonDown(nullptr, rig.engine, {7, 7}, 65535, 0, -1);
    EXPECT_EQ(rig.fan.start, (TmpPoint{100, 50}));
    rig.fan.buttonUp(nullptr, rig.engine, {100, 50}, 65535, 0, -1);
}

TEST(FanQuarter, TakesOnlyPenForms) {
    UIFan fan;
    FormPen pen;
    capturetest::SquareAtClick square;
    EXPECT_TRUE(fan.acceptsForm(&pen));
    EXPECT_FALSE(fan.acceptsForm(&square));
    EXPECT_FALSE(fan.roundsToNearest(&pen));
    EXPECT_FALSE(fan.shiftConstraint);
    EXPECT_EQ(fan.outlineMode, 1);
}

}  // namespace
}  // namespace JQ::Pinsel
