#include "filters/common/runtime_random.h"

#include <atomic>

namespace {

// Where the last thread that drew left the sequence: the next thread starts there.
std::atomic<uint32_t> runtimeRandomCarried{1};
// Where the sequence of a thread of its own starts.
std::atomic<uint32_t> runtimeRandomNewThreadState{1};

// Set when this thread's generator is made: from then on it has a sequence of its own.
thread_local bool runtimeRandomMade = false;

// One thread's generator, made at the thread's first use of it; a finished thread (a filter
// run's worker is joined before the next one starts) hands its state on, unless it drew a
// sequence of its own.
struct ThreadGenerator {
    uint32_t state = runtimeRandomCarried.load();
    bool handsOn = true;
    ThreadGenerator() { runtimeRandomMade = true; }
    ThreadGenerator(const ThreadGenerator&) = delete;
    ThreadGenerator& operator=(const ThreadGenerator&) = delete;
    ~ThreadGenerator() {
        if (handsOn) runtimeRandomCarried.store(state);
    }
};

thread_local ThreadGenerator runtimeRandomThread;

}  // namespace

int32_t runtimeRandom() {
    uint32_t& state = runtimeRandomThread.state;
    state = state * 214013u + 2531011u;
    return static_cast<int32_t>((state >> 16) & 0x7FFF);
}

void seedRuntimeRandom(uint32_t state) {
    runtimeRandomThread.state = state;
}

void startRuntimeRandomAsNewThread() {
    if (runtimeRandomMade) return;
    runtimeRandomThread.state = runtimeRandomNewThreadState.load();
    // The next thread goes on where the last continuing one left the sequence.
    runtimeRandomThread.handsOn = false;
}

uint32_t runtimeRandomState() {
    return runtimeRandomThread.state;
}

void setRuntimeRandomFirstState(uint32_t state) {
    runtimeRandomCarried.store(state);
    runtimeRandomNewThreadState.store(state);
}
