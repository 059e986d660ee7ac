/*
 * Drives the engine's event entry points by hand and checks, through logged strings, where each
 * event ends up. Coordinates are first made whole, then a press goes to a pending action, to a
 * move shortcut or to the current command. Actions come from the test itself or from a factory
 * installed for its duration, and pass through start, commit and delete inside the engine. A log
 * has to outlive its actions, because an action writes to it from its destructor. Installed
 * factories and environments are global state, so the tests take them out again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/bitmap/runtime/jq_global.h"
#include "engine/pinsel/capture/ui.h"
#include "engine/pinsel/compose_bitmap.h"
#include "engine/pinsel/compose_erase.h"
#include "engine/pinsel/compose_filter.h"
#include "engine/pinsel/compose_selection.h"
#include "engine/pinsel/engine_support.h"
#include "engine/pinsel/forms/form_base.h"
#include "engine/pinsel/pointer_math.h"

using namespace pinseltest;

namespace {

// The rows fit a grid step of 10: half a step is added and the quotient truncated. 15 gives 20 /
// 10 = 2, so 20; -14 gives -9 / 10, which truncates to 0, and -16 gives -11 / 10, so -10. Negative
// values therefore do not mirror positive ones: 16 would snap to 20.
TEST(EngineSnapping, GridSnapTruncatesTowardZeroAfterHalfAStep) {
    struct Row {
        float in, want;
    };
    const Row rows[] = {{14, 10}, {15, 20}, {-14, 0}, {-16, -10}, {0, 0}, {4.9f, 0}};
    TestEngine e;
    e.gridSnap = 1;
    for (const Row& r : rows) {
        float x = r.in, y = r.in;
        e.snapToGrid(x, y);
        EXPECT_EQ(x, r.want) << r.in;
        EXPECT_EQ(y, r.want) << r.in;
    }
    // With snapping off, the same call must leave both coordinates exactly as they were.
    e.gridSnap = 0;
    float x = 14, y = -16;
    e.snapToGrid(x, y);
    EXPECT_EQ(x, 14);
    EXPECT_EQ(y, -16);
}

TEST(EngineSnapping, PointsReachActionsRoundedAndFlooringCommandsFloored) {
    std::vector<std::string> log;
    Doc doc(64, 64);
    TestEngine e;
    doc.aim(e);
    LogCmd cmd;
    // A command that does not round to nearest gets the floor, so -0.5 becomes -1 where truncation
    // would give 0.
    cmd.nearest = false;
    e.setCommand(&cmd, 0);
    e.buttonDown(nullptr, 2.5f, -0.5f, kFullPressure, 0, -1);
    ASSERT_EQ(cmd.events.size(), 1u);
    EXPECT_EQ(cmd.events[0], "down 2 -1");
    // Halves round upwards rather than away from zero: 2.5 becomes 3 and -0.5 becomes 0. The
    // engine asks again at each event, so the changed answer counts from the release on.
    cmd.nearest = true;
    e.buttonUp(nullptr, 2.5f, -0.5f, kFullPressure, 0, -1);
    EXPECT_EQ(cmd.events.back(), "up 3 0");

    // runAid takes over the action. This one does not finish in start, so it stays pending and
    // receives the next press, with nearest rounding.
    auto* aid = new LogAid(&log, "a");
    e.runAid(aid, 0);
    e.buttonDown(nullptr, 2.5f, -0.5f, kFullPressure, 0, -1);
    EXPECT_EQ(log.back(), "a down 3 0");
    EXPECT_EQ(cmd.events.size(), 2u) << "a pending action takes the pointer from the command";
}

// Converting a float outside the int32 range, or a NaN, is undefined in C++, so pointToInt has to
// settle these cases itself: the limits for large values and infinity, 0 for NaN. Ordinary values
// truncate toward zero, -2.7 to -2, unlike the flooring used for commands.
TEST(EngineSnapping, PointerCoordinatesClampWhenMadeWhole) {
    struct Row {
        float in;
        int32_t want;
    };
    const Row rows[] = {
        {-2.7f, -2},
        {2.7f, 2},
        {1e20f, std::numeric_limits<int32_t>::max()},
        {-1e20f, std::numeric_limits<int32_t>::min()},
        {std::nanf(""), 0},
        {std::numeric_limits<float>::infinity(), std::numeric_limits<int32_t>::max()}};
    for (const Row& r : rows) EXPECT_EQ(pointToInt(r.in), r.want) << r.in;
}

// The press is sent with neither target nor root, the move and the key with a target but no root.
// Neither stage may reach the command.
TEST(EngineRouting, WithoutTargetOrDisplayRootOnlyCleanupRuns) {
    Doc doc(32, 32);
    TestEngine e;
    LogCmd cmd;
    e.setCommand(&cmd, 0);
    e.buttonDown(nullptr, 1, 1, kFullPressure, 0, -1);
    e.target = doc.layer;  // still no display root
    e.mouseMove(nullptr, 1, 1, kFullPressure, 0, -1);
    e.keyDown(nullptr, keyLeft, 1);
    EXPECT_TRUE(cmd.events.empty());
    // Opens a busy section and moves the fake clock far enough for tickBusy to show the display.
    // No endBusy follows; the release has to bring the depth back to 0 and hide the display even
    // though there is no root.
    e.beginBusy();
    e.now = 5000;
    e.tickBusy();
    e.buttonUp(nullptr, 1, 1, kFullPressure, 0, -1);  // closes the busy display left open
    EXPECT_EQ(e.busyDepth, 0);
    EXPECT_EQ(e.log, (std::vector<std::string>{"busy", "unbusy"}));
}

TEST(EngineRouting, KeysSetModifiersAndAreMappedForTheCommand) {
    Doc doc(32, 32);
    TestEngine e;
    doc.aim(e);
    LogCmd cmd;
    e.setCommand(&cmd, 0);
    e.keyDown(nullptr, keyShift, 1);
    e.keyDown(nullptr, keyControl, 1);
    e.keyDown(nullptr, keyTab, 1);
    EXPECT_EQ(e.modifiers, modShift | modControl | modTab);
    // LogCmd does not record key releases, so the last event checked below is still the Tab press,
    // which arrives mapped to 9.
    e.keyUp(nullptr, keyControl, 1);
    EXPECT_EQ(e.modifiers, modShift | modTab);
    EXPECT_EQ(cmd.events.back(), "key 9");
}

// Builds move actions that only log what they were asked for.
struct LogFactory : AidFactory {
    std::vector<std::string>* log;
    explicit LogFactory(std::vector<std::string>* l) : log(l) {}
    Aid* move(DocImageState*, Engine&, float dx, float dy) override {
        // The casts drop any fraction, so the log shows whole steps even though the engine passes
        // floats.
        log->push_back("move " + std::to_string(static_cast<int>(dx)) + " " +
                       std::to_string(static_cast<int>(dy)));
        // Finishes during start, so runAid commits and deletes it before returning.
        return new LogAid(log, "m", true);
    }
    Aid* moveDrag(DocImageState*, Engine&, const TmpPoint& p, bool fromFloat) override {
        log->push_back(LogCmd::at(fromFloat ? "drag-float" : "drag-selection", p));
        // Stays pending after start, as a drag must while it waits for further pointer events.
        return new LogAid(log, "d");
    }
};

// A compositor that allows the move shortcut, as a new-mode selection tool does.
struct ShortcutCompose : Compose {
    bool allowsMoveShortcut(Engine&) override { return true; }
    void apply(DocImageState*, Engine&, FBitmap*, const BoundRect*, int32_t, int32_t) override {}
};

// Control is held for both arrows while Shift is released between them. Shift scales the step by
// ten, hence 50 to the right and then 5 upwards, where up is negative y. The log also shows the
// first move committed and deleted before the second is built.
TEST(EngineRouting, ArrowKeysMoveFloatsByTheScaledStep) {
    std::vector<std::string> log;
    LogFactory factory(&log);
    installAidFactory(&factory);
    Doc doc(64, 64);
    auto* f = new FBitmapRGB(8, 8, 0, 16, true);
    doc.layer->appendChild(f, false);
    // The float must be a child of the layer and also on the root's edit list; the tree owns it
    // from here on.
    doc.root->addToEditList(f, false);
    TestEngine e;
    doc.aim(e);
    LogCmd cmd;
    e.setCommand(&cmd, 0);
    e.keyDown(nullptr, keyShift, 1);
    e.keyDown(nullptr, keyControl, 1);
    e.keyDown(nullptr, keyRight, 1);
    e.keyUp(nullptr, keyShift, 1);
    e.keyDown(nullptr, keyUp, 1);
    // The factory lives on this test's stack, so it is uninstalled before it goes out of scope.
    installAidFactory(nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"move 50 0", "start m 6", "commit m", "delete m",
                                             "move 0 -5", "start m 6", "commit m", "delete m"}));
}

// The 8 x 8 float at (10, 10) covers 10 to 17 in both directions. (30, 30) misses it and goes to
// the command; (12.4, 11.6) hits it and reaches the factory rounded to (12, 12). The drag stays
// pending, which is why the cursor changes from the move shape to the pending one.
TEST(EngineRouting, PressOnAFloatStartsTheContentDrag) {
    std::vector<std::string> log;
    LogFactory factory(&log);
    installAidFactory(&factory);
    Doc doc(64, 64);
    auto* f = new FBitmapRGB(8, 8, 0, 16, true);
    // Gives the float an opacity plane at full value, so that the pixels under the pointer count
    // as covered.
    f->newOpeque(0xFFFF, 8);
    f->offset = {10, 10};
    doc.layer->appendChild(f, false);
    doc.root->addToEditList(f, false);
    ShortcutCompose compose;
    LogCmd cmd(&compose);
    TestEngine e;
    doc.aim(e);
    e.setCommand(&cmd, 0);
    e.buttonDown(nullptr, 30, 30, kFullPressure, 0, -1);  // beside the float: the command
    e.mouseMove(nullptr, 12, 12, kFullPressure, 0, -1);
    EXPECT_EQ(e.currentCursor(), cursorMove);
    e.buttonDown(nullptr, 12.4f, 11.6f, kFullPressure, 0, -1);
    installAidFactory(nullptr);
    EXPECT_EQ(cmd.events.front(), "down 30 30");
    EXPECT_EQ(log, (std::vector<std::string>{"drag-float 12 12", "start d 3"}));
    EXPECT_EQ(e.currentCursor(), cursorAidPending);
}

// A bitmap compositor command sees a visible float as its target, in the float's coordinates.
TEST(EngineRouting, PaintingCommandsAreRedirectedToTheFloat) {
    Doc doc(64, 64);
    auto* f = new FBitmapRGB(8, 8, 0, 16, true);
    f->offset = {10, 20};
    doc.layer->appendChild(f, false);
    doc.root->addToEditList(f, false);
    // Notes the engine's target during the event, because the engine puts the old one back before
    // buttonDown returns.
    struct TargetCmd : LogCmd {
        FBitmap* seen = nullptr;
        using LogCmd::LogCmd;
        void buttonDown(DocImageState* d, Engine& e, const TmpPoint& p, int32_t a, int32_t b,
                        int32_t c) override {
            seen = e.target;
            LogCmd::buttonDown(d, e, p, a, b, c);
        }
    };
    TestEngine e;
    doc.aim(e);
    // Having a compositor that paints pixels is what makes this a painting command. The float's
    // offset (10, 20) is subtracted from the press at (15, 25), which leaves (5, 5).
    TargetCmd painter(e.defaultCompose);
    e.setCommand(&painter, 0);
    e.buttonDown(nullptr, 15, 25, kFullPressure, 0, -1);
    EXPECT_EQ(painter.seen, f);
    EXPECT_EQ(painter.events.back(), "down 5 5");
    EXPECT_EQ(e.target, doc.layer) << "the target is restored after the event";

    LogCmd selector;  // no compositor: not a painting command
    e.setCommand(&selector, 0);
    e.buttonDown(nullptr, 15, 25, kFullPressure, 0, -1);
    EXPECT_EQ(selector.events.back(), "down 15 25");
}

// "one" finishes in start and is committed within runAid. "two" stays pending with code 4 until
// starting "three" forces its commit, so two actions never overlap here. commitAllAids reports
// whether there was anything to commit: true for "three", then false.
TEST(EngineActions, FinishedActionsAreCommittedAtOnceAndPendingOnesBeforeTheNext) {
    std::vector<std::string> log;
    Doc doc(16, 16);
    TestEngine e;
    doc.aim(e);
    e.runAid(new LogAid(&log, "one", true), 0);
    e.runAid(new LogAid(&log, "two"), 4);
    EXPECT_EQ(e.actionCode, 4);
    EXPECT_EQ(e.cursorSlots[slotAid], cursorAidPending);
    e.runAid(new LogAid(&log, "three"), 0);
    EXPECT_TRUE(e.commitAllAids());
    EXPECT_FALSE(e.commitAllAids());
    EXPECT_EQ(log, (std::vector<std::string>{"start one 0", "commit one", "delete one",
                                             "start two 4", "commit two", "delete two",
                                             "start three 0", "commit three", "delete three"}));

    // Without a root, runAid still owns the action and has to delete it, or it would leak.
    TestEngine rootless;
    std::vector<std::string> none;
    rootless.runAid(new LogAid(&none, "x"), 0);
    EXPECT_EQ(none, (std::vector<std::string>{"delete x"})) << "never started without a root";
}

// An action that opens a message box as it starts: the box runs the program's timers, which
// reach the engine while the action is still starting.
class BoxOpeningAid : public LogAid {
  public:
    using LogAid::LogAid;
    // With finish set, LogAid::start has already marked the action finished when the timer runs.
    // An engine that retired finished actions regardless would delete this object inside its own
    // start, and the lines after the timer would use freed memory. The timer and idle calls also
    // fall between beginUndo and endUndo, so they must not close the open list.
    void start(Engine& e) override {
        LogAid::start(e);
        e.beginUndo(nullptr);
        e.timer(nullptr);
        e.idle(nullptr);
        log->push_back(e.pendingAid() == this ? "still pending" : "gone");
        e.endUndo(true);
    }
};

TEST(EngineActions, TimersWhileAnActionStartsLeaveItAndItsUndoListAlone) {
    std::vector<std::string> log;
    Doc doc(16, 16);
    TestEngine e;
    doc.aim(e);
    e.runAid(new BoxOpeningAid(&log, "box", true), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"start box 0", "still pending", "commit box",
                                             "delete box"}));
    EXPECT_TRUE(e.committed.empty()) << "no empty step handed over";
    auto* later = new LogAid(&log, "later");
    // Not finished after start, so the pointer is still valid here and the flag can be set from
    // outside. The timer call below deletes the object; it must not be touched afterwards.
    e.runAid(later, 0);
    later->finished = true;
    log.clear();
    e.timer(nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"commit later", "delete later"}))
        << "between events the timer retires a finished action";
}

TEST(EngineCommands, PaintsPixelsByCompositorKind) {
    ComposeBitmap bitmap;
    ComposeErase erase;
    ComposeFilter filter;
    ComposeSelection selection;
    struct Row {
        Compose* c;
        bool want;
    };
    const Row rows[] = {
        {&bitmap, true}, {&erase, true}, {&filter, true}, {&selection, false}, {nullptr, false}};
    // A command takes its answer from its compositor: the ones that change pixels say yes, the
    // selection and a missing compositor say no.
    for (const Row& r : rows) EXPECT_EQ(Cmd(r.c).paintsPixels(), r.want);
    TestEngine e;
    Cmd withSelection(&selection);
    EXPECT_TRUE(withSelection.allowsMoveShortcut(e));
    // The shortcut needs both no Shift and the default selection mode. Each condition is broken on
    // its own, so modifiers go back to 0 before the mode is tested.
    e.modifiers = modShift;
    EXPECT_FALSE(withSelection.allowsMoveShortcut(e));
    selection.selectionMode = selectAdd;
    e.modifiers = 0;
    EXPECT_FALSE(withSelection.allowsMoveShortcut(e));
}

}  // namespace

namespace {

// A gesture that logs the events it receives and whether form and compositor were current.
struct LogGesture : UI {
    std::vector<std::string> events;
    void buttonDown(DocImageState*, Engine& e, const TmpPoint& p, int32_t, int32_t,
                    int32_t) override {
        // Logs "bare" if form or compositor is missing, so an expected "down" also proves that
        // both were set before the gesture was called.
        events.push_back(LogCmd::at(e.currentForm && e.currentCompose ? "down" : "bare", p));
    }
    void timer(DocImageState*, Engine&) override { events.push_back("timer"); }
    // Asks for flooring: the press at (2.7, 3.2) arrives as (2, 3), where nearest rounding would
    // give (3, 3).
    bool roundsToNearest(FormBase*) override { return false; }
};

TEST(EngineCommands, StandardCommandForwardsOnlyWithAllThreeParts) {
    Doc doc(32, 32);
    TestEngine e;
    doc.aim(e);
    LogGesture gesture;
    ComposeBitmap compose;
    FormBase plainForm;
    FormBase* form = &plainForm;
    struct Row {
        UI* g;
        Compose* c;
        FormBase* f;
        bool forwards;
    };
    const Row rows[] = {{&gesture, &compose, form, true},
                        {&gesture, nullptr, form, false},
                        {&gesture, &compose, nullptr, false},
                        {nullptr, &compose, form, false}};
    for (const Row& r : rows) {
        // A forwarding row leaves form and compositor current, so the log and both pointers are
        // cleared; otherwise the null checks of the next row would see leftovers.
        gesture.events.clear();
        e.currentForm = nullptr;
        e.currentCompose = nullptr;
        {
            CmdStd cmd(r.c, r.g, r.f);
            e.setCommand(&cmd, 0);
            e.buttonDown(nullptr, 2.7f, 3.2f, kFullPressure, 0, -1);
            e.timer(nullptr);
            // Detaches the command before the block destroys it, so the engine keeps no pointer to
            // a dead object.
            e.setCommand(nullptr, 0);
        }
        if (r.forwards) {
            EXPECT_EQ(gesture.events, (std::vector<std::string>{"down 2 3", "timer"}));
            EXPECT_EQ(e.currentForm, form) << "form and compositor stay current after the event";
        } else {
            EXPECT_TRUE(gesture.events.empty());
            EXPECT_EQ(e.currentForm, nullptr);
            EXPECT_EQ(e.currentCompose, nullptr);
        }
    }
    // The command's busy state comes from its gesture: a held button makes it busy.
    gesture.pressed = true;
    EXPECT_TRUE(CmdStd(&compose, &gesture, form).isBusy());
}

}  // namespace

namespace {

struct CapsEnv : JQGlobal::Env {
    bool capsLock() override { return true; }
};

// With Caps Lock on, a press inside the selection drags the selection itself (code 1) and the
// arrows move it by whole pixels (code 5); a press outside it goes to the command.
TEST(EngineRouting, CapsLockTurnsTheShortcutsToTheSelection) {
    std::vector<std::string> log;
    // Overrides just the selection actions; a content move is left to the base factory and adds
    // nothing to this log.
    struct SelFactory : AidFactory {
        std::vector<std::string>* log;
        Aid* selectionMoveDrag(DocImageState*, Engine&, const TmpPoint& p) override {
            log->push_back(LogCmd::at("sel-drag", p));
            return new LogAid(log, "s", true);
        }
        Aid* selectionMove(DocImageState*, Engine&, int32_t dx, int32_t dy) override {
            log->push_back("sel-move " + std::to_string(dx) + " " + std::to_string(dy));
            return new LogAid(log, "k", true);
        }
    } factory;
    factory.log = &log;
    installAidFactory(&factory);
    CapsEnv env;
    // The environment is global, so the previous one is kept and put back before the checks.
    JQGlobal::Env* saved = JQGlobal::environment();
    JQGlobal::setEnvironment(&env);
    Doc doc(32, 32);
    // Selection coverage: zero everywhere except a full 4 x 4 square from (4, 4) to (7, 7).
    // Ownership passes from the released pointer to the root in replacePlane, which needs the
    // plane appended first.
    auto* channel = coverage(32, 32, 0).release();
    for (int32_t y = 4; y < 8; ++y)
        for (int32_t x = 4; x < 8; ++x) channel->setPixel({x, y}, 0xFFFF, false);
    doc.root->appendPlane();
    doc.root->replacePlane(0, channel);
    ShortcutCompose compose;
    LogCmd cmd(&compose);
    TestEngine e;
    doc.aim(e);
    e.setCommand(&cmd, 0);
    // A fractional step shows the order of the arithmetic. Shift multiplies by ten first, 0.7 to
    // 7, and the result is then made whole; making 0.7 whole first would give 0 or 10.
    e.arrowStep = 0.7f;
    e.buttonDown(nullptr, 5.2f, 6.0f, kFullPressure, 0, -1);
    e.buttonDown(nullptr, 20, 20, kFullPressure, 0, -1);
    e.keyDown(nullptr, keyShift, 1);
    e.keyDown(nullptr, keyLeft, 1);
    e.capsInverted = 1;  // the preference turns Caps Lock round: a content move, none built
    e.keyDown(nullptr, keyLeft, 1);
    JQGlobal::setEnvironment(saved);
    installAidFactory(nullptr);
    // One selection move for two left arrows: the second, after the inversion, must not reach the
    // selection.
    EXPECT_EQ(log,
              (std::vector<std::string>{"sel-drag 5 6", "start s 1", "commit s", "delete s",
                                        "sel-move -7 0", "start k 5", "commit k", "delete k"}));
    EXPECT_EQ(cmd.events.front(), "down 20 20");
}

}  // namespace
