#pragma once
// The blur and sharpen engines of the Filter menu on the engine's convolutions.
//
// The edge test is the buffered base's Sobel weighting: a pixel's coverage is scaled by its edge
// strength w (the largest Sobel magnitude over its channels, from covered opaque neighbours), and
// by 0xFFFF - w when the second edge flag inverts it. So "edges only" and "all but edges" weigh
// each pixel by complementary amounts and together make up the whole blur. The weighting reads
// one pixel around each pixel, which widens the margins by one.

#include <cstdint>

#include "engine/filter/convolution/filter_effects.h"
#include "engine/filter/convolution/filter_matrix2.h"
#include "engine/filter/convolution/filter_sharp.h"
#include "filters/engines/filter_named.h"

namespace JQ::Pinsel {

// The round blur only where the edge test finds an edge.
class FilterOutFocusBorder : public FilterOutFocus3 {
  public:
    FilterOutFocusBorder();
    const char* className() const override { return "FilterOutFocusBorder"; }
};

// The round blur everywhere but on edges.
class FilterOutFocusNoborder : public FilterOutFocus3 {
  public:
    FilterOutFocusNoborder();
    const char* className() const override { return "FilterOutFocusNoborder"; }
};

// The sharpening kernel of a strength only on edges.
class FilterSharpBorder : public FilterSharp {
  public:
    FilterSharpBorder();
    const char* className() const override { return "FilterSharpBorder"; }
};

}  // namespace JQ::Pinsel

// Sets a blur's radius (not finite or outside 0..500 clamped first), rebuilds its kernel and lets
// it compute on a grid of steps trunc(radius x 0.1) + 1, interpolating between.
void setFilterBlurRadius(JQ::Pinsel::FilterOutFocus3& blur, float radius);

using FilterShadingGaussWithData = FilterNamed<JQ::Pinsel::FilterOutFocus3>;
using FilterShadingEdgeWithData = FilterNamed<JQ::Pinsel::FilterOutFocusBorder>;
using FilterShadingNoEdgeWithData = FilterNamed<JQ::Pinsel::FilterOutFocusNoborder>;
using FilterUnSharpMaskWithData = FilterNamed<JQ::Pinsel::FilterUnsharp>;
using FilterSharpEdgeWithData = FilterNamed<JQ::Pinsel::FilterSharpBorder>;

// Soft focus whose radius outside 0..1000 changes nothing and asks for no margins.
class FilterSoftFocus : public JQ::Pinsel::FilterSoftWithData {
  public:
    static constexpr int32_t kMaxRadius = 1000;
    explicit FilterSoftFocus(int32_t r) { radius = r; }
    bool radiusInRange() const { return radius >= 0 && radius <= kMaxRadius; }
    void margins(JQ::Pinsel::FilterMargins& m) override {
        if (radiusInRange())
            FilterSoftWithData::margins(m);
        else
            m = JQ::Pinsel::FilterMargins{0, 0, 0, 0, 1, 2};
    }
};
