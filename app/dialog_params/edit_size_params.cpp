/*
 * Maps the canvas-size settings to six consecutive ints, checked against their limits on loading
 * and written as they stand on saving.
 */
#include "app/dialog_params/edit_size_params.h"

#include <array>

#include "app/dialog_params/edit_size_limits.h"
#include "app/dialog_params/int_block_fields.h"

namespace {

// The anchors number a 3 by 3 grid from 0, so the last one is 3 * 3 - 1 = 8.
constexpr int32_t kEditSizeLastAnchor = 8;

}  // namespace

bool EditSizeParams::loadParams(std::span<const uint8_t> block) {
    if (block.size() != static_cast<size_t>(kEditSizeParamSize)) return false;
    using namespace editsizelimits;
    // The anchor leads the block, which puts width at byte 4 and height at byte 8, one int later
    // than in the image-resolution block.
    const std::array<IntBlockField, 6> fields{{
        {&anchor, 0, kEditSizeLastAnchor},
        {&width, 1, kMaxPixels},
        {&height, 1, kMaxPixels},
        {&widthUnit, 0, 1},
        {&heightUnit, 0, 1},
        {&resolution, 1, kMaxDocumentResolution},
    }};
    return loadIntBlockFields(block, fields);
}

bool EditSizeParams::saveParams(std::span<uint8_t> block) const {
    if (block.size() != static_cast<size_t>(kEditSizeParamSize)) return false;
    const std::array<int32_t, 6> values{anchor, width, height, widthUnit, heightUnit, resolution};
    return saveIntBlockFields(block, values);
}
