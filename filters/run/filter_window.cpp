#include "filters/run/filter_window.h"

#include <map>

#include "filters/run/cfilter_base.h"

namespace {

// Registered from the user-interface thread at start-up and read there only.
std::map<int32_t, FilterWindowRunner>& filterWindowRunners() {
    static std::map<int32_t, FilterWindowRunner> runners;
    return runners;
}

}  // namespace

void registerFilterWindow(int32_t templateId, FilterWindowRunner runner) {
    if (!runner) {
        filterWindowRunners().erase(templateId);
        return;
    }
    filterWindowRunners()[templateId] = std::move(runner);
}

const FilterWindowRunner* filterWindowOf(int32_t templateId) {
    const auto it = filterWindowRunners().find(templateId);
    return it == filterWindowRunners().end() ? nullptr : &it->second;
}

int runFilterWindow(int32_t templateId, CFilterBase& command) {
    if (const FilterWindowRunner* window = filterWindowOf(templateId)) {
        // A copy: the window may register or unregister runners while it is shown.
        const FilterWindowRunner run = *window;
        return run(command) == kFilterWindowOk ? kFilterWindowOk : kFilterWindowCancel;
    }
    command.applyLast();
    return kFilterWindowOk;
}
