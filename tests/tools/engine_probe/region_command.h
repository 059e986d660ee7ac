#pragma once
// engine_probe region OP IN.pam OUT.pam

namespace engine_probe {

int regionCommand(int argc, char** argv);

}  // namespace engine_probe
