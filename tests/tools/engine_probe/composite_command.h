#pragma once
// engine_probe composite: two RGB layers composited in a folder, the upper one by a compose
// mode and an opacity, as the layer tree composites them.
//   engine_probe composite [mode=M] [opacity=O] [depth=8|16] [cmyk=1] BELOW.pam LAYER.pam OUT.pam

#include <cstdint>
#include <functional>

#include "engine/bitmap/node/fbitmap.h"
#include "engine/bitmap/tiles/pix_blk16.h"
#include "engine/bitmap/tiles/tile_list.h"
#include "tests/tools/engine_probe/pam_layer.h"

namespace engine_probe {

int compositeCommand(int argc, char** argv);

}  // namespace engine_probe
