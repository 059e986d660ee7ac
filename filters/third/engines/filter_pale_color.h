#pragma once
// The pastel engine: pass 0 keeps the high bytes of the picture and blurs them; pass 1 repaints
// every pixel at full value in a pale tint of the blurred hue (dark and grey parts tinted blue and
// yellow) and draws the edges in a stronger tint of their own hue. One row per band.

#include <array>
#include <cstdint>
#include <vector>

#include "filters/third/base/effect_engine.h"
#include "filters/third/base/effect_scratch.h"

class FilterPaleColor : public EffectBandEngine {
  public:
    FilterPaleColor() : EffectBandEngine("淡い色") {}
    using JQ::Pinsel::Filter::setParams;
    // Not clamped; the derived values are 64-bit.
    void setParams(int32_t brightness, int32_t edge);
    int64_t saturation() const { return saturation_; }
    int64_t edgeThreshold() const { return edgeThreshold_; }

    int32_t channelLayouts() override { return kThreeChannels; }
    int32_t passCount() override { return 2; }
    void getMargins(int32_t&, int32_t&, int32_t&, int32_t&, int32_t& bandRows, int32_t&) override;
    bool processBand(JQ::Pinsel::Engine& pinsel, const EffectBand& band) override;

    // The pale colour of a blurred map colour (three 16-bit channels).
    std::array<uint16_t, 3> pastelColor(const std::array<uint16_t, 3>& c) const;
    // The edge tint of a pastel colour.
    std::array<uint16_t, 3> edgeColor(const std::array<uint16_t, 3>& c) const;

  private:
    // The luminance of the blurred map at (x, y), held inside the map.
    int64_t mapLuminance(int64_t x, int64_t y) const;
    // Pass 1 of row y: the pale colours, then the edge tints.
    void paintRow(const EffectBand& band, int64_t y);

    int32_t brightness_ = 5;
    int32_t edge_ = 5;
    int64_t saturation_ = 55;
    int64_t edgeThreshold_ = 3072;
    int32_t width_ = 0;
    int32_t height_ = 0;
    int32_t rowCounter_ = 0;
    // Three byte planes of width_ x height_, read as one map of 3 x height_ rows by the blur.
    EffectScratch<uint8_t> colorMap_;
    std::vector<int64_t> luminanceRows_;  // paintRow's five rows of luminance
};

class FilterPaleColorWithData : public FilterPaleColor {};
