#pragma once
// The radial gradation engine: rings around a centre and radial lines through it cut the area
// into cells; each cell takes the colours sampled at its two outer corners, flat or as a
// gradation running round the centre.

#include <array>
#include <cstdint>
#include <vector>

#include "filters/third/engines/filter_radiation_grad_pixels.h"

// Degrees clockwise from straight up of the offset (dx, dy) from a centre, in [0, 360).
float radialAngle(float dx, float dy);

// The point (x, y), seen from the centre, moved back onto the border of a W x H picture along
// its ray when it lies outside; non-finite results count as 0.
void projectToBorder(float centreX, float centreY, int32_t width, int32_t height, float& x,
                     float& y);

class FilterRadiationGrad : public RadialStoreEngine {
  public:
    // The dialog's ranges; fields outside them are held to the nearest bound.
    static constexpr int32_t kCentreMin = 0, kCentreMax = 100;
    static constexpr int32_t kSectorsMin = 2, kSectorsMax = 180;
    static constexpr int32_t kRingSizeMin = 1, kRingSizeMax = 1000;

    explicit FilterRadiationGrad(const char* name);
    using JQ::Pinsel::Filter::setParams;
    void setParams(int32_t centreX, int32_t centreY, int32_t sectors, int32_t ringSize,
                   int32_t gradation);
    int32_t sectors() const { return sectors_; }
    int32_t ringSize() const { return ringSize_; }

  protected:
    void beginRun(int32_t width, int32_t height) override;
    void renderRow(const EffectBand& band, int32_t y) override;

  private:
    int32_t centreXPercent_ = 50;
    int32_t centreYPercent_ = 50;
    int32_t sectors_ = 32;
    int32_t gradation_ = 0;
    int32_t ringSize_ = 32;
    float centreX_ = 0;
    float centreY_ = 0;
    // Per sector index: sine and cosine of the cell's first and second edge.
    std::vector<std::array<float, 4>> edgeTrig_;
};

using FilterRadiationGradWithData = FilterRadiationGrad;
