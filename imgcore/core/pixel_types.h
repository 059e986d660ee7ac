#pragma once
// The pixel records that every image crossing Imgcore is described with.
// Pixel layouts are in memory order; an RGB32_t read as a little-endian word is
// 0xAARRGGBB, a CMY32_t 0xCCMMYYKK.
#include <climits>
#include <cstddef>
#include <cstdint>

#include "imgcore/core/imgcore_api.h"
#include "imgcore/core/win_types.h"

// Room for any path the system opens, with its NUL: paths are never cut to a smaller field.
inline constexpr size_t kFilePathBytes = PATH_MAX;

struct QuantizeInfo_t;

struct RGB32_t {
    uint8_t b = 0, g = 0, r = 0, a = 0;  // alpha 255 = opaque
    bool operator==(const RGB32_t&) const = default;
};
struct RGB64_t {
    uint16_t b = 0, g = 0, r = 0, a = 0;  // alpha 0xFFFF = opaque
    bool operator==(const RGB64_t&) const = default;
};
struct CMY32_t {
    uint8_t k = 0, y = 0, m = 0, c = 0;  // 0 = no ink
    bool operator==(const CMY32_t&) const = default;
};
struct CMY64_t {
    uint16_t k = 0, y = 0, m = 0, c = 0;
    bool operator==(const CMY64_t&) const = default;
};
struct CMY40_t {
    uint8_t k = 0, y = 0, m = 0, c = 0, a = 0;
    bool operator==(const CMY40_t&) const = default;
};
struct CMY80_t {
    uint16_t k = 0, y = 0, m = 0, c = 0, a = 0;
    bool operator==(const CMY80_t&) const = default;
};
static_assert(sizeof(RGB32_t) == 4 && sizeof(RGB64_t) == 8 && sizeof(CMY40_t) == 5 &&
              sizeof(CMY80_t) == 10);

// Colour models of PixInfo_t.
enum : int {
    PIXMODEL_NONE = 0,
    PIXMODEL_MONO = 1,
    PIXMODEL_GREY = 2,
    PIXMODEL_RGB = 3,
    PIXMODEL_INDEXED = 4,
    PIXMODEL_CMYK = 6,
    PIXMODEL_KIND12 = 12,
    PIXMODEL_KIND14 = 14,
};

// Row flags of getPix/putPix.
enum : int {
    ROW_OPAQUE = 1,                 // every pixel opaque, or alpha means nothing
    ROW_TRANSPARENT = 2,            // every pixel has alpha 0
    ROW_ALPHA_TRANSPARENT = 0x100,  // alpha-channel forms: every alpha sample 0
    ROW_ALPHA_FULL = 0x200,         // alpha-channel forms: every alpha sample full
};

// Content selectors of the byte and word pixel forms (`bits`).
enum : int {
    PIXBITS_MONO = 1,     // packed 1-bit pixels, MSB first
    PIXBITS_GREY = 2,     // luminance of a colour pixel
    PIXBITS_INDEX = 4,    // palette indices
    PIXBITS_ALPHA = 11,   // the alpha channel
    PIXBITS_KIND12 = 12,  // samples of colour model 12
    PIXBITS_RED = 16,
    PIXBITS_GREEN = 17,
    PIXBITS_BLUE = 18,  // any unlisted value selects blue (RGB) or black (CMYK)
    PIXBITS_CYAN = 19,
    PIXBITS_MAGENTA = 20,
    PIXBITS_YELLOW = 21,
    PIXBITS_BLACK = 22,
};

// A colour in both colour spaces at once; the halves are independent.
class IMGCORE_API COLOR_t {
  public:
    COLOR_t();  // white: RGB 0xFFFF with alpha 0xFFFF, no ink
    COLOR_t(const COLORREF& rgb, const uint32_t& cmyk, unsigned char alpha);
    COLOR_t(const RGB32_t& rgb, const CMY32_t& cmy);
    COLOR_t(const RGB64_t& rgb, const CMY64_t& cmy);

    COLORREF rgb() const;   // 0x00BBGGRR from the high bytes
    uint32_t cmyk() const;  // 0xCCMMYYKK from the high bytes
    // 0: opaque black, 1: opaque white, anything else: this colour.
    COLOR_t symbolCol(int symbol) const;

    RGB32_t rgb32() const;  // high bytes of blue, green, red, alpha
    CMY40_t cmy40() const;  // high bytes of the inks and the RGB alpha

    bool operator==(const COLOR_t&) const = default;

    RGB64_t col;  // blue, green, red, alpha
    CMY64_t ink;  // black, yellow, magenta, cyan
};
static_assert(sizeof(COLOR_t) == 16);

// Four corner points; width and height are the spans of their x and y.
struct layout_t {
    POINT pt[4];
    int width() const;
    int height() const;
};

// Capability flags of PixCaps_t besides the colour-model bits (bit n-1 = model n).
enum : int {
    CAPS_EPS = 0x4000,                // bit 15 (set in the EPS handler's record)
    CAPS_COMPOSITE = 0x10000,         // composite partial alpha onto the background
    CAPS_MERGED_IF_USABLE = 0x20000,  // layered source: merged image only when usable
    CAPS_PREVIEW = 0x40000,           // preview sink: readers may use smaller bands
    CAPS_CLIP_LAYERS = 0x80000,       // layer areas clipped to the canvas
    CAPS_WHOLE_PROGRESS = 0x100000,   // progress over the whole range per image
    CAPS_MODEL_BITS = 0x7EFF,         // colour-model bits 0-7 and 9-14
};
inline constexpr int capsModelBit(int model) {
    return 1 << (model - 1);
}

// What one side of a transfer can handle.
class IMGCORE_API PixCaps_t {
  public:
    PixCaps_t();
    PixCaps_t operator&(const PixCaps_t& other) const;
    int fmtCaps(int model) const;  // 1 when colour model `model` is accepted

    int32_t maxWidth;
    int32_t maxHeight;
    int32_t maxBitsPerSample;
    int32_t maxColors;
    int32_t maxLayers;
    int32_t maxImages;
    int32_t flags;
};

// The description of one layer of one image.
class IMGCORE_API PixInfo_t {
  public:
    PixInfo_t();
    bool operator==(const PixInfo_t& o) const;  // fields width..area only
    bool operator!=(const PixInfo_t& o) const { return !(*this == o); }

    int32_t width;
    int32_t height;
    int32_t model;            // PIXMODEL_*
    int32_t bitsPerPixel;     // 1, 4, 8, 16, 24, 32, 40, 48, 64, 80
    int32_t bitsPerSample;    // 1, 4, 8, 16; 5 = 5-5-5 RGB
    int32_t samplesPerPixel;  // 1..5
    int32_t planes;
    int32_t opacity;
    int32_t paletteSize;
    int32_t orientation;  // bit 0 rows right to left, bit 1 rows bottom-up
    int32_t reserved;
    int32_t xResolution;  // dots per inch
    int32_t yResolution;
    int32_t hasAlpha;         // nonzero: alpha samples carry transparency
    int32_t compressed;       // informative
    RECT area;                // valid rectangle
    COLOR_t foreground;       // black
    COLOR_t background;       // white
    QuantizeInfo_t* palette;  // not owned
};

// The description of one image of a file.
class IMGCORE_API ImgInfo_t {
  public:
    ImgInfo_t() : ImgInfo_t(0, 0) {}
    ImgInfo_t(int width, int height);
    bool operator==(const ImgInfo_t& o) const;  // counts and area
    bool operator!=(const ImgInfo_t& o) const { return !(*this == o); }

    const char* name;    // layer name or ""
    int32_t imageCount;  // images (layers) in the file
    int32_t layerCount;  // PixInfo_t records of this image; passes in a save
    int32_t totalRows;   // progress denominator
    int32_t blendMode;
    int32_t opacity;
    int32_t active;
    int32_t visible;
    int32_t protect;
    RECT area;
};

// File facts.
class FileInfo_t {
  public:
    FileInfo_t();
    bool operator==(const FileInfo_t& o) const;  // path, size, attributes, write time
    bool operator!=(const FileInfo_t& o) const { return !(*this == o); }

    uint32_t size;
    uint32_t attrib;
    int32_t timeCreate;  // seconds since 1970, UTC
    int32_t timeAccess;
    int32_t timeWrite;
    char path[kFilePathBytes];
};

// Everything about one file but its pixels.
class IMGCORE_API ImgFileInfo_t {
  public:
    ImgFileInfo_t();
    bool operator==(const ImgFileInfo_t& o) const;
    bool operator!=(const ImgFileInfo_t& o) const { return !(*this == o); }

    PixInfo_t pixInfo;     // the image a load delivers first
    ImgInfo_t imgInfo;     // constructed with 0, 0
    FileInfo_t fileInfo;   // its path is what iIMGIO::open opens
    int32_t previewWidth;  // embedded preview; 0 = none
    int32_t previewHeight;
    int32_t imageCount;
    int32_t passes;  // 2: the reader decodes the image once before delivering rows
    int32_t dataOffset;
    int32_t dataSize;
};
