/*
 * Fills the layer band by band with small lit solids. After setParams, margins resets the counters
 * and prepares the light, and each processRows call then describes its buffers in band coordinates
 * and passes them to drawBand. That places the solids, aims the light at each, picks a colour
 * where needed and draws. The band counter stands for the vertical position in the picture, so
 * bands must come from top to bottom after a margins call.
 */
#include "filters/solid/scene/filter_3d_geometry.h"

#include <algorithm>
#include <cmath>

#include "engine/filter/buffered/filter_buff_geometry.h"
#include "filters/common/runtime_random.h"
#include "filters/solid/scene/scene_vector_ops.h"

namespace {

constexpr int32_t kGeometryTile = 64;

std::array<float, 3> geometryFactors(const JQ::FColor16& c) {
    return {c.red * Filter3DGeometry::kWordScale, c.green * Filter3DGeometry::kWordScale,
            c.blue * Filter3DGeometry::kWordScale};
}

}  // namespace

// The clamps also protect later arithmetic: density 1..9 keeps the divisor in solidStep between
// 0.5 and 1.5, and ratio up to 10 keeps the size modulus in placeSolids at 1 or more. Call this
// before margins, which derives the light factors and margins from these values.
void Filter3DGeometry::setParams(int32_t shape, int32_t size, int32_t mode,
                                 const JQ::FColor16& colour, int32_t scatterFlag, int32_t ratio,
                                 int32_t densityValue, const Vector3& lightAt,
                                 const JQ::FColor16& lightColourValue) {
    shapeKind = shape;
    cellSize = std::clamp(size, 8, 400);
    colourMode = mode;
    solidColour = colour;
    scatter = scatterFlag;
    sizeRatio = std::clamp(ratio, 1, 10);
    density = std::clamp(densityValue, 1, 9);
    lightPosition = lightAt;
    lightColour = lightColourValue;
}

void Filter3DGeometry::margins(JQ::Pinsel::FilterMargins& m) {
    m = JQ::Pinsel::FilterMargins{cellSize, 2 * cellSize, cellSize, cellSize, cellSize, 1};
    bandCounter = 0;
    solidCounter = 0;
    light.colourFactors = geometryFactors(lightColour);
    // The band buffers hold the band's tile row and the whole tiles of both margins.
    bufferRows_ =
        (JQ::Pinsel::marginTiles(m.top) + JQ::Pinsel::marginTiles(m.bottom) + 1) * kGeometryTile;
}

// Size 24 with scattering gives g = 8, so density 1 steps by 16, density 5 by 8 and density 9 by
// 5. The floor of 1 matters for a scattered pyramid of size 8 at density 9, where the step would
// be 0 and the loop in placeSolids would not end.
int32_t Filter3DGeometry::solidStep() const {
    int32_t g = shapeKind == kGeometryPyramid ? cellSize / 2 : cellSize;
    if (scatter) g /= 3;
    const auto step = static_cast<int32_t>(static_cast<double>(g) / ((density - 1) * 0.125 + 0.5));
    return std::max(step, 1);
}

void Filter3DGeometry::startBand(int32_t width, int32_t height) {
    workWidth = width;
    workHeight = height;
    cameraDistance = static_cast<int32_t>(1.5 * std::max(width, height));
    halfWidth = width / 2;
    halfHeight = height / 2;
    // Odd bands start counting at 1, so the parity of the solids' numbers shifts from one band to
    // the next.
    solidCounter = bandCounter & 1;
}

std::vector<GeometrySolid> Filter3DGeometry::placeSolids(int32_t width) {
    std::vector<GeometrySolid> solids;
    const int32_t step = solidStep();
    for (int64_t x = 0; x < width; x += step) {
        GeometrySolid s{static_cast<int32_t>(x), 0, cellSize};
        if (scatter) {
            // For size 24, w is 19, so a solid shifts by -19..18 both ways; at ratio 5 its size
            // falls in 12..24. Position and size are drawn in a fixed order, and changing it would
            // change the layout.
            const int32_t w = 4 * cellSize / 5;
            s.px = runtimeRandom() % (2 * w) + s.px - w;
            s.py = runtimeRandom() % (2 * w) - w;
            s.size = cellSize - runtimeRandom() % (cellSize - cellSize * sizeRatio / 10 + 1);
            // Size 8 at ratio 1 can draw a size of 0, hence the floor.
            s.size = std::max(s.size, 1);
        }
        solids.push_back(s);
    }
    return solids;
}

// Returns the unit vector from the solid to the light, with y pointing up. The light's place is in
// units of the longer side from the centre: in a 400 x 300 area, x = -0.35 puts it 140 left of the
// centre, at column 60. The band counter turns py into a row of the whole work area.
Vector3 Filter3DGeometry::lightDirectionFor(int32_t px, int32_t py) const {
    const auto m = static_cast<float>(std::max(workWidth, workHeight));
    const float w = static_cast<float>(workWidth) / 2.0f, h = static_cast<float>(workHeight) / 2.0f;
    return sceneNormalized(
        {w + m * lightPosition.x - static_cast<float>(px),
         static_cast<float>(cellSize * bandCounter + py) - h + m * lightPosition.y,
         m * lightPosition.z});
}

bool Filter3DGeometry::processRows(JQ::Pinsel::Engine&, const ::BoundRect& work,
                                   const JQ::Pinsel::FilterRows& rows) {
    // Scattered solids fall in the same places in every run (preview and final).
    startRuntimeRandomAsNewThread();
    startBand(work.right - work.left + 1, work.bottom - work.top + 1);
    GeometryBand band;
    band.stride = rows.stride;
    band.source = rows.source;
    band.sourceOpacity = rows.sourceOpacity;
    band.result = rows.result;
    band.resultOpacity = rows.resultOpacity;
    // The row pointers stand at band (0, 0), so the margin before them gets negative coordinates:
    // a buffer starting 24 columns earlier has left = -24.
    band.left = int64_t{rows.bufferX} - rows.x;
    band.right = band.left + rows.stride;
    band.top = int64_t{rows.bufferY} - rows.y;
    band.bottom = band.top + bufferRows_;
    drawBand(band);
    return true;
}

void Filter3DGeometry::drawBand(const GeometryBand& band) {
    for (const GeometrySolid& solid : placeSolids(workWidth)) {
        // Set before drawing, because faceColour reads the direction from the shared light.
        light.direction = lightDirectionFor(solid.px, solid.py);
        if (colourMode == 0) pickColour(solid, band);
        if (shapeKind == kGeometrySphere)
            drawSphere(solid, band);
        else if (shapeKind == kGeometryCube)
            drawCube(solid, band);
        else
            drawPyramid(solid, band);
        ++solidCounter;
    }
    // Counted only after the last solid, since the light direction of this band still needs the
    // old value.
    ++bandCounter;
}

// Samples the middle of a full cell, even when scattering has made the solid smaller. Opaque black
// is set first and stays if the sample is transparent, so no colour carries over from the previous
// solid.
void Filter3DGeometry::pickColour(const GeometrySolid& solid, const GeometryBand& band) {
    const int64_t x = int64_t{solid.px} + cellSize / 2, y = int64_t{solid.py} + cellSize / 2;
    solidColour = JQ::FColor16(0, 0, 0, 0xFFFF);
    // Outside the buffers counts as transparent.
    if (!band.holds(x, y) || band.sourceOpacity[band.at(x, y)] == 0) return;
    std::array<uint16_t, 3> rgb{};
    for (size_t c = 0; c < std::min<size_t>(band.source.size(), 3); ++c)
        rgb[c] = band.source[c][band.at(x, y)];
    solidColour = JQ::FColor16(rgb[0], rgb[1], rgb[2], 0xFFFF);
}

// A face turned away from the light gets only the ambient part. The colour comes from the sphere's
// factors for flat faces too, so these must be set first. A factor of 0.5 under white light with
// diffuse 0.5 and ambient 0.3 gives 0.4 of full scale.
RGB48 Filter3DGeometry::faceColour(const Vector3& n) const {
    const float diffuse = std::max(0.0f, sceneDot(light.direction, {n.x, n.y, -n.z}));
    std::array<uint16_t, 3> out{};
    for (size_t c = 0; c < 3; ++c) {
        const float v =
            std::min(1.0f, (light.colourFactors[c] * diffuse + light.ambientFactors[c]) *
                               sphere.colourFactors[c]);
        out[c] = static_cast<uint16_t>(v * 65535.0f);
    }
    return RGB48(out[0], out[1], out[2]);
}

void Filter3DGeometry::blendPixel(const GeometryBand& band, int64_t x, int64_t y, float coverage,
                                  const RGB48& colour) const {
    if (!band.holds(x, y)) return;
    const float k = std::clamp(coverage, 0.0f, 1.0f);
    const int64_t at = band.at(x, y);
    const std::array<uint16_t, 3> rgb{colour.r, colour.g, colour.b};
    for (size_t c = 0; c < std::min<size_t>(band.result.size(), 3); ++c) {
        uint16_t& v = band.result[c][at];
        v = static_cast<uint16_t>(k * rgb[c] + (1.0f - k) * v);
    }
    uint16_t& o = band.resultOpacity[at];
    // Opacity adds up instead of mixing: coverage 0.5 over 40000 would make 72767 and is capped at
    // 65535.
    o = static_cast<uint16_t>(std::min(65535.0f, k * 65535.0f + o));
}
