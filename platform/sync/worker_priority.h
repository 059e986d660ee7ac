#pragma once
// Raising a worker thread above its peers once the user waits for its result. Threads start at
// the process's priority; the raised level is two steps above it, which an unprivileged process
// may be refused: the raise is a best effort and the run goes on either way.

#include <atomic>
#include <cstdint>

class WorkerPriority {
  public:
    // Called by the worker first thing: it learns its thread, and takes a raise asked before it.
    void attachCurrentThread();
    // Called from any thread; idempotent. False when the system refused (the thread then keeps
    // its priority) or the worker has not attached yet (it raises itself when it does).
    bool raise();
    // Forgets the thread for the next run.
    void reset();

    // The thread's nice value, or none; for checks.
    static bool niceOf(int64_t threadId, int& nice);
    int64_t threadId() const { return threadId_.load(); }
    bool raiseAsked() const { return raiseAsked_.load(); }

  private:
    bool applyRaise(int64_t threadId);

    std::atomic<int64_t> threadId_{0};
    std::atomic<bool> raiseAsked_{false};
};
