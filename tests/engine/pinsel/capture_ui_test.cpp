// The gesture base (pointer readouts, idle, rounding), the single-click gesture, and a gesture
// driven through the engine and a standard command.

#include <gtest/gtest.h>

#include <memory>

#include "engine/pinsel/capture/ui.h"
#include "engine/pinsel/capture/ui_single.h"
#include "engine/pinsel/cmd.h"
#include "engine/pinsel/forms/form_rect.h"
#include "engine/pinsel/info.h"
#include "tests/engine/pinsel/capture_test_support.h"

namespace JQ::Pinsel {
namespace {

using capturetest::Log;
using capturetest::Logged;
using capturetest::LoggedCompose;
using capturetest::LoggedEngine;
using capturetest::SquareAtClick;

// Finds the first readout of kind 4, which the cast takes for an InfoPoint, and returns null when
// there is none, so callers must check before reading x and y.
const InfoPoint* pointerReadout(Engine& engine) {
    for (Info* info : engine.readouts)
        if (info->kind() == 4) return static_cast<InfoPoint*>(info);
    return nullptr;
}

TEST(CaptureUI, PointerReadoutsSnapToTheGrid) {
    struct Case {
        TmpPoint pointer;
        TmpPoint shown;
    };
    // Truncation makes every x strictly between -15 and 5 snap to 0.
    const Case cases[] = {
        {{14.9f, 15.0f}, {10, 20}}, {{-14.0f, 3.0f}, {0, 0}}, {{-16.0f, 3.0f}, {-10, 0}}};
    // The expected values fit a 10-unit step with half a step added and truncation toward zero:
    // 14.9 + 5 = 19.9 gives 10, 15 + 5 = 20 gives 20, -14 + 5 = -9 gives 0 and -16 + 5 = -11 gives
    // -10.
    Engine engine;
    engine.gridSnap = 1;
    UI ui;
    for (const Case& c : cases) {
        const TmpPoint given = c.pointer;
        ui.mouseMove(nullptr, engine, given, kFullPressure, 0, -1);
        const InfoPoint* shown = pointerReadout(engine);
        ASSERT_NE(shown, nullptr);
        EXPECT_FLOAT_EQ(shown->x, c.shown.x);
        EXPECT_FLOAT_EQ(shown->y, c.shown.y);
        EXPECT_FLOAT_EQ(given.x, c.pointer.x);  // the caller's point is not changed
    }
    // Going idle blanks the readouts to kind -1 but keeps their places, so the count stays at
    // readoutPlaces.
    ui.idle(nullptr, engine);
    for (Info* info : engine.readouts) EXPECT_EQ(info->kind(), -1);
    EXPECT_EQ(engine.readouts.count, engine.readoutPlaces);

    // The base ignores presses and is never busy.
    ui.buttonDown(nullptr, engine, {1, 1}, kFullPressure, 0, -1);
    EXPECT_FALSE(ui.isPressed());
    EXPECT_FALSE(ui.isMultiClick());
    FormRect rect;
    EXPECT_TRUE(ui.acceptsForm(&rect));
    EXPECT_TRUE(ui.roundsToNearest(&rect));
}

TEST(CaptureUI, SingleClickCompositesAtOnce) {
    LoggedEngine engine;
    LoggedCompose compose(engine.log);
    Logged<SquareAtClick> form(engine.log);
    engine.currentCompose = &compose;
    engine.currentForm = &form;
    engine.gridSnap = 1;
    UISingle single;
    single.buttonDown(nullptr, engine, {36, 12}, kFullPressure, 0, -1);
    // The form commits and begins before the compositor opens, and the brackets close in reverse:
    // compose end, form end, done.
    EXPECT_EQ(engine.log, (Log{"started", "form commit", "form begin", "compose preview",
                               "compose begin", "apply", "compose end", "form end", "done"}));
    ASSERT_EQ(compose.applied.size(), 1u);
    EXPECT_EQ(compose.applied[0].at.x, 40);  // snapped before the form saw it
    EXPECT_EQ(compose.applied[0].at.y, 10);

    engine.log.clear();
    form.accepts = false;
    single.buttonDown(nullptr, engine, {1, 1}, kFullPressure, 0, -1);
    // A form that refuses in begin gets no end and the compositor is not touched, yet started is
    // still paired with done.
    EXPECT_EQ(engine.log, (Log{"started", "form commit", "form begin", "done"}));

    engine.log.clear();
    // A rectangle form is not of the single-click family, so the press is dropped before even
    // started is logged.
    Logged<FormRect> rect(engine.log);
    engine.currentForm = &rect;
    single.buttonDown(nullptr, engine, {1, 1}, kFullPressure, 0, -1);
    EXPECT_TRUE(engine.log.empty());
    EXPECT_FALSE(single.acceptsForm(&rect));
    EXPECT_TRUE(single.acceptsForm(&form));
}

// Remembers the points a press reaches it with.
class PointCatcher : public UI {
  public:
    TmpPoint last{-1, -1};
    bool nearest = true;
    void buttonDown(DocImageState*, Engine&, const TmpPoint& p, int32_t, int32_t,
                    int32_t) override {
        last = p;
    }
    bool roundsToNearest(FormBase*) override { return nearest; }
};

TEST(CaptureUI, EngineRoundsDispatchedPointsAsTheGestureAsks) {
    std::unique_ptr<FBitmap> layer(FBitmap::createPlane(32, 32, 0, 16, nullptr));
    LoggedEngine engine(layer.get());
    LoggedCompose compose(engine.log);
    FormRect form;
    PointCatcher ui;
    CmdStd cmd(&compose, &ui, &form);
    engine.setCommand(&cmd, 0);
    // Rounding to nearest turns 2.5 into 3 and 7.49 into 7.
    engine.buttonDown(nullptr, 2.5f, 7.49f, kFullPressure, 0, -1);
    EXPECT_FLOAT_EQ(ui.last.x, 3);
    EXPECT_FLOAT_EQ(ui.last.y, 7);
    ui.nearest = false;
    // Otherwise the point is floored, not truncated: 2.5 becomes 2 and -0.5 becomes -1, where
    // truncation would give 0.
    engine.buttonDown(nullptr, 2.5f, -0.5f, kFullPressure, 0, -1);
    EXPECT_FLOAT_EQ(ui.last.x, 2);
    EXPECT_FLOAT_EQ(ui.last.y, -1);
    // The command and the gesture are destroyed before the engine, so it must let go of them
    // first.
    engine.setCommand(nullptr, 0);
}

}  // namespace
}  // namespace JQ::Pinsel
