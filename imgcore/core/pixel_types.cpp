/*
 * Implements the conversions, starting values and comparisons of the pixel records. Colours are
 * held as 16-bit samples: 8-bit input is widened on the way in and the 8-bit getters take the high
 * byte back, so a round trip keeps the value. Several equality operators compare only part of
 * their record, and the one of ImgFileInfo_t builds on them.
 */
#include "imgcore/core/pixel_types.h"

#include <algorithm>
#include <cstring>

namespace {
uint16_t widen(uint32_t v) {
    // 255 * 257 = 65535 and 128 * 257 = 0x8080, so full stays full and the high byte is the input.
    // The mask lets callers pass a shifted word without trimming it.
    return static_cast<uint16_t>((v & 0xFF) * 257);
}
}  // namespace

COLOR_t::COLOR_t() : col{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}, ink{0, 0, 0, 0} {}

// Blue is the high colour byte and red the low one: 0x00FF8000 gives blue 255, green 128, red 0.
// In the ink word black is the low byte.
COLOR_t::COLOR_t(const COLORREF& rgb, const uint32_t& cmyk, unsigned char alpha)
    : col{widen(rgb >> 16), widen(rgb >> 8), widen(rgb), widen(alpha)},
      ink{widen(cmyk), widen(cmyk >> 8), widen(cmyk >> 16), widen(cmyk >> 24)} {}

COLOR_t::COLOR_t(const RGB32_t& rgb, const CMY32_t& cmy)
    : col{widen(rgb.b), widen(rgb.g), widen(rgb.r), widen(rgb.a)},
      ink{widen(cmy.k), widen(cmy.y), widen(cmy.m), widen(cmy.c)} {}

COLOR_t::COLOR_t(const RGB64_t& rgb, const CMY64_t& cmy) : col(rgb), ink(cmy) {}

COLORREF COLOR_t::rgb() const {
    return (uint32_t(col.b >> 8) << 16) | (uint32_t(col.g >> 8) << 8) | uint32_t(col.r >> 8);
}

uint32_t COLOR_t::cmyk() const {
    return (uint32_t(ink.c >> 8) << 24) | (uint32_t(ink.m >> 8) << 16) |
           (uint32_t(ink.y >> 8) << 8) | uint32_t(ink.k >> 8);
}

COLOR_t COLOR_t::symbolCol(int symbol) const {
    COLOR_t c;
    if (symbol == 0) {
        // Both halves are set, since neither is derived from the other; the first ink is black.
        c.col = {0, 0, 0, 0xFFFF};
        c.ink = {0xFFFF, 0, 0, 0};
        return c;
    }
    if (symbol == 1) return c;  // opaque white, no ink
    return *this;
}

RGB32_t COLOR_t::rgb32() const {
    return {uint8_t(col.b >> 8), uint8_t(col.g >> 8), uint8_t(col.r >> 8), uint8_t(col.a >> 8)};
}

CMY40_t COLOR_t::cmy40() const {
    return {uint8_t(ink.k >> 8), uint8_t(ink.y >> 8), uint8_t(ink.m >> 8), uint8_t(ink.c >> 8),
            uint8_t(col.a >> 8)};
}

int layout_t::width() const {
    // The corners may come in any order, so a turned or mirrored layout still gives a span of 0 or
    // more.
    auto [lo, hi] = std::minmax({pt[0].x, pt[1].x, pt[2].x, pt[3].x});
    return hi - lo;
}

int layout_t::height() const {
    auto [lo, hi] = std::minmax({pt[0].y, pt[1].y, pt[2].y, pt[3].y});
    return hi - lo;
}

PixCaps_t::PixCaps_t()
    : maxWidth(30000),
      maxHeight(30000),
      maxBitsPerSample(8),
      maxColors(256),
      maxLayers(1),
      maxImages(1),
      flags(capsModelBit(1) | capsModelBit(2) | capsModelBit(3) | capsModelBit(4) |
            CAPS_CLIP_LAYERS) {}

PixCaps_t PixCaps_t::operator&(const PixCaps_t& o) const {
    PixCaps_t r;
    r.maxWidth = std::min(maxWidth, o.maxWidth);
    r.maxHeight = std::min(maxHeight, o.maxHeight);
    r.maxBitsPerSample = std::min(maxBitsPerSample, o.maxBitsPerSample);
    r.maxColors = std::min(maxColors, o.maxColors);
    r.maxLayers = std::min(maxLayers, o.maxLayers);
    r.maxImages = std::min(maxImages, o.maxImages);
    // Only the colour-model bits are intersected. The other flags come from the left operand
    // alone, so a & b and b & a can differ.
    r.flags = (flags & ~CAPS_MODEL_BITS) | (flags & o.flags & CAPS_MODEL_BITS);
    return r;
}

int PixCaps_t::fmtCaps(int model) const {
    // Model 9 is left out to match CAPS_MODEL_BITS, which has no bit 8.
    if (model < 1 || model > 15 || model == 9) return 0;
    return (flags & capsModelBit(model)) ? 1 : 0;
}

PixInfo_t::PixInfo_t()
    : width(0),
      height(0),
      model(0),
      bitsPerPixel(0),
      bitsPerSample(0),
      samplesPerPixel(0),
      planes(1),
      opacity(255),
      paletteSize(0),
      orientation(0),
      reserved(0),
      xResolution(0),
      yResolution(0),
      hasAlpha(0),
      compressed(0),
      area(),
      palette(nullptr) {
    // The colour half is black with alpha 0, while the background below has full alpha.
    foreground.col = {0, 0, 0, 0};
    foreground.ink = {0xFFFF, 0, 0, 0};
    background.col = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    background.ink = {0, 0, 0, 0};
}

bool PixInfo_t::operator==(const PixInfo_t& o) const {
    // Foreground, background and palette take no part, so two records with different palettes of
    // the same size compare equal.
    return width == o.width && height == o.height && model == o.model &&
           bitsPerPixel == o.bitsPerPixel && bitsPerSample == o.bitsPerSample &&
           samplesPerPixel == o.samplesPerPixel && planes == o.planes && opacity == o.opacity &&
           paletteSize == o.paletteSize && orientation == o.orientation && reserved == o.reserved &&
           xResolution == o.xResolution && yResolution == o.yResolution && hasAlpha == o.hasAlpha &&
           compressed == o.compressed && area == o.area;
}

ImgInfo_t::ImgInfo_t(int width, int height)
    : name(""),
      imageCount(1),
      layerCount(1),
      totalRows(height),
      blendMode(1),
      opacity(255),
      active(1),
      visible(1),
      protect(0),
      area{0, 0, width, height} {}

bool ImgInfo_t::operator==(const ImgInfo_t& o) const {
    // Name, opacity and blend mode may differ between records that compare equal.
    return imageCount == o.imageCount && layerCount == o.layerCount && area == o.area;
}

FileInfo_t::FileInfo_t() : size(0), attrib(0), timeCreate(0), timeAccess(0), timeWrite(0), path{} {}

bool FileInfo_t::operator==(const FileInfo_t& o) const {
    // strncmp stops at the NUL, so bytes behind it do not count. Creation and access times are
    // left out.
    return std::strncmp(path, o.path, sizeof path) == 0 && size == o.size && attrib == o.attrib &&
           timeWrite == o.timeWrite;
}

ImgFileInfo_t::ImgFileInfo_t()
    : imgInfo(0, 0),
      previewWidth(0),
      previewHeight(0),
      imageCount(1),
      passes(1),
      dataOffset(0),
      dataSize(0) {}

bool ImgFileInfo_t::operator==(const ImgFileInfo_t& o) const {
    // What the three partial comparisons ignore, such as the palette or the access time, is
    // ignored here too.
    return pixInfo == o.pixInfo && imgInfo == o.imgInfo && fileInfo == o.fileInfo &&
           previewWidth == o.previewWidth && previewHeight == o.previewHeight &&
           imageCount == o.imageCount && passes == o.passes && dataOffset == o.dataOffset &&
           dataSize == o.dataSize;
}
