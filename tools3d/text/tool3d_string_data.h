#pragma once
// The 3D text tool's settings: text, face, italic, thickness and the view, light and picture
// settings shared with the mapping tool. Two instances live for the whole run: the current
// settings the wizard edits (they survive Cancel) and the copy of the last render started.

#include <cstdint>
#include <string>

#include "engine/bitmap/values/fcolor16.h"
#include "tools3d/scene/texture_picture.h"

class Tool3DStringData {
  public:
    Tool3DStringData() = default;
    virtual ~Tool3DStringData() = default;
    Tool3DStringData(const Tool3DStringData&) = default;
    Tool3DStringData& operator=(const Tool3DStringData&) = default;

    std::string text = "Lumicraft";                                              // CP932 bytes
    std::string faceName = "\x82\x6C\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4E";  // ＭＳ ゴシック
    int32_t italic = 0;
    int32_t forwardBack = 50;
    int32_t horizontalAngle = 0;
    int32_t verticalAngle = 0;
    int32_t thickness = 50;
    int32_t mappingType = 4;
    double lightPosition = -45.0;
    double lightDepth = 45.0;
    int32_t lightStrength = 50;
    // Only red, green and blue take part; the alpha word is 0xFFFF.
    JQ::FColor16 lightColor{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    int32_t tilePicture = 0;
    int32_t showDocumentSize = 0;
    // 0: the picture from texturePath; 1: the plain colour textureColor.
    int32_t textureSource = 1;
    std::string texturePath;
    int32_t textureColor[3] = {0xFFFF, 0, 0};
    TexturePicture texturePixels;
    int32_t textureWidth = 0;
    int32_t textureHeight = 0;

    // Every field, the picture shared.
    void copy(const Tool3DStringData& other) { *this = other; }
    // 1 when a new preview would look the same: showDocumentSize and the picture's block take
    // no part.
    int sameForRender(const Tool3DStringData& other) const;
    // The wizard's reset: text, picture source, path, colour and picture are kept.
    void resetToDefaults();
};

// The program-wide current settings and last-render copy.
Tool3DStringData& currentStringSettings();
Tool3DStringData& lastRenderedStringSettings();
