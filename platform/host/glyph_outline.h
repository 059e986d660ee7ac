#pragma once
// Glyph outlines for text along paths: FreeType faces found through fontconfig, the Japanese
// faces substituted by the IPA fonts, curves flattened into float polygons (y grows down).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/bitmap/geometry/tmp_polygon.h"

namespace JQ {

// Flattens the quadratic curve from a through control b to e onto polygon: trunc(|e - a| /
// segmentLength) points evenly spaced in t, ending at e; none when the chord is shorter.
// Segment lengths below 1 count as 1.
void appendFlattenedQuadratic(TmpPolygon& polygon, TmpPoint a, TmpPoint b, TmpPoint e,
                              int32_t segmentLength);

// The fontconfig family standing in for a face name (UTF-8); other names pass unchanged.
const char* substituteFaceName(const char* face);

// The font file and face index fontconfig picks for a face name (UTF-8 or CP932, "@" not
// allowed), the Japanese names through their substitutes; false when none is found.
bool findFaceFile(const char* face, bool italic, std::string& file, int& index);

// A glyph's coverage image and metrics as the system's glyph outlines give them: the black box,
// the box's top-left relative to the pen (y up) and the pen's advance after the transformation.
struct GlyphImage {
    enum class Kind {
        mono,  // one bit a pixel, rows padded to 32 bits, most significant bit first
        grey,  // 0 (no ink) .. 64 (full ink) a byte, rows padded to 4 bytes
    };
    int32_t boxWidth = 0;
    int32_t boxHeight = 0;
    int32_t originX = 0;
    int32_t originY = 0;
    int32_t cellIncX = 0;
    int32_t cellIncY = 0;
    int32_t stride = 0;  // bytes a row
    std::vector<uint8_t> bits;
};

// The 2 x 2 transformation of a glyph in the order of the system's glyph matrices: x' = m11 x +
// m21 y, y' = m12 x + m22 y (y up).
struct GlyphMatrix {
    float m11 = 1, m12 = 0, m21 = 0, m22 = 1;
};

class GlyphFont {
  public:
    // Face name in UTF-8 or CP932; height as a font request gives it (negative: character
    // height, positive: cell height, 0: a default). Null when no font file is found. "@" in
    // front of the name gives the face's vertical variant: double-byte characters in the face's
    // vertical forms, each turned a quarter to the left within its cell (the layout of vertical
    // writing turns it upright again); single-byte characters as in the face.
    static std::unique_ptr<GlyphFont> create(const char* face, int32_t height, bool italic,
                                             int32_t segmentLength);
    virtual ~GlyphFont() = default;
    // Appends the outline of a character code (CP932) and gives its advance. A double-byte
    // code the font lacks is drawn as its two bytes side by side; a single byte it lacks gives
    // advance 0 and no polygon.
    virtual void outline(uint32_t character, TmpPolyPolygon& out, float* advance) = 0;
    // Ascent and descent of the face's lines in pixels; false when the face has no metrics.
    virtual bool lineMetrics(int32_t& ascent, int32_t& descent) = 0;
    // The image of a character code (CP932) through the matrix, heavy (weight 700: the face's
    // own when it is bold, else the outline emboldened) or not; with metricsOnly the bits stay
    // empty. Grey levels 0..255 of the rasteriser become (v x 64 + 127) / 255. A code the face
    // lacks gives its missing-character glyph; false when no image can be made.
    virtual bool glyphImage(uint32_t character, GlyphImage::Kind kind, const GlyphMatrix& matrix,
                            bool heavy, bool metricsOnly, GlyphImage& out) = 0;
};

}  // namespace JQ
