#pragma once
// The bubble engine: the area becomes a black ground covered with overlapping bubbles, each a disc
// showing the picture behind it magnified as through a lens, lit by five fixed lights and softened
// at its rim. The generator is not seeded: every run starts it as its new worker thread does,
// so every run draws the same bubbles.

#include <array>
#include <cstdint>
#include <vector>

#include "filters/engines/filter_common_function.h"
#include "filters/third/base/effect_engine.h"

// What a pixel of a bubble owes to its place in the disc alone: its distance from the centre, the
// magnification, the diffuse light and each light's reflected direction.
struct BubbleSpot {
    float dist = 0.0f;
    float m = 0.0f;
    float diffuse = 0.0f;
    std::array<std::array<float, 3>, 5> reflected{};
};

class FilterBubble : public EffectEngineHooks<FilterCommonFunction> {
  public:
    FilterBubble() : EffectEngineHooks<FilterCommonFunction>("ﾊﾞﾌﾞﾙ") { setParams(64, 50, 50); }
    using JQ::Pinsel::Filter::setParams;
    // size at least 1 (the command refuses smaller ones) and at most 200; variation and distortion
    // limited to 1..100.
    void setParams(int32_t size, int32_t variation, int32_t distortion);
    int32_t size() const { return size_; }
    int32_t variation() const { return variation_; }
    int32_t distortion() const { return distortion_; }
    int32_t minDiameter() const { return minDiameter_; }
    float refractionDivisor() const { return refractionDivisor_; }

    int32_t channelLayouts() override { return kThreeChannels; }
    void render(JQ::Pinsel::Engine& engine, const BoundRect& work) override;

  private:
    static constexpr int64_t kShapeBudget = int64_t{64} << 20;
    const std::vector<BubbleSpot>& shapeFor(int32_t d);
    void drawBubble(const BoundRect& work, int32_t a, int32_t b);

    std::vector<std::vector<BubbleSpot>> shapes_;  // by diameter, when they fit the budget
    std::vector<BubbleSpot> scratchShape_;

    int32_t size_ = 64;
    int32_t variation_ = 50;
    int32_t distortion_ = 50;
    int32_t minDiameter_ = 36;
    float refractionDivisor_ = 26.666668f;
};

class FilterBubbleWithData : public FilterBubble {};
