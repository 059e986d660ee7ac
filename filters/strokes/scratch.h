#pragma once
// The scratch engine: short diagonal bands of colours picked at random from the image, crossing
// at random, over the whole region.

#include <cstdint>
#include <functional>

#include "filters/engines/effect_region.h"
#include "filters/strokes/stroke_row_bands.h"

// Stroke length base K = length + 3 and half band width K / 2 for a length of 1 .. 20.
struct ScratchParams {
    int32_t base = 10;
    int32_t half = 5;
};

// Draws H / 20 rounds of W scratches with the thread's generator; H / 20 steps in all. The
// scratches of a batch of rounds are painted band of rows by band of rows (see StrokeRowBands).
void renderScratches(const ScratchParams& params, const EffectRegion& planes,
                     const std::function<void()>& step, const StrokeBatching& batching = {});

class FilterScratchWithData : public JQ::Pinsel::FilterBuffAll {
  public:
    explicit FilterScratchWithData(const ScratchParams& params) : params_(params) {}
    const char* displayName() override { return "ひっかく"; }
    int32_t moduleKind() override { return 4; }
    bool processRows(JQ::Pinsel::Engine& engine, const ::BoundRect& work,
                     const JQ::Pinsel::FilterRows& rows) override;
    const ScratchParams& params() const { return params_; }

  private:
    ScratchParams params_;
};
