#pragma once
// The seam between a filter command (here, without Qt) and its window (in ui/): one runner per
// dialog template id, registered once at start-up by whoever builds the window. A command with a
// template id calls runFilterWindow from its runModal; the runner shows the window over the
// command, lets it preview through the command's apply, and answers how the window closed.
// Without a registered runner the command applies its current record at once, as the menu did
// before its window existed.

#include <cstdint>
#include <functional>

class CFilterBase;

// How a filter window closed: the answers runModal passes on to the runner.
enum FilterWindowAnswer : int { kFilterWindowOk = 1, kFilterWindowCancel = 2 };

// Shows the window for the command (the runner finds the command's own class by dynamic_cast and
// answers kFilterWindowCancel for any other) and answers a FilterWindowAnswer.
using FilterWindowRunner = std::function<int(CFilterBase& command)>;

// An empty runner unregisters; a later registration for the same template replaces the earlier.
void registerFilterWindow(int32_t templateId, FilterWindowRunner runner);
// Null when no window is registered for the template.
const FilterWindowRunner* filterWindowOf(int32_t templateId);
// runModal's body for a command with a template id: the registered window's answer, or, without a
// window, the command's applyLast and kFilterWindowOk.
int runFilterWindow(int32_t templateId, CFilterBase& command);
