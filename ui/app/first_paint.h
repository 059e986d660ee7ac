#pragma once
// Start-up puts its windows on the screen before the work they do not show: the main window
// and its tool windows are drawn as soon as the window system exposes them, and the rest of
// start-up (the scanner check, the printer's paper, the command line's files) follows.

class QWidget;

// Waits (a bounded time, taking no user input) until the window system has exposed every
// visible top-level window, which draws it. Timers and window-system events run meanwhile.
void drawShownWindowsNow(QWidget& mainWindow);
