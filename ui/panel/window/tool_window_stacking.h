#pragma once
// Keeps a tool window (the command panel, a custom tool panel) above the main window under a
// stacking window manager. Such a window is a utility window transient for its owner, and the
// window manager keeps it above the owner only when the owner was already managed as the tool
// window was mapped: a tool window shown before its owner (as the panel is at start-up) or an
// owner made anew (a change of its window flags) leaves it an ordinary window that the owner
// covers. So the tool window is mapped again each time its owner is mapped, and raised each time
// its owner becomes active (after a dialog closes, a scan ends, the owner is clicked). Where no
// window manager runs, the owner is not activated when it already held the focus:
// raiseToolWindows puts the tool windows back over it after something raised it.

class QWidget;

// Follows tool's parent window from now on, on X only; tool must have a parent. The watch ends
// with tool.
void keepAboveOwner(QWidget& tool);

// Raises the owner's visible tool windows that keepAboveOwner follows over it.
void raiseToolWindows(QWidget& owner);
