#pragma once
// Colour tiles between the working models of the filters: grey (1), RGB (2), four inks (3).

#include <cstdint>

#include "engine/bitmap/tiles/tile_list.h"

namespace JQ::Pinsel {

// Converts through RGB; false (to untouched) for a model outside 1..3.
bool convertTileModel(const TileList& from, int32_t fromModel, TileList& to, int32_t toModel);

}  // namespace JQ::Pinsel
