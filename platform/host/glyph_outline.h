#pragma once
// Glyph outlines for text along paths: FreeType faces found through fontconfig, the Japanese
// faces substituted by the IPA fonts, curves flattened into float polygons (y grows down).

#include <cstdint>
#include <memory>

#include "engine/bitmap/geometry/tmp_polygon.h"

namespace JQ {

// Flattens the quadratic curve from a through control b to e onto polygon: trunc(|e - a| /
// segmentLength) points evenly spaced in t, ending at e; none when the chord is shorter.
// Segment lengths below 1 count as 1.
void appendFlattenedQuadratic(TmpPolygon& polygon, TmpPoint a, TmpPoint b, TmpPoint e,
                              int32_t segmentLength);

// The fontconfig family standing in for a face name (UTF-8); other names pass unchanged.
const char* substituteFaceName(const char* face);

class GlyphFont {
  public:
    // Face name in UTF-8 or CP932; height as a font request gives it (negative: character
    // height, positive: cell height, 0: a default). Null when no font file is found.
    static std::unique_ptr<GlyphFont> create(const char* face, int32_t height, bool italic,
                                             int32_t segmentLength);
    virtual ~GlyphFont() = default;
    // Appends the outline of a character code (CP932) and gives its advance. A double-byte
    // code the font lacks is drawn as its two bytes side by side; a single byte it lacks gives
    // advance 0 and no polygon.
    virtual void outline(uint32_t character, TmpPolyPolygon& out, float* advance) = 0;
};

}  // namespace JQ
