#pragma once
// The command panel's slider: the same behaviour as FCustomSimpleSlider with a flatter look (the
// whole control face-coloured, a three-tone groove).

#include "ui/controls/slider_custom_simple.h"

class FCustomSimpleSlider2 : public FCustomSimpleSlider {
  public:
    using FCustomSimpleSlider::FCustomSimpleSlider;

    void drawSlider(QPainter& painter, const SliderRect& client) override;
};
