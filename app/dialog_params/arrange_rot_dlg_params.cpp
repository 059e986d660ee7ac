/*
 * Converts the angle settings to and from their 8-byte block; loading decodes and checks both
 * values in locals and assigns the members last.
 */
#include "app/dialog_params/arrange_rot_dlg_params.h"

#include <bit>
#include <cmath>

#include "app/native/block_fields.h"

bool CArrangeRotDlgParams::loadParams(std::span<const uint8_t> block) {
    if (block.size() != static_cast<size_t>(kSize)) return false;
    const float degrees = std::bit_cast<float>(JQ::loadLE32(block.data()));
    const int32_t turn = loadBlockInt(block, 4);
    // NaN would slip through both comparisons, so isfinite has to catch it; 359.99 passes in
    // either direction, 360 does not.
    if (!std::isfinite(degrees) || degrees < -kMaxDegrees || degrees > kMaxDegrees) return false;
    if (turn != kClockwise && turn != kCounterClockwise) return false;
    angle = degrees;
    direction = turn;
    return true;
}

bool CArrangeRotDlgParams::saveParams(std::span<uint8_t> block) const {
    if (block.size() != static_cast<size_t>(kSize)) return false;
    JQ::storeLE32(block.data(), std::bit_cast<uint32_t>(angle));
    storeBlockInt(block, 4, direction);
    return true;
}
