/*
 * Drives the gradient line tool with simulated mouse events and checks where the line ends up and
 * what happens to the previewed shape. The rig joins a document, an engine and an unplaced
 * gradient that the default compositor uses as its colour source. The event tests start an
 * AidGrad, send button and move events, then look at the gradient's placed flag, the layer's
 * floating plane and the engine's active aid. The Shift rule is also tested directly as a plain
 * function.
 */
#include <gtest/gtest.h>

#include "engine/pinsel/actions/aid_grad.h"
#include "engine/pinsel/capture/ui_drag.h"
#include "engine/pinsel/cmd.h"
#include "engine/pinsel/compose_bitmap.h"
#include "engine/storage/gradient/gradient_drawing.h"
#include "engine/tree/solid/fbitmap_grad.h"
#include "tests/engine/pinsel/actions/action_support.h"

using namespace actiontest;

namespace {

TEST(GradientAction, ShiftConstrainsTheLineToTheNearestAxisOrDiagonal) {
    struct Case {
        TmpPoint p, want;
    };
    // A line near an axis loses its smaller component, so (10,4) becomes (10,0). Otherwise both
    // components take the smaller magnitude and keep their signs, so (-8,5) becomes (-5,5).
    for (const Case& c :
         {Case{{10, 4}, {10, 0}}, Case{{10, 6}, {6, 6}}, Case{{3, 10}, {0, 10}},
          Case{{-8, 5}, {-5, 5}}, Case{{5, -8}, {5, -5}}, Case{{-7, -7}, {-7, -7}}}) {
        const TmpPoint got = constrainGradientLine({0, 0}, c.p);
        EXPECT_EQ(got.x, c.want.x) << c.p.x << "," << c.p.y;
        EXPECT_EQ(got.y, c.want.y) << c.p.x << "," << c.p.y;
    }
}

// A document whose layer holds a previewed gradient shape (its floating plane) and whose default
// compositor has an unplaced gradient as its colour source.
struct GradRig {
    Doc doc{64, 64};
    TestEngine e;
    FBitmapGrad grad;
    GradRig() {
        doc.aim(e);
        doc.layer->newFloating(0xFFFF, 16);
        grad.shape = FBitmapGrad::shapeLinear;
        // The compositor keeps a plain pointer to the rig's own member, so the rig has to stay
        // where it was built.
        dynamic_cast<ComposeBitmap*>(e.defaultCompose)->colorSource = &grad;
    }
};

TEST(GradientAction, AClickPlacesNothingAndARightClickDropsTheShape) {
    // Declared before the rig so that the catching environment is still installed while the rig is
    // torn down.
    EnvScope scope;
    GradRig rig;
    auto* aid = new AidGrad(nullptr, true);
    rig.e.startAid(aid, 7);
    ASSERT_EQ(rig.e.activeAid(), aid);
    rig.e.buttonDown(nullptr, 10, 10, 0xFFFF, 0, -1);
    // A move of one pixel each way still counts as a click.
    rig.e.mouseMove(nullptr, 11, 11, 0xFFFF, 0, -1);
    rig.e.buttonUp(nullptr, 11, 11, 0xFFFF, 0, -1);
    EXPECT_EQ(rig.e.activeAid(), aid) << "still waiting for a drag";
    EXPECT_EQ(gradientDrawing(rig.grad).placed, 0);
    ASSERT_NE(rig.doc.layer->floating, nullptr);
    rig.e.rightButtonDown(nullptr, 11, 11, 0xFFFF, 0, -1);
    EXPECT_EQ(rig.doc.layer->floating, nullptr);
    EXPECT_EQ(rig.e.activeAid(), nullptr);
}

TEST(GradientAction, ADragPlacesTheGradientAndUsesUpTheShape) {
    EnvScope scope;
    GradRig rig;
    rig.e.startAid(new AidGrad(nullptr, true), 7);
    rig.e.modifiers = modShift;
    rig.e.buttonDown(nullptr, 0, 0, 0xFFFF, 0, -1);
    // 16 against 40 lies nearer to the horizontal than to the diagonal, so Shift flattens the line
    // to (40,0).
    rig.e.mouseMove(nullptr, 40, 16, 0xFFFF, 0, -1);
    rig.e.buttonUp(nullptr, 40, 16, 0xFFFF, 0, -1);
    EXPECT_EQ(gradientDrawing(rig.grad).placed, 1);
    const GradientGeometry& g = gradientDrawing(rig.grad).geometry;
    EXPECT_EQ(g.directionY, 0.0f) << "constrained to the horizontal";
    EXPECT_EQ(rig.doc.layer->floating, nullptr);
    EXPECT_EQ(rig.e.activeAid(), nullptr);
}

TEST(GradientAction, ControlStartsTheLineWhereTheToolsLastDragStarted) {
    struct Case {
        const char* what;
        uint8_t modifiers;
        bool dragUsed;
        IntPoint want;
    };
    const Case cases[] = {
        {"control after a drag", modControl, true, {5, 7}},
        {"control before any drag", modControl, false, {30, 20}},
        {"no control", 0, true, {30, 20}},
    };
    for (const Case& c : cases) {
        EnvScope scope;
        GradRig rig;
        UIDrag drag;
        drag.usedBefore = c.dragUsed;
        // The expected start (5,7) shows that the fractions are cut off; rounding would give 6 for
        // 5.6.
        drag.start = {5.6f, 7.2f};
        CmdStd cmd(rig.e.defaultCompose, &drag, nullptr);
        rig.e.command = &cmd;
        auto* aid = new AidGrad(nullptr, true);
        rig.e.startAid(aid, 7);
        rig.e.modifiers = c.modifiers;
        rig.e.buttonDown(nullptr, 30, 20, 0xFFFF, 0, -1);
        // Checked between button down and button up, while the aid is still the active one.
        EXPECT_EQ(aid->startPoint.x, c.want.x) << c.what;
        EXPECT_EQ(aid->startPoint.y, c.want.y) << c.what;
        // Before any movement the line has no length, so its end lies on the chosen start and not
        // on the pressed point.
        EXPECT_EQ(aid->endPoint.x, c.want.x) << c.what;
        rig.e.mouseMove(nullptr, 50, 20, 0xFFFF, 0, -1);
        rig.e.buttonUp(nullptr, 50, 20, 0xFFFF, 0, -1);
        EXPECT_EQ(rig.e.activeAid(), nullptr) << c.what << ": placed and applied";
        // The command is a local that is destroyed before the rig, so the engine must let go of it
        // first.
        rig.e.command = nullptr;
    }
}

}  // namespace
