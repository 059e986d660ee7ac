#include "app/dialog_params/arrange_zoon_dlg_params.h"

#include <array>

#include "app/native/block_fields.h"

namespace {

bool zoonParamsInRange(const std::array<int32_t, 6>& v) {
    const auto in = [](int32_t x, int32_t low, int32_t high) { return x >= low && x <= high; };
    return in(v[0], 1, CArrangeZoonDlgParams::kMaxPixels) &&
           in(v[1], 1, CArrangeZoonDlgParams::kMaxPixels) && in(v[2], 0, 1) && in(v[3], 0, 1) &&
           in(v[4], 1, CArrangeZoonDlgParams::kMaxResolution) && in(v[5], 0, 1);
}

}  // namespace

bool CArrangeZoonDlgParams::loadParams(std::span<const uint8_t> block) {
    if (block.size() != static_cast<size_t>(kSize)) return false;
    std::array<int32_t, 6> v{};
    for (size_t i = 0; i < v.size(); ++i) v[i] = loadBlockInt(block, 4 * i);
    if (!zoonParamsInRange(v)) return false;
    width = v[0];
    height = v[1];
    widthUnit = v[2];
    heightUnit = v[3];
    resolution = v[4];
    keepAspect = v[5];
    return true;
}

bool CArrangeZoonDlgParams::saveParams(std::span<uint8_t> block) const {
    if (block.size() != static_cast<size_t>(kSize)) return false;
    const std::array<int32_t, 6> v{width, height, widthUnit, heightUnit, resolution, keepAspect};
    for (size_t i = 0; i < v.size(); ++i) storeBlockInt(block, 4 * i, v[i]);
    return true;
}
