#pragma once
// Probe rows of the maze, line gradation, plaster, woodcut, torn paper, shake, glass and
// stained glass commands.

namespace engine_probe {

void registerProbeThirdPatternCommands();

}  // namespace engine_probe
