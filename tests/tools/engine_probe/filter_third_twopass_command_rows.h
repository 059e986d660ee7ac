#pragma once
// Probe rows of the two-pass effect commands and the colour quantiser.

namespace engine_probe {

void registerProbeThirdTwoPassCommands();

}  // namespace engine_probe
