#pragma once
// The blind engine: one slat per band of slatSize rows on an opaque white ground; in each slat a
// black bar every barStep columns, as long as the picture under its window is dark. Vertical
// slats are the same run on the transposed picture (orientation 3).

#include "filters/third/base/effect_engine.h"

class FilterBlind : public EffectBandEngine {
  public:
    FilterBlind() : EffectBandEngine("ブラインド") {}

    int32_t barType = 0;    // BlindBarType
    int32_t slatSize = 10;  // rows per slat
    int32_t smoothing = 50;
    int32_t vertical = 0;
    int32_t barStep = 5;  // bar width and window spacing

    int32_t channelLayouts() override { return kThreeChannels; }
    bool initialColor(JQ::FBitmap*, JQ::FBitmap*, JQ::FColorValue& colour,
                      uint16_t& opacity) override;
    void getMargins(int32_t& top, int32_t& bottom, int32_t& left, int32_t& right, int32_t& bandRows,
                    int32_t& writeMode) override;
    bool processBand(JQ::Pinsel::Engine& pinsel, const EffectBand& band) override;

  private:
    int32_t slatIndex_ = 0;
};

class FilterBlindWithData : public FilterBlind {};
