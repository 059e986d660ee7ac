#pragma once
// The picture tiling engine: the area's picture shrunk to a tile of `rate` percent, the tiling
// turned by the angle (clockwise on the screen) and one tile centred on the area. Pass 0 copies
// the area; pass 1 makes the tile (resampled beforehand when it is less than half the area's
// width) and samples it wrapped around.

#include <cstdint>
#include <vector>

#include "filters/third/base/effect_engine.h"
#include "filters/third/base/effect_scratch.h"

// The record's angle reduced into 0..359 (64-bit arithmetic, any int32).
int32_t spreadReducedAngle(int32_t angle);

class FilterSpread : public EffectBandEngine {
  public:
    FilterSpread() : EffectBandEngine("絵で敷き詰める") {}
    using JQ::Pinsel::Filter::setParams;
    // rate: negative raised to 1, above 100 lowered to 100, 0 kept.
    void setParams(int32_t rate, int32_t angle);
    int32_t rate() const { return rate_; }
    int32_t rotation() const { return rotation_; }

    bool opaqueOnly() override { return false; }
    int32_t channelLayouts() override { return kThreeChannels; }
    int32_t passCount() override { return 2; }
    void getMargins(int32_t&, int32_t&, int32_t&, int32_t&, int32_t& bandRows, int32_t&) override;
    bool processBand(JQ::Pinsel::Engine& pinsel, const EffectBand& band) override;

  private:
    void startRun(const EffectBand& band);
    void makeTile();

    int32_t rate_ = 75;
    int32_t rawAngle_ = 0;
    int32_t rotation_ = 0;
    int32_t width_ = 0, height_ = 0;
    int32_t tileWidth0_ = 1, tileHeight0_ = 1;
    int32_t tileWidth_ = 1, tileHeight_ = 1;
    double cosR_ = 1, sinR_ = 0, stepX_ = 1, stepY_ = 0, scale_ = 1;
    int32_t rowCounter_ = 0;
    // Entries of (channel 0, 1, 2, opacity): the area, then the tile (tileWidth_ wide).
    EffectScratch<uint16_t> pixels_;
    std::vector<uint16_t> tile_;
    bool tileIsArea_ = false;  // the tile is the area itself: sampled from pixels_
};

class FilterSpreadWithData : public FilterSpread {};
