/*
 * Maps the display-mask choice to a single int through the shared int-field helpers.
 */
#include "app/dialog_params/select_new_mask_params.h"

#include <array>

#include "app/dialog_params/int_block_fields.h"

bool SelectNewMaskParams::loadParams(std::span<const uint8_t> block) {
    if (block.size() != static_cast<size_t>(kParamSize)) return false;
    // The choice is held to exactly 0 or 1, so another non-zero value is refused, not taken as 1.
    const std::array<IntBlockField, 1> fields{{
        {&choice, 0, 1},
    }};
    return loadIntBlockFields(block, fields);
}

bool SelectNewMaskParams::saveParams(std::span<uint8_t> block) const {
    if (block.size() != static_cast<size_t>(kParamSize)) return false;
    const std::array<int32_t, 1> values{choice};
    return saveIntBlockFields(block, values);
}
