#pragma once
// The built-in point filters: each changes a pixel from that pixel alone. Kernels take 64-bit
// intermediates, so archived parameters far outside the dialogs' ranges cannot overflow.

#include <cstdint>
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

// Adds the point filters' rows to the archive factory's table.
void registerPointFilters();

}  // namespace JQ::Pinsel
