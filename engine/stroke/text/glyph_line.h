#pragma once
// Character records for the text tools: one record per character with every attribute. A
// StyledText holds the text as edited; a GlyphLine a laid-out copy measured through the
// environment's fonts, from which carets and widths are found.

#include <cstdint>
#include <vector>

#include "engine/bitmap/geometry/bound_rect.h"
#include "engine/bitmap/runtime/jq_string.h"
#include "engine/bitmap/values/fcolor16.h"

namespace JQ::FStroke {

// The attribute bits of sameMask and of the layout and apply selections.
enum StyleBits : int32_t {
    styleColour = 1,
    styleOpacity = 2,
    styleItalic = 4,
    styleFace = 8,
    styleSize = 16,
    styleSpacing = 32
};

struct CharStyle {
    // The default record: face "ＭＳ 明朝", size 30, opaque; opaque black.
    CharStyle();

    uint16_t code = 0;  // CP932; 0 in a record that only describes a style
    uint16_t opacity = 0xFFFF;
    FColor16 colour{0, 0, 0, 0xFFFF};
    uint8_t italic = 0;
    String face;  // CP932 bytes; empty for no face
    float size = 30.0f;
    float spacing = 0.0f;   // extra space after the character; may be negative
    int32_t height = 0;     // set by GlyphLine::measure
    int32_t advance = 0;    // set by GlyphLine::measure, spacing included
    int32_t sameMask = -1;  // in a styleOf answer: the attributes the whole range shares
};

class StyledText;

class GlyphLine : public std::vector<CharStyle> {
  public:
    // Rebuilds from the source: codes, and the attributes the flags select (StyleBits).
    void layout(const StyledText& source, int32_t flags);
    // Fills height and advance of every record through the environment's fonts.
    void measure();
    // The largest height, from 0.
    int32_t maxHeight() const;
    int32_t totalAdvance() const;
    // The caret offset before record n (n past the end gives the total).
    IntPoint advanceTo(int32_t n) const;
    // The caret index for a horizontal offset: the first i with x < (advances before i) +
    // advance(i) / 2; the count when there is none.
    int32_t indexAtX(int32_t x) const;
    // Removes the records between the two indexes, in either order.
    void erase(int32_t a, int32_t b);
    using std::vector<CharStyle>::erase;
};

class StyledText : public std::vector<CharStyle> {
  public:
    // The style to show for a caret (begin = end) or a selection; end -1 is the count. The
    // answer's code is 0; for a selection its sameMask keeps the bits the range shares.
    void styleOf(int32_t begin, int32_t end, CharStyle& out) const;
    // Gives the characters between the indexes the attributes that style.sameMask selects.
    void applyStyle(int32_t begin, int32_t end, const CharStyle& style);
};

}  // namespace JQ::FStroke
