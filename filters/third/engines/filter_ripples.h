#pragma once
// The ripples engine: every pixel is fetched, bilinearly, from a point pushed towards or away
// from each ripple centre by a sine of its distance. Seeded from a program-wide run counter
// (100 when the program starts), so every run places the ripples anew.

#include <atomic>
#include <vector>

#include "filters/third/base/effect_engine.h"
#include "filters/third/engines/ripples_field.h"

class FilterRipples : public EffectWholeEngine {
  public:
    FilterRipples() : EffectWholeEngine("さざ波") {}

    int32_t waveCount = 3;
    int32_t sizePercent = 50;
    int32_t strengthPercent = 50;

    void render(JQ::Pinsel::Engine& pinsel, const BoundRect& work) override;

    static int32_t runCounter();
    static void setRunCounter(int32_t value);
    const std::vector<Ripple>& ripples() const { return ripples_; }

  private:
    std::vector<Ripple> ripples_;
    static std::atomic<int32_t> runCounter_;
};

class FilterRipplesWithData : public FilterRipples {};
