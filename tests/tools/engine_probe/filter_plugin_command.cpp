/*
 * Lets the probe run an image-filter plug-in as if it were one of the engine's filters. The probe
 * makes an empty wrapper, the key handler loads the module and stores the entry and colours in it,
 * and apply later passes these on to the plug-in's run. Loading happens while keys are parsed, so
 * a bad module is refused before any run starts.
 */
#include "tests/tools/engine_probe/filter_plugin_command.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/filter/plugin/filter_ps_plugin.h"
#include "engine/pinsel/engine.h"
#include "tests/tools/engine_probe/filter_command.h"
#include "tests/tools/engine_probe/plugins_command.h"
#include "tests/tools/engine_probe/probe_input.h"

namespace engine_probe {

namespace {

using namespace JQ;
using namespace JQ::Pinsel;

// Stands for the plug-in until the module is named: the module loads at plugin=PATH, the run
// takes the entry and colours given by the other keys.
struct ProbePluginFilter : Filter {
    std::unique_ptr<FilterPSPlugin> plugin;
    int32_t entry = 0;
    bool haveFore = false, haveBack = false;
    uint16_t fore[3] = {0, 0, 0};
    uint16_t back[3] = {0xFFFF, 0xFFFF, 0xFFFF};

    const char* className() const override { return "FilterPSPlugin"; }
    int32_t layoutMaskFor(Engine&) override { return layoutAll; }
    void apply(Engine& engine, std::span<FBitmap* const> runMasks, const BoundRect*) override {
        // Without plugin= there is nothing to call, and the run leaves the engine's colours and
        // the layer untouched.
        if (!plugin) return;
        for (int i = 0; i < 3; ++i) {
            // A colour is replaced only if its key was given; otherwise the engine's own drawing
            // colour stays in force.
            if (haveFore) engine.paint.color[i] = fore[i];
            if (haveBack) engine.subPaint.color[i] = back[i];
        }
        plugin->currentEntry = entry;
        // The wrapper is the filter the engine knows, so the target set on it must be handed to
        // the inner plug-in before the run.
        plugin->target = target;
        plugin->run(engine, runMasks);
        if (plugin->lastResult != 0) std::fprintf(stderr, "plugin-error %d\n", plugin->lastResult);
    }
};

bool pluginProbeColour(const std::string& value, uint16_t out[3]) {
    std::vector<long> v;
    if (!filterProbeList(value, v, 0, 255) || v.size() != 3) return false;
    // 8-bit values widen to the full 16-bit range: 255 * 257 = 65535 and 128 * 257 = 32896.
    for (int i = 0; i < 3; ++i) out[i] = static_cast<uint16_t>(v[static_cast<size_t>(i)] * 257);
    return true;
}

bool pluginProbeKey(Filter& f, const std::string& key, const std::string& value) {
    // The cast is unchecked. It holds because this handler is registered in the same row as
    // pluginProbeMake, which makes just this type.
    auto& p = static_cast<ProbePluginFilter&>(f);
    if (key == "plugin") {
        p.plugin = std::make_unique<FilterPSPlugin>(runnerModuleOfTheBuild(), value, 0, 0);
        if (p.plugin->loaded) return true;
        std::fprintf(stderr, "engine_probe filter: %s offers no plug-in entry\n", value.c_str());
        return false;
    }
    if (key == "entry") {
        long n = 0;
        if (!parseInt(value, INT32_MIN, INT32_MAX, n)) return false;
        p.entry = static_cast<int32_t>(n);
        return true;
    }
    // The assignment is also the result: a bad colour returns false and leaves the flag off, so
    // out values never reach the engine.
    if (key == "fore") return p.haveFore = pluginProbeColour(value, p.fore);
    if (key == "back") return p.haveBack = pluginProbeColour(value, p.back);
    return false;
}

std::unique_ptr<Filter> pluginProbeMake() {
    return std::make_unique<ProbePluginFilter>();
}

}  // namespace

void registerProbePluginFilter() {
    registerProbeFilterClass({"FilterPSPlugin", pluginProbeMake, pluginProbeKey});
}

}  // namespace engine_probe
