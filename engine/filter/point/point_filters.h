#pragma once
// The built-in point filters: each changes a pixel from that pixel alone. Kernels take 64-bit
// intermediates, so archived parameters far outside the dialogs' ranges cannot overflow.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/filter/point/filter_pix_blk.h"

namespace JQ::Pinsel {

// Every sample becomes 65535 - v.
class FilterNega : public FilterDot {
  public:
    FilterNega() = default;
    explicit FilterNega(ARCBase& archive) : FilterDot(archive) {}
    const char* className() const override { return "FilterNega"; }
    const char* displayName() override { return "ネガ"; }
    int32_t layoutMask() override { return layoutRGB; }
    int32_t applyPixels(Engine&, int32_t width, int32_t height, int32_t byteLength, IntPoint p,
                        int32_t planeCount, uint16_t* const* planes, uint16_t* transparency,
                        uint16_t* mask) override;
};

// Grey from the three channels, tinted: each channel becomes scale(tint, grey).
class FilterMono : public FilterDot {
  public:
    uint16_t tint[4] = {65535, 65535, 65535, 65535};  // red, green, blue, a fourth word

    FilterMono() = default;
    explicit FilterMono(ARCBase& archive);
    const char* className() const override { return "FilterMono"; }
    const char* displayName() override { return "単色化"; }
    int32_t layoutMask() override { return layoutRGB; }
    void writeParams(ARCBase& archive) override;
    int32_t applyPixels(Engine&, int32_t width, int32_t height, int32_t byteLength, IntPoint p,
                        int32_t planeCount, uint16_t* const* planes, uint16_t* transparency,
                        uint16_t* mask) override;
};

// White becomes transparency: the colour loses its common grey part.
class FilterWhiteToTrns : public FilterDot {
  public:
    FilterWhiteToTrns() = default;
    explicit FilterWhiteToTrns(ARCBase& archive);
    const char* className() const override { return "FilterWhiteToTrns"; }
    const char* displayName() override { return "白を透明に置換"; }
    bool needsTransparency() override { return true; }
    void writeParams(ARCBase& archive) override;
    int32_t applyPixels(Engine&, int32_t width, int32_t height, int32_t byteLength, IntPoint p,
                        int32_t planeCount, uint16_t* const* planes, uint16_t* transparency,
                        uint16_t* mask) override;
};

// Covered samples scaled by factor / 256.
class FilterBright : public FilterDot {
  public:
    int32_t factor = 0;

    FilterBright() = default;
    explicit FilterBright(ARCBase& archive);
    const char* className() const override { return "FilterBright"; }
    const char* displayName() override { return "明るさ"; }
    void writeParams(ARCBase& archive) override;
    int32_t applyPixels(Engine&, int32_t width, int32_t height, int32_t byteLength, IntPoint p,
                        int32_t planeCount, uint16_t* const* planes, uint16_t* transparency,
                        uint16_t* mask) override;
};

// Covered samples spread about the middle by (contrast + 256) / 256.
class FilterContrast : public FilterDot {
  public:
    int32_t contrast = 0;

    FilterContrast() = default;
    explicit FilterContrast(ARCBase& archive);
    const char* className() const override { return "FilterContrast"; }
    const char* displayName() override { return "コントラスト"; }
    void writeParams(ARCBase& archive) override;
    int32_t applyPixels(Engine&, int32_t width, int32_t height, int32_t byteLength, IntPoint p,
                        int32_t planeCount, uint16_t* const* planes, uint16_t* transparency,
                        uint16_t* mask) override;
};

// Contrast about the middle plus a brightness offset (subtracted for four ink planes).
class FilterBrightContrast : public FilterDot {
  public:
    int32_t brightness = 0;
    int32_t contrast = 0;

    FilterBrightContrast() = default;
    explicit FilterBrightContrast(ARCBase& archive);
    const char* className() const override { return "FilterBrightContrast"; }
    const char* displayName() override { return "明るさ&コントラスト"; }
    void writeParams(ARCBase& archive) override;
    int32_t applyPixels(Engine&, int32_t width, int32_t height, int32_t byteLength, IntPoint p,
                        int32_t planeCount, uint16_t* const* planes, uint16_t* transparency,
                        uint16_t* mask) override;
};

// Posterises to 2 or 4 levels; other level counts change nothing.
class FilterDigit : public FilterDot {
  public:
    int32_t levels = 0;

    FilterDigit() = default;
    explicit FilterDigit(ARCBase& archive);
    const char* className() const override { return "FilterDigit"; }
    const char* displayName() override;
    void writeParams(ARCBase& archive) override;
    int32_t applyPixels(Engine&, int32_t width, int32_t height, int32_t byteLength, IntPoint p,
                        int32_t planeCount, uint16_t* const* planes, uint16_t* transparency,
                        uint16_t* mask) override;
};

// Colour balance by tonal range: each plane moves toward its range's target by its strength.
class FilterColorBrance3 : public FilterDot {
  public:
    int32_t mode = 0;                // tonal range 0, 1 or 2
    std::vector<int32_t> strengths;  // one per plane, -256 .. 256 in the dialog
    int32_t growthStep = 4;          // kept for the archive form

    FilterColorBrance3() = default;
    explicit FilterColorBrance3(ARCBase& archive);
    const char* className() const override { return "FilterColorBrance3"; }
    const char* displayName() override { return "カラーバランス"; }
    int32_t layoutMask() override { return layoutRGB; }
    void writeParams(ARCBase& archive) override;
    int32_t applyPixels(Engine&, int32_t width, int32_t height, int32_t byteLength, IntPoint p,
                        int32_t planeCount, uint16_t* const* planes, uint16_t* transparency,
                        uint16_t* mask) override;
};

// Colour balance of the older dialog: saturation about the grey, brightness, and a curve on
// the red channel.
class FilterColorBrance : public FilterDot {
  public:
    int32_t curve = 0;
    int32_t saturation = 0;
    int32_t brightness = 0;

    FilterColorBrance() = default;
    explicit FilterColorBrance(ARCBase& archive);
    const char* className() const override { return "FilterColorBrance"; }
    const char* displayName() override { return "色バランス"; }
    int32_t layoutMask() override { return layoutRGB; }
    void writeParams(ARCBase& archive) override;
    int32_t applyPixels(Engine&, int32_t width, int32_t height, int32_t byteLength, IntPoint p,
                        int32_t planeCount, uint16_t* const* planes, uint16_t* transparency,
                        uint16_t* mask) override;
};

// Hue, lightness and saturation: the pixel's hue turned (mode 0) or replaced (mode 1, colorize).
class FilterHLS : public FilterDot {
  public:
    int32_t hue = 0;  // hundredths of a degree
    int32_t lightness = 0;
    int32_t saturation = 0;
    int32_t mode = 0;

    FilterHLS() = default;
    explicit FilterHLS(ARCBase& archive);
    const char* className() const override { return "FilterHLS"; }
    const char* displayName() override { return "色相・彩度変換"; }
    int32_t layoutMask() override { return layoutRGB; }
    void writeParams(ARCBase& archive) override;
    int32_t applyPixels(Engine&, int32_t width, int32_t height, int32_t byteLength, IntPoint p,
                        int32_t planeCount, uint16_t* const* planes, uint16_t* transparency,
                        uint16_t* mask) override;
};

// Mosaic of n x n cells laid from each tile's corner; the last cells stop at the tile edge and a
// cell size below 1 changes nothing.
class FilterMozaic2 : public FilterPixBlk {
  public:
    int32_t cellSize = 8;

    FilterMozaic2() = default;
    explicit FilterMozaic2(ARCBase& archive);
    const char* className() const override { return "FilterMozaic2"; }
    const char* displayName() override { return "モザイク"; }
    void writeParams(ARCBase& archive) override;
    int32_t applyBlock(Engine& engine, IntPoint p, TileList& colour, PixBlk16& transparency,
                       PixBlk16& mask) override;
};

// a cells across and b cells down each tile: cell j spans 64 j / a .. 64 (j + 1) / a - 1, rows
// likewise; otherwise as FilterMozaic2. Counts below 1 change nothing.
class FilterMozaic3 : public FilterPixBlk {
  public:
    int32_t columns = 8;  // cells across a 64-pixel tile
    int32_t rows = 8;     // cells down

    FilterMozaic3() = default;
    explicit FilterMozaic3(ARCBase& archive);
    const char* className() const override { return "FilterMozaic3"; }
    const char* displayName() override { return "モザイク"; }
    void writeParams(ARCBase& archive) override;
    int32_t applyBlock(Engine& engine, IntPoint p, TileList& colour, PixBlk16& transparency,
                       PixBlk16& mask) override;
    // The kernel on loose tiles: each colour tile averaged under opacity x coverage, then the
    // opacity under the coverage. False (nothing changed) for counts below 1.
    bool block(std::span<PixBlk16* const> colour, PixBlk16& opacity,
               const PixBlk16& coverage) const;
};

// Adds the point filters' rows to the archive factory's table.
void registerPointFilters();

}  // namespace JQ::Pinsel
