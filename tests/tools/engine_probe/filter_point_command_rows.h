#pragma once
// Probe rows of the point and row filter commands (two-tone, posterisation, ...).

namespace engine_probe {

void registerProbePointCommands();

}  // namespace engine_probe
