/*
 * Loads one plug-in file through a runner-backed module, copies two strings and the layout mask of
 * each entry it reports, and lets the plug-in go when the function returns.
 */
#include "engine/filter/plugin/scan/plugin_entry_reader.h"

#include "engine/filter/plugin/filter_ps_plugin.h"
#include "engine/filter/plugin/runner/runner_module.h"

namespace JQ::Pinsel {

std::vector<PluginEntryText> readPluginEntriesThroughRunner(const std::filesystem::path& path) {
    FilterPSPlugin plugin(makeRunnerPluginModule(), path, 0, 0);
    std::vector<PluginEntryText> texts;
    for (int32_t j = 0; j < plugin.entryCount(); ++j)
        texts.push_back({plugin.entryString(j, 1), plugin.entryString(j, 3),
                         plugin.entries[size_t(j)].layoutMask});
    return texts;
}

}  // namespace JQ::Pinsel
