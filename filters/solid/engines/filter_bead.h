#pragma once
// The beads engine: the picture cut into g x g cells, each drawn as a glass bead (a sphere lit
// from the upper left, seen from an eye in front) in the cell's average colour, on black or
// transparent corners. One row of cells per band.

#include <array>
#include <cstdint>

#include "filters/solid/base/light3d.h"
#include "filters/solid/base/rgb48.h"
#include "filters/solid/base/solid_cells.h"
#include "filters/solid/base/vector3.h"
#include "filters/third/base/effect_engine.h"

class FilterBead : public EffectBandEngine {
  public:
    int32_t beadSize = 50;
    int32_t rowsFactor = 1;
    uint8_t transparentBack = 0;
    uint8_t keepTexture = 0;
    int32_t cellCount = 0;
    Vector3 sphereCentre{0.0f, 0.0f, 0.0f};
    float beadRadius = 0.0f;
    std::array<float, 3> beadColour{};
    std::array<float, 3> specularColour{1.0f, 1.0f, 1.0f};
    float shininess = 24.0f;
    Light3D light;

    FilterBead() : EffectBandEngine("ビーズ") {}
    // The band layout; normalises the light vector for the run.
    void getMargins(int32_t& top, int32_t& bottom, int32_t& left, int32_t& right, int32_t& bandRows,
                    int32_t&) override;
    bool processBand(JQ::Pinsel::Engine&, const EffectBand& band) override {
        beadBand(band);
        return true;
    }
    // The band's beads; a layer without three channels is left unchanged.
    void beadBand(const EffectBand& band);

    // Shaded colour of the bead at (x, y) from its centre (y up), beadRadius and beadColour set;
    // false where the view ray misses the bead.
    bool shade(float x, float y, RGB48& out) const;
};

class FilterBeadWithData : public FilterBead {};
