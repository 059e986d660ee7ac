#pragma once
// The stone pavement engine: stones are the cells of a jittered grid of seeds (each pixel belongs
// to its nearest seed), shaded as rounded bumps from a blurred height map and coloured from the
// picture at their seed; the joints between them get a grainy mortar grey. Two passes in bands
// of one stone size: pass 0 builds the height map, pass 1 shades.

#include <array>
#include <cstdint>
#include <vector>

#include "filters/third/base/effect_engine.h"
#include "filters/third/base/effect_scratch.h"

struct StoneSeed {
    int32_t x;
    int32_t y;
};

// The height map's byte remapping through the grey stops (0, 0), (700, 0), (1000, 65535).
std::array<uint8_t, 256> stoneRemapTable();

class FilterStonePavement : public EffectBandEngine {
  public:
    FilterStonePavement();
    using JQ::Pinsel::Filter::setParams;
    // size limited to 4..300, joint to 0..100; roundness only through the derived values.
    void setParams(int32_t size, int32_t joint, int32_t roundness);
    int32_t size() const { return size_; }
    int32_t joint() const { return joint_; }
    float jointWidth() const { return jointWidth_; }
    int32_t blurRadius() const { return blurRadius_; }
    float lightGain() const { return lightGain_; }

    bool opaqueOnly() override { return false; }
    int32_t channelLayouts() override { return kThreeChannels; }
    int32_t passCount() override { return 2; }
    void getMargins(int32_t& top, int32_t& bottom, int32_t& left, int32_t& right, int32_t& bandRows,
                    int32_t&) override;
    bool processBand(JQ::Pinsel::Engine& pinsel, const EffectBand& band) override;

    // For tests: the run's seeds and height map after pass 0.
    const std::vector<StoneSeed>& seeds() const { return seeds_; }
    std::span<const uint8_t> heightMap() const { return heightMap_.values(); }

  private:
    struct Nearest {
        int64_t first;
        int64_t second;
    };
    void startRun(const EffectBand& band);
    int32_t candidates(int32_t x, int32_t y, std::array<int64_t, 9>& out) const;
    Nearest nearestSeeds(int32_t x, int32_t y, const std::array<int64_t, 9>& list,
                         int32_t count) const;
    // Pass 0's stone factor of each pixel of row y as a height byte (joints 0, stone tops 255).
    void factorRow(int32_t y, uint8_t* out) const;
    int32_t heightAt(int64_t x, int64_t y) const;
    void shadeRow(const EffectBand& band, int32_t i);

    int32_t size_ = 30;
    int32_t joint_ = 25;
    int32_t roundness_ = 50;
    float jointWidth_ = 1.0f;
    int32_t blurRadius_ = 4;
    float lightGain_ = 1.0f;
    int32_t width_ = 0;
    int32_t height_ = 0;
    int32_t cellsX_ = 1;
    int32_t cellsY_ = 1;
    float farDistance_ = 0.0f;
    int32_t bandCounter_ = 0;
    std::vector<StoneSeed> seeds_;
    EffectScratch<uint8_t> heightMap_;  // width_ x height_
};

class FilterStonePavementWithData : public FilterStonePavement {};
