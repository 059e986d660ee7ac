#pragma once
// The tip part of the painting engine's pen form: the soft brush and the airbrush compute their
// dab from radius, hardness, aspect ratio and angle. The painting engine derives from this class
// and prepares the tip further (scaled and shifted copies) in prepareTip.

#include <memory>

#include "engine/bitmap/planes/fbitmap16.h"

namespace JQ::Pinsel {

class FormBasePen {
  public:
    virtual ~FormBasePen() = default;

    // Replaces the tip: a square 16-bit coverage plane (0 none, 0xFFFF full). Radius in pixels;
    // hardness and aspect in percent (aspect 100 is round and ignores the angle); angle in
    // degrees. Ends with prepareTip(hardness != 100).
    void buildSoftTip(float radius, float hardness, float aspect, float angle);

    // Rebuilds the pen's working data from tipPlane and tipRadius after every build.
    virtual void prepareTip(bool /*subPixel*/) {}

    std::unique_ptr<FBitmap16Bit> tipPlane;
    float tipRadius = 0.0f;  // set only when a new tip was made

  private:
    void buildRoundTip(float radius, int32_t hardness);
    void buildTurnedTip(float radius, int32_t hardness, float aspect, float angle);
};

}  // namespace JQ::Pinsel
