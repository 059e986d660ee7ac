#pragma once
// A flat button that shows an edge only while the mouse is over it or presses it; the book pages
// and the command panel use it for the buttons that drop their menus. A press counts only after
// the mouse has hovered over the button, and a click hands the keyboard focus back to the active
// document when the frame holds it.

#include "platform/controls/control_clock.h"

#include <QAbstractButton>
#include <cstdint>
#include <functional>

class CMenuButton : public QAbstractButton {
  public:
    static constexpr int kHoverTimerId = 1;
    static constexpr int kHoverPeriodMs = 100;

    explicit CMenuButton(QWidget* parent = nullptr);

    int32_t pressed = 0;
    int32_t hot = 0;

    bool hoverTimerActive() const { return hoverTimer_.isActive(); }

    // What gives the keyboard focus back to the main window's active document: restoreMainFocus
    // unless replaced (tests record it; null gives it back to nobody).
    static void setMainFocusRestorer(std::function<void()> restorer);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    // While hot: the button cools down once the cursor has left it.
    void onHoverTick();

    platform::ControlTimer hoverTimer_;
};
