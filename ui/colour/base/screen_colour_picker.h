#pragma once
// The pick mode of a colour window. While a mode is set, the program is active and the cursor
// lies outside the window, the window holds the mouse (checked every 100 ms on the control
// clock) and shows the pick cursor; a left press or a left drag outside the window's excluded
// controls then takes the colour under the point, and a right press leaves the mode.

#include <QObject>
#include <QPoint>
#include <functional>
#include <vector>

#include "platform/controls/control_clock.h"
#include "ui/colour/base/colour_pick.h"

class QWidget;

class ScreenColourPicker : public QObject {
  public:
    static constexpr int kPollMs = 100;
    static constexpr int kPickCursor = 393;

    using PickHandler = std::function<void(const PickedColour&)>;

    // The window whose mouse events are watched; onPick gets the colour of a pick, onLeave runs
    // after a right press ended the mode.
    ScreenColourPicker(QWidget& window, PickHandler onPick, std::function<void()> onLeave);
    ~ScreenColourPicker() override;

    void setMode(int mode);
    int mode() const { return mode_; }
    // A press on one of these picks nothing (the pick buttons, OK, Cancel).
    void exclude(QWidget* control) { excluded_.push_back(control); }
    // While this holds the window lets the mouse go (a dropped-down list of its own).
    void setSuspended(std::function<bool()> suspended) { suspended_ = std::move(suspended); }

    void start() { poll_.start(kPollMs); }
    // Stops polling and lets the mouse go.
    void stop();
    bool holdsMouse() const { return holding_; }

    // What a press at the screen point does: true when it picked or left the mode.
    bool press(QPoint screen, bool left);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void poll();
    void release();
    bool excludedAt(QPoint screen) const;

    QWidget& window_;
    PickHandler onPick_;
    std::function<void()> onLeave_;
    std::vector<QWidget*> excluded_;
    std::function<bool()> suspended_;
    int mode_ = 0;
    bool holding_ = false;
    platform::ControlTimer poll_;
};
