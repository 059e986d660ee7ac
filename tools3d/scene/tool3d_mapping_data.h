#pragma once
// The mapping tool's settings: the primitive, the view and light settings shared with the 3D
// text tool, and the picture. Two instances live for the whole run: the current settings that
// the wizard edits (they survive Cancel) and the last-rendered copy the preview compares with.

#include <cstdint>
#include <string>

#include "engine/bitmap/values/fcolor16.h"
#include "tools3d/scene/texture_picture.h"

class Tool3DMappingData {
  public:
    Tool3DMappingData() = default;
    virtual ~Tool3DMappingData() = default;
    Tool3DMappingData(const Tool3DMappingData&) = default;
    Tool3DMappingData& operator=(const Tool3DMappingData&) = default;

    int32_t primitive = 0;  // 0-7: sphere, cube, two pyramids, octahedron, disc, plate, triangle
    int32_t forwardBack = 50;
    int32_t horizontalAngle = 0;
    int32_t verticalAngle = 0;
    int32_t mappingType = 4;
    double lightPosition = -45.0;
    double lightDepth = 45.0;
    int32_t lightStrength = 50;
    // Only red, green and blue are used; the alpha word takes no part.
    JQ::FColor16 lightColor{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    int32_t tilePicture = 0;
    int32_t showDocumentSize = 0;
    // 0: the picture comes from texturePath; 1: a plain colour (textureColor).
    int32_t textureSource = 1;
    std::string texturePath;
    int32_t textureColor[3] = {0xFFFF, 0, 0};
    TexturePicture texturePixels;
    int32_t textureWidth = 0;
    int32_t textureHeight = 0;

    // The fields a new preview depends on; showDocumentSize, the light colour's alpha word and
    // the picture's buffer take no part.
    bool operator==(const Tool3DMappingData& other) const;
};

// The program-wide current settings and last-rendered copy.
Tool3DMappingData& currentMappingSettings();
Tool3DMappingData& lastRenderedMappingSettings();

// The plain-colour picture: 10 x 10 pixels of the high bytes of textureColor, opaque.
void makeColorPicture(Tool3DMappingData& data);
// The picture from 8-bit RGBA rows (width x height x 4 bytes); false (nothing changed) when the
// sizes do not match or are not positive.
bool setPicture(Tool3DMappingData& data, std::vector<uint8_t> pixels, int32_t width,
                int32_t height);

// The integer part of a light angle as the controls show it: NaN reads 0 and values beyond the
// int range read as the range's end.
int32_t lightAngleInteger(double angle);
