/*
 * Checks that a W32Thread runs once for each start, refuses a second start until wait, and keeps
 * its exit code.
 */
#include "imgcore/dialogs/w32_thread.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

class CountingThread : public W32Thread {
  public:
    // Waits here because run is virtual and uses this class's counter; the base destructor would
    // be too late.
    ~CountingThread() override { wait(); }
    uint32_t run() override {
        ++runs;
        return 7;
    }
    std::atomic<int> runs{0};
};

}  // namespace

TEST(W32Thread, WaitWithoutAStartedThreadDoesNothing) {
    CountingThread t;
    EXPECT_EQ(t.wait(), 0u);
    EXPECT_FALSE(t.running());
    EXPECT_EQ(t.runs, 0);
}

TEST(W32Thread, RunsOncePerStartAndCanBeStartedAgainAfterWait) {
    CountingThread t;
    ASSERT_TRUE(t.start());
    EXPECT_FALSE(t.start());  // one thread at a time
    // The thread's own 7 comes from exitCode, not from wait.
    EXPECT_EQ(t.wait(), 0u);
    EXPECT_EQ(t.runs, 1);
    EXPECT_EQ(t.exitCode(), 7u);
    EXPECT_FALSE(t.running());
    ASSERT_TRUE(t.start());
    t.wait();
    EXPECT_EQ(t.runs, 2);
}
