#pragma once
// An event that wakes one waiter and clears itself: the filter worker and the user-interface thread
// hand each other acknowledgements, stop requests and the cancelled signal through these.

#include <condition_variable>
#include <mutex>

class AutoResetEvent {
  public:
    explicit AutoResetEvent(bool signalled = false) : signalled_(signalled) {}
    AutoResetEvent(const AutoResetEvent&) = delete;
    AutoResetEvent& operator=(const AutoResetEvent&) = delete;

    void set();
    void reset();
    // Blocks until signalled, then clears the signal.
    void wait();
    // Without blocking: true and clears the signal when it was set.
    bool tryWait();

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool signalled_;
};
