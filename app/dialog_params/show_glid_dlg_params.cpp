/*
 * Maps the grid settings to four consecutive ints and offers a separate check of the members
 * themselves.
 */
#include "app/dialog_params/show_glid_dlg_params.h"

#include <array>

#include "app/dialog_params/int_block_fields.h"

// Gives false for a newly made object, whose steps are still 0, and true after any successful
// loadParams, which applies the same limits.
bool CShowGlidDlgParams::valid() const {
    const auto step = [](int32_t s) { return s >= kMinStep && s <= kMaxStep; };
    const auto flag = [](int32_t f) { return f == 0 || f == 1; };
    return step(stepX) && step(stepY) && flag(shown) && flag(snap);
}

bool CShowGlidDlgParams::loadParams(std::span<const uint8_t> block) {
    if (block.size() != static_cast<size_t>(kSize)) return false;
    const std::array<IntBlockField, 4> fields{{
        {&stepX, kMinStep, kMaxStep},
        {&stepY, kMinStep, kMaxStep},
        {&shown, 0, 1},
        {&snap, 0, 1},
    }};
    return loadIntBlockFields(block, fields);
}

// Does not call valid(), so unfilled settings are written as zeros, and loadParams then refuses
// that block.
bool CShowGlidDlgParams::saveParams(std::span<uint8_t> block) const {
    if (block.size() != static_cast<size_t>(kSize)) return false;
    const std::array<int32_t, 4> values{stepX, stepY, shown, snap};
    return saveIntBlockFields(block, values);
}
