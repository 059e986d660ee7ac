#pragma once
// The light-and-shadow engine: the selection's coverage, blurred into a soft height map, is
// differentiated toward one of four light positions and brightens or darkens the selected
// pixels near the selection's border.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "filters/engines/filter_common_buff.h"

// The 7 x 7 stencils in the engine's numbering (record positions 0, 1, 3, 2), rows top down.
using ShadowStencil = std::array<std::array<int8_t, 7>, 7>;
const ShadowStencil& shadowStencil(int32_t number);

// The blur weights w(-2h) .. w(2h) of a height h.
std::vector<int32_t> shadowBlurWeights(int32_t height);
// The divisor of the shade: 1530 for heights below 3, else 255 / (h * 0.8f) * 6.
double shadowScale(int32_t height);
// The strength factor: trunc(strength * 131070 * 0.01f + 8192).
int32_t shadowStrengthFactor(int32_t strength);

// The height map of one band: 255 minus the coverage's high byte, 32 columns and rows around
// the band, blurred; then the shade of every covered pixel of the band's 32 rows.
class ShadowBand {
  public:
    static constexpr int32_t kRows = 96;
    static constexpr int32_t kBandRows = 32;
    static constexpr int32_t kBorder = 32;

    // The row length of the map for a band width.
    static int32_t mapWidth(int32_t width) { return 4 * ((width - 1 + 68) / 4); }

    // coverage points at the band's first pixel; rows -32 .. 63 and columns -32 .. map width - 33
    // around it are read. Keeps the buffer when the width has not changed.
    void buildMap(const uint16_t* coverage, int64_t stride, int32_t width, int32_t height);
    // Shades the band's rows into the channel rows (at the band's first pixel).
    void shade(const uint16_t* coverage, int64_t stride, int32_t width,
               std::span<uint16_t* const> channels, int32_t stencil, int32_t factor, double scale);

  private:
    std::vector<uint8_t> map_;
    std::vector<uint8_t> same_, blurred_;  // scratch of the column pass
    std::vector<int32_t> line_, runs_;     // scratch of the row pass and the shade
    int32_t width_ = 0;
    bool flat_ = false;  // the raw map was uniform: no shade anywhere
};

class FilterLightAndShadowWithData : public FilterCommonBuff {
  public:
    FilterLightAndShadowWithData(int32_t height, int32_t strength, int32_t stencil);
    int32_t moduleKind() override { return 4; }
    void margins(JQ::Pinsel::FilterMargins& m) override;
    bool processRows(JQ::Pinsel::Engine& engine, const ::BoundRect& work,
                     const JQ::Pinsel::FilterRows& rows) override;
    int32_t height() const { return height_; }
    int32_t stencil() const { return stencil_; }
    int32_t strengthFactor() const { return factor_; }
    const ShadowBand& band() const { return band_; }

  private:
    int32_t height_ = 10, stencil_ = 0, factor_ = 139262;
    ShadowBand band_;
};
