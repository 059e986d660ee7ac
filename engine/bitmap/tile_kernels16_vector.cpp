// Vector forms of the 16-bit tile kernels; none yet in this build.

#include "engine/bitmap/tile_kernels16.h"

namespace JQ {

const TileKernels16* vectorTileKernels16() {
    return nullptr;
}

}  // namespace JQ
