#pragma once
// The stained glass engine: a Voronoi partition of one random seed per grid cell, each piece in
// the mean colour around its seed (optionally shifted in hue and saturation across the piece),
// with dark leading along the borders. The result is opaque. getMargins seeds runtimeRandom with
// the time in seconds, so every run makes new pieces.

#include <cstdint>
#include <vector>

#include "filters/third/base/effect_engine.h"

class FilterStainedGlass : public EffectBandEngine {
  public:
    int32_t cellSize = 30;    // 4..300
    int32_t edgeRatio = 25;   // 0..100
    uint8_t colourShift = 1;  // vary the colour across each piece
    float halfWidth = 0.5f;   // half the leading's width in pixels

    FilterStainedGlass() : EffectBandEngine("ステンドグラス") {}
    bool opaqueOnly() override { return false; }
    int32_t channelLayouts() override { return kThreeChannels; }
    void getMargins(int32_t& top, int32_t& bottom, int32_t& left, int32_t& right, int32_t& bandRows,
                    int32_t& writeMode) override;
    bool processBand(JQ::Pinsel::Engine& pinsel, const EffectBand& band) override;

    struct Seed {
        int32_t x, y;
    };
    // The seeds of the current run, row-major over the grid.
    const std::vector<Seed>& seeds() const { return seeds_; }

    // The leading's half-width for a cell size and edge ratio.
    static float halfWidthOf(int32_t cellSize, int32_t edgeRatio);
    // The border weight from the distance to a bisector: 1 keeps the piece colour, 0..1 darkens
    // or blends, below 0 is inside the leading.
    static float borderWeight(float t, float distance, int32_t edgeRatio, float halfWidth,
                              bool& inside);

  private:
    std::vector<Seed> seeds_;
    int32_t cols_ = 1, rows_ = 1;
};

class FilterStainedGlassWithData final : public FilterStainedGlass {};
