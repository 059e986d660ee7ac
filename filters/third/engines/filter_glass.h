#pragma once
// The glass engine: nine kinds of glass, each a mapping of every pixel to a source position:
// block patterns, sphere, swirl and zigzag lenses on a grid of cells, and four wavy glasses.

#include <cstdint>
#include <vector>

#include "filters/third/engines/filter_displace.h"

// The settings of one glass, clamped to the ranges of its type.
struct GlassSettings {
    int32_t glassType = 0;  // 0..8
    int32_t value1 = 50;    // S: the cell size, wave setting or density
    int32_t value2 = 0;     // M: curvature, twist or strength
    int32_t value3 = 0;     // P3: scale
    int32_t value4 = 0;     // P4: periods

    // Each field pulled to its type's range (a type outside 0..8 to the nearer end).
    static GlassSettings clamped(int32_t type, int32_t v1, int32_t v2, int32_t v3, int32_t v4);
};

class FilterGlass : public FilterDisplace {
  public:
    GlassSettings settings;

    FilterGlass() : FilterDisplace("ガラス") {}
    // The source position of (x, y) in an area of width x height.
    static DisplacePoint glassMap(const GlassSettings& s, int32_t width, int32_t height, int32_t x,
                                  int32_t y);

  protected:
    void prepareMap(int32_t width, int32_t height) override;
    DisplacePoint mapPoint(int32_t x, int32_t y) const override;

  private:
    int32_t width_ = 1, height_ = 1;
    // The sphere glass's scale per place in the cell (row-major, value1 squared), or empty.
    std::vector<float> lensScale_;
};

class FilterGlassWithData final : public FilterGlass {};
