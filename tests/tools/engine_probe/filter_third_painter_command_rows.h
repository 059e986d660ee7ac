#pragma once
// Probe rows of the swirl and band painter commands (carpet, winding, ripples, slash, blind,
// mesh, cellophane, pen drawing, neon light).

namespace engine_probe {

void registerProbeThirdPainterCommands();

}  // namespace engine_probe
