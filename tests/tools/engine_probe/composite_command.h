#pragma once
// engine_probe composite: two RGB layers composited in a folder, the upper one by a compose
// mode and an opacity, as the layer tree composites them.
//   engine_probe composite [mode=M] [opacity=O] [depth=8|16] [cmyk=1] BELOW.pam LAYER.pam OUT.pam

#include <cstdint>
#include <functional>

#include "engine/bitmap/node/fbitmap.h"
#include "engine/bitmap/tiles/pix_blk16.h"
#include "engine/bitmap/tiles/tile_list.h"

namespace engine_probe {

int compositeCommand(int argc, char** argv);

// Writes width x height pixels as RGB_ALPHA at MAXVAL 65535, tile by tile: tileAt fills the colour
// (starting black) and the opacity of the 64 x 64 tile at an origin.
bool writeTiledRgba(const char* path, int32_t width, int32_t height,
                    const std::function<void(IntPoint, JQ::RgbTiles&, JQ::PixBlk16&)>& tileAt);

// Writes the folder's composite colour and opacity as RGB_ALPHA at MAXVAL 65535.
bool writeComposite(JQ::FBitmap& folder, const char* path);

}  // namespace engine_probe
