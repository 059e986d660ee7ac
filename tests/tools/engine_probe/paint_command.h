#pragma once
// engine_probe paint: a script of tool choices, pointer and key events and edit operations run
// through the painting engine over one layer.
//   engine_probe paint IN.pam SCRIPT OUT.pam [selection=SEL.pam]

#include <cstdint>
#include <memory>
#include <string>

namespace JQ {
class FBitmap;
}

namespace engine_probe {

int paintCommand(int argc, char** argv);

}  // namespace engine_probe
