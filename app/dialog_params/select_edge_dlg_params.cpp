/*
 * Maps the two border widths to a pair of ints, outer at byte 0 and inner at byte 4.
 */
#include "app/dialog_params/select_edge_dlg_params.h"

#include <array>

#include "app/dialog_params/int_block_fields.h"

bool SelectEdgeDlgParams::loadParams(std::span<const uint8_t> block) {
    if (block.size() != static_cast<size_t>(kParamSize)) return false;
    // Each width is checked on its own: 0 for both loads, as does an inner width larger than the
    // outer.
    const std::array<IntBlockField, 2> fields{{
        {&outer, 0, 100},
        {&inner, 0, 100},
    }};
    return loadIntBlockFields(block, fields);
}

bool SelectEdgeDlgParams::saveParams(std::span<uint8_t> block) const {
    if (block.size() != static_cast<size_t>(kParamSize)) return false;
    const std::array<int32_t, 2> values{outer, inner};
    return saveIntBlockFields(block, values);
}
