#pragma once
// Grey and four-ink pictures as layers of their own layout for engine_probe filter:
// GRAYSCALE (a grey plane) or CMYK (a four-ink layer), each with _ALPHA as its opacity plane, at
// MAXVAL 255 (8-bit layer) or 65535 (16-bit layer).

#include <memory>
#include <string>

#include "engine/bitmap/node/fbitmap.h"

namespace engine_probe {

// True when the file's TUPLTYPE is one of the grey or four-ink forms.
bool isGreyOrCmykPam(const char* path);
std::unique_ptr<JQ::FBitmap> readGreyOrCmykLayer(const char* path, std::string& error);

}  // namespace engine_probe
