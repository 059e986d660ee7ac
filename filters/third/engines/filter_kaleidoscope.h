#pragma once
// The kaleidoscope engine: around the area's centre, 2^divisions equal segments each repeat one
// wedge of the picture, every other one mirrored; with reflect the corners outside the inscribed
// diamond fold back in. Pass 0 copies the area, pass 1 samples it (mirrored at the edges).

#include <cstdint>
#include <span>
#include <vector>

#include "filters/third/base/effect_engine.h"
#include "filters/third/base/effect_scratch.h"

// Where an output pixel of the area takes its colour from.
struct KaleidoscopeGeometry {
    int32_t divisions = 4;
    float segmentAngle = 22.5f;
    int32_t angle = 45;
    int32_t reflect = 0;
    float cx = 1.0f;  // (W - 1) / 2, 1 when that is 0
    float cy = 1.0f;

    // Also builds the per-column values every row shares.
    void setArea(int32_t width, int32_t height);
    // The source points of row y, one per column of the area.
    void mapRow(int32_t y, std::span<float> sx, std::span<float> sy) const;

  private:
    // The source point for the offsets (dx, dy) of the circle, whose direction is `turn`
    // (atan2 (dx, dy) in radians) and whose length is r.
    void sourcePoint(float turn, float r, float& sx, float& sy) const;

    // Per column: dx after the aspect scaling, and |x - cx| / cx for the diamond test.
    std::vector<float> columnDx_;
    std::vector<float> columnShare_;
    // Whether column W - 1 - x has exactly the negated dx of column x (not so for W = 1, whose
    // cx is replaced).
    bool columnsMirrored_ = false;
};

// fmod (t, segment) for 0 <= t <= 360 and a segment of 360 / 2^n (n 1..10), without the division
// loop of fmod: the result is exact, so it has the same bits.
inline float kaleidoscopeRemainder(float t, float segment) {
    // For these segments the single-precision quotient never rounds up to the next whole number
    // (checked for every float from 0 to 360), so its whole part is the floor; that times the
    // segment (at most 2^10 x 45 x 2^(3 - n)) is exact, and so is the difference, a multiple of
    // t's last place no larger than t. The whole part goes through an int so that t = -0 keeps
    // its sign, as in fmod.
    return t - static_cast<float>(static_cast<int32_t>(t / segment)) * segment;
}

// The record's float angle as whole degrees: a non-finite angle is 0, one beyond int32 is held at
// its bound; negative values gain 360 at most twice, then 360 or more loses 360 once.
int32_t kaleidoscopeAngle(float recordAngle);

class FilterKaleidoscope : public EffectBandEngine {
  public:
    FilterKaleidoscope() : EffectBandEngine("万華鏡") {}
    using JQ::Pinsel::Filter::setParams;
    // divisions limited to 1..10; the angle already reduced.
    void setParams(int32_t divisions, int32_t angle, int32_t reflect);
    const KaleidoscopeGeometry& geometry() const { return geometry_; }

    bool opaqueOnly() override { return false; }
    int32_t passCount() override { return 2; }
    void getMargins(int32_t&, int32_t&, int32_t&, int32_t&, int32_t& bandRows, int32_t&) override;
    bool processBand(JQ::Pinsel::Engine& pinsel, const EffectBand& band) override;

  private:
    void sampleRow(const EffectBand& band);

    KaleidoscopeGeometry geometry_;
    int32_t width_ = 0;
    int32_t height_ = 0;
    int32_t channels_ = 0;
    int32_t rowCounter_ = 0;
    // H rows of W pixels, each channels + 1 values (colours, then the opacity).
    EffectScratch<uint16_t> pixels_;
    // The current row's source points.
    std::vector<float> sourceX_;
    std::vector<float> sourceY_;
};

class FilterKaleidoscopeWithData : public FilterKaleidoscope {};
