/*
 * Keeps a table of step dispatchers indexed by kind, plus one filter runner pointer. A step passes
 * through dispatchMacroStep to whatever was installed for its kind, so installing has to come
 * before playback.
 */
#include "recorder/macro_playback.h"

#include <array>

#include "recorder/macro_command_table.h"

namespace {

// A function-local static is built on first use, so a subsystem that installs during static
// initialization still finds a constructed table.
std::array<MacroDispatcher, kMacroKindCount>& macroDispatchers() {
    static std::array<MacroDispatcher, kMacroKindCount> dispatchers;
    return dispatchers;
}

// Not owned: whoever installs the runner keeps it alive until it is replaced or set to null.
MacroFilterRunner* installedFilterRunner = nullptr;

}  // namespace

void installMacroDispatcher(int32_t kind, MacroDispatcher dispatcher) {
    if (kind < 0 || kind >= kMacroKindCount) return;
    macroDispatchers()[static_cast<size_t>(kind)] = std::move(dispatcher);
}

bool macroDispatcherInstalled(int32_t kind) {
    if (kind < 0 || kind >= kMacroKindCount) return false;
    return static_cast<bool>(macroDispatchers()[static_cast<size_t>(kind)]);
}

int dispatchMacroStep(int32_t kind, int32_t code, bool showDialog, bool writeBack,
                      std::span<uint8_t> params) {
    if (kind < 0 || kind >= kMacroKindCount) return kMacroPlayNotApplicable;
    const MacroDispatcher& d = macroDispatchers()[static_cast<size_t>(kind)];
    return d ? d(code, showDialog, writeBack, params) : kMacroPlayNotApplicable;
}

void installMacroFilterRunner(MacroFilterRunner* runner) {
    installedFilterRunner = runner;
}

MacroFilterRunner* macroFilterRunner() {
    return installedFilterRunner;
}
