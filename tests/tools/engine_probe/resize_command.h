#pragma once
// engine_probe resize KIND WxH IN.pam OUT.pam

namespace engine_probe {

int resizeCommand(int argc, char** argv);

}  // namespace engine_probe
