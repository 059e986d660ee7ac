#pragma once
// Probe rows of the lighting effects and 3D geometry commands.

namespace engine_probe {

void registerProbeSceneCommands();

}  // namespace engine_probe
