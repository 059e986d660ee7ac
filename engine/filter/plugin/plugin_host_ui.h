#pragma once
// What a plug-in run asks of the user interface: the colour dialog, a screen sample and the
// interface colours. The platform layer installs its Qt form; tests install a fake. Without
// one, the dialog is cancelled, samples are black and interface colours a plain grey scheme.

#include <cstdint>

namespace JQ::Pinsel {

struct PluginRgb8 {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    friend bool operator==(const PluginRgb8&, const PluginRgb8&) = default;
};

enum class PluginUiColour : int32_t { face, shadow, light, highlight, darkShadow };

class PluginHostUi {
  public:
    virtual ~PluginHostUi() = default;
    // Shows the colour dialog starting at `colour`; true with the chosen colour on OK.
    virtual bool chooseColour(PluginRgb8& colour) = 0;
    // The screen pixel at global coordinates (x, y).
    virtual PluginRgb8 sampleScreen(int32_t x, int32_t y) = 0;
    virtual PluginRgb8 interfaceColour(PluginUiColour role) = 0;
};

// Installs the interface (not owned; null restores the built-in fallback).
void installPluginHostUi(PluginHostUi* ui);
bool pluginHostUiInstalled();
PluginHostUi& pluginHostUi();

}  // namespace JQ::Pinsel
