#pragma once
// The base of the effect engines that need the whole work area at once: the buffered driver
// loads every tile of the area, the engine renders the region in one call, and every tile of
// the area is written back.

#include <string>

#include "engine/filter/buffered/filter_buff.h"
#include "filters/blurs/effect_region.h"

class EffectWholeEngine : public JQ::Pinsel::FilterWhole {
  public:
    // A null name leaves the name empty.
    explicit EffectWholeEngine(const char* name) : name_(name ? name : "") {}
    const char* displayName() override { return name_.c_str(); }
    bool processWhole(JQ::Pinsel::Engine& engine, const ::BoundRect& work,
                      const JQ::Pinsel::FilterRows& rows) override;
    // The engine's work over the region; the result planes start as the source.
    virtual void renderRegion(const EffectRegion& region, EffectProgress& progress) = 0;

  private:
    std::string name_;
};
