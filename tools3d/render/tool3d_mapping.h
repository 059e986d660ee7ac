#pragma once
// The mapping tool's renderer: the scene the set-up builds from a primitive, a size, view
// angles, a tile count, a colour, a light and a picture, and the drawing of that scene into an
// RGBA frame buffer (4 bytes r, g, b, a per pixel, rows top down, alpha = coverage).
// The sphere and the disc are ray-cast; the polyhedra and plates are scan-converted faces,
// textured per pixel by inverting the projection.

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include "engine/bitmap/geometry/bound_rect.h"
#include "engine/bitmap/values/fcolor16.h"
#include "filters/solid/base/light3d.h"
#include "filters/solid/base/vector3.h"
#include "tools3d/scene/mesh.h"
#include "tools3d/scene/texture_picture.h"

struct Texel {
    uint8_t r = 0, g = 0, b = 0, a = 0;
};

class Tool3DMapping {
  public:
    // progressMode values.
    enum Progress : int32_t { kFinal = -1, kPreview = 0, kStop = 1 };

    // One set-up for a 400 x 400 sphere without picture, so nothing is sized yet.
    Tool3DMapping();
    virtual ~Tool3DMapping() = default;
    Tool3DMapping(const Tool3DMapping&) = delete;
    Tool3DMapping& operator=(const Tool3DMapping&) = delete;

    // The scene: sizes, eye distance, repeats, view trigonometry, light direction, output
    // size. The picture is held by the renderer until the next set-up.
    void setUp(int32_t primitiveIndex, IntPoint requested, Vector3 angles, int32_t tiles,
               bool tiled, JQ::FColor16 base, const Light3D& sceneLight, int32_t texWidth,
               int32_t texHeight, TexturePicture pixels);
    // The view rotation of a point, in place.
    void transform(Vector3& p) const;
    // The screen point of an eye-space point.
    IntPoint project(const Vector3& p) const;
    void setSize(int32_t w, int32_t h);
    BoundRect faceBounds(const MeshVertex (&v)[4]) const;

    // Grows pixelBuffer to outWidth x outHeight and clears it.
    void clearBuffer();
    // Draws the scene (caller: set-up done, buffer cleared, minRow/maxRow preset, progressMode
    // 0 or -1, colorMode set).
    void render();

    // --- texture sampling and lighting
    void wrapTexelPoint(float& x, float& y);
    Texel fetchTexel(int32_t x, int32_t y);
    Texel fetchTiledTexel(int32_t x, int32_t y, float uCoord, float vCoord);
    static int32_t floorToInt(float v);
    int32_t sampleBilinear(float x, float y, uint8_t (&out)[3]);
    int32_t sampleTiled(float x, float y, uint8_t (&out)[3], float uCoord, float vCoord);
    void sampleSphere(const Vector3& p);
    void shadeFacePixel(float u, float v);
    void sampleDisc(const Vector3& p, float distance, float radius);
    void shadeDiscPixel(const Vector3& p, float distance, float radius);
    float sphereHighlight() const;
    void combineLight(float (&out)[3], float diffuse, float highlight) const;

    // --- rasteriser
    bool castSphere();
    void renderCube();
    void renderTrianglePyramid();
    void renderSquarePyramid();
    void renderOctahedron();
    void renderDisc();
    void castDisc(const MeshFace& face, float radius);
    void renderPlate();
    void renderTrianglePlate();
    void drawFaces(const MeshFaceList& faces);
    static void plotPixel(void* context, int x, int y, int coverage);
    static void plotSpan(void* context, int x0, int x1, int y, int coverage);
    Vector3 hitFacePlane(int32_t x, int32_t y) const;
    void prepareFace();
    void updateFaceBounds();
    Vector3 toFaceFrame(const Vector3& p, const Vector3& pivot) const;
    Vector3 unrotateView(const Vector3& p, const Vector3& pivot) const;
    static Vector3 rotateByFaceAngles(const Vector3& p, const Vector3& pivot,
                                      const float (&angles)[3]);
    void putColor(int32_t x, int32_t y, const uint8_t (&c)[3]);
    void putAlpha(int32_t x, int32_t y, int32_t alpha);
    void getPixel(int32_t x, int32_t y, Texel& out) const;

    // Called where a preview pass lets the message queue run (after each row or span when
    // progressMode is 0); the wizard installs the event loop, tests a fake.
    std::function<void()> messagePump;

    int32_t primitive = 0;
    int32_t width = 0, height = 0;
    float tiltAngle = 0, turnAngle = 0, rollAngle = 0;
    int32_t tileCount = 0;
    bool tileMode = false;
    JQ::FColor16 baseColor{0, 0, 0, 0};
    int32_t textureWidth = 0, textureHeight = 0;
    const uint8_t* texturePixels = nullptr;  // inside texturePicture
    TexturePicture texturePicture;           // keeps the picture alive while it is drawn
    float repeatU = 0, offsetU = 0, repeatV = 0, offsetV = 0;
    float halfSizeX = 0, halfSizeY = 0;
    float size = 0;
    float eyeDistance = 0;
    uint8_t pixelColor[3] = {0, 0, 0};
    uint8_t seamColor[3] = {0, 0, 0};
    int32_t outWidth = 0, outHeight = 0;
    float centerX = 0, centerY = 0;
    Vector3 rayDir, normal, sphereCenter;
    float sphereRadius = 32.0f;
    float surfaceColor[3] = {1.0f, 0.0f, 0.0f};
    float specularPower = 24.0f;
    Light3D light;
    uint16_t shadedColor[4] = {0, 0, 0, 0};
    uint16_t baseColor8[4] = {0, 0, 0, 0};
    // sin, cos of tilt, turn, roll, -tilt, -turn, -roll.
    double viewTrig[12] = {};
    std::vector<uint8_t> pixelBuffer;
    MeshFace currentFace;
    float localRangeX = 0, localMinX = 0, localRangeY = 0, localMaxY = 0;
    int32_t edgeState = 0;
    int32_t progressMode = 0;
    int32_t minRow = 100000, maxRow = -100000;
    int32_t colorMode = 0;

  private:
    // sin and cos of currentFace's angles about x, y and z, worked out once per face.
    double faceTrig_[6] = {0, 1, 0, 1, 0, 1};
    Vector3 rotateByFaceTrig(const Vector3& p, const Vector3& pivot) const;
    void sizePrimitive();
    void buildFaces(int32_t primitiveIndex);
    void plotCovered(int32_t x, int32_t y, int32_t coverage);
    void pump();
};

// The bilinear blend of four texels (00, 10, 01, 11) at fractions fx, fy, shared by the 3D
// renderers: transparent texels do not darken their neighbours; returns the blend's alpha.
int32_t blendTexels(const Texel (&t)[4], float fx, float fy, uint8_t (&out)[3]);

// Truncation toward zero of a float that may be out of the int range or not a number (those
// read as the range's end or 0), so degenerate scenes never convert undefined values. Inline:
// the renderers call it several times per pixel.
inline int32_t truncToInt(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (v <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

inline int32_t Tool3DMapping::floorToInt(float v) {
    const int32_t t = truncToInt(v);
    return static_cast<float>(t) > v ? t - 1 : t;
}

inline void Tool3DMapping::transform(Vector3& p) const {
    const double sTilt = viewTrig[0], cTilt = viewTrig[1];
    const double sTurn = viewTrig[2], cTurn = viewTrig[3];
    const double sRoll = viewTrig[4], cRoll = viewTrig[5];
    const double x1 = p.x * cTurn - p.z * sTurn;
    const double z1 = p.x * sTurn + p.z * cTurn;
    const float y2 = static_cast<float>(p.y * cTilt + z1 * sTilt);
    const double z2 = z1 * cTilt - p.y * sTilt;
    const double x3 = x1 * cRoll + y2 * sRoll;
    const double y3 = y2 * cRoll - x1 * sRoll;
    p = Vector3(static_cast<float>(x3), static_cast<float>(y3), static_cast<float>(z2));
}
