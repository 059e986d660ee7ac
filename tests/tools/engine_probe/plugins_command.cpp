/*
 * Lists plug-in entries found below the given folders and supplies modules that run in a separate
 * runner process. Both the listing and the module factory choose the runner path first, because
 * the scan callback and the new module go through that runner.
 */
#include "tests/tools/engine_probe/plugins_command.h"

#include <cstdio>
#include <cstdlib>

#include "engine/filter/plugin/runner/runner_module.h"
#include "engine/filter/plugin/runner/runner_process.h"
#include "engine/filter/plugin/scan/plugin_entry_reader.h"
#include "engine/filter/plugin/scan/plugin_folder_scan.h"
#include "tests/tools/engine_probe/engine_probe.h"

namespace engine_probe {

void usePluginRunnerOfTheBuild() {
    const char* env = std::getenv("LUMICRAFT_8BF_RUNNER");
    // An empty variable counts as unset, so the build's own runner is used then too.
    if (env == nullptr || *env == 0) JQ::Pinsel::setPluginRunnerPath(LUMICRAFT_PROBE_RUNNER);
}

std::unique_ptr<JQ::Pinsel::PluginModule> runnerModuleOfTheBuild() {
    usePluginRunnerOfTheBuild();
    return JQ::Pinsel::makeRunnerPluginModule();
}

int pluginsCommand(int argc, char** argv) {
    if (argc < 1) {
        std::fprintf(stderr, "usage: engine_probe plugins DIR...\n");
        return exitUsage;
    }
    usePluginRunnerOfTheBuild();
    std::vector<PluginFolder> folders;
    for (int i = 0; i < argc; ++i) folders.push_back({true, argv[i]});
    // Folders that yield no entries print nothing, and the exit code is still exitOk.
    for (const PluginEntry& e :
         scanPluginFolders(folders, JQ::Pinsel::readPluginEntriesThroughRunner))
        std::printf("%s\t%d\t%s\t%s\t0x%02x\n", e.path.c_str(), e.index, e.name.c_str(),
                    e.category.c_str(), static_cast<unsigned>(e.layoutMask));
    return exitOk;
}

}  // namespace engine_probe
