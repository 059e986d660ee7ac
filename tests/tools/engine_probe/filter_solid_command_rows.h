#pragma once
// Probe rows of the tile, twist, patchwork, beads and circle commands.

namespace engine_probe {

void registerProbeSolidCommands();

}  // namespace engine_probe
