/*
 * Maps the matting settings to three consecutive ints through the shared int-field helpers.
 */
#include "app/dialog_params/select_mat_dlg_params.h"

#include <array>

#include "app/dialog_params/int_block_fields.h"

bool SelectMatDlgParams::loadParams(std::span<const uint8_t> block) {
    if (block.size() != static_cast<size_t>(kParamSize)) return false;
    // The target is checked like the rest: a 4 there refuses the block, and width and mode keep
    // their old values.
    const std::array<IntBlockField, 3> fields{{
        {&width, 1, 64},
        {&mode, 0, 2},
        {&target, 0, 3},
    }};
    return loadIntBlockFields(block, fields);
}

bool SelectMatDlgParams::saveParams(std::span<uint8_t> block) const {
    if (block.size() != static_cast<size_t>(kParamSize)) return false;
    const std::array<int32_t, 3> values{width, mode, target};
    return saveIntBlockFields(block, values);
}
