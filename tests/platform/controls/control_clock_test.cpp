/*
 * Runs control timers on a clock that the test moves by hand, so firing times are exact and
 * nothing sleeps. While a manual clock lives, controlClock() returns it, and advance() fires the
 * timers whose times it passes. When it ends, the steady clock is back and timers depend on the
 * event loop.
 */
#include "platform/controls/control_clock.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

TEST(ControlClock, ManualClockFiresEachTimerAtItsOwnTimes) {
    platform::ManualControlClock clock(1000);
    EXPECT_EQ(&platform::controlClock(), &clock);
    std::vector<std::pair<char, int64_t>> fired;
    platform::ControlTimer fast([&] { fired.emplace_back('f', clock.nowMs()); });
    platform::ControlTimer slow([&] { fired.emplace_back('s', clock.nowMs()); });
    fast.start(50);
    slow.start(120);
    clock.advance(49);
    EXPECT_TRUE(fired.empty());
    // One advance passes seven due times and must fire them in time order. Inside a tick nowMs()
    // is the due time and not the target, so slow reports 1000 + 120 = 1120, between the 1100 and
    // 1150 of fast.
    clock.advance(201);  // to 1250
    const std::vector<std::pair<char, int64_t>> expected = {
        {'f', 1050}, {'f', 1100}, {'s', 1120}, {'f', 1150}, {'f', 1200}, {'s', 1240}, {'f', 1250}};
    EXPECT_EQ(fired, expected);
    EXPECT_EQ(clock.nowMs(), 1250);
}

TEST(ControlClock, StopRestartAndDestructionTakeEffect) {
    platform::ManualControlClock clock;
    int ticks = 0;
    platform::ControlTimer timer([&] {
        if (++ticks == 3) timer.stop();  // stopping from its own tick
    });
    timer.start(10);
    EXPECT_TRUE(timer.isActive());
    clock.advance(100);
    EXPECT_EQ(ticks, 3);
    EXPECT_FALSE(timer.isActive());

    // A restart begins the period anew.
    ticks = 0;
    timer.start(10);
    clock.advance(8);
    // Counted from the first start, the tick was due at 10. This start at 8 moves it to 18, so
    // nothing has fired at 16.
    timer.start(10);
    clock.advance(8);
    EXPECT_EQ(ticks, 0);
    clock.advance(2);
    EXPECT_EQ(ticks, 1);

    // A timer destroyed while armed is never fired again.
    int other = 0;
    auto doomed = std::make_unique<platform::ControlTimer>([&] { ++other; });
    doomed->start(5);
    doomed.reset();
    clock.advance(50);
    EXPECT_EQ(other, 0);
}

TEST(ControlClock, SteadyClockComesBackWhenTheManualClockEnds) {
    {
        platform::ManualControlClock clock(7);
        EXPECT_EQ(platform::controlClock().nowMs(), 7);
    }
    EXPECT_FALSE(platform::controlClock().drivesTimers());
    const int64_t a = platform::controlClock().nowMs();
    const int64_t b = platform::controlClock().nowMs();
    EXPECT_LE(a, b);
    // On the steady clock a timer is an event-loop timer.
    platform::ControlTimer timer([] {});
    timer.start(50);
    EXPECT_TRUE(timer.isActive());
    timer.stop();
    EXPECT_FALSE(timer.isActive());
}

}  // namespace
