/*
 * Forces the numbers of a page setup record into range, in place. Image size and resolution are
 * put right first because the printed size limit is computed from them.
 */
#include "app/print/page_setup_ranges.h"

#include <algorithm>

#include "app/print/page_geometry.h"

namespace {
constexpr uint16_t kKnownPrintOptions = 0x01 | 0x02 | 0x08 | 0x10 | 0x20 | 0x40;
}  // namespace

void holdToSheetRanges(PageSetupData& record) {
    // A resolution below 1 becomes 72, not 1.
    if (record.imageResolution < 1) record.imageResolution = 72;
    record.imageWidth = std::max(record.imageWidth, 1);
    record.imageHeight = std::max(record.imageHeight, 1);
    record.tilesAcross = std::clamp(record.tilesAcross, 1, 999);
    record.tilesDown = std::clamp(record.tilesDown, 1, 999);
    record.fitType = std::clamp(record.fitType, 0, 4);
    record.positionPreset = std::clamp(record.positionPreset, 0, 7);
    // Clears bits outside the mask, such as 0x04 and 0x80.
    record.printOptions &= kKnownPrintOptions;
    record.bleedWidth = std::clamp(record.bleedWidth, -5000, 5000);
    record.frameWidth = std::clamp(record.frameWidth, 0, 1000);
    const page_geometry::Size limit = page_geometry::printedSizeLimit(
        {record.imageWidth, record.imageHeight, record.imageResolution});
    // The inner max keeps the upper bound from dropping below 0, since std::clamp requires ordered
    // bounds.
    record.printedWidth = std::clamp(record.printedWidth, 0, std::max(0, limit.width));
    record.printedHeight = std::clamp(record.printedHeight, 0, std::max(0, limit.height));
}
