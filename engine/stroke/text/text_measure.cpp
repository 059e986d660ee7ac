// Measuring a text along a path, its bounds along a chain, and its character records.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/bitmap/geometry/bezier_subdivide.h"
#include "engine/bitmap/runtime/jq_global.h"
#include "engine/stroke/text/attr_string_body.h"
#include "engine/stroke/text/glyph_line.h"
#include "engine/stroke/text/text_limits.h"
#include "engine/stroke/text/text_request.h"

namespace JQ::FStroke {

namespace {

// Holds until the first size value, and is the height of a text without one; buildGlyphs starts
// from the default record's 30 instead.
constexpr float kMeasureDefaultSize = 100.0f;

// Unit vector from a to b, or (0, 0) when they coincide.
TmpPoint measureDirection(const TmpPoint& a, const TmpPoint& b) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double length = std::sqrt(dx * dx + dy * dy);
    // Avoids a division by zero; pathBounds tests for (0, 0) and then adds no point.
    if (length == 0) return {0, 0};
    return {static_cast<float>(dx / length), static_cast<float>(dy / length)};
}

}  // namespace

// Goes through the stream once, keeping the attributes in force in local variables. Advances 10
// and 12 with spacing 3 give running = 13 + 15 = 28; taking off the last gap leaves a width of 25,
// while advanceSum is 22.
TextMeasure AttrStringBody::measure() const {
    TextMeasure m;
    std::string face = kDefaultTextFace;
    float size = kMeasureDefaultSize;
    float spacing = 0;
    bool italic = false;
    // Attribute values only mark the font stale and the next string makes it, so a face, size and
    // slant in a row cost one createFont. It starts true so that text without attributes gets a
    // font too.
    bool fontStale = true;
    bool sizeSeen = false;
    float largest = 0;
    float running = 0;
    float lastGap = 0;
    for (const auto& v : values) {
        switch (v->kind()) {
            case fatFontName:
                face = static_cast<const FatFontName&>(*v).face.c_str();
                fontStale = true;
                break;
            case fatFontSize:
                size = static_cast<const FatFontSize&>(*v).value;
                // A size counts for the height even when no text follows it.
                largest = sizeSeen ? std::max(largest, size) : size;
                sizeSeen = true;
                fontStale = true;
                break;
            case fatCharSpace:
                spacing = static_cast<const FatCharSpace&>(*v).value;
                break;
            case fatItalic:
                italic = static_cast<const FatItalic&>(*v).italic != 0;
                fontStale = true;
                break;
            case fatString: {
                if (fontStale) {
                    const std::string named = isVerticalDirection(dir) ? "@" + face : face;
                    // Within the limits the truncated size fits its integer whatever made the
                    // value.
                    const auto height = static_cast<int32_t>(textSizeWithinLimits(size));
                    // glyphOutline is given no font, so it depends on the one made here last.
                    JQGlobal::createFont(named.c_str(), height, italic, 1);
                    fontStale = false;
                }
                const auto& text = static_cast<const FatString&>(*v).text;
                for (int32_t i = 0; i + 1 < static_cast<int32_t>(text.size()); ++i) {
                    TmpPolyPolygon outline;
                    float advance = 0;
                    JQGlobal::glyphOutline(text[static_cast<size_t>(i)], outline, &advance);
                    // Justified text keeps its negative spacing in full. Otherwise an advance of
                    // 20 with spacing -30 gets a gap of -16, and the character still moves the
                    // text on by 4.
                    float gap = spacing;
                    // A negative spacing takes away at most 80 % of the character's advance.
                    if (align != alignJustify && spacing < 0)
                        gap = -std::min(-spacing, 0.8f * advance);
                    running += advance + gap;
                    m.advanceSum += advance;
                    ++m.count;
                    lastGap = gap;
                }
                break;
            }
            default:
                break;
        }
    }
    m.width = m.count > 0 ? running - lastGap : 0;
    m.height = sizeSeen ? largest : kMeasureDefaultSize;
    return m;
}

FRectF AttrStringBody::bounds() const {
    if (!holders || holders->count == 0) return {};
    Base* holder = holders->data[0];
    // The cast to Unit below relies on this test.
    if (!holder || !holder->isUnit()) return {};
    TmpPolyPolygon chain;
    TmpPolygon controls;
    static_cast<Unit*>(holder)->chainControls(controls);
    // One curve takes four control points: start, two handles and end.
    if (controls.count < 4) return {};
    chain.add(controls);
    return pathBounds(chain);
}

// Flattens the chain into a line, takes its bounds, adds the points that overlong text reaches
// beyond the ends, and widens the result for the height of the glyphs.
FRectF AttrStringBody::pathBounds(const TmpPolyPolygon& polygons) const {
    if (polygons.count == 0) return {};
    const TextMeasure m = measure();
    // The parts of the excess that go beyond the end and before the start; justified text leaves
    // both at 0.
    float endShare = 0, startShare = 0;
    switch (align) {
        case alignLeft:
            endShare = 1;
            break;
        case alignCentre:
            endShare = startShare = 0.5f;
            break;
        case alignRight:
            startShare = 1;
            break;
        default:
            break;
    }
    TmpPolygon line;
    flattenBezierChain(polygons[0], line, 1.0f, 16);
    line.closed = polygons[0].closed;
    FRectF bounds;
    bounds.boundsOf({line.begin(), line.end()});
    if (align != alignJustify && line.count > 0) {
        double length = 0;
        for (int32_t i = 1; i < line.count; ++i) length += (line[i] - line[i - 1]).length();
        // The edge from the last point back to the first belongs to the length of a closed line
        // only.
        if (line.closed) length += (line[0] - line[line.count - 1]).length();
        // A centred text of width 120 on a line of length 100 has an excess of 20, so the bounds
        // reach 10 further out at each end.
        if (m.width > length && line.count > 2) {
            // The text runs over the ends: the excess is laid out straight beyond them.
            const auto excess = static_cast<float>(m.width - length);
            const TmpPoint& last = line[line.count - 1];
            const TmpPoint& first = line[0];
            // Both directions point away from the line: out of its last point and out of its
            // first.
            const TmpPoint forward = measureDirection(line[line.count - 2], last);
            const TmpPoint backward = measureDirection(line[1], first);
            if (forward.x != 0 || forward.y != 0)
                bounds.include(last.x + forward.x * endShare * excess,
                               last.y + forward.y * endShare * excess);
            if (backward.x != 0 || backward.y != 0)
                bounds.include(first.x + backward.x * startShare * excess,
                               first.y + backward.y * startShare * excess);
        }
    }
    // Until here the bounds leave out the height of the glyphs; a largest size of 40 adds 60.
    bounds.inflate(1.5f * m.height, 1.5f * m.height, true);
    return bounds;
}

// One record carries the attributes in force and each code gets a copy of it, so a value changes
// only the characters of later strings.
void AttrStringBody::buildGlyphs(GlyphLine& line) const {
    line.clear();
    CharStyle current;
    for (const auto& v : values) {
        switch (v->kind()) {
            case fatString: {
                const auto& text = static_cast<const FatString&>(*v).text;
                for (size_t i = 0; i + 1 < text.size(); ++i) {
                    line.push_back(current);
                    line.back().code = text[i];
                }
                break;
            }
            case fatFontName:
                current.face = static_cast<const FatFontName&>(*v).face;
                break;
            case fatCharSpace:
                current.spacing = static_cast<const FatCharSpace&>(*v).value;
                break;
            case fatFontSize:
                current.size = static_cast<const FatFontSize&>(*v).value;
                break;
            case fatColor: {
                const auto& c = static_cast<const FatColor&>(*v);
                // Other modes leave the earlier colour in force.
                if (c.mode == 0) current.colour = FColor16{c.red, c.green, c.blue, 0xFFFF};
                break;
            }
            case fatOpeque:
                current.opacity = static_cast<const FatOpeque&>(*v).opacity;
                break;
            case fatItalic:
                current.italic = static_cast<const FatItalic&>(*v).italic;
                break;
            default:
                break;
        }
    }
}

}  // namespace JQ::FStroke
