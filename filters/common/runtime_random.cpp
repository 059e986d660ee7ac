#include "filters/common/runtime_random.h"

#include <atomic>

namespace {

// Where the last thread that drew left the sequence: the next thread starts there.
std::atomic<uint32_t> runtimeRandomCarried{1};

// One thread's generator, made at the thread's first use of it; a finished thread (a filter
// run's worker is joined before the next one starts) hands its state on.
struct ThreadGenerator {
    uint32_t state = runtimeRandomCarried.load();
    ThreadGenerator() = default;
    ThreadGenerator(const ThreadGenerator&) = delete;
    ThreadGenerator& operator=(const ThreadGenerator&) = delete;
    ~ThreadGenerator() { runtimeRandomCarried.store(state); }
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

uint32_t runtimeRandomState() {
    return runtimeRandomThread.state;
}

void setRuntimeRandomFirstState(uint32_t state) {
    runtimeRandomCarried.store(state);
}
