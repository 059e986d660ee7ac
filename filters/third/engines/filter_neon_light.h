#pragma once
// The neon light engine: one row per band; each pixel's brightness (averaged over itself and its
// four neighbours that are not transparent) is recoloured through the neon tones. Opacity keeps
// the source's.

#include "filters/third/base/effect_engine.h"
#include "filters/third/engines/neon_light_tones.h"

class FilterNeonLight : public EffectBandEngine {
  public:
    FilterNeonLight() : EffectBandEngine("ﾈｵﾝﾗｲﾄ") {}

    int32_t position = 80;  // percent
    int32_t width = 20;     // percent
    NeonLightTones::Rgb neonColor{0, 65535, 0};
    NeonLightTones::Rgb groundColor{0, 0, 0};

    int32_t channelLayouts() override { return kThreeChannels; }
    void getMargins(int32_t& top, int32_t& bottom, int32_t& left, int32_t& right, int32_t& bandRows,
                    int32_t& writeMode) override;
    bool processBand(JQ::Pinsel::Engine& pinsel, const EffectBand& band) override;

  private:
    NeonLightTones tones_;
    int32_t bandIndex_ = 0;
};

class FilterNeonLightWithData : public FilterNeonLight {};
