#pragma once
// The line gradation engine: linear ramps of red, green, blue and opacity laid along short
// vertical, horizontal or diagonal lines, triangles or square rings, between the picture's
// colours at their ends or corners. Type 1 is type 0 on the picture turned a quarter (the
// driver's orientation 3).

#include <array>
#include <cstdint>

#include "filters/third/base/effect_engine.h"

class FilterLineGradation : public EffectBandEngine {
  public:
    int32_t lineType = 0;   // 0..5
    int32_t bandSize = 32;  // 4..400

    // lineType 1 hands the engine the picture transposed.
    explicit FilterLineGradation(int32_t type = 0)
        : EffectBandEngine("ライングラデーション", type == 1 ? 3 : 0), lineType(type) {}
    int32_t channelLayouts() override { return kThreeChannels; }
    void getMargins(int32_t& top, int32_t& bottom, int32_t& left, int32_t& right, int32_t& bandRows,
                    int32_t& writeMode) override;
    bool processBand(JQ::Pinsel::Engine& pinsel, const EffectBand& band) override;

    // Red, green, blue and opacity of one sample.
    using Sample = std::array<uint16_t, 4>;
};

class FilterLineGradationWithData final : public FilterLineGradation {
  public:
    using FilterLineGradation::FilterLineGradation;
};
