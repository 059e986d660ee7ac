#include "app/native/doc_file_info.h"

namespace {

// The page values in the order of the page-setup record's fields 4 to 15.
std::array<int32_t*, 12> pageFieldsOf(PageSetupData& s) {
    return {&s.paperWidth,    &s.paperHeight,    &s.fitType,   &s.printedWidth,
            &s.printedHeight, &s.positionPreset, &s.left,      &s.top,
            &s.tiling,        &s.tilesAcross,    &s.tilesDown, &s.whiteBackground};
}

}  // namespace

void DocFileInfo::setFromPageSetup(const PageSetupData& setup) {
    PageSetupData copy = setup;
    width = copy.imageWidth;
    height = copy.imageHeight;
    resolution = copy.imageResolution;
    std::array<int32_t*, 12> fields = pageFieldsOf(copy);
    for (size_t i = 0; i < fields.size(); ++i) page[i] = *fields[i];
    pageShort = static_cast<int16_t>(copy.printOptions);
    pageValue1 = copy.bleedWidth;
    pageValue2 = copy.frameWidth;
}

PageSetupData DocFileInfo::toPageSetup(const PageSetupData& defaults) const {
    PageSetupData setup = defaults;
    setup.imageWidth = width;
    setup.imageHeight = height;
    setup.imageResolution = resolution;
    std::array<int32_t*, 12> fields = pageFieldsOf(setup);
    for (size_t i = 0; i < fields.size(); ++i) *fields[i] = page[i];
    setup.printOptions = static_cast<uint16_t>(pageShort);
    setup.bleedWidth = pageValue1;
    setup.frameWidth = pageValue2;
    setup.backgroundColor = ((paperColor.red >> 8) & 0xFF) |
                            (((paperColor.green >> 8) & 0xFF) << 8) |
                            (((paperColor.blue >> 8) & 0xFF) << 16);
    return setup;
}
