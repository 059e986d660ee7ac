// Raising a worker's priority: the level is two steps above the process, asking twice changes
// nothing, and a raise asked before the worker knows its thread is taken when it attaches. An
// unprivileged run may be refused: then the thread keeps the process's level.
#include "platform/sync/worker_priority.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <thread>

namespace {

int processNice() {
    int nice = 0;
    EXPECT_TRUE(WorkerPriority::niceOf(getpid(), nice));
    return nice;
}

int threadNice(int64_t threadId) {
    int nice = 0;
    EXPECT_TRUE(WorkerPriority::niceOf(threadId, nice));
    return nice;
}

TEST(WorkerPriority, RaisedTwoStepsAboveTheProcessOnceAsked) {
    const int base = processNice();
    const int raised = std::max(-20, base - 2);
    for (const bool askFirst : {false, true}) {
        SCOPED_TRACE(askFirst);
        WorkerPriority priority;
        bool granted = false;
        int seen = 0;
        if (askFirst) {
            EXPECT_FALSE(priority.raise()) << "no thread attached yet";
        }
        std::thread worker([&] {
            priority.attachCurrentThread();
            if (!askFirst) {
                granted = priority.raise();
                EXPECT_EQ(priority.raise(), granted) << "asking again gives the same answer";
            } else {
                granted = threadNice(priority.threadId()) != base;
            }
            seen = threadNice(priority.threadId());
        });
        worker.join();
        EXPECT_EQ(seen, granted ? raised : base);
        EXPECT_EQ(processNice(), base) << "the rest of the process stays where it was";
        priority.reset();
        EXPECT_EQ(priority.threadId(), 0);
        EXPECT_FALSE(priority.raiseAsked());
    }
}

}  // namespace
