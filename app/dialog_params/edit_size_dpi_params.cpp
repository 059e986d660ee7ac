#include "app/dialog_params/edit_size_dpi_params.h"

#include <array>

#include "app/dialog_params/edit_size_limits.h"
#include "app/native/block_fields.h"

namespace {

constexpr size_t kEditSizeDpiFieldCount = 7;

bool editSizeDpiInRange(const std::array<int32_t, kEditSizeDpiFieldCount>& v) {
    using namespace editsizelimits;
    return inRange(v[0], 1, kMaxPixels) && inRange(v[1], 1, kMaxPixels) && inRange(v[2], 0, 1) &&
           inRange(v[3], 0, 1) && inRange(v[4], 1, kMaxResolution) && inRange(v[5], 0, 1) &&
           inRange(v[6], 0, 1);
}

}  // namespace

bool EditSizeDpiParams::loadParams(std::span<const uint8_t> block) {
    if (block.size() != static_cast<size_t>(kEditSizeDpiParamSize)) return false;
    std::array<int32_t, kEditSizeDpiFieldCount> v{};
    for (size_t i = 0; i < v.size(); ++i) v[i] = loadBlockInt(block, 4 * i);
    if (!editSizeDpiInRange(v)) return false;
    width = v[0];
    height = v[1];
    widthUnit = v[2];
    heightUnit = v[3];
    resolution = v[4];
    keepAspect = v[5];
    fixedFileSize = v[6];
    return true;
}

bool EditSizeDpiParams::saveParams(std::span<uint8_t> block) const {
    if (block.size() != static_cast<size_t>(kEditSizeDpiParamSize)) return false;
    const std::array<int32_t, kEditSizeDpiFieldCount> v = {
        width, height, widthUnit, heightUnit, resolution, keepAspect, fixedFileSize};
    for (size_t i = 0; i < v.size(); ++i) storeBlockInt(block, 4 * i, v[i]);
    return true;
}
