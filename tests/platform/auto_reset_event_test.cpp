/*
 * Checks an event that holds at most one signal: a set is kept until a wait or a reset takes it,
 * and the wait that takes it clears it, whether it polls or blocks in another thread.
 */
#include "platform/sync/auto_reset_event.h"

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

namespace {

TEST(AutoResetEvent, TryWaitConsumesOneSignalAndResetClearsIt) {
    AutoResetEvent event;
    EXPECT_FALSE(event.tryWait());
    event.set();
    event.set();  // a second set before a wait does not count twice
    EXPECT_TRUE(event.tryWait());
    EXPECT_FALSE(event.tryWait());
    event.set();
    event.reset();
    EXPECT_FALSE(event.tryWait());
    AutoResetEvent initiallySet(true);
    EXPECT_TRUE(initiallySet.tryWait());
}

TEST(AutoResetEvent, WaitBlocksUntilAnotherThreadSetsAndClearsAfterwards) {
    AutoResetEvent event;
    std::atomic<int> woken{0};
    std::thread waiter([&] {
        event.wait();
        woken = 1;
    });
    // The pause gives the waiter time to run, so a wait that did not block would show in woken.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(woken.load(), 0);
    event.set();
    waiter.join();
    EXPECT_EQ(woken.load(), 1);
    EXPECT_FALSE(event.tryWait()) << "the wait consumed the signal";
}

}  // namespace
