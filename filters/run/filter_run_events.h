#pragma once
// The three process-wide events of the filter worker's handshake: the view acknowledges each
// progress message, the user-interface thread asks the worker to stop, and Esc in a final run
// tells the completion that the run was cancelled.

#include "platform/sync/auto_reset_event.h"

struct FilterRunEvents {
    AutoResetEvent acknowledge;
    AutoResetEvent stop;
    AutoResetEvent cancelled;
};

FilterRunEvents& filterRunEvents();
