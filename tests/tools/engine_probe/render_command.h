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
std::unique_ptr<JQ::FBitmap> readPamLayer(const char* path, int32_t depth, std::string& error);

}  // namespace engine_probe
