#pragma once
// Probe rows of the blur and relief commands (camera shake, mirage, motion blur, zoom, emboss,
// diffusion, wind, oil painting, solarisation).

namespace engine_probe {

void registerProbeBlurReliefCommands();

}  // namespace engine_probe
