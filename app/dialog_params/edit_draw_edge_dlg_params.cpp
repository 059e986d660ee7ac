/*
 * Maps the border settings to six consecutive ints, with the shared int-field helpers doing the
 * range checks and the byte access.
 */
#include "app/dialog_params/edit_draw_edge_dlg_params.h"

#include <array>

#include "app/dialog_params/int_block_fields.h"

bool EditDrawEdgeDlgParams::loadParams(std::span<const uint8_t> block) {
    if (block.size() != static_cast<size_t>(kParamSize)) return false;
    // An opacity of 101 refuses the block and leaves width and position untouched too, though they
    // are read before it.
    const std::array<IntBlockField, 6> fields{{
        {&width, 1, 16},
        {&position, 0, 2},
        {&opacity, 0, 100},
        {&blend, 0, 15},
        {&protect, 0, 1},
        {&colour, 0, 3},
    }};
    return loadIntBlockFields(block, fields);
}

bool EditDrawEdgeDlgParams::saveParams(std::span<uint8_t> block) const {
    if (block.size() != static_cast<size_t>(kParamSize)) return false;
    const std::array<int32_t, 6> values{width, position, opacity, blend, protect, colour};
    return saveIntBlockFields(block, values);
}
