#pragma once
// The module form that loads and calls a plug-in in a runner process of its own
// (lumicraft-8bf-runner). The engine sees the same module interface as in-process; a runner that
// dies, sends a malformed message or is still busy after the user's Esc makes the call answer a
// plug-in error, and every later call answers the same without reaching the runner.

#include <chrono>
#include <functional>
#include <memory>

#include "engine/filter/plugin/plugin_module.h"

namespace JQ::Pinsel {

struct RunnerModuleOptions {
    // How long a runner may take to load its module and send the resource table.
    std::chrono::milliseconds openTimeout{10000};
    // How long a runner may stay busy once the user asked to stop.
    std::chrono::milliseconds escapeGrace{1500};
};

// Whether the user asked to stop the running filter (Esc); polled while a runner is busy. The
// program installs one; without it a busy runner is waited for.
void setPluginEscapeProbe(std::function<bool()> probe);
bool pluginEscapeProbeInstalled();

std::unique_ptr<PluginModule> makeRunnerPluginModule(RunnerModuleOptions options = {});

// Makes every new plug-in object run its module in a runner process.
void installRunnerPluginModules(RunnerModuleOptions options = {});

// What a lost runner makes the call answer: a plug-in error, never success.
inline constexpr int16_t kRunnerLostResult = L8BF_ERR_FAILED;
inline constexpr int16_t kRunnerStoppedResult = L8BF_ERR_USER_CANCELED;

}  // namespace JQ::Pinsel
