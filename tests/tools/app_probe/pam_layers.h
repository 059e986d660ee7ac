#pragma once
// PAM pictures in and out of layer trees for app_probe.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/bitmap/node/fbitmap.h"

namespace app_probe {

// An RGB layer of the picture (RGB_ALPHA, MAXVAL 255 or 65535) at the depth, alpha as its
// opacity plane. Null with the reason in error.
std::unique_ptr<JQ::FBitmap> readPamLayer(const char* path, int32_t depth, std::string& error);
// The composite of the node and its opacity as RGB_ALPHA at MAXVAL 65535.
bool writeCompositePam(JQ::FBitmap& node, const char* path);

}  // namespace app_probe
