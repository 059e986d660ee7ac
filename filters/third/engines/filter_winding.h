#pragma once
// The winding engine: every pixel is displaced by the summed swirl field and sampled bilinearly
// from the source there. Layout 0 lays a row of small swirls per grid row (each pixel feels
// the four around it); layout 2 spreads sixteen swirls as large as the picture. Seeded from a
// program-wide run counter, so every run differs.

#include <atomic>
#include <vector>

#include "filters/third/base/effect_engine.h"
#include "filters/third/engines/carpet_swirl_field.h"

enum WindingLayout : int32_t {
    windingGridRows = 0,
    windingSixteen = 2,
};

class FilterWinding : public EffectWholeEngine {
  public:
    FilterWinding() : EffectWholeEngine("うねる") {}

    int32_t layout = windingSixteen;
    int32_t strength = 50;
    int32_t gridSize = 32;
    float twistAmplitude = 360.0f;  // strength x 7.2 degrees

    void render(JQ::Pinsel::Engine& pinsel, const BoundRect& work) override;

    // The run counter that seeds the next run (0 when the program starts).
    static int32_t runCounter();
    static void setRunCounter(int32_t value);

    // The swirls of the last run (the grid layout's two rows as they were at its last row).
    const std::vector<CarpetSwirl>& swirls() const { return swirls_; }

  private:
    void placeSixteen(int32_t w, int32_t h, int32_t c);
    void renewGridRow(int32_t row, int32_t n, int32_t c);

    std::vector<CarpetSwirl> swirls_;
    static std::atomic<int32_t> runCounter_;
};

class FilterWindingWithData : public FilterWinding {};
