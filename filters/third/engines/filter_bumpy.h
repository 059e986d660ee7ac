#pragma once
// The plaster relief engine: luminance posterised into `levels` steps, and pixels darker than
// the pixels `distance` above them shaded grey, so edges look carved. Output is white, 40960
// grey or darker; the opacity is left as it was.

#include <cstdint>

#include "filters/third/base/effect_engine.h"

class FilterBumpy : public EffectBandEngine {
  public:
    static constexpr int32_t kBandRows = 32;

    int32_t levels = 4;    // 1..9
    int32_t distance = 1;  // 1..10
    int32_t threshold = 0;

    FilterBumpy() : EffectBandEngine("でこぼこ") {}
    int32_t channelLayouts() override { return kThreeChannels; }
    void getMargins(int32_t& top, int32_t& bottom, int32_t& left, int32_t& right, int32_t& bandRows,
                    int32_t& writeMode) override;
    bool processBand(JQ::Pinsel::Engine& pinsel, const EffectBand& band) override;

  private:
    int32_t k1_ = 1;
    float step_ = 1.0f;
    float scale_ = 1.0f;
};

class FilterBumpyWithData final : public FilterBumpy {};

// The luminance both tone engines compare: weights 76, 151, 29 over 256.
inline int32_t toneLuminance(uint16_t red, uint16_t green, uint16_t blue) {
    return (76 * int32_t{red} + 151 * int32_t{green} + 29 * int32_t{blue}) >> 8;
}
