#pragma once
// Probe rows of the thorn, curved-surface and mosaic commands.

namespace engine_probe {

void registerProbeSurfaceCommands();

}  // namespace engine_probe
