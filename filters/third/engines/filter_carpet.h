#pragma once
// The carpet engine: on a black ground, every row receives W x 2.5 / L short strokes laid along
// a random swirl field, each coloured from the source pixel where it starts with a random shift
// of hue, saturation and value, and fading into what lies under both of its ends. Seeded with
// the time in seconds, so every run differs.

#include <array>
#include <vector>

#include "filters/third/base/effect_engine.h"
#include "filters/third/engines/carpet_swirl_field.h"

class FilterCarpet : public EffectWholeEngine {
  public:
    FilterCarpet() : EffectWholeEngine("絨毯") {}

    int32_t strokeLength = 8;  // L
    // The dialog's "揺らぎ": carried, but the shifts are the same at every setting.
    int32_t jitter = 50;

    int32_t channelLayouts() override { return kThreeChannels; }
    void render(JQ::Pinsel::Engine& pinsel, const BoundRect& work) override;

    // The stroke colour for a source colour: hue +-30 degrees, saturation and value +-10
    // (three draws in that order).
    static std::array<uint16_t, 3> strokeColour(uint16_t red, uint16_t green, uint16_t blue);

  private:
    // Lays one stroke from (x, y) (area coordinates).
    void layStroke(int32_t x, int32_t y);

    std::array<CarpetSwirl, 16> swirls_{};
    int32_t areaWidth_ = 0, areaHeight_ = 0, areaLeft_ = 0, areaTop_ = 0;
    std::vector<uint16_t> stroke_;  // the working colour of the stroke being laid
};

class FilterCarpetWithData : public FilterCarpet {};
