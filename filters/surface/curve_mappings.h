#pragma once
// The displacement maps of the curved-surface modes: for an output pixel, where its sample comes
// from. All arithmetic is single precision with angles in degrees, as the dialog's numbers are
// defined; the render loops (curve_render.h) walk the pixels and do the sampling.

#include <cstdint>

namespace curve {

inline constexpr float kDegToRad = 3.1415927f / 180.0f;
inline constexpr float kRadToDeg = 180.0f / 3.14159265358979f;

// A source position relative to the work rectangle's top-left.
struct SourcePoint {
    float x = 0;
    float y = 0;
};

// An offset from the centre in the ellipse-normalised space of the radial modes.
struct RadialOffset {
    float u = 0;
    float v = 0;
    float d = 0;    // |(u, v)|
    float rho = 0;  // the normalising radius
};

// Output pixel (x, y) of a rectangle with half axes rx, ry as a normalised offset.
RadialOffset normalisedOffset(int32_t x, int32_t y, int32_t rx, int32_t ry);
// Undoes the stretch of normalisedOffset on a new offset (u, v).
void undoStretch(float& u, float& v, int32_t rx, int32_t ry);
// The offset with direction (u, v) at the new distance t (d = |(u, v)| != 0).
void radialRescale(float u, float v, float d, float t, float& outU, float& outV);
// The cosine and sine of a turn by phi degrees.
struct Turn {
    float c = 1;
    float s = 0;
};
Turn turnOf(float phiDegrees);
// (u, v) turned by t.
void rotateOffset(float u, float v, const Turn& t, float& outU, float& outV);

// Sphere surface types as the engine numbers them.
enum SphereType : int32_t { kSphereNormal = 0, kSphereFishEye = 1, kSphereFlat = 2 };

// The new distance of a sphere pixel at relative distance l = d / rho (0 < l <= 1).
float sphereDistance(int32_t type, int32_t strength, float rho, float l);
// The ripple's new distance for a pixel at d (d != 0).
float rippleDistance(int32_t waves, int32_t strength, float d, float rho);
// The swirl's and the zigzag's turn in degrees at distance d; 0 when rho is 0.
float swirlAngle(int32_t angle, float d, float rho);
float zigzagAngle(int32_t angle, int32_t waves, float d, float rho);

// The quarter ripple's source for pixel (x, y) of a W x H rectangle, whole pixels, relative to
// the rectangle's top-left; corner 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right.
SourcePoint quarterRippleSource(int32_t x, int32_t y, int32_t width, int32_t height, int32_t corner,
                                int32_t waves, int32_t strength);

// Pipe settings: direction 0 axis horizontal, 1 vertical.
struct PipeSettings {
    int32_t direction = 0;
    int32_t viewpoint = 0;
    int32_t curvature = 0;
};

// The pipe's source for pixel (x, y) of a W x H rectangle, the end rule applied; false when the
// source lies outside the rectangle (the wall or the layer's value shows).
bool pipeSource(const PipeSettings& pipe, int32_t x, int32_t y, int32_t width, int32_t height,
                SourcePoint& out);

// Raster settings, the wave flags as bit 0 vertical and bit 1 horizontal.
struct RasterSettings {
    int32_t verticalCount = 0;
    int32_t horizontalWidth = 0;
    int32_t horizontalCount = 0;
    int32_t verticalWidth = 0;
    int32_t waveFlags = 0;
    int32_t treatment = 0;
};

enum RasterTreatment : int32_t {
    kRasterClear = 0,
    kRasterWrap = 1,
    kRasterEdge = 2,
    kRasterColour1 = 3,
    kRasterColour2 = 4,
    kRasterBackground = 5,
};

// The amplitude of a wave: extent x (width / 3) / 100 in 64 bits, so no width wraps.
int64_t rasterAmplitude(int32_t extent, int32_t widthPercent);
// The raster's source for pixel (x, y) before the background treatment.
SourcePoint rasterSource(const RasterSettings& raster, int32_t x, int32_t y, int32_t width,
                         int32_t height, int64_t ampV, int64_t ampH);
// The vertical wave's sine on row y (0 without the vertical wave): what rasterSource takes from
// the row, so a row's pixels can share it through rasterSourceInRow.
float rasterRowWave(const RasterSettings& raster, int32_t y, int32_t height);
SourcePoint rasterSourceInRow(const RasterSettings& raster, int32_t x, int32_t y, int32_t width,
                              int32_t height, int64_t ampV, int64_t ampH, float rowWave);
// A source outside the rectangle moved inside by wrapping (remainder) or clamping to the edge.
SourcePoint wrapInside(SourcePoint p, int32_t width, int32_t height);
SourcePoint clampInside(SourcePoint p, int32_t width, int32_t height);

// A position bounded for the sampler and integer conversions: NaN gives the fallback, values
// beyond +-2^24 are held there (the sampler clamps them to the rectangle anyway).
float boundedCoordinate(float v, float fallback);

}  // namespace curve
