/*
 * Declares the settings and entry points of seven surface filters in two layers. A settings class
 * inherits the constructors of the whole-region base and adds plain public fields with defaults.
 * The class derived from it passes a fixed name to the base and overrides render, which gets the
 * engine and the work rectangle. The fields carry no range checks of their own; where limits exist
 * for such values, the mapping functions apply them.
 */
#pragma once
// The seven curved-surface engines on the whole-region base: each computes a source position
// per output pixel (curve_mappings.h) and writes the bilinear sample there.

#include <array>
#include <cstdint>

#include "filters/engines/filter_common_function.h"
#include "filters/surface/curve_mappings.h"

class FilterSpherize : public FilterCommonFunction {
  public:
    using FilterCommonFunction::FilterCommonFunction;
    // sphereDistance maps a value other than 1 or 2 as the normal sphere, so an unknown type still
    // renders.
    int32_t surfaceType = curve::kSphereNormal;  // engine numbering: 0 normal, 1 fish-eye, 2 flat
    int32_t strength = 0;
};

class FilterRipple : public FilterCommonFunction {
  public:
    using FilterCommonFunction::FilterCommonFunction;
    int32_t waveCount = 1;
    int32_t strength = 1;
    int32_t phase = 0;
    uint8_t insideOnly = 1;
};

class FilterRippleQuarter : public FilterCommonFunction {
  public:
    using FilterCommonFunction::FilterCommonFunction;
    int32_t waveCount = 1;
    int32_t strength = 0;
    int32_t phase = 0;
    int32_t corner = 0;  // engine numbering: 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right
};

class FilterZigzag : public FilterCommonFunction {
  public:
    using FilterCommonFunction::FilterCommonFunction;
    int32_t angle = 0;
    // zigzagAngle counts a wave as 180 degrees of sine between centre and rim, half of what
    // rippleDistance counts as one.
    int32_t waveCount = 1;
};

class FilterEddy : public FilterCommonFunction {
  public:
    using FilterCommonFunction::FilterCommonFunction;
    int32_t angle = 360;
};

class FilterPipe : public FilterCommonFunction {
  public:
    using FilterCommonFunction::FilterCommonFunction;
    curve::PipeSettings pipe;
    // In renderPipe, pixels without a source get the averaged edge colour at full opacity when the
    // wall is on; when it is off they are not written at all.
    uint8_t wall = 0;
};

class FilterRaster : public FilterCommonFunction {
  public:
    using FilterCommonFunction::FilterCommonFunction;
    curve::RasterSettings raster;
    // renderRaster takes a fill of three values, so the fourth has no place in that call.
    std::array<uint16_t, 4> fillColour{};  // red, green, blue, a fourth value
};

class FilterSpherizeWithData : public FilterSpherize {
  public:
    FilterSpherizeWithData() : FilterSpherize("球状変形") {}
    void render(JQ::Pinsel::Engine& engine, const BoundRect& work) override;
};

class FilterRippleWithData : public FilterRipple {
  public:
    FilterRippleWithData() : FilterRipple("単一波紋状変形") {}
    void render(JQ::Pinsel::Engine& engine, const BoundRect& work) override;
};

class FilterRippleQuarterWithData : public FilterRippleQuarter {
  public:
    FilterRippleQuarterWithData() : FilterRippleQuarter("1/4波紋状変形") {}
    void render(JQ::Pinsel::Engine& engine, const BoundRect& work) override;
};

class FilterZigzagWithData : public FilterZigzag {
  public:
    FilterZigzagWithData() : FilterZigzag("ジグザグ") {}
    void render(JQ::Pinsel::Engine& engine, const BoundRect& work) override;
};

class FilterEddyWithData : public FilterEddy {
  public:
    FilterEddyWithData() : FilterEddy("渦巻き") {}
    void render(JQ::Pinsel::Engine& engine, const BoundRect& work) override;
};

class FilterPipeWithData : public FilterPipe {
  public:
    FilterPipeWithData() : FilterPipe("筒状変形") {}
    void render(JQ::Pinsel::Engine& engine, const BoundRect& work) override;
};

class FilterRasterWithData : public FilterRaster {
  public:
    FilterRasterWithData() : FilterRaster("ﾗｽﾀｰ") {}
    int32_t moduleKind() override { return 4; }
    void render(JQ::Pinsel::Engine& engine, const BoundRect& work) override;
};
