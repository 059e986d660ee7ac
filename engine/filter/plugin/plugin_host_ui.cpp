/*
 * Holds one process-wide pointer to the installed interface and falls back to a built-in headless
 * one while it is null, so callers of pluginHostUi get a reference without checking. An installed
 * object must stay alive until it is replaced or null is installed.
 */
#include "engine/filter/plugin/plugin_host_ui.h"

namespace JQ::Pinsel {

namespace {

// Used before the platform installs its interface (tools, tests without a fake).
class HeadlessPluginHostUi final : public PluginHostUi {
  public:
    bool chooseColour(PluginRgb8&) override { return false; }
    PluginRgb8 sampleScreen(int32_t, int32_t) override { return {}; }
    PluginRgb8 interfaceColour(PluginUiColour role) override {
        switch (role) {
            case PluginUiColour::face:
                return {0xC0, 0xC0, 0xC0};
            case PluginUiColour::shadow:
                return {0x80, 0x80, 0x80};
            case PluginUiColour::light:
                return {0xDF, 0xDF, 0xDF};
            case PluginUiColour::highlight:
                return {0xFF, 0xFF, 0xFF};
            case PluginUiColour::darkShadow:
                return {0x40, 0x40, 0x40};
        }
        // Reached only by a role value that matches no enumerator; the answer is then black.
        return {};
    }
};

// Returns a reference so that installPluginHostUi can assign through it.
PluginHostUi*& hostUiInstalled() {
    static PluginHostUi* ui = nullptr;
    return ui;
}

}  // namespace

void installPluginHostUi(PluginHostUi* ui) {
    hostUiInstalled() = ui;
}

bool pluginHostUiInstalled() {
    return hostUiInstalled() != nullptr;
}

PluginHostUi& pluginHostUi() {
    static HeadlessPluginHostUi headless;
    PluginHostUi* ui = hostUiInstalled();
    return ui ? *ui : headless;
}

}  // namespace JQ::Pinsel
