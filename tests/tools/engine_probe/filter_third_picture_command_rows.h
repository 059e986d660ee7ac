#pragma once
// Probe rows of the picture effect commands (stereogram to polar coordinates).

namespace engine_probe {

void registerProbeThirdPictureCommands();

}  // namespace engine_probe
