#pragma once
// Probe rows of the light and stroke filter commands (lens flare, cross light, light and shadow,
// scratch, line drawing, wrinkles).

namespace engine_probe {

void registerProbeLightStrokeCommands();

}  // namespace engine_probe
