#pragma once
// engine_probe gradient: a gradient bitmap over a two-colour ramp, written as a PAM image.

namespace engine_probe {

int gradientCommand(int argc, char** argv);

}  // namespace engine_probe
