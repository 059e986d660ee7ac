#pragma once
// engine_probe dib-read / dib-write: clipboard pictures (packed DIBs) through BMP files, a BMP
// file being the 14-byte file header followed by the packed DIB.
//   engine_probe dib-read IN.bmp OUT.pam    (paste: OUT is RGB_ALPHA at MAXVAL 255, opaque)
//   engine_probe dib-write IN.pam OUT.bmp   (copy over white: a 24-bit bottom-up DIB)

#include <memory>
#include <string>

#include "engine/bitmap/node/fbitmap.h"

namespace engine_probe {

int dibReadCommand(int argc, char** argv);
int dibWriteCommand(int argc, char** argv);

}  // namespace engine_probe
