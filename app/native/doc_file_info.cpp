/*
 * Converts the file settings to and from the page-setup record, and a colour to and from its
 * stored bytes. Both page conversions walk the same table of field pointers, so the order of the
 * page array is fixed in one place. The colour pair likewise relies on one field order, which
 * storing and loading each spell out and must keep equal.
 */
#include "app/native/doc_file_info.h"

#include <bit>

#include "app/native/block_fields.h"

namespace {

// The page values in the order of the page-setup record's fields 4 to 15.
std::array<int32_t*, 12> pageFieldsOf(PageSetupData& s) {
    // Each position here is an index into DocFileInfo::page, so reordering the list changes the
    // meaning of values already held there.
    return {&s.paperWidth,    &s.paperHeight,    &s.fitType,   &s.printedWidth,
            &s.printedHeight, &s.positionPreset, &s.left,      &s.top,
            &s.tiling,        &s.tilesAcross,    &s.tilesDown, &s.whiteBackground};
}

// The colour's fields in stored order, floats as their bits.
constexpr size_t kColorSpecFields = kColorSpecStoredSize / 4;

}  // namespace

void storeColorSpec(std::span<uint8_t> bytes, const ColorSpec& c) {
    // A missing entry would compile and be stored as 0, so a new field needs its place here, in
    // loadColorSpec and in the stored size.
    const std::array<int32_t, kColorSpecFields> fields = {c.model,
                                                          c.red,
                                                          c.green,
                                                          c.blue,
                                                          std::bit_cast<int32_t>(c.hue),
                                                          std::bit_cast<int32_t>(c.saturation),
                                                          std::bit_cast<int32_t>(c.brightness),
                                                          c.cyan,
                                                          c.magenta,
                                                          c.yellow,
                                                          c.black};
    for (size_t i = 0; i < fields.size(); ++i) storeBlockInt(bytes, 4 * i, fields[i]);
}

ColorSpec loadColorSpec(std::span<const uint8_t> bytes) {
    std::array<int32_t, kColorSpecFields> f{};
    for (size_t i = 0; i < f.size(); ++i) f[i] = loadBlockInt(bytes, 4 * i);
    ColorSpec c;
    c.model = f[0];
    c.red = f[1];
    c.green = f[2];
    c.blue = f[3];
    c.hue = std::bit_cast<float>(f[4]);
    c.saturation = std::bit_cast<float>(f[5]);
    c.brightness = std::bit_cast<float>(f[6]);
    c.cyan = f[7];
    c.magenta = f[8];
    c.yellow = f[9];
    c.black = f[10];
    return c;
}

void DocFileInfo::setFromPageSetup(const PageSetupData& setup) {
    // The pointer table needs a modifiable record, hence the copy of the const argument.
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
    // Going through uint16_t undoes the signed storage: options 0x8001 are held as -32767 and come
    // back as 0x8001 without sign extension.
    setup.printOptions = static_cast<uint16_t>(pageShort);
    setup.bleedWidth = pageValue1;
    setup.frameWidth = pageValue2;
    // Each 16-bit paper sample gives its high byte, with red lowest: 0x1234, 0x5678, 0x9ABC become
    // 0x9A5612. The RGB fields are read whatever the colour's model says.
    setup.backgroundColor = ((paperColor.red >> 8) & 0xFF) |
                            (((paperColor.green >> 8) & 0xFF) << 8) |
                            (((paperColor.blue >> 8) & 0xFF) << 16);
    return setup;
}
