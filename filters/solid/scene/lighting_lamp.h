#pragma once
// A lamp as the lighting engine uses it: the record's values with every piece of geometry the
// per-pixel light needs (axis, aim point, cone cosines, the parallel beam's footprint) computed
// once at construction.

#include <array>
#include <cstdint>

#include "filters/solid/base/rgb48.h"
#include "filters/solid/base/vector3.h"
#include "filters/solid/scene/lighting_source.h"

// The spotlight's soft edge: a Gaussian of 100 entries falling from 1.0 at entry 99; entries 0
// and 1 are 0.
using LightingConeTable = std::array<float, 100>;
LightingConeTable lightingConeTable();

struct LightingPoint {
    float x = 0.0f;
    float y = 0.0f;
};

class LightingLamp {
  public:
    static constexpr float kPercent = 0.0099999998f;
    static constexpr float kWordScale = 1.5259022e-05f;

    Vector3 position;  // (x, y, -height): the picture is the plane z = 0
    int32_t kind = kLightingSpot;
    float tilt = 0.0f;     // degrees from the picture's normal
    float azimuth = 0.0f;  // degrees, 0 up, 90 right
    float intensity = 0.0f;
    RGB48 colour;
    float spread = 0.0f;  // spotlight: cone angle in degrees; others: beam width in pixels
    float exponent = 1.0f;
    std::array<float, 3> colourFactors{};
    float factorSpare = 0.0f;
    RGB48 colourWords;
    Vector3 direction;
    float innerCosine = 1.0f;
    float outerCosine = 1.0f;
    std::array<LightingPoint, 4> footprint{};
    float boxMinX = 0.0f, boxMinY = 0.0f, boxMaxX = 0.0f, boxMaxY = 0.0f;
    uint8_t flag = 0;
    LightingPoint aim;

    LightingLamp() = default;
    LightingLamp(int32_t kind, Vector3 position, float tilt, float azimuth, float intensity,
                 RGB48 colour, float spread, float exponent);
    // The lamp as the command builds it from a record block; the ambient takes the cone angle as
    // its spread whatever its kind.
    static LightingLamp fromSource(const LightingSource& source, bool ambient);

    // The light this lamp gives the picture at (X, Y) (x right, y up, from the work area's centre).
    float lightAt(float X, float Y, const LightingConeTable& table) const;

  private:
    float spotLight(float X, float Y, const LightingConeTable& table) const;
    float parallelLight(float X, float Y) const;
    float pointLight(float X, float Y) const;
    float largestCoordinate() const;
};
