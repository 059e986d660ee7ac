// The text's layout, scale, depth and picture box, and its front faces and walls.
#include <algorithm>
#include <cmath>

#include "engine/tree/scan/polygon_spans.h"
#include "platform/host/native_glyph_face.h"
#include "tools3d/render/tool3d_mapping.h"
#include "tools3d/text/font_glyph.h"
#include "tools3d/text/tool3d_string.h"

namespace {

constexpr double kTextDegrees = 0.01745329277777778;

Vector3 textSub(const Vector3& a, const Vector3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
// The order of the arguments sets the sign: swapping them turns the normal round and with it the
// facing test and the lighting.
Vector3 textCross(const Vector3& a, const Vector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float textDot(const Vector3& a, const Vector3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

bool textIsLeadByte(uint8_t b) {
    // The gap from 0xA0 to 0xDF holds the single-byte half-width katakana of CP932, which must not
    // swallow the next byte.
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

bool textSamePoint(const TmpPoint& a, const TmpPoint& b) {
    // Exact equality is enough: straight segments are marked by repeating an end point, not by
    // computing it again.
    return a.x == b.x && a.y == b.y;
}

}  // namespace

// Turns about the vertical axis, then tilts, then rolls, all around (0, 0, focal), so the middle
// of the text's front plane stays in place. With a turn of 90 degrees, a point 100 to the right on
// that plane ends 100 behind its centre.
Vector3 Tool3DString::rotateView(const Vector3& p) const {
    const float dx = p.x, dy = p.y, dz = p.z - focal;
    const float x1 = dx * trig[3] - dz * trig[2];
    const float z1 = dz * trig[3] + dx * trig[2];
    const float y2 = z1 * trig[0] + dy * trig[1];
    const float z2 = z1 * trig[1] - dy * trig[0];
    const float x3 = x1 * trig[5] + y2 * trig[4];
    const float y3 = y2 * trig[5] - x1 * trig[4];
    return {x3, y3, z2 + focal};
}

// A point at z = focal keeps its size; with focal 3000, x = 100 at z = 6000 lands 50 from centerX.
// The z must not be 0.
TmpPoint Tool3DString::project(const Vector3& p) const {
    return {p.x * focal / p.z + centerX, p.y * focal / p.z + centerY};
}

void Tool3DString::layout() {
    characters.clear();
    totalAdvance = 0;
    maxHeight = 0;
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const size_t n = text.size();
    for (size_t i = 0; i < n; ++i) {
        // A double-byte character takes two bytes: 0x82 0x6C becomes the code 0x826C and the loop
        // skips the second.
        uint32_t code = bytes[i];
        // A lead byte at the text's end stands alone.
        if (textIsLeadByte(bytes[i]) && i + 1 < n) code = (code << 8) | bytes[++i];
        GlyphMetrics m;
        // Without a font the cell stays zero, so the advances add up to 0 and render stops before
        // it divides by their sum.
        if (measureFont_) measureChar(*measureFont_, code, m);
        const int32_t advance = m.right >> 16;
        // The x is the sum of the advances before this character, in unscaled font pixels.
        characters.push_back({code, totalAdvance, advance});
        totalAdvance += advance;
        maxHeight = std::max(maxHeight, m.bottom >> 16);
    }
}

void Tool3DString::render() {
    frontPass = 0;
    // Normalized in place, because the diffuse values are plain dot products with this direction.
    light.direction.normalize();
    const double angles[3] = {tiltAngle * kTextDegrees, turnAngle * kTextDegrees,
                              rollAngle * kTextDegrees};
    for (int k = 0; k < 3; ++k) {
        trig[2 * k] = static_cast<float>(std::sin(angles[k]));
        trig[2 * k + 1] = static_cast<float>(std::cos(angles[k]));
        trig[6 + 2 * k] = static_cast<float>(std::sin(-angles[k]));
        trig[7 + 2 * k] = static_cast<float>(std::cos(-angles[k]));
    }
    // Kept for the depth keys in sortSegments. Roll is missing because it turns the view about the
    // z axis and leaves depth alone.
    sinTilt_ = trig[0];
    cosTilt_ = trig[1];
    sinTurn_ = trig[2];
    cosTurn_ = trig[3];

    // One face for the measures and one for the outlines, opened once a render.
    measureFont_ = openGlyphFont(faceName.c_str(), false);
    // Layout measures with the upright face even for italic text, so the italic setting changes
    // the outlines but not the advances.
    outlineFont_ = italic ? openGlyphFont(faceName.c_str(), true) : nullptr;
    layout();
    // A text whose advances add up to 0 draws nothing.
    if (totalAdvance <= 0) {
        measureFont_.reset();
        outlineFont_.reset();
        return;
    }
    // Fits the line to 0.4 of the larger side: with a side of 600 and advances of 1200 in all, the
    // scale is 240 / 1200 = 0.2.
    scale = std::max(static_cast<float>(width) * 0.4f, static_cast<float>(height) * 0.4f) /
            static_cast<float>(totalAdvance);
    // Truncated twice, first in font pixels and then scaled. With maxHeight 200 and thickness 50,
    // g is 57, and at scale 0.2 the depth is 11.
    const int32_t g = truncToInt(maxHeight * 0.5714286 * thickness * 0.01);
    depth = truncToInt(scale * static_cast<float>(g));

    // A higher mappingType shrinks the picture box: type 1 gives a factor of 1.0 and type 4 gives
    // 0.85. At scale 0.2 and 1200 of advances, type 4 makes the longer side 204.
    const double k = scale * ((21 - mappingType) * 0.05) * std::max(totalAdvance, maxHeight);
    const int64_t tw = std::max(textureWidth, 1), th = std::max(textureHeight, 1);
    if (textureHeight < textureWidth) {
        imageWidth = std::max(truncToInt(k), 1);
        // The shorter side follows the picture's proportions, multiplied in 64 bits against
        // overflow: a 400 x 200 picture at width 204 gets height 102.
        imageHeight = static_cast<int32_t>(int64_t{imageWidth} * th / tw);
    } else {
        imageHeight = std::max(truncToInt(k), 1);
        imageWidth = static_cast<int32_t>(int64_t{imageHeight} * tw / th);
    }
    // A side of 0 counts as 1: the picture coordinates divide by it.
    imageWidth = std::max(imageWidth, 1);
    imageHeight = std::max(imageHeight, 1);
    imageLeft = imageWidth / -2;
    imageTop = imageHeight / -2;

    charX = 0;
    // The target wants near surfaces first. With a positive turn depth grows to the right, so the
    // left character is the nearest; a negative turn reverses the order.
    if (turnAngle >= 0.0f) {
        for (const auto& c : characters) drawCharacter(c);
    } else {
        for (auto it = characters.rbegin(); it != characters.rend(); ++it) drawCharacter(*it);
    }
    measureFont_.reset();
    outlineFont_.reset();
}

void Tool3DString::drawCharacter(const StringCharacter& record) {
    JQ::NativeGlyphFace* font = italic ? outlineFont_.get() : measureFont_.get();
    if (!font) return;
    FontGlyph glyph;
    GlyphMetrics metrics;
    // The result can be ignored: a failure leaves the glyph empty, and drawFront returns at once
    // when there are no outlines.
    FontGlyph::loadOutline(*font, record.code, glyph, metrics);
    TmpPolyPolygon outlines, controls;
    for (const CPOINTS& contour : glyph) {
        const TmpPolygon control = makeControlPolygon(contour);
        outlines.add(flattenControlPolygon(control, fine != 0));
        controls.add(control);
    }
    // Must be set before drawFront, which takes the character's offset from it.
    charX = record.x;
    charWidth = record.advance;
    drawFront(outlines, controls);
}

// Fills the front face before the walls, since the nearer surface has to claim its pixels first.
// The outlines are overwritten with projected points, while the controls stay in glyph coordinates
// for the wall steps.
void Tool3DString::drawFront(TmpPolyPolygon& outlines, TmpPolyPolygon& controls) {
    if (outlines.count == 0) return;
    // Moves the glyph so that the whole line is centred on the origin: with 1200 of advances and
    // charX 300, x0_ is -300. sortSegments and drawStrip use the same offsets.
    x0_ = truncToInt(charX - totalAdvance * 0.5);
    y0_ = truncToInt(-(maxHeight * 0.5));
    bounds[0] = {1e30f, 1e30f};
    bounds[1] = {-1e30f, -1e30f};
    for (int32_t i = 0; i < outlines.count; ++i) {
        TmpPolygon& poly = outlines.data[i];
        for (int32_t j = 0; j < poly.count; ++j) {
            TmpPoint& q = poly.data[j];
            const Vector3 p((q.x + static_cast<float>(x0_)) * scale,
                            (q.y + static_cast<float>(y0_)) * scale, focal);
            bounds[0] = {std::min(bounds[0].x, p.x), std::min(bounds[0].y, p.y)};
            bounds[1] = {std::max(bounds[1].x, p.x), std::max(bounds[1].y, p.y)};
            q = project(rotateView(p));
        }
    }
    // Three corners of the glyph's box, top left, bottom left and bottom right, define the rotated
    // front plane. Taken in this order they give the normal (0, 0, -1) for an unturned text, which
    // points at the viewer.
    const Vector3 a = rotateView({bounds[0].x, bounds[0].y, focal});
    const Vector3 b = rotateView({bounds[0].x, bounds[1].y, focal});
    const Vector3 c = rotateView({bounds[1].x, bounds[1].y, focal});
    Vector3 n = textCross(textSub(b, a), textSub(c, b));
    n.normalize();
    plane[0] = n.x;
    plane[1] = n.y;
    plane[2] = n.z;
    // Completes the plane equation: n . p + plane[3] is 0 for each point p on the face.
    plane[3] = -textDot(n, a);
    diffuse = textDot(n, light.direction);
    frontPass = 1;
    fillOutlineSpans(outlines, onPixel, onSpan, this, 65535, false);
    frontPass = 0;
    // Leaves a single polygon in controls, holding the segments of all contours in drawing order.
    sortSegments(controls);
    for (int32_t i = 0; i < controls.count && abortState != kStop; ++i) drawWalls(controls.data[i]);
}

void Tool3DString::sortSegments(TmpPolyPolygon& controls) {
    std::vector<GlyphVertex> records;
    const float ox = static_cast<float>(x0_), oy = static_cast<float>(y0_);
    auto key = [&](const TmpPoint& p) {
        // The z that rotateView would give, but without the scale. A common positive factor does
        // not change the order, so it can be left out.
        const float z = focal + (p.x + ox) * sinTurn_ * cosTilt_ - (p.y + oy) * sinTilt_;
        // Keys that are not numbers sort last, so the ordering stays strict.
        return std::isnan(z) ? INFINITY : z;
    };
    for (int32_t i = 0; i < controls.count; ++i) {
        const TmpPolygon& poly = controls.data[i];
        const int32_t c = poly.count;
        if (c < 2) continue;
        auto pt = [&](int32_t k) { return poly.data[k < c ? k : k % c]; };
        // A start point and three points a segment: 13 points give (13 + 1) / 3 = 4 segments, the
        // last using points 9 to 12.
        for (int32_t s = 0; s < (c + 1) / 3; ++s) {
            GlyphVertex v;
            for (int k = 0; k < 4; ++k) v.p[k] = pt(3 * s + k);
            v.key = std::min(key(v.p[0]), key(v.p[3]));
            records.push_back(v);
        }
        const TmpPoint first = poly.data[0], last = poly.data[c - 1];
        if (!textSamePoint(first, last)) {
            // Closes an open contour with a straight segment, its ends doubled in the form
            // drawWalls recognises as a line.
            GlyphVertex v{{last, last, first, first}, 0};
            v.key = std::min(key(last), key(first));
            records.push_back(v);
        }
    }
    // Nearest first, by the nearer end of each segment. Segments with equal keys may come out in
    // either order.
    std::sort(records.begin(), records.end(),
              [](const GlyphVertex& a, const GlyphVertex& b) { return a.key < b.key; });
    controls.clear();
    TmpPolygon sorted(0, static_cast<int32_t>(std::min<size_t>(records.size() * 4, 1 << 30)));
    for (const auto& v : records)
        for (const auto& p : v.p) sorted.add(p);
    controls.add(sorted);
}

void Tool3DString::drawWalls(const TmpPolygon& polygon) {
    // Reads the groups of four that sortSegments wrote; a stop during the drawing ends the loop at
    // the next segment.
    for (int32_t i = 0; i + 3 < polygon.count && abortState != kStop; i += 4) {
        const TmpPoint p0 = polygon.data[i], p1 = polygon.data[i + 1], p2 = polygon.data[i + 2],
                       p3 = polygon.data[i + 3];
        if (textSamePoint(p0, p1) && textSamePoint(p2, p3)) {
            drawStrip(p0, p3);
        } else if (fine) {
            TmpPoint prev = p0;
            // Eight strips a curve: seven points at the eighths, then p3 itself, so the next
            // segment starts exactly where this one ends. The flattened front face uses the same
            // points, which keeps walls and face edge together.
            for (int j = 1; j <= 7; ++j) {
                const TmpPoint next = evalBezier(p0, p1, p2, p3, static_cast<float>(j) * 0.125f);
                drawStrip(prev, next);
                prev = next;
            }
            drawStrip(prev, p3);
        } else {
            // The cubic's weights at t = 0.333, written out; they add up to 1. The three preview
            // strips break at the same places as the preview outline of the face.
            const TmpPoint b1{
                0.29674095f * p0.x + 0.44444412f * p1.x + 0.2218889f * p2.x + 0.03692604f * p3.x,
                0.29674095f * p0.y + 0.44444412f * p1.y + 0.2218889f * p2.y + 0.03692604f * p3.y};
            const TmpPoint b2 = evalBezier(p0, p1, p2, p3, 0.666f);
            drawStrip(p0, b1);
            drawStrip(b1, b2);
            drawStrip(b2, p3);
        }
    }
}

// Draws one flat wall from the front edge a-b back to the text's depth, if it faces the viewer.
// The plane, depth range and diffuse value are set before the fill, whose callbacks receive only
// this object and the position and coverage.
void Tool3DString::drawStrip(TmpPoint a, TmpPoint b) {
    // Tested here too, because a stop can arrive between the strips of a single curve.
    if (abortState == kStop) return;
    const float ox = static_cast<float>(x0_), oy = static_cast<float>(y0_);
    const float back = focal + static_cast<float>(depth);
    const Vector3 pa((a.x + ox) * scale, (a.y + oy) * scale, focal);
    const Vector3 pb((b.x + ox) * scale, (b.y + oy) * scale, focal);
    const Vector3 A = rotateView(pa), B = rotateView(pb);
    const Vector3 B2 = rotateView({pb.x, pb.y, back}), A2 = rotateView({pa.x, pa.y, back});
    // The direction from a to b decides which side the normal points to, so the contour's winding
    // tells outside from inside.
    Vector3 n = textCross(textSub(B, A), textSub(B2, B));
    const float len = std::sqrt(textDot(n, n));
    // A collapsed strip (no depth, or a point) has no plane and shows nothing.
    if (!(len > 0.0f)) return;
    n = {n.x / len, n.y / len, n.z / len};
    Vector3 c((A.x + B.x + B2.x) / 3.0f, (A.y + B.y + B2.y) / 3.0f, (A.z + B.z + B2.z) / 3.0f);
    const float cl = std::sqrt(textDot(c, c));
    // The eye is at the origin, as project divides by z, so the reversed centre vector points
    // towards it.
    const Vector3 toEye =
        cl != 0.0f ? Vector3(-c.x / cl, -c.y / cl, -c.z / cl) : Vector3(-c.x, -c.y, -c.z);
    // Skips walls seen from behind and those practically edge-on.
    if (!(textDot(n, toEye) > 0.00001f)) return;
    plane[0] = n.x;
    plane[1] = n.y;
    plane[2] = n.z;
    plane[3] = -textDot(n, A);
    zMin = std::min({A.z, B.z, B2.z, A2.z});
    zMax = std::max({A.z, B.z, B2.z, A2.z});
    diffuse = textDot(n, light.direction);
    const Vector3 corners[4] = {A, B, B2, A2};
    // The corners go round the strip, front edge first and then back along the rear, so the shape
    // does not cross itself. The points are written in place, so quad must already have room for
    // four.
    for (int k = 0; k < 4; ++k) quad.data[k] = project(corners[k]);
    fillShapeSpans(quad, onPixel, onSpan, this, 65535, false);
}
