#pragma once
// The zoom keys the View menu shows, Ctrl with the keypad's + and -. Qt's shortcut of the menu
// item does not fire for them on every window system (under X11 the keypad flag on the key
// breaks the match), so the frame takes the keys itself when they reach one of its widgets.

class CMDIFrameWnd;

// From now on Ctrl with keypad + or - runs zoom in or zoom out in the frame's window, when the
// command is enabled and the menu bar is not greyed; the binding goes with the frame.
void bindKeypadZoomKeys(CMDIFrameWnd& frame);
