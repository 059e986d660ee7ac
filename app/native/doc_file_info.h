#pragma once
// The file settings of one image: how it was obtained, size, resolution, depth, colour mode,
// paper colour, the page values and the manager, company and category texts (CP932).

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "app/native/page_setup_data.h"

// A colour kept in three models: model 0 RGB, 1 HSV, 2 CMYK is authoritative; the others are
// -1 (-1.0) when not computed.
struct ColorSpec {
    int32_t model = 0;
    int32_t red = 0, green = 0, blue = 0;
    float hue = -1.0f, saturation = -1.0f, brightness = -1.0f;
    int32_t cyan = -1, magenta = -1, yellow = -1, black = -1;

    static ColorSpec rgb(int32_t r, int32_t g, int32_t b) {
        ColorSpec c;
        c.red = r;
        c.green = g;
        c.blue = b;
        return c;
    }
    bool operator==(const ColorSpec&) const = default;
};

// A colour's stored form: 44 bytes, little-endian, in field order (model, red, green, blue,
// hue, saturation and brightness as floats, cyan, magenta, yellow, black).
inline constexpr size_t kColorSpecStoredSize = 44;
// Both need at least kColorSpecStoredSize bytes.
void storeColorSpec(std::span<uint8_t> bytes, const ColorSpec& colour);
ColorSpec loadColorSpec(std::span<const uint8_t> bytes);

// How the image was obtained.
enum SourceKind : int32_t {
    kSourceFlatDocument = 0,
    kSourceNative = 1,
    kSourceFlatOtherRoot = 2,
    kSourceFlatDesign = 3,
    kSourceFlatZarvo = 4,
    kSourceInitial = 5,
};

struct DocFileInfo {
    int32_t sourceKind = kSourceInitial;
    int32_t blockVersion = 512;
    int32_t width = 640;
    int32_t height = 480;
    int32_t resolution = 72;
    int32_t bitsPerChannel = 8;
    int32_t colorMode = 0;  // 0 RGB, 1 CMYK
    ColorSpec paperColor = ColorSpec::rgb(0xFFFF, 0xFFFF, 0xFFFF);
    std::array<int32_t, 12> page = {21000, 29700, 0, 0, 0, 6, 0, 0, 0, 1, 1, 1};
    int16_t pageShort = 0;
    int32_t pageValue1 = 0;
    int32_t pageValue2 = 0;
    std::string manager, company, category;

    // Size, resolution and page values from the record; texts, mode and paper untouched.
    void setFromPageSetup(const PageSetupData& setup);
    // The defaults given, overwritten with this record's fields and its paper colour.
    PageSetupData toPageSetup(const PageSetupData& defaults) const;
    bool operator==(const DocFileInfo&) const = default;
};
