#pragma once
// 3D geometry: rows of small shaded solids (spheres, cubes, triangular pyramids) over the layer,
// one band of cellSize rows per call. A solid takes a chosen colour or the picture's colour at
// its centre; one light shades them. Spheres are ray-traced per pixel; cubes and pyramids are
// flat-shaded polygons seen in perspective, filled by spans with soft edges. Scattering draws
// from the state the run's new worker thread starts with, so every run places them alike.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/bitmap/values/fcolor16.h"
#include "filters/engines/filter_common_buff.h"
#include "filters/solid/base/rgb48.h"
#include "filters/solid/base/vector3.h"
#include "filters/solid/scene/geometry_band.h"
#include "filters/solid/scene/geometry_face.h"

enum GeometryShape : int32_t {
    kGeometryPyramid = 0,
    kGeometryCube = 1,
    kGeometrySphere = 2,
};

struct GeometrySphere {
    Vector3 centre;
    float radius = 0.0f;
    std::array<float, 3> colourFactors{};
    std::array<float, 3> highlightFactors{1.0f, 1.0f, 1.0f};
    float highlightExponent = 24.0f;
};

struct GeometryLight {
    Vector3 direction;
    std::array<float, 3> colourFactors{};
    std::array<float, 3> ambientFactors{0.3f, 0.3f, 0.3f};
};

// A solid's place in its band and its size.
struct GeometrySolid {
    int32_t px = 0, py = 0, size = 0;
};

class Filter3DGeometry : public FilterCommonBuff {
  public:
    static constexpr float kWordScale = 1.5259022e-05f;
    static constexpr float kEyeDistance = 2000.0f;

    int32_t shapeKind = kGeometrySphere;
    int32_t cellSize = 24;
    int32_t colourMode = 0;
    int32_t scatter = 1;
    int32_t sizeRatio = 5;
    int32_t density = 5;
    JQ::FColor16 solidColour{0, 0, 0, 0xFFFF};
    JQ::FColor16 lightColour{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    Vector3 lightPosition{-0.35f, 0.35f, 0.25f};
    int32_t workWidth = 0, workHeight = 0;
    int32_t bandCounter = 0;
    int32_t solidCounter = 0;
    Vector3 rayDirection;
    Vector3 surfaceNormal;
    GeometrySphere sphere;
    GeometryLight light;
    RGB48 shadedColour;
    int32_t cameraDistance = 0;
    int32_t halfWidth = 0, halfHeight = 0;

    explicit Filter3DGeometry(const char* name) : FilterCommonBuff(name) {}
    using JQ::Pinsel::Filter::setParams;
    // Size clamped to 8..400, ratio to 1..10, density to 1..9.
    void setParams(int32_t shape, int32_t size, int32_t mode, const JQ::FColor16& colour,
                   int32_t scatterFlag, int32_t ratio, int32_t densityValue, const Vector3& lightAt,
                   const JQ::FColor16& lightColourValue);
    // Margins of one cell (two below), a band of cellSize rows per call; restarts the counters.
    void margins(JQ::Pinsel::FilterMargins& m) override;
    bool processRows(JQ::Pinsel::Engine&, const ::BoundRect& work,
                     const JQ::Pinsel::FilterRows& rows) override;
    // Solids cover transparent parts of the layer too: the work area is not cut to its content.
    bool skipsTransparent() override { return false; }

    // The horizontal step between solids, at least 1.
    int32_t solidStep() const;
    // The solids of the current band from left to right, drawing the generator when scattering.
    std::vector<GeometrySolid> placeSolids(int32_t width);
    // Sets band geometry from the work area (camera distance, halves, pyramid orientation).
    void startBand(int32_t width, int32_t height);
    // Draws the band's solids into its buffers and counts the band.
    void drawBand(const GeometryBand& band);

    void pickColour(const GeometrySolid& solid, const GeometryBand& band);
    void drawSphere(const GeometrySolid& solid, const GeometryBand& band);
    float highlight() const;
    void drawCube(const GeometrySolid& solid, const GeometryBand& band);
    void drawPyramid(const GeometrySolid& solid, const GeometryBand& band);
    void drawFaces(const std::vector<GeometryFace>& faces, const GeometryBand& band);

    // The light direction from the solid at (px, py) of the current band.
    Vector3 lightDirectionFor(int32_t px, int32_t py) const;
    // The flat colour of a face with the unit normal n.
    RGB48 faceColour(const Vector3& n) const;

  private:
    void blendPixel(const GeometryBand& band, int64_t x, int64_t y, float coverage,
                    const RGB48& colour) const;
    GeometryCamera camera() const { return {cameraDistance, halfWidth, halfHeight}; }
    void addFace(std::vector<GeometryFace>& faces, const Vector3& centre,
                 const std::array<Vector3, 4>& offsets) const;
    int32_t bufferRows_ = 0;
};

class Filter3DGeometryWithData : public Filter3DGeometry {
  public:
    Filter3DGeometryWithData() : Filter3DGeometry("立体幾何学自動作成") {}
    int32_t moduleKind() override { return 4; }
};
