#pragma once
// The circle engine: an opaque black ground with a disc of light per g x g cell, in the cell's
// average colour, larger for brighter cells (up to the enlargement a). Discs reach into their
// neighbours and add up. One row of cells per band.

#include <cstdint>

#include "filters/third/base/effect_engine.h"

class FilterCircle : public EffectBandEngine {
  public:
    int32_t cellSize = 16;
    int32_t enlargement = 1;
    int32_t cellCount = 0;
    float baseRadius = 0.0f;
    int32_t sizeCopy = 0, bandOffset = 0, bandCounter = 0;

    FilterCircle() : EffectBandEngine("ｻｰｸﾙ") {}
    // The destination starts as opaque black.
    bool initialColor(JQ::FBitmap*, JQ::FBitmap*, JQ::FColorValue& colour,
                      uint16_t& opacity) override;
    // The band layout and the base radius r0 = sqrt(2 c^2) + 1 with c = (g - 1) / 2.
    void getMargins(int32_t& top, int32_t& bottom, int32_t& left, int32_t& right, int32_t& bandRows,
                    int32_t&) override;
    bool processBand(JQ::Pinsel::Engine&, const EffectBand& band) override {
        circleBand(band);
        return true;
    }
    // The band's discs; a layer of fewer than three channels is left as it is.
    void circleBand(const EffectBand& band);

  private:
    // The rows the buffers hold around a band, from the last margins answer.
    int32_t firstRow_ = 0, endRow_ = 0;
};

class FilterCircleWithData : public FilterCircle {
  public:
    // Laid over the whole layer; the selection only masks what is written back.
    bool clipToSelection() override { return false; }
};
