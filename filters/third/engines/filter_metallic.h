#pragma once
// The metallic engine: pass 0 keeps the high bytes of the area's colours as three stacked 8-bit
// planes and softens them with a Gaussian blur; pass 1 maps each blurred pixel's brightness
// through a cyclic grey, black and white ramp.

#include <cstdint>
#include <vector>

#include "engine/bitmap/values/fcolor16.h"
#include "filters/third/base/effect_engine.h"

class FilterMetallic : public EffectBandEngine {
  public:
    // One ramp entry: a position on the 0..1000 brightness scale and its colour.
    struct dataOfMetallic {
        int32_t position = 0;
        JQ::FColor16 colour;
    };
    // The dialog's ranges; an engine holds its fields inside them, so a ramp is never empty.
    static constexpr int32_t kDegreeMin = 1, kDegreeMax = 20;
    static constexpr int32_t kBasePointMin = 0, kBasePointMax = 100;

    explicit FilterMetallic(const char* name);
    using JQ::Pinsel::Filter::setParams;
    // Stores degree and base point (held to their ranges) and rebuilds the ramp.
    void setParams(int32_t degree, int32_t basePoint);
    int32_t degree() const { return degree_; }
    int32_t basePoint() const { return basePoint_; }
    const std::vector<dataOfMetallic>& bands() const { return bands_; }
    // Red, green and blue of brightness L (0..65535) through the ramp.
    JQ::FColor16 rampColour(int32_t brightness) const;

    int32_t passCount() override { return 2; }
    int32_t channelLayouts() override { return kThreeChannels; }
    void getMargins(int32_t& top, int32_t& bottom, int32_t& left, int32_t& right, int32_t& bandRows,
                    int32_t& writeMode) override;
    bool processBand(JQ::Pinsel::Engine&, const EffectBand& band) override;

  private:
    void storeRow(const EffectBand& band);
    void writeRow(const EffectBand& band);

    int32_t degree_ = 10;
    int32_t basePoint_ = 50;
    std::vector<dataOfMetallic> bands_;
    // Per run: area size, padded row length, the row counter and the three byte planes.
    int32_t width_ = 0;
    int32_t height_ = 0;
    int32_t rowBytes_ = 0;
    int32_t counter_ = 0;
    std::vector<uint8_t> shadeBuffer_;
    std::vector<uint16_t> rampTable_;  // ramp grey per brightness 0..65535, built per run
};

using FilterMetallicWithData = FilterMetallic;
