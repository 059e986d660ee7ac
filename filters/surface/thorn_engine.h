#pragma once
// The thorn engine on the whole-region buffered base: the margins hold 2 S pixels around the
// region so cells that straddle its edges average what lies there. Random directions draw from
// the state the run's new worker thread starts with, so every run repeats them.

#include <cstdint>

#include "engine/filter/buffered/filter_buff.h"
#include "filters/surface/thorn_kernel.h"

class FilterThorn : public JQ::Pinsel::FilterBuffAll {
  public:
    int32_t cellSize = 8;
    int32_t direction = kThornRandom;
    int32_t strength = 30;

    FilterThorn() : FilterBuffAll(0, 0) {}
};

class FilterThornWithData : public FilterThorn {
  public:
    const char* displayName() override { return "尖る"; }
    // Laid over the whole layer; the selection only masks what is written back.
    bool clipToSelection() override { return false; }
    int32_t moduleKind() override { return 4; }
    void margins(JQ::Pinsel::FilterMargins& m) override;
    bool processRows(JQ::Pinsel::Engine& engine, const ::BoundRect& work,
                     const JQ::Pinsel::FilterRows& rows) override;
};
