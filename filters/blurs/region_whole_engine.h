#pragma once
// The whole-region effect engines that work over the region as plain planes: the region is
// rendered in one call from its top-left corner, and every tile of the work rectangle is marked
// for writing back.

#include "filters/engines/effect_region.h"
#include "filters/engines/filter_common_function.h"

class RegionWholeEngine : public FilterCommonFunction {
  public:
    using FilterCommonFunction::FilterCommonFunction;
    void render(JQ::Pinsel::Engine& engine, const BoundRect& work) override;
    // The engine's work over the region; the result planes start as the source.
    virtual void renderRegion(const EffectRegion& region, EffectProgress& progress) = 0;
};
