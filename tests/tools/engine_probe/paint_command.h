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
// IN (RGB_ALPHA or RGB at MAXVAL 255 or 65535) as one RGB layer of that depth, its alpha the
// opacity plane; null with error set when it does not read.
std::unique_ptr<JQ::FBitmap> readPaintLayer(const char* path, int32_t& maxval, std::string& error);

}  // namespace engine_probe
