#pragma once
// A tool button of the tool box: shows the two-half picture of the tool it holds (its bitmap id),
// latches pressed when clicked, and, as a drag source, hands its tool to a grid slot of the same
// box it is released over, telling its parent with a notification whose code is the slot's id.

#include <QAbstractButton>
#include <cstdint>
#include <functional>

class ToolBoxButton : public QAbstractButton {
  public:
    ToolBoxButton(QWidget* parent, int32_t controlId);

    int32_t controlId() const { return controlId_; }
    // The tool id is the picture's resource id; -1 until one is given.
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

    // A slot the drag may drop on: a grid button of the same box as this one, so a window of
    // another box that happens to carry such an id is never written to.
    ToolBoxButton* dropTargetAt(const QPoint& globalPos) const;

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
