#pragma once
// The loop the shake and glass engines share: every pixel of the work area takes the bilinear
// sample of the picture at a mapped position, held inside the area (a position that is not a
// number counts as the area's top-left edge). Progress steps once per row.

#include <cstdint>

#include "filters/third/base/effect_engine.h"

// A source position relative to the area's top-left corner.
struct DisplacePoint {
    float x = 0;
    float y = 0;
};

class FilterDisplace : public EffectWholeEngine {
  public:
    using EffectWholeEngine::EffectWholeEngine;
    void render(JQ::Pinsel::Engine& engine, const BoundRect& work) override;

  protected:
    // Called once per run before the first mapPoint, with the area's size.
    virtual void prepareMap(int32_t width, int32_t height) = 0;
    // Called before the first mapPoint of each row y.
    virtual void prepareRow(int32_t /*y*/) {}
    virtual DisplacePoint mapPoint(int32_t x, int32_t y) const = 0;
};
