#pragma once
// What the shell reaches through the windows it does not own here: the painting engine as the
// progress receiver of long saves, and the message boxes. The GUI fills them; tests use fakes.

#include "engine/bitmap/node/fbitmap.h"

struct ShellSeams {
    // The painting engine (getPinsel) as a progress receiver; null: no progress.
    JQ::FBitmap::Progress* (*painterProgress)() = nullptr;
    // Shows a stop message box with the application's title; null: nothing is shown.
    void (*showStopMessage)(const char* text) = nullptr;
    // The main frame's progress bar at value out of total (total 0 clears it); null: none.
    void (*showProgress)(int32_t value, int32_t total) = nullptr;
};
ShellSeams& shellSeams();

// Installs the engine's tree and storage services once (idempotent, thread-safe).
void ensureEngineServices();
