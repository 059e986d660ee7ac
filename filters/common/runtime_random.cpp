#include "filters/common/runtime_random.h"

#include <atomic>

namespace {

std::atomic<uint32_t> runtimeRandomFirstState{1};
thread_local uint32_t runtimeRandomThreadState = runtimeRandomFirstState.load();

}  // namespace

int32_t runtimeRandom() {
    runtimeRandomThreadState = runtimeRandomThreadState * 214013u + 2531011u;
    return static_cast<int32_t>((runtimeRandomThreadState >> 16) & 0x7FFF);
}

void seedRuntimeRandom(uint32_t state) {
    runtimeRandomThreadState = state;
}

uint32_t runtimeRandomState() {
    return runtimeRandomThreadState;
}

void setRuntimeRandomFirstState(uint32_t state) {
    runtimeRandomFirstState.store(state);
}
