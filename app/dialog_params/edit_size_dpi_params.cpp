/*
 * Maps the image-resolution settings to seven consecutive ints; the load table carries each
 * field's limits, and the save list repeats its order.
 */
#include "app/dialog_params/edit_size_dpi_params.h"

#include <array>

#include "app/dialog_params/edit_size_limits.h"
#include "app/dialog_params/int_block_fields.h"

bool EditSizeDpiParams::loadParams(std::span<const uint8_t> block) {
    if (block.size() != static_cast<size_t>(kEditSizeDpiParamSize)) return false;
    using namespace editsizelimits;
    // The resolution stops at 2880 here, while the canvas-size and scale blocks take any positive
    // value: 3000 is refused here and accepted there.
    const std::array<IntBlockField, 7> fields{{
        {&width, 1, kMaxPixels},
        {&height, 1, kMaxPixels},
        {&widthUnit, 0, 1},
        {&heightUnit, 0, 1},
        {&resolution, 1, kMaxResolution},
        {&keepAspect, 0, 1},
        {&fixedFileSize, 0, 1},
    }};
    return loadIntBlockFields(block, fields);
}

bool EditSizeDpiParams::saveParams(std::span<uint8_t> block) const {
    if (block.size() != static_cast<size_t>(kEditSizeDpiParamSize)) return false;
    // Seven values of 4 bytes fill the 28-byte block exactly; a new field needs a row in both
    // lists and a larger kEditSizeDpiParamSize.
    const std::array<int32_t, 7> values{width,      height,     widthUnit,    heightUnit,
                                        resolution, keepAspect, fixedFileSize};
    return saveIntBlockFields(block, values);
}
