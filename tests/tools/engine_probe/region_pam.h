#pragma once
// PAM images (RGB_ALPHA, maxval 255 widened by 257, or 65535) to and from the engine's layers
// for the resize, region and histogram subcommands.

#include <memory>

#include "engine/bitmap/node/fbitmap.h"

namespace engine_probe {

// An RGB layer of 16-bit planes whose opacity plane holds the alpha; null after printing why.
std::unique_ptr<JQ::FBitmap> readPamLayer(const char* path);
// A 16-bit plane of the red channel (a selection mask); null after printing why.
std::unique_ptr<JQ::FBitmap> readPamRedPlane(const char* path);
// Writes at maxval 65535: an RGB layer's channels with its opacity as alpha (65535 without
// one), or a single plane as grey. False after printing why.
bool writePamLayer(JQ::FBitmap& bitmap, const char* path);

}  // namespace engine_probe
