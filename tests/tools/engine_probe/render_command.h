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
#include "tests/tools/engine_probe/pam_layer.h"

namespace engine_probe {

int renderCommand(int argc, char** argv);

}  // namespace engine_probe
