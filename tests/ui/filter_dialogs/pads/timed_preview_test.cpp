// The waiting preview on the manual clock: one preview 250 ms after the first change, none
// while quiet or after a stop, and at once when flushed.
#include <gtest/gtest.h>

#include "platform/controls/control_clock.h"
#include "ui/filter_dialogs/pads/timed_preview.h"

namespace {

TEST(TimedPreview, WaitsOnceFromTheFirstChangeAndFiresOnce) {
    platform::ManualControlClock clock;
    int fired = 0;
    TimedPreview preview([&] { ++fired; });
    preview.schedule(false);
    clock.advance(100);
    preview.schedule(false);  // pending: the wait is not restarted
    clock.advance(149);
    EXPECT_EQ(fired, 0);
    EXPECT_TRUE(preview.pending());
    clock.advance(1);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(preview.pending());
    clock.advance(1000);
    EXPECT_EQ(fired, 1);  // one-shot
}

TEST(TimedPreview, QuietStoppedAndFlushedWaits) {
    platform::ManualControlClock clock;
    int fired = 0;
    TimedPreview preview([&] { ++fired; });
    preview.schedule(true);
    EXPECT_FALSE(preview.pending());
    preview.schedule(false);
    preview.stop();
    clock.advance(500);
    EXPECT_EQ(fired, 0);
    preview.schedule(false);
    preview.flush();
    EXPECT_EQ(fired, 1);
    clock.advance(500);
    EXPECT_EQ(fired, 1);
    preview.flush();  // nothing pending: nothing
    EXPECT_EQ(fired, 1);
}

}  // namespace
