#pragma once
// The kaleidoscope 2 engine: every pixel shows a point of a square source region, found either
// through mirrored sectors and rings around the area's centre (circle) or through a grid of
// mirrored tiles (square), sampled with reflection at the area's edges.

#include <cstdint>

#include "filters/third/engines/filter_radiation_grad_pixels.h"

// Reflects v into [0, size - 1] as often as needed (0 for a size of 1 or less).
float kaleidoscopeReflect(float v, int32_t size);
int32_t kaleidoscopeReflectIndex(int64_t v, int32_t size);

class FilterKaleidoscope2 : public RadialStoreEngine {
  public:
    static constexpr int32_t kTypeCircle = 0, kTypeSquare = 1;
    static constexpr int32_t kLinesMin = 1, kLinesMax = 90;
    static constexpr int32_t kPercentMin = 0, kPercentMax = 100;
    static constexpr int32_t kSizeMin = 1, kSizeMax = 100;

    explicit FilterKaleidoscope2(const char* name);
    using JQ::Pinsel::Filter::setParams;
    // Type 0 or 1; the other fields are held to the dialog's ranges.
    void setParams(int32_t type, int32_t lines, int32_t left, int32_t top, int32_t size);
    // The mirrored bilinear sample of the stored area.
    void sampleReflected(float x, float y, uint16_t* out) const;
    // The source point of area pixel (x, y).
    void sourcePoint(int32_t x, int32_t y, float& sx, float& sy) const;

  protected:
    void beginRun(int32_t width, int32_t height) override;
    void renderRow(const EffectBand& band, int32_t y) override;

  private:
    int32_t type_ = kTypeCircle;
    int32_t sectors_ = 16;
    float sectorAngle_ = 22.5f;
    int32_t leftPercent_ = 50, topPercent_ = 50, sizePercent_ = 50;
    int32_t width_ = 0, height_ = 0;
    int32_t sourceLeft_ = 0, sourceTop_ = 0, tileWidth_ = 1, tileHeight_ = 1;
};

using FilterKaleidoscope2WithData = FilterKaleidoscope2;
