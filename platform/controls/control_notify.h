#pragma once
// Notification records a control sends to its parent. Every record starts with the standard
// header (window, control id, code); the parent reads the full state from the record, which lives
// on the sender's stack for the duration of the call. Delivery is synchronous: the parent sees the
// new values before the control goes on.

#include <QRect>
#include <cstddef>
#include <cstdint>

class QWidget;

namespace platform {

// Which record follows the header, so a parent can tell records apart before reading them.
enum class NotifyKind : uint8_t { Bare, Slider, Spin, GammaCurve };

struct NotifyHeader {
    QWidget* window = nullptr;
    uint32_t controlId = 0;
    uint32_t code = 0;
    NotifyKind kind = NotifyKind::Bare;
};

struct SliderNotify {
    NotifyHeader hdr{nullptr, 0, 0, NotifyKind::Slider};
    int32_t thumbCount = 1;
    int32_t value[3] = {0, 0, 0};
    int32_t minimum = 0;
    int32_t maximum = 0;
    int32_t lineStep = 0;
    int32_t pageStep = 0;
    // Code 1 only: the painter to draw the colour ramp with, and the ramp rectangle in it.
    void* extra = nullptr;
    QRect extraRect;
};

struct SpinNotify {
    NotifyHeader hdr{nullptr, 0, 0, NotifyKind::Spin};
    int32_t value = 0;
    int32_t minimum = 0;
    int32_t maximum = 0;
    int32_t step = 0;
    int32_t shiftStep = 0;
};

struct GammaCurveNotify {
    NotifyHeader hdr{nullptr, 0, 0, NotifyKind::GammaCurve};
    int32_t x = 0;
    int32_t y = 0;
    int32_t max = 0;
};

// A window that handles its controls' notifications. Controls find it as their parent widget.
class NotifyReceiver {
  public:
    virtual ~NotifyReceiver() = default;
    // id is the control id; hdr is the first member of the record named by hdr.kind.
    virtual void onNotify(uint32_t id, const NotifyHeader& hdr) = 0;
};

// Sends the record to the sender's parent when that parent is a NotifyReceiver; otherwise nothing.
void sendNotifyToParent(QWidget* sender, const NotifyHeader& hdr);

template <class Record>
const Record& notifyRecord(const NotifyHeader& hdr) {
    static_assert(offsetof(Record, hdr) == 0);
    return *reinterpret_cast<const Record*>(&hdr);
}

}  // namespace platform
