#pragma once
// Esc pressed for a window while the GUI thread is held in a long call (a plug-in that runs on
// it) and reads no events. On X11 the key is grabbed on the window through a connection of its
// own, so a press reaches the watch while the window or one of its children has the keyboard
// focus, however short the press, and never reaches the window's queue as a key of its own.

#include <memory>

class QWidget;

class EscapeKeyWatch {
  public:
    virtual ~EscapeKeyWatch() = default;
    // Whether Esc was pressed since the watch began.
    virtual bool pressed() = 0;
};

// Watches the window's top level until the watch is deleted; null where the platform offers no
// way (not X11, no display, the key held by another client's grab).
std::unique_ptr<EscapeKeyWatch> watchEscapeKey(const QWidget& window);
