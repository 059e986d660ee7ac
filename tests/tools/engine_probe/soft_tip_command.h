#pragma once
// engine_probe soft-tip: the pen's soft tip for a radius, hardness, aspect ratio and angle.
//   engine_probe soft-tip R HARDNESS ASPECT ANGLE OUT.pam

namespace engine_probe {

int softTipCommand(int argc, char** argv);

}  // namespace engine_probe
