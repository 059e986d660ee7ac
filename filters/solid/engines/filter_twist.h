#pragma once
// The twist engine: the picture cut into d x d cells, each turned by 90, 180 or 270 degrees (or
// a random one of these per cell). One row of cells per band; the last cell of a row reaches
// into the right margin. Opacity follows the selection of the cell's first column, so the
// unselected part of a turned cell becomes transparent.

#include <cstdint>

#include "filters/third/base/effect_engine.h"

enum TwistDirection : int32_t {
    kTwist90 = 0,
    kTwist180 = 1,
    kTwist270 = 2,
    kTwistRandom = 3,
};

class FilterTwist : public EffectBandEngine {
  public:
    int32_t direction = kTwist90;
    int32_t cellSize = 43;

    FilterTwist() : EffectBandEngine("ツイスト") {}
    void getMargins(int32_t& top, int32_t& bottom, int32_t& left, int32_t& right, int32_t& bandRows,
                    int32_t&) override;
    bool processBand(JQ::Pinsel::Engine&, const EffectBand& band) override {
        turnBand(band);
        return true;
    }
    // The band's cells; a direction outside 0..3 turns nothing.
    void turnBand(const EffectBand& band);
};

class FilterTwistWithData : public FilterTwist {};
