#pragma once
// A slider whose track is a wide colour ramp painted by the parent (notification 1), with the
// thumbs below or beside it.

#include "ui/controls/slider_custom_simple.h"

class FCustomColorSlider : public FCustomSimpleSlider {
  public:
    using FCustomSimpleSlider::FCustomSimpleSlider;

    void getRects(SliderRect& track, SliderRect& band, SliderRect thumbs[3],
                  const SliderRect& client) const override;
    void drawSlider(QPainter& painter, const SliderRect& client) override;

    // The ramp rectangle sent with notification 1: the track shrunk by 2 pixels on every side.
    SliderRect rampRect() const;
};
