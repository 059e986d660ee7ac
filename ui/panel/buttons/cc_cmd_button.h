#pragma once
// The owner-drawn push button of the command panel's boxes: shows the two-half picture of its
// bitmap id (normal on the left, pressed on the right), latches pressed when clicked, and, in
// drag mode, hands its picture to a tool slot of the same box it is released over, telling its
// parent with a notification whose code is the slot's id.

#include <QAbstractButton>
#include <cstdint>
#include <functional>

class CcCmdButton : public QAbstractButton {
  public:
    // The tool box's grid slots, the only places a dragged button may be dropped on.
    static constexpr int32_t kFirstDropSlotId = 2018;
    static constexpr int32_t kLastDropSlotId = 2026;

    CcCmdButton(QWidget* parent, int32_t controlId);

    int32_t controlId() const { return controlId_; }
    // The picture's resource id; -1 until one is given.
    int32_t bitmapId() const { return bitmapId_; }
    // Repaints only on a change.
    void setBitmap(int32_t id);
    bool isPressed() const { return pressed_; }
    void setPressed(bool pressed);
    bool dragMode() const { return dragMode_; }
    void setDragMode(bool on) { dragMode_ = on; }
    bool latching() const { return latching_; }
    void setLatching(bool on) { latching_ = on; }
    // Runs after a double click's default processing.
    void setDoubleClickHandler(std::function<void()> handler) { doubleClick_ = std::move(handler); }
    bool hasDoubleClickHandler() const { return bool(doubleClick_); }

    // A slot the drag may drop on: a grid slot button of the same box as this one, so a window
    // of another box that happens to carry such an id is never written to.
    CcCmdButton* dropTargetAt(const QPoint& globalPos) const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    int32_t controlId_;
    int32_t bitmapId_ = -1;
    bool pressed_ = false;
    bool dragMode_ = false;
    bool latching_ = true;
    std::function<void()> doubleClick_;
};
