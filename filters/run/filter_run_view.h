#pragma once
// What the filter worker and the preview starter need of the view a filter runs for. The Qt view
// implements it with posted events; tests implement it directly.

#include <atomic>
#include <cstdint>

// Messages from the worker to the view.
enum FilterRunMessage : int32_t {
    filterMessageProgress = 1124,  // total, done
    filterMessageStart = 1125,     // 0, busy flag 1
    filterMessageEnd = 1126,       // 0, 0
};

class FilterRunView {
  public:
    virtual ~FilterRunView() = default;
    // Worker thread: delivers the message to the user-interface thread and returns once it was
    // handled (at once when the view is gone).
    virtual void sendFilterMessage(int32_t message, int32_t total, int32_t done) = 0;
    // User-interface thread: handles delivered messages, without spinning, until running is 0.
    virtual void handleMessagesUntilIdle(const std::atomic<int>& running) = 0;
    // User-interface thread: handles the messages delivered so far, waiting briefly when there
    // are none; a view whose messages need no handling here only waits.
    virtual void handlePendingMessages();
    // Stores the flag as the busy flag of the view's document.
    virtual void setBusy(int flag) = 0;
};
