#pragma once
// The kaleidoscope engine: around the area's centre, 2^divisions equal segments each repeat one
// wedge of the picture, every other one mirrored; with reflect the corners outside the inscribed
// diamond fold back in. Pass 0 copies the area, pass 1 samples it (mirrored at the edges).

#include <cstdint>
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

    void setArea(int32_t width, int32_t height);
    void mapPoint(float x, float y, float& sx, float& sy) const;
};

// The record's float angle as whole degrees: a non-finite angle is 0, one beyond int32 is held at
// its bound; negative values gain 360 at most twice, then 360 or more loses 360 once.
int32_t kaleidoscopeAngle(float recordAngle);

class FilterKaleidoscope : public EffectBandEngine {
  public:
    FilterKaleidoscope() : EffectBandEngine("万華鏡") {}
    // divisions limited to 1..10; the angle already reduced.
    void setParams(int32_t divisions, int32_t angle, int32_t reflect);
    const KaleidoscopeGeometry& geometry() const { return geometry_; }

    bool opaqueOnly() override { return false; }
    int32_t passCount() override { return 2; }
    void getMargins(int32_t&, int32_t&, int32_t&, int32_t&, int32_t& bandRows, int32_t&) override;
    bool processBand(JQ::Pinsel::Engine& pinsel, const EffectBand& band) override;

  private:
    KaleidoscopeGeometry geometry_;
    int32_t width_ = 0;
    int32_t height_ = 0;
    int32_t channels_ = 0;
    int32_t rowCounter_ = 0;
    // H rows of W pixels, each channels + 1 values (colours, then the opacity).
    EffectScratch<uint16_t> pixels_;
};

class FilterKaleidoscopeWithData : public FilterKaleidoscope {};
