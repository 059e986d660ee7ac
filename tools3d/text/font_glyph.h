#pragma once
// One character of the 200-point glyph font as cubic contours in 16.16 pixels (y down from the
// ascent line), its cell, and the float control polygons and flattened outlines the 3D text
// renderer draws from.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/bitmap/geometry/tmp_polygon.h"

namespace JQ {
class NativeGlyphFace;
}

struct CPOINT {
    int32_t x = 0;  // 16.16
    int32_t y = 0;  // 16.16, down from the ascent line
    bool operator==(const CPOINT&) const = default;
};

// A start point and three points a cubic segment; closed implicitly.
using CPOINTS = std::vector<CPOINT>;

// left = top = 0, right = cell width << 16, bottom = cell height << 16.
struct GlyphMetrics {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// The font a character is measured or outlined with; null when it cannot be had.
std::unique_ptr<JQ::NativeGlyphFace> openGlyphFont(const char* face, bool italic);

// The character's cell, (0, 0, width << 16, height << 16); zeros when it cannot be measured.
void measureChar(JQ::NativeGlyphFace& font, uint32_t code, GlyphMetrics& metrics);

class FontGlyph : public std::vector<CPOINTS> {
  public:
    // Fills an empty glyph with the character's contours; 1 on success (also without
    // outline), 0 on failure with the glyph left empty.
    static int loadOutline(JQ::NativeGlyphFace& font, uint32_t code, FontGlyph& glyph,
                           GlyphMetrics& metrics);
};

// Appends the cubic segments of one quadratic record after the contour's last point: the
// thirds of each edge joined at the midpoints (integer arithmetic, truncating).
void appendQuadraticRecord(CPOINTS& contour, const std::vector<CPOINT>& points);

TmpPolygon makeControlPolygon(const CPOINTS& contour);
// Four points a segment: straight ones P0, P0, P3, P3; curved ones P0, the curve at 0.333 and
// 0.666, P3 (preview) or P0, seven eighths, P3 (fine).
TmpPolygon flattenControlPolygon(const TmpPolygon& points, bool fine);
TmpPoint evalBezier(const TmpPoint& p0, const TmpPoint& p1, const TmpPoint& p2, const TmpPoint& p3,
                    float t);
