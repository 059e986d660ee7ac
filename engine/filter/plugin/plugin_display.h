#pragma once
// displayPixels: a plug-in's pixel map drawn into the host's RGBA8 target. The map and the
// target both come with their own sizes; nothing is read or written outside them.

#include <cstdint>

#include "engine/filter/plugin/lumicraft_8bf.h"

namespace JQ::Pinsel {

// Draws the map's srcRect at (dstCol, dstRow) of the target: grey, RGB and CMYK in 8 and 16
// bits (16-bit samples high byte first); the map's mask and its mask list multiply into the
// opacity. Other modes draw nothing.
void drawPluginPixels(const L8bfPixelMap& map, const L8bfRect& srcRect, int32_t dstRow,
                      int32_t dstCol, L8bfDisplayTarget& target);

}  // namespace JQ::Pinsel
