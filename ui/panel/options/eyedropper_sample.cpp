/*
 * Turns an eyedropper record's range item into a sample width and height; a null or different
 * record fails the cast before either output is written.
 */
#include "ui/panel/options/eyedropper_sample.h"

#include <algorithm>

#include "tools/params/path/data_cmd_para_helpers.h"

bool eyedropperSampleSize(const JQ::DataCmdParaBase* record, int32_t& width, int32_t& height) {
    const auto* spoit = dynamic_cast<const JQ::DataCmdParaSpoit*>(record);
    if (!spoit) return false;
    constexpr int32_t kFreeSize = 5;  // "任意": the record's own width and height
    const int32_t range = std::clamp(spoit->values.range, 0, kFreeSize);
    // Items 0 to 4 are squares of item + 1 pixels: 2 gives 3x3.
    if (range < kFreeSize) {
        width = height = range + 1;
        return true;
    }
    width = std::clamp(spoit->values.width, 1, 5);
    height = std::clamp(spoit->values.height, 1, 5);
    return true;
}
