/*
 * Maps the feather radius to a single int through the shared int-field helpers.
 */
#include "app/dialog_params/select_shade_off_params.h"

#include <array>

#include "app/dialog_params/int_block_fields.h"

bool SelectShadeOffParams::loadParams(std::span<const uint8_t> block) {
    if (block.size() != static_cast<size_t>(kParamSize)) return false;
    // Both ends are included: 1 and 100 load, while 0 and 101 are refused and the old radius
    // stays.
    const std::array<IntBlockField, 1> fields{{
        {&radius, 1, 100},
    }};
    return loadIntBlockFields(block, fields);
}

bool SelectShadeOffParams::saveParams(std::span<uint8_t> block) const {
    if (block.size() != static_cast<size_t>(kParamSize)) return false;
    const std::array<int32_t, 1> values{radius};
    return saveIntBlockFields(block, values);
}
