#pragma once
// The near-colour selection's quantised colour table: which colour classes occur under the
// selection, widened by a tolerance core and a soft ramp.

#include <cstdint>
#include <vector>

#include "engine/pinsel/actions/aid_selection.h"

namespace JQ::Pinsel {

struct ColorTableShape {
    int32_t channels = 0;  // 1 to 4
    int32_t bits = 0;      // per channel: 16 / channels
    int32_t core = 0;      // tolerance >> (16 - bits)
    int32_t ramp = 0;      // softness >> (16 - bits)
};

// The shape for a layer of n channels; bits 0 (no table) for none.
ColorTableShape colorTableShape(int32_t channels, int32_t tolerance, int32_t softness);

// The window of weights: 255 in the core, the ramp's outermost entries rising to it.
std::vector<uint8_t> dilationWeights(const ColorTableShape& shape);

// Widens every set entry: each entry becomes the largest, over the set entries, of the
// smallest channel weight of its distance. Computed one channel at a time, which gives the
// same table as the direct rule because min and max distribute.
void dilateColorTable(std::vector<uint8_t>& table, const ColorTableShape& shape);
// The direct rule, entry by entry (for comparison).
void dilateColorTableDirect(std::vector<uint8_t>& table, const ColorTableShape& shape);

}  // namespace JQ::Pinsel
