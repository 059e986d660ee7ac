#pragma once
// The scroll engine: moves a region's channels, opacity and selection coverage by (dx, dy); the
// uncovered area becomes transparent, wraps around, or takes a fill colour.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

enum ScrollFill : int32_t {
    kScrollTransparent = 0,
    kScrollWrap = 1,
    kScrollColour1 = 2,
    kScrollColour2 = 3,
    kScrollBackground = 4,
};

// Planar 16-bit region of width x height samples with a common stride.
struct ScrollPlanes {
    int32_t width = 0, height = 0, stride = 0;
    std::span<uint16_t* const> channels;
    uint16_t* opacity = nullptr;
    uint16_t* mask = nullptr;  // source only
};

// (w * a >> 16) + (b * (65535 - w) >> 16), each term rounded up by its own top bit.
uint16_t mixWeighted16(uint16_t w, uint16_t a, uint16_t b);

class FilterScroll {
  public:
    static constexpr int32_t kScrollLimit = 15000;
    // Offsets are clamped to +-15000; a fill mode outside 0..4 acts as 0. The colour is the fill
    // value of each channel followed by the fill opacity.
    void setParams(int32_t dx, int32_t dy, int32_t mode, std::array<uint16_t, 4> colour);
    int32_t scrollX() const { return scrollX_; }
    int32_t scrollY() const { return scrollY_; }
    int32_t fillMode() const { return fillMode_; }
    // Writes every destination row; false (nothing written) when both offsets are 0.
    bool render(const ScrollPlanes& source, const ScrollPlanes& destination) const;

  private:
    // The shifted row's opacity and colours against its shifted selection coverage.
    void combineRow(std::span<uint16_t* const> channels, uint16_t* opacity, const uint16_t* mask,
                    int32_t w) const;
    int32_t scrollX_ = 0, scrollY_ = 0, fillMode_ = 0;
    std::array<uint16_t, 4> colour_{0, 0, 0, 0xFFFF};
};
