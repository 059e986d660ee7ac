#pragma once
// The words and bytes of a layer record that the node has no field for (layer words 1 to 3, the
// compose word, layer bytes 1 and 2 and the flag bits past the two the reader restores). Files of
// other programs may carry values of their own there: they are kept beside the node from reading
// to the next writing, so that a re-save gives them back as they were. A node nothing was kept
// for writes the values of a new layer.

#include <cstdint>

#include "engine/bitmap/node/fbitmap.h"

namespace JQ {

struct LayerSpares {
    int32_t word1 = 1;
    int32_t word2 = 1;
    int32_t composeWord = 0;
    int32_t word3 = 0;
    uint8_t byte1 = 1;
    uint8_t byte2 = 1;
    uint8_t flagBits = 0;  // bits 2 to 7 of the flags byte
    bool operator==(const LayerSpares&) const = default;
};

// What was kept for the node, else a new layer's values.
LayerSpares layerSpares(const FBitmap& node);
// Keeps the values until the node is destroyed; a new layer's values keep nothing.
void keepLayerSpares(FBitmap& node, const LayerSpares& spares);

}  // namespace JQ
