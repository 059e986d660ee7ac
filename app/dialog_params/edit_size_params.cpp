#include "app/dialog_params/edit_size_params.h"

#include <array>

#include "app/dialog_params/edit_size_limits.h"
#include "app/native/block_fields.h"

namespace {

constexpr size_t kEditSizeFieldCount = 6;
constexpr int32_t kEditSizeLastAnchor = 8;

bool editSizeInRange(const std::array<int32_t, kEditSizeFieldCount>& v) {
    using namespace editsizelimits;
    return inRange(v[0], 0, kEditSizeLastAnchor) && inRange(v[1], 1, kMaxPixels) &&
           inRange(v[2], 1, kMaxPixels) && inRange(v[3], 0, 1) && inRange(v[4], 0, 1) &&
           inRange(v[5], 1, kMaxResolution);
}

}  // namespace

bool EditSizeParams::loadParams(std::span<const uint8_t> block) {
    if (block.size() != static_cast<size_t>(kEditSizeParamSize)) return false;
    std::array<int32_t, kEditSizeFieldCount> v{};
    for (size_t i = 0; i < v.size(); ++i) v[i] = loadBlockInt(block, 4 * i);
    if (!editSizeInRange(v)) return false;
    anchor = v[0];
    width = v[1];
    height = v[2];
    widthUnit = v[3];
    heightUnit = v[4];
    resolution = v[5];
    return true;
}

bool EditSizeParams::saveParams(std::span<uint8_t> block) const {
    if (block.size() != static_cast<size_t>(kEditSizeParamSize)) return false;
    const std::array<int32_t, kEditSizeFieldCount> v = {anchor,    width,      height,
                                                        widthUnit, heightUnit, resolution};
    for (size_t i = 0; i < v.size(); ++i) storeBlockInt(block, 4 * i, v[i]);
    return true;
}
