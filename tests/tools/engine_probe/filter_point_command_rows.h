#pragma once
// Probe rows of the point and row filter commands (colour balance, two-tone, posterisation,
// scroll, the blurs and sharpeners, edges, noise, brightness extremes, interlace, custom matrix).

namespace engine_probe {

void registerProbePointCommands();

}  // namespace engine_probe
