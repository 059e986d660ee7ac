/*
 * Maps the expand or contract amount to a single int, in the same form for both dialogs.
 */
#include "app/dialog_params/select_extend_dlg_params.h"

#include <array>

#include "app/dialog_params/int_block_fields.h"

bool SelectExtendDlgParams::loadParams(std::span<const uint8_t> block) {
    if (block.size() != static_cast<size_t>(kParamSize)) return false;
    // The lower limit is 1, so a block of four zero bytes is refused rather than loaded as an
    // amount of 0.
    const std::array<IntBlockField, 1> fields{{
        {&amount, 1, 16},
    }};
    return loadIntBlockFields(block, fields);
}

bool SelectExtendDlgParams::saveParams(std::span<uint8_t> block) const {
    if (block.size() != static_cast<size_t>(kParamSize)) return false;
    const std::array<int32_t, 1> values{amount};
    return saveIntBlockFields(block, values);
}
