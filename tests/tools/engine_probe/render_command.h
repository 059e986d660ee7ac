#pragma once
// engine_probe render: layers rendered tile by tile as the views draw them, at a zoom-out.
//   engine_probe render [count=N | scale=S] LAYER... OUT.pam     LAYER = [MODE[:OPACITY]:]FILE.pam

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/bitmap/node/fbitmap.h"
#include "engine/bitmap/tiles/pix_blk16.h"
#include "engine/bitmap/tiles/tile_list.h"

namespace engine_probe {

int renderCommand(int argc, char** argv);

// An RGB layer of the picture (RGB_ALPHA, MAXVAL 255 or 65535) at the depth; alpha becomes its
// opacity plane. Null with the reason in error.
// Writes W x H pixels as RGB_ALPHA at MAXVAL 65535, one 64 x 64 tile at a time from tile(origin,
// colour, alpha); colour starts black and alpha 0. False when the file cannot be written.
using TileSource = std::function<void(IntPoint origin, JQ::RgbTiles& colour, JQ::PixBlk16& alpha)>;
bool writeTilesAsPam(const char* path, int32_t width, int32_t height, const TileSource& tile);

std::unique_ptr<JQ::FBitmap> readPamLayer(const char* path, int32_t depth, std::string& error);

}  // namespace engine_probe
