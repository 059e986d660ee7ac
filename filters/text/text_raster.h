#pragma once
// Lays out a block of text (lines, horizontal or vertical writing, CP932 double-byte
// characters) in a frame with the system's glyphs, measures it, and writes its coverage into
// a layer's opacity plane so the layer shows the text in its own colour.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/bitmap/geometry/bound_rect.h"
#include "platform/host/glyph_outline.h"

namespace JQ {
class FBitmap;
}

// A frame or measured rectangle in layer pixels (right and bottom as measured: exclusive).
struct TextRasterRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const TextRasterRect&) const = default;
};

class TextRaster {
  public:
    // Layout codes: 0 horizontal left-aligned, 1 centred, 2 right-aligned, 3 vertical
    // top-aligned, 4 centred, 5 bottom-aligned; others write horizontally.
    TextRasterRect frame;
    int32_t vertical = 0;
    int32_t lineSpacing = 0;
    int32_t charSpacing = 0;
    int32_t layout = 0;
    int32_t bold = 0;
    int32_t italic = 0;
    int32_t smoothing = 0;
    // Whether the font's character set is Shift-JIS (lead bytes start two-byte characters).
    bool shiftJis = true;
    // Results of measure.
    int32_t longestExtent = 0;
    int32_t lineCount = 0;
    int32_t lineHeight = 0;

    // Copies the NUL-terminated CP932 text (lines split by CR and/or LF).
    bool setText(const char* text);
    // Lays the text out; out (may be null) receives the rectangle it covers. False without
    // text or when the font has no line metrics.
    bool measure(JQ::GlyphFont& font, TextRasterRect* out);
    // Measures, then adds every glyph's coverage to the layer's opacity plane at its position
    // less the placement's top-left corner. False when measuring fails or a glyph cannot be
    // made; glyphs already written stay.
    bool render(JQ::GlyphFont& font, JQ::FBitmap& layer, const TextRasterRect& placement);

    // The extent of one line (from its first byte to its LF or end) without character
    // spacing, and the line height.
    bool measureLine(JQ::GlyphFont& font, size_t begin, size_t end, int32_t& extent,
                     int32_t& height);
    // Metrics of a character and, unless metricsOnly, its coverage (0..64, rows padded to 4
    // bytes; empty for a glyph without pixels).
    bool glyph(JQ::GlyphFont& font, uint32_t code, JQ::GlyphImage& metrics, int32_t ascent,
               std::vector<uint8_t>* coverage, bool metricsOnly);
    // The character drawn heavy into the doubled box, ink 64 on 0, black box from (1, 1).
    bool boldGlyph(JQ::GlyphFont& font, uint32_t code, const JQ::GlyphImage& metrics,
                   std::vector<uint8_t>& coverage);
    // The one-bit image as 64 / 0, up to the smaller of the two sizes.
    static void plainGlyph(const JQ::GlyphImage& bits, const JQ::GlyphImage& metrics,
                           std::vector<uint8_t>& coverage);
    // Two passes of the 3 x 3 sum divided by 7, never lowering a pixel, saturating at 64.
    static void smooth(int32_t width, int32_t height, int32_t stride,
                       std::vector<uint8_t>& coverage);

    // The glyph transformation of the current writing direction and italic flag.
    JQ::GlyphMatrix matrix() const;
    const std::string& text() const { return text_; }

  private:
    // The character starting at byte i and the byte after it; 0 at the end of the text.
    uint32_t characterAt(size_t i, size_t& next) const;

    std::string text_;
    bool hasText_ = false;
};
