// The main frame's timers: progressive redraw with its budgets and skipped ticks, the animation
// tick, and idle packing after the preference "pressTime".
#include <gtest/gtest.h>

#include "app/prefs/zud_regist.h"
#include "ui/frame/frame_test_world.h"

namespace {

using frame_test::fakes;
using frame_test::FrameWorld;
using Draws = std::vector<std::pair<const CView*, int32_t>>;

// Ticks are called directly, or through OnTimer where stopping and starting matters, so no test
// waits for real time. The fakes supply the answers the frame asks for (tiles to draw, busy
// documents, more animation or packing) and log the calls it makes. A redraw tick offers budgets
// to views in a fixed order, an animation tick serves the active document, and a pack tick hands
// over to a faster repeat timer while work remains. Packing differs from the other two in that it
// runs without a document; its logged flag is true for the first call and false for a repeat.
TEST(MainFrameTimers, WithoutADocumentOnlyPackingWorks) {
    FrameWorld world;
    world.frame.redrawTick();
    world.frame.animationTick();
    EXPECT_TRUE(fakes().draws.empty());
    EXPECT_TRUE(fakes().animated.empty());
    world.frame.packTick();
    world.frame.packRepeatTick();
    EXPECT_EQ(fakes().packCalls, (std::vector<bool>{true, false}));
}

TEST(MainFrameTimers, EveryFifthRedrawTickIsSkipped) {
    FrameWorld world;
    CDocument* document = world.open();
    CView* view = document->views().front();
    fakes().tilesToDraw[view] = 3;
    // Ticks 5 and 10 draw nothing, the other eight give the view its budget of 50. The log is
    // cleared before each tick, so a skipped one shows as an empty list.
    for (int tick = 1; tick <= 10; ++tick) {
        fakes().draws.clear();
        world.frame.redrawTick();
        const Draws want = tick % 5 == 0 ? Draws{} : Draws{{view, 50}};
        EXPECT_EQ(fakes().draws, want) << "tick " << tick;
    }
}

TEST(MainFrameTimers, BudgetsGoToTheActiveViewThenOtherViewsThenOtherDocuments) {
    FrameWorld world;
    CDocument* other = world.open();
    CView* otherFirst = other->views().front();
    CView* otherSecond = world.addView(*other);
    CDocument* active = world.open();
    CView* activeView = active->views().front();
    CView* activeSecond = world.addView(*active);
    world.activate(*active);
    // The expected order depends on which view is active, so the test stops here if activation
    // chose another.
    ASSERT_EQ(world.frame.GetActiveView(), activeView);

    // Each view is asked in turn until one draws. In the third row the active document's two views
    // have no tiles, otherFirst draws with its 10, and otherSecond is not asked although it has a
    // tile too.
    struct Case {
        const char* why;
        std::map<const CView*, int32_t> drawing;
        Draws want;
    } cases[] = {
        {"the active view drew: the tick ends", {{activeView, 1}}, {{activeView, 50}}},
        {"another view of the document drew",
         {{activeSecond, 2}},
         {{activeView, 50}, {activeSecond, 10}}},
        {"nothing in the active document: the other document's views, first drawer ends",
         {{otherFirst, 1}, {otherSecond, 1}},
         {{activeView, 50}, {activeSecond, 10}, {otherFirst, 10}}},
        {"nobody draws",
         {},
         {{activeView, 50}, {activeSecond, 10}, {otherFirst, 10}, {otherSecond, 10}}},
    };
    for (const Case& c : cases) {
        fakes().tilesToDraw = c.drawing;
        fakes().draws.clear();
        while (world.frame.redrawSkipCounter() != 0) world.frame.redrawTick();
        // The loop above brings the skip counter to 0, so the measured tick is not a skipped one.
        // Its draws do not belong to the case and are dropped.
        fakes().draws.clear();
        world.frame.redrawTick();
        EXPECT_EQ(fakes().draws, c.want) << c.why;
    }
}

TEST(MainFrameTimers, ABusyDocumentStopsEveryTimer) {
    FrameWorld world;
    CDocument* other = world.open();
    CDocument* busy = world.open();
    world.activate(*busy);
    // Just the active document is busy, yet the idle one gets no draws either: the tick ends
    // before it looks further.
    fakes().busy = {busy};
    world.frame.redrawTick();
    world.frame.animationTick();
    world.frame.packTick();
    world.frame.packRepeatTick();
    EXPECT_TRUE(fakes().draws.empty()) << "also the other documents get nothing";
    EXPECT_TRUE(fakes().animated.empty());
    EXPECT_TRUE(fakes().packCalls.empty());

    fakes().busy.clear();
    world.frame.animationTick();
    // Once nothing is busy the tick works again, and for the active document alone; the other one
    // is not in the list.
    EXPECT_EQ(fakes().animated, (std::vector<const CDocument*>{busy}));
    (void)other;
}

TEST(MainFrameTimers, PackTimerFollowsPressTime) {
    FrameWorld world;
    // Positive values are seconds, so 2 gives 2000 ms. Zero does not switch packing off but gives
    // 100 ms; a negative value means no timer.
    struct Case {
        int32_t pressTime;
        int wantInterval;  // -1: no timer
    } cases[] = {{0, 100}, {-1, -1}, {300, 300000}, {2, 2000}};
    for (const Case& c : cases) {
        getRegist().pressTime = c.pressTime;
        // Arming keeps a timer that is already running, so without this the second case would
        // still see the first one's interval.
        world.frame.setPackTimer(false);
        world.frame.setPackTimer(true);
        EXPECT_EQ(world.frame.timerInterval(kPackTimer), c.wantInterval) << c.pressTime;
    }

    // Arming again while armed leaves the running timer; disarming kills both.
    getRegist().pressTime = 5;
    world.frame.setPackTimer(false);
    world.frame.setPackTimer(true);
    getRegist().pressTime = 9;
    // A fresh timer would get 9000 ms; the 5000 expected next comes from the one armed with 5.
    world.frame.setPackTimer(true);
    EXPECT_EQ(world.frame.timerInterval(kPackTimer), 5000);

    // A true answer means work is left: the pack timer is replaced by the repeat timer, which runs
    // every 30 ms until the answer turns false.
    fakes().packAnswer = true;
    world.frame.packTick();
    EXPECT_FALSE(world.frame.timerArmed(kPackTimer));
    EXPECT_EQ(world.frame.timerInterval(kPackRepeatTimer), 30);
    world.frame.setPackTimer(true);
    EXPECT_FALSE(world.frame.timerArmed(kPackTimer)) << "packing repeats: arming waits";
    world.frame.packRepeatTick();
    EXPECT_TRUE(world.frame.timerArmed(kPackRepeatTimer)) << "work remains";
    fakes().packAnswer = false;
    world.frame.packRepeatTick();
    EXPECT_FALSE(world.frame.timerArmed(kPackRepeatTimer));
    // One true from packTick, then a false for each of the two repeats.
    EXPECT_EQ(fakes().packCalls, (std::vector<bool>{true, false, false}));

    // Builds the repeating state once more, this time to show that disarming ends the repeat timer
    // as well as the pack timer.
    world.frame.setPackTimer(true);
    fakes().packAnswer = true;
    world.frame.packTick();
    world.frame.setPackTimer(false);
    EXPECT_FALSE(world.frame.timerArmed(kPackTimer));
    EXPECT_FALSE(world.frame.timerArmed(kPackRepeatTimer));
    // The setting is shared beyond this test, so a usual value is put back.
    getRegist().pressTime = 300;
}

// The redraw and animation timers run only while there is work: a tick without any stops its
// timer, and the next event that may bring work (not the frame's own ticks or paints) starts both.
TEST(MainFrameTimers, TimersStopWithoutWorkAndWakeOnTheNextEvent) {
    FrameWorld world;
    CDocument* document = world.open();
    CView* view = document->views().front();
    // Both timers are started here, so the checks below begin from a known state.
    world.frame.wakeTimers();
    fakes().tilesToDraw[view] = 3;
    world.frame.OnTimer(kRedrawTimer);
    EXPECT_TRUE(world.frame.timerArmed(kRedrawTimer)) << "tiles drawn: more may wait";
    fakes().tilesToDraw.clear();
    // A skipped tick says nothing about the work: at most two ticks stop the timer.
    for (int tick = 0; tick < 2 && world.frame.timerArmed(kRedrawTimer); ++tick)
        world.frame.OnTimer(kRedrawTimer);
    EXPECT_FALSE(world.frame.timerArmed(kRedrawTimer));

    fakes().animateAgain = true;
    // The loop above left the redraw timer stopped, so finding it armed afterwards shows that the
    // animation tick started it.
    world.frame.OnTimer(kAnimationTimer);
    EXPECT_TRUE(world.frame.timerArmed(kAnimationTimer)) << "the tool wants more ticks";
    EXPECT_TRUE(world.frame.timerArmed(kRedrawTimer)) << "what the tool did is drawn";
    fakes().animateAgain = false;
    // Stopped by hand, so the check below can credit the final animation tick with starting it
    // again.
    world.frame.KillTimer(kRedrawTimer);
    world.frame.OnTimer(kAnimationTimer);
    EXPECT_FALSE(world.frame.timerArmed(kAnimationTimer));
    EXPECT_TRUE(world.frame.timerArmed(kRedrawTimer)) << "what the last tick did is drawn too";
    world.frame.KillTimer(kRedrawTimer);

    // The target has no tie to the frame: events sent to other objects must reach the frame's
    // watch too. sendEvent delivers at once, so no event loop is needed.
    QObject target;
    QEvent paint(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(&target, &paint);
    EXPECT_FALSE(world.frame.timerArmed(kRedrawTimer)) << "a paint brings no work";
    QEvent posted(QEvent::User);
    QCoreApplication::sendEvent(&target, &posted);
    // One event starts both timers, each at its usual interval.
    EXPECT_EQ(world.frame.timerInterval(kRedrawTimer), 20);
    EXPECT_EQ(world.frame.timerInterval(kAnimationTimer), 100);
}

TEST(MainFrameTimers, CreationStartsTheRedrawAndAnimationTimers) {
    FrameWorld world;
    // Nothing has called wakeTimers here, so the intervals come from the frame's creation alone.
    EXPECT_EQ(world.frame.timerInterval(kRedrawTimer), 20);
    EXPECT_EQ(world.frame.timerInterval(kAnimationTimer), 100);
}

}  // namespace
