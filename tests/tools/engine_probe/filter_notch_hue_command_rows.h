#pragma once
// Probe rows of the notch command and the hue, colour-replacement and colour-blur commands.

namespace engine_probe {

void registerProbeNotchHueCommands();

}  // namespace engine_probe
