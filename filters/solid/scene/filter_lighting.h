#pragma once
// Lighting effects: every pixel's colour is multiplied by the light of the ambient and of each
// lamp at that pixel, and a glow proportional to the lamps' light is added. Row by row; the
// opacity and a fourth channel are not touched.

#include <cstdint>
#include <vector>

#include "filters/engines/filter_common_buff.h"
#include "filters/solid/scene/lighting_lamp.h"

class FilterLighting : public FilterCommonBuff {
  public:
    static constexpr float kGlowDivisor = 30.0f;

    std::vector<LightingLamp> lamps;
    LightingLamp ambientLamp;
    int32_t workWidth = 0, workHeight = 0;
    float glowDivisor = kGlowDivisor;
    int32_t rowCounter = 0;
    LightingConeTable coneTable{};

    // One default spotlight from above the centre and a 30 % white ambient.
    explicit FilterLighting(const char* name);
    void setLamps(const std::vector<LightingLamp>& list, const LightingLamp& ambient,
                  float divisor);
    // One row per call without margins; restarts the row count and rebuilds the cone table.
    void margins(JQ::Pinsel::FilterMargins& m) override;
    bool processRows(JQ::Pinsel::Engine&, const ::BoundRect& work,
                     const JQ::Pinsel::FilterRows& rows) override;
    // The light of the lamps at (X, Y): per channel sums of light x colour, and the plain sum.
    void lightsAt(float X, float Y, std::array<float, 3>& coloured, float& total) const;
};

class FilterLightingWithData : public FilterLighting {
  public:
    FilterLightingWithData() : FilterLighting("照明効果") {}
    int32_t moduleKind() override { return 4; }
};
