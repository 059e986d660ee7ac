#pragma once
// engine_probe plugins DIR...: the image-filter plug-in entries below the folders, each module
// loaded in a runner process, one tab-separated line per entry: path, index, name, category,
// layout mask.

#include <memory>

#include "engine/filter/plugin/plugin_module.h"

namespace engine_probe {

int pluginsCommand(int argc, char** argv);
// Points the plug-in runner at the one built beside the probe unless LUMICRAFT_8BF_RUNNER says
// otherwise.
void usePluginRunnerOfTheBuild();
// A module form that runs the plug-in in that runner.
std::unique_ptr<JQ::Pinsel::PluginModule> runnerModuleOfTheBuild();

}  // namespace engine_probe
