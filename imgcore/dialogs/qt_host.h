#pragma once
// The Qt implementations behind the core's host seams (message pump, event round, screen
// resolution), installed when the GUI part loads; each does nothing without a QApplication.
#include "imgcore/core/win_types.h"

// Dispatches pending events of the calling (GUI) thread, at most n - 1 rounds of them, with the
// window disabled meanwhile.
void qtPumpMessages(HWND window, int n);
// One round of the application's pending events (the scanning loop's idle step).
void qtHostEventRound();
// The primary screen's logical resolution (96 x 96 without a screen).
void qtScreenDPI(int& x, int& y);
