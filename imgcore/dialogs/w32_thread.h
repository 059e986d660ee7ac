#pragma once
// A worker-thread base: run() executes on a thread of its own between start() and wait().
// The object must outlive its thread.
#include <cstdint>
#include <thread>

class W32Thread {
  public:
    W32Thread() = default;
    W32Thread(const W32Thread&) = delete;
    W32Thread& operator=(const W32Thread&) = delete;
    virtual ~W32Thread();

    // The thread's work; its answer becomes the exit code.
    virtual uint32_t run() { return 0; }
    // Starts run() on a new thread; false when no thread could be made (or one is running).
    bool start();
    // Joins the thread; does nothing without a started one. Answers 0.
    uint32_t wait();

    bool running() const { return thread_.joinable(); }
    uint32_t exitCode() const { return exitCode_; }

  private:
    std::thread thread_;
    uint32_t exitCode_ = 0;
};
