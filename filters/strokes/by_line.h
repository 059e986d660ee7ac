#pragma once
// The line-drawing engine: straight lines of colours picked at random from the image, each
// turned by its colour's hue in steps, over the whole region.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "filters/engines/effect_region.h"
#include "filters/strokes/stroke_row_bands.h"

struct ByLineParams {
    int32_t length = 30;     // 4 .. 500
    int32_t divisions = 16;  // 1 .. 180
    int32_t baseAngle = 0;   // 0 .. 179
};

// A degree angle reduced into 0 .. 179 in 64 bits.
int32_t byLineAngle(int64_t degrees);
// Lines per progress step: W / (length / 4), at least 25.
int32_t byLineLinesPerStep(int32_t width, int32_t length);
// The quantised hue angle q of a colour (0 for greys and black).
int32_t byLineHueAngle(uint16_t red, uint16_t green, uint16_t blue, int32_t divisions);

// sin of whole degrees 0 .. 179 in entries 0 .. 179, cos in 180 .. 359.
using ByLineTable = std::array<double, 360>;

// H rounds of lines with the thread's generator, H steps in all; three channels only. The lines
// of a batch of rounds are painted band of rows by band of rows (see StrokeRowBands).
void renderByLines(const ByLineParams& params, const ByLineTable& table, const EffectRegion& planes,
                   const std::function<void()>& step, const StrokeBatching& batching = {});

class FilterByLineWithData : public JQ::Pinsel::FilterBuffAll {
  public:
    explicit FilterByLineWithData(const ByLineParams& params);
    const char* displayName() override { return "線描"; }
    // Laid over the whole layer; the selection only masks what is written back.
    bool clipToSelection() override { return false; }
    int32_t moduleKind() override { return 4; }
    bool processRows(JQ::Pinsel::Engine& engine, const ::BoundRect& work,
                     const JQ::Pinsel::FilterRows& rows) override;
    const ByLineParams& params() const { return params_; }
    const ByLineTable& table() const { return *table_; }

  private:
    ByLineParams params_;
    std::unique_ptr<ByLineTable> table_;
};
