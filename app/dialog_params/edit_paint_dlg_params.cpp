/*
 * Maps the fill settings to four consecutive ints through the shared int-field helpers.
 */
#include "app/dialog_params/edit_paint_dlg_params.h"

#include <array>

#include "app/dialog_params/int_block_fields.h"

bool EditPaintDlgParams::loadParams(std::span<const uint8_t> block) {
    if (block.size() != static_cast<size_t>(kParamSize)) return false;
    // Colour comes first here but last in the border dialog's block, so a field list cannot be
    // copied from one class to the other unchanged.
    const std::array<IntBlockField, 4> fields{{
        {&colour, 0, 3},
        {&opacity, 0, 100},
        {&blend, 0, 15},
        {&protect, 0, 1},
    }};
    return loadIntBlockFields(block, fields);
}

bool EditPaintDlgParams::saveParams(std::span<uint8_t> block) const {
    if (block.size() != static_cast<size_t>(kParamSize)) return false;
    const std::array<int32_t, 4> values{colour, opacity, blend, protect};
    return saveIntBlockFields(block, values);
}
