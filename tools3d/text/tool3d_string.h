#pragma once
// The 3D text renderer: the line of text laid out, extruded and lit into a target of 24-bit
// colour (B, G, R, rows bottom up), 8-bit coverage and a float depth a pixel. Surfaces come
// nearest first: a nearer surface owns a pixel it covers fully, farther ones fill what
// coverage is left.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/bitmap/geometry/tmp_polygon.h"
#include "filters/solid/base/light3d.h"
#include "filters/solid/base/vector3.h"
#include "tools3d/scene/texture_picture.h"

namespace JQ {
class NativeGlyphFace;
}

struct Tool3DStringParams {
    std::string text;      // CP932 bytes
    std::string faceName;  // CP932 or UTF-8
    int32_t italic = 0;
    int32_t width = 0, height = 0;
    int32_t textureWidth = 0, textureHeight = 0;
    TexturePicture texturePixels;
    int32_t tileMode = 0;
    int32_t mappingType = 4;
    int32_t thickness = 50;
    float tiltAngle = 0, turnAngle = 0, rollAngle = 0;
    Light3D light;
    uint16_t baseColor[4] = {0, 0, 0, 0xFFFF};
};

// One piece of outline for the walls: its cubic control points and the depth key it is sorted by.
struct GlyphVertex {
    TmpPoint p[4];
    float key = 0;
};

// One laid-out character: code (lead byte << 8 | trail byte for a double-byte one), x, advance.
struct StringCharacter {
    uint32_t code = 0;
    int32_t x = 0;
    int32_t advance = 0;
};

class Tool3DString {
  public:
    enum Abort : int32_t { kPreview = 0, kStop = 1, kFinal = -1 };

    Tool3DString();
    virtual ~Tool3DString();
    Tool3DString(const Tool3DString&) = delete;
    Tool3DString& operator=(const Tool3DString&) = delete;

    void setParams(const Tool3DStringParams& params);
    // A square target of size x size; the blocks grow and are kept. Sizes in 64 bits: a
    // target that cannot be had throws the library's out-of-memory error.
    void prepareTarget(int32_t size);
    void pixel(int32_t x, int32_t y, int32_t coverage);
    static void onPixel(void* context, int x, int y, int coverage);
    static void onSpan(void* context, int x0, int x1, int y, int coverage);
    void premultiply();
    void render();

    // --- geometry steps (exposed for tests)
    Vector3 rotateView(const Vector3& p) const;
    TmpPoint project(const Vector3& p) const;
    void layout();
    void drawCharacter(const StringCharacter& record);
    void drawFront(TmpPolyPolygon& outlines, TmpPolyPolygon& controls);
    void sortSegments(TmpPolyPolygon& controls);
    void drawWalls(const TmpPolygon& polygon);
    void drawStrip(TmpPoint a, TmpPoint b);

    // Picture coordinates of a scene point, the texel fetch, the sample and its light.
    void pictureCoordinates(const Vector3& q, float& u, float& v) const;
    void fetchTexel(int32_t i, int32_t j, uint8_t (&out)[4]) const;
    int32_t sample(float u, float v, uint8_t (&out)[3]) const;
    void lightSample(uint8_t (&c)[3], int32_t alpha) const;

    // Where a preview pass lets the user interface breathe (after each span while abortState
    // is 0); the wizard installs its event pump, tests a fake.
    std::function<void()> messagePump;

    std::string text;
    std::string faceName;
    int32_t italic = 0;
    int32_t textureWidth = 0, textureHeight = 0;
    const uint8_t* texturePixels = nullptr;  // inside texturePicture
    TexturePicture texturePicture;           // the render's own reference to the picture
    int32_t tileMode = 0;
    int32_t mappingType = 4;
    int32_t thickness = 50;
    float tiltAngle = 0, turnAngle = 0, rollAngle = 0;
    uint16_t baseColor[4] = {0, 0, 0, 0xFFFF};
    int32_t width = 0, height = 0;
    int32_t charX = 0, charWidth = 0;
    int32_t totalAdvance = 0, maxHeight = 0;
    int32_t depth = 0;
    float scale = 0;
    int32_t imageLeft = 0, imageTop = 0, imageWidth = 0, imageHeight = 0;
    Light3D light;
    float diffuse = 0;
    // sin, cos of tilt, turn, roll, -tilt, -turn, -roll.
    float trig[12] = {0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1};
    float centerX = 0, centerY = 0;
    int32_t pointSize = 2000;
    float focal = 3000.0f;
    int32_t frontPass = 0;
    int32_t abortState = kFinal;
    float plane[4] = {0, 0, -1, 0};
    TmpPoint bounds[2];
    float zMin = 0, zMax = 0;
    int32_t fine = 1;
    std::vector<StringCharacter> characters;  // grows with the text
    // Colour rows (colorStride bytes each) then coverage rows (targetWidth bytes each), one
    // block; depth one float a pixel.
    std::vector<uint8_t> colorBuffer;
    std::vector<float> depthBuffer;
    int64_t targetCapacity = 0;
    int64_t colorSize = 0, coverageSize = 0;
    int32_t targetWidth = 0, targetHeight = 0;
    int64_t colorStride = 0;
    int32_t minRow = 100000, maxRow = -100000;
    int32_t rowStep = 1, rows = 0;
    TmpPolygon quad;

    uint8_t* coverageRow(int32_t r) {
        return colorBuffer.data() + coverageOffset_ + r * int64_t{targetWidth};
    }
    uint8_t* colorRow(int32_t r) { return colorBuffer.data() + r * colorStride; }
    const uint8_t* coverageRow(int32_t r) const {
        return colorBuffer.data() + coverageOffset_ + r * int64_t{targetWidth};
    }
    const uint8_t* colorRow(int32_t r) const { return colorBuffer.data() + r * colorStride; }

  private:
    int64_t coverageOffset_ = 0;
    // The font of the current render, opened once per render (without and with italic).
    std::unique_ptr<JQ::NativeGlyphFace> measureFont_;
    std::unique_ptr<JQ::NativeGlyphFace> outlineFont_;
    int32_t x0_ = 0, y0_ = 0;
    float sinTurn_ = 0, cosTurn_ = 1, sinTilt_ = 0, cosTilt_ = 1;
};
