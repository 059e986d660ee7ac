#pragma once
// The application's spin control: an up button, a drag grip and a down button stacked over the
// full width. It steps its value by clicks and held-button repeats (Shift for the larger step),
// follows vertical drags on the grip (one pixel, one step), writes the value into its buddy edit
// field and reports every change to its parent with a SpinNotify record. The value never leaves
// minimum..maximum.

#include "platform/controls/control_clock.h"
#include "platform/controls/control_notify.h"

#include <QPointer>
#include <QWidget>
#include <cstdint>

class QLineEdit;

class FCustomSpin : public QWidget {
  public:
    // Notification codes.
    enum : uint32_t {
        kSteppedUp = 1,
        kGripPressed = 2,
        kDragged = 3,
        kReleased = 4,
        kSteppedDown = 5,
    };
    // Pressed parts.
    enum : int32_t { kPartNone = 0, kPartUp = 1, kPartGrip = 2, kPartDown = 3 };
    static constexpr int kRepeatTimerId = 0;
    static constexpr int kRepeatPeriodMs = 50;
    // Timer ticks after a press before the first repeat (500 ms).
    static constexpr int32_t kRepeatDelayTicks = 10;

    explicit FCustomSpin(QWidget* parent = nullptr, uint32_t controlId = 0);

    // The owner sets these directly.
    int32_t pressedPart = kPartNone;
    int32_t value = 0;
    int32_t minimum = 0;
    int32_t maximum = 255;
    int32_t step = 1;
    int32_t shiftStep = 10;
    int32_t repeatCount = 0;
    int32_t dragStartValue = 0;
    int32_t dragStartY = 0;
    int32_t lastDragY = 0;

    uint32_t controlId() const { return controlId_; }
    // The edit field that shows the value; none by default.
    void setBuddy(QLineEdit* buddy);
    QLineEdit* buddy() const { return buddy_; }

    void sendNotify(uint32_t code);
    // Stores the part and repaints at once.
    void setPressedPart(int32_t part);
    // Writes the value in decimal into the buddy, when there is one.
    void updateBuddyText();

    // The rows of the parts for a client height h, with a = (h - ceil(h / 5)) / 2: the up button
    // [0, a), the grip [a + 1, h - a] and the down button [h - a, h). The grip's last row is also
    // the down button's first.
    struct Rows {
        int upEnd;
        int gripTop;
        int gripBottom;  // inclusive
        int downTop;
    };
    static Rows rowsFor(int height);
    // The part under a point; on the shared row the grip wins when gripFirst.
    int32_t partAt(int x, int y, bool gripFirst) const;

    bool repeatTimerActive() const { return repeatTimer_.isActive(); }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void press(QMouseEvent* event);
    void onRepeatTick();
    // Steps by the step (or the Shift step) up or down, writes the buddy and notifies.
    void stepValue(bool up, bool shift);
    void setCursorFor(int x, int y);
    int32_t clampValue(int64_t v) const;

    uint32_t controlId_ = 0;
    QPointer<QLineEdit> buddy_;
    bool holdsCapture_ = false;
    platform::ControlTimer repeatTimer_;
};
