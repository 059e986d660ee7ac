#include "platform/sync/worker_priority.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace {

// Two steps above normal, as the nice scale counts: lower is more urgent.
constexpr int kRaisedSteps = 2;

}  // namespace

bool WorkerPriority::niceOf(int64_t threadId, int& nice) {
    errno = 0;
    const int value = getpriority(PRIO_PROCESS, static_cast<id_t>(threadId));
    if (value == -1 && errno != 0) return false;
    nice = value;
    return true;
}

bool WorkerPriority::applyRaise(int64_t threadId) {
    // Relative to the process, so asking twice gives the same level.
    int base = 0;
    if (!niceOf(getpid(), base)) return false;
    const int target = std::max(-20, base - kRaisedSteps);
    return setpriority(PRIO_PROCESS, static_cast<id_t>(threadId), target) == 0;
}

void WorkerPriority::attachCurrentThread() {
    threadId_ = static_cast<int64_t>(gettid());
    if (raiseAsked_.load()) applyRaise(threadId_.load());
}

bool WorkerPriority::raise() {
    raiseAsked_ = true;
    const int64_t id = threadId_.load();
    return id != 0 && applyRaise(id);
}

void WorkerPriority::reset() {
    threadId_ = 0;
    raiseAsked_ = false;
}
