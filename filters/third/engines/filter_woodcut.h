#pragma once
// The woodcut engine: each pixel becomes ink or paper, with a little random grain, from the
// difference between its luminance and twelve samples around it, then the rows are softened by
// a small in-place blur. The opacity is left as it was. The grain draws runtimeRandom without
// seeding it, from the state its run's new worker thread starts with.

#include <array>
#include <cstdint>

#include "filters/third/base/effect_engine.h"

class FilterWoodcut : public EffectBandEngine {
  public:
    int32_t simplicity = 8;        // R: the sample distance and band height
    int32_t roughness = 3 * 3072;  // T: the sum beyond which the sign decides
    std::array<uint16_t, 3> inkColour{6400, 2560, 3840};
    bool smoothing = true;

    FilterWoodcut() : EffectBandEngine("版画") {}
    int32_t channelLayouts() override { return kThreeChannels; }
    void getMargins(int32_t& top, int32_t& bottom, int32_t& left, int32_t& right, int32_t& bandRows,
                    int32_t& writeMode) override;
    bool processBand(JQ::Pinsel::Engine& pinsel, const EffectBand& band) override;

  private:
    int32_t diagonal_ = 6;  // the diagonal samples' offset, about 0.7071 R
};

class FilterWoodcutWithData final : public FilterWoodcut {};
