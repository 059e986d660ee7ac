#pragma once
// The blot engine: the area is cut into square blocks, each filled with the alpha-weighted blend
// of its four corner colours; where the blend is brighter than the threshold allows against the
// picture's local mean, the mean shows through again. Bands of one block height.

#include <cstdint>

#include "filters/third/base/effect_engine.h"

class FilterBlot : public EffectBandEngine {
  public:
    // The rows a band reaches below its first row never pass the layer's last row; without a
    // layer this bounds them.
    static constexpr int32_t kMaxReach = 1 << 16;

    FilterBlot() : EffectBandEngine("にじむ") {}
    using JQ::Pinsel::Filter::setParams;
    // size must be at least 1 (the command refuses smaller ones).
    void setParams(int32_t size, int32_t threshold);
    int32_t size() const { return size_; }
    float thresholdFactor() const { return thresholdFactor_; }

    bool opaqueOnly() override { return false; }
    int32_t channelLayouts() override { return kThreeChannels; }
    void getMargins(int32_t& top, int32_t& bottom, int32_t& left, int32_t& right, int32_t& bandRows,
                    int32_t&) override;
    bool processBand(JQ::Pinsel::Engine& pinsel, const EffectBand& band) override;

  private:
    int32_t size_ = 32;
    int32_t threshold_ = 5;
    float thresholdFactor_ = 2.0f;
};

class FilterBlotWithData : public FilterBlot {};
