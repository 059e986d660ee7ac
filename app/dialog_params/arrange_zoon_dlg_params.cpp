/*
 * Moves the six scale settings between the members and their block: a table of member addresses
 * and ranges drives the load, a plain value list the save.
 */
#include "app/dialog_params/arrange_zoon_dlg_params.h"

#include <array>

#include "app/dialog_params/edit_size_limits.h"
#include "app/dialog_params/int_block_fields.h"

bool CArrangeZoonDlgParams::loadParams(std::span<const uint8_t> block) {
    if (block.size() != static_cast<size_t>(kSize)) return false;
    // Row i takes the int at byte 4 * i, so resolution, row 4, comes from byte 16; a row moved
    // here must move in saveParams too.
    const std::array<IntBlockField, 6> fields{{
        {&width, 1, kMaxPixels},
        {&height, 1, kMaxPixels},
        {&widthUnit, 0, 1},
        {&heightUnit, 0, 1},
        {&resolution, 1, editsizelimits::kMaxDocumentResolution},
        {&keepAspect, 0, 1},
    }};
    return loadIntBlockFields(block, fields);
}

bool CArrangeZoonDlgParams::saveParams(std::span<uint8_t> block) const {
    if (block.size() != static_cast<size_t>(kSize)) return false;
    const std::array<int32_t, 6> values{width,      height,     widthUnit,
                                        heightUnit, resolution, keepAspect};
    return saveIntBlockFields(block, values);
}
