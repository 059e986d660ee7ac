#pragma once
// What the open-file book does to the document windows: bring a document's first window to the
// front, restore or maximise the active one, and run the main frame's window commands. The
// program's MDI frame serves these by default; tests replace them.

#include <cstdint>
#include <functional>

class ZudDocImageState;

struct FileBookWindows {
    std::function<void(ZudDocImageState&)> bringToFront;
    std::function<void()> restoreActive;
    std::function<void()> maximizeActive;
    // The main frame's command by id (new window 57648, close 57602).
    std::function<void(uint32_t)> runFrameCommand;
};
FileBookWindows& fileBookWindows();

// Fills every unset hook with the main window's MDI frame.
void installFileBookWindows();

// Whether the main frame's command is enabled for the active window (a new window of a document
// a command still works on is not); true without a main frame, where the hooks decide.
bool frameCommandEnabled(uint32_t id);
