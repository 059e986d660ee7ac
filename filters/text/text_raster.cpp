/*
 * Turns a text string into glyph coverage and adds it to a layer's opacity plane. Both measuring
 * and rendering walk the bytes through characterAt, which hands out one character code at a time
 * until it returns 0. measure stores the direction, longest extent, line count and line height in
 * the object, and render calls it first because it places every line by those values. For each
 * character, glyph produces a box of coverage from 0 to 64 by one of three routes (grey, bold or
 * plain), and textRasterInk adds that box to the plane pixel by pixel.
 */
#include "filters/text/text_raster.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/bitmap/node/fbitmap.h"

namespace {

constexpr uint8_t kFullInk = 64;

// The gap between the two ranges, 0xA0 to 0xDF, holds Shift-JIS single-byte katakana, so those
// bytes must not take the next byte with them.
bool textRasterLeadByte(uint8_t b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

int32_t textRasterClamp(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// Coverage rows are padded to a multiple of 4 bytes.
int32_t textRasterStride(int32_t width) {
    // A width of 5 gives (5 + 3) / 4 * 4 = 8, and a width of 8 stays 8.
    return static_cast<int32_t>((int64_t{width} + 3) / 4 * 4);
}

}  // namespace

// Null or a failed allocation returns false and leaves hasText_ as it was. An empty string does
// count as text: measure then succeeds and reports the plain frame.
bool TextRaster::setText(const char* text) {
    if (!text) return false;
    try {
        text_.assign(text);
    } catch (const std::bad_alloc&) {
        return false;
    }
    hasText_ = true;
    return true;
}

// Returns 0 at the end of the text; otherwise next is the index of the following character. With
// shiftJis set, the bytes 0x82 0xA0 come back as the single code 0x82A0 and next moves by two.
// Callers must step by next, since stepping by one could land on a trail byte.
uint32_t TextRaster::characterAt(size_t i, size_t& next) const {
    next = i;
    if (i >= text_.size()) return 0;
    const auto b = static_cast<uint8_t>(text_[i]);
    if (shiftJis && textRasterLeadByte(b)) {
        // A lead byte with nothing after it ends the text.
        if (i + 1 >= text_.size()) return 0;
        next = i + 2;
        return uint32_t{b} << 8 | static_cast<uint8_t>(text_[i + 1]);
    }
    next = i + 1;
    return b;
}

// The italic slant is 0.25 in m21 for upright text. For vertical text it shows up in m22 as -0.25,
// which is what multiplying the slant by the quarter turn gives.
JQ::GlyphMatrix TextRaster::matrix() const {
    JQ::GlyphMatrix m;
    if (vertical) {
        m.m11 = 0;
        m.m12 = -1;
        m.m21 = 1;
        m.m22 = italic ? -0.25f : 0;
    } else if (italic) {
        m.m21 = 0.25f;
    }
    return m;
}

bool TextRaster::glyph(JQ::GlyphFont& font, uint32_t code, JQ::GlyphImage& metrics, int32_t,
                       std::vector<uint8_t>* coverage, bool metricsOnly) {
    // Bold never uses the grey image: it starts from a one-bit outline and gets its soft edge from
    // smooth afterwards.
    const bool grey = smoothing && !bold;
    const auto kind = grey ? JQ::GlyphImage::Kind::grey : JQ::GlyphImage::Kind::mono;
    JQ::GlyphImage image;
    // For bold only the regular glyph's measurements are wanted here; boldGlyph fetches the heavy
    // bits itself.
    if (!font.glyphImage(code, kind, matrix(), false, metricsOnly || bold, image)) return false;
    metrics = image;
    metrics.bits.clear();
    if (bold) {
        // The heavy outline is larger than the regular box and is drawn one pixel in, so the box
        // is doubled to make room. The origin and cell increments stay those of the regular glyph,
        // so bold text advances like regular text.
        metrics.boxWidth = textRasterClamp(int64_t{metrics.boxWidth} * 2);
        metrics.boxHeight = textRasterClamp(int64_t{metrics.boxHeight} * 2);
    }
    metrics.stride = textRasterStride(metrics.boxWidth);
    if (metricsOnly || !coverage) return true;
    // The caller reuses this buffer, so it is emptied before the size test. A glyph without a box,
    // such as a space, then leaves no coverage from the glyph before it.
    coverage->clear();
    if (metrics.boxWidth <= 0 || metrics.boxHeight <= 0) return true;
    coverage->assign(static_cast<size_t>(metrics.stride) * static_cast<size_t>(metrics.boxHeight),
                     0);
    if (bold) {
        if (!boldGlyph(font, code, metrics, *coverage)) return false;
        if (smoothing) smooth(metrics.boxWidth, metrics.boxHeight, metrics.stride, *coverage);
    } else if (grey) {
        // The grey image is already 0..64; it is copied within both buffers.
        const int32_t rows = std::min(image.boxHeight, metrics.boxHeight);
        const int32_t cols = std::min({image.boxWidth, metrics.boxWidth, image.stride});
        for (int32_t y = 0; y < rows && !image.bits.empty(); ++y)
            std::memcpy(coverage->data() + static_cast<size_t>(y) * metrics.stride,
                        image.bits.data() + static_cast<size_t>(y) * image.stride,
                        static_cast<size_t>(cols));
    } else {
        plainGlyph(image, metrics, *coverage);
    }
    return true;
}

// Needs coverage already zeroed, as it only sets pixels. If the regular origin is (2, 20) and the
// heavy one (1, 21), left is 1 + 1 - 2 = 0 and top is 1 + 20 - 21 = 0, so the growth of one pixel
// fills the margin. Heavy pixels outside the doubled box are dropped.
bool TextRaster::boldGlyph(JQ::GlyphFont& font, uint32_t code, const JQ::GlyphImage& metrics,
                           std::vector<uint8_t>& coverage) {
    JQ::GlyphImage heavy;
    if (!font.glyphImage(code, JQ::GlyphImage::Kind::mono, matrix(), true, false, heavy))
        return false;
    // Drawn where the regular glyph's black box starts at (1, 1); the heavy outline grows
    // around it.
    const int64_t left = 1 + int64_t{heavy.originX} - metrics.originX;
    const int64_t top = 1 + int64_t{metrics.originY} - heavy.originY;
    for (int32_t y = 0; y < heavy.boxHeight; ++y) {
        const int64_t ty = top + y;
        if (ty < 0 || ty >= metrics.boxHeight) continue;
        const uint8_t* row = heavy.bits.data() + static_cast<size_t>(y) * heavy.stride;
        for (int32_t x = 0; x < heavy.boxWidth; ++x) {
            const int64_t tx = left + x;
            if (tx < 0 || tx >= metrics.boxWidth) continue;
            // One bit per pixel, highest bit first: x = 10 is read from byte 1, shifted right by
            // 5.
            if ((row[x / 8] >> (7 - x % 8)) & 1)
                coverage[static_cast<size_t>(ty * metrics.stride + tx)] = kFullInk;
        }
    }
    return true;
}

void TextRaster::plainGlyph(const JQ::GlyphImage& bits, const JQ::GlyphImage& metrics,
                            std::vector<uint8_t>& coverage) {
    const int32_t rows = std::min(bits.boxHeight, metrics.boxHeight);
    const int32_t cols = std::min(bits.boxWidth, metrics.boxWidth);
    for (int32_t y = 0; y < rows; ++y) {
        const size_t from = static_cast<size_t>(y) * bits.stride;
        const size_t to = static_cast<size_t>(y) * metrics.stride;
        for (int32_t x = 0; x < cols; ++x) {
            const size_t byte = from + static_cast<size_t>(x / 8);
            // If the source bits run out early, the rest of the row keeps the zeros it was
            // assigned.
            if (byte >= bits.bits.size() || to + x >= coverage.size()) break;
            coverage[to + x] = ((bits.bits[byte] >> (7 - x % 8)) & 1) ? kFullInk : 0;
        }
    }
}

// Softens edges in two passes over each pixel's 3 x 3 neighbourhood without making any pixel
// fainter. Beside a straight vertical edge, an empty pixel has three full neighbours: 192 / 7 = 27
// after the first pass, then (192 + 81) / 7 = 39 after the second, while the pixel one further out
// reaches 81 / 7 = 11.
void TextRaster::smooth(int32_t width, int32_t height, int32_t stride,
                        std::vector<uint8_t>& coverage) {
    if (width <= 0 || height <= 0 ||
        static_cast<size_t>(stride) * static_cast<size_t>(height) > coverage.size())
        return;
    for (int pass = 0; pass < 2; ++pass) {
        // Neighbours are read from the state at the start of the pass; reading coverage itself
        // would let values just written spread right and down.
        const std::vector<uint8_t> copy = coverage;
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x) {
                int32_t sum = 0;
                for (int32_t dy = -1; dy <= 1; ++dy)
                    for (int32_t dx = -1; dx <= 1; ++dx) {
                        // Outside the box the nearest border pixel is repeated, so the sum has
                        // nine terms everywhere.
                        const int32_t sy = std::clamp(y + dy, 0, height - 1);
                        const int32_t sx = std::clamp(x + dx, 0, width - 1);
                        sum += copy[static_cast<size_t>(sy) * stride + sx];
                    }
                const uint8_t own = copy[static_cast<size_t>(y) * stride + x];
                // Dividing nine samples by 7 can exceed full ink (9 * 64 / 7 = 82), hence the cap
                // below.
                int32_t t = std::max<int32_t>(sum / 7, own);
                if (own == kFullInk || t > kFullInk) t = kFullInk;
                coverage[static_cast<size_t>(y) * stride + x] = static_cast<uint8_t>(t);
            }
    }
}

// Measures one line without character spacing, which the callers add. The extent is four tenths of
// the line height, plus the advances, plus the first glyph's origin offset: height 20, advances 10
// and 12 and an offset of 1 give 8 + 22 + 1 = 31.
bool TextRaster::measureLine(JQ::GlyphFont& font, size_t begin, size_t end, int32_t& extent,
                             int32_t& height) {
    int32_t ascent = 0, descent = 0;
    if (!font.lineMetrics(ascent, descent)) return false;
    height = ascent + descent;
    int64_t total = int64_t{height} * 4 / 10;
    bool first = true;
    for (size_t i = begin, next = begin; i < end; i = next) {
        const uint32_t code = characterAt(i, next);
        if (code == 0 || next > end) break;
        if (code == '\r') continue;
        JQ::GlyphImage m;
        if (!glyph(font, code, m, ascent, nullptr, true)) return false;
        // The sign of a vertical advance is dropped, so the line grows whichever way the font
        // counts; render steps by the same absolute value.
        total += vertical ? std::abs(int64_t{m.cellIncY}) : int64_t{m.cellIncX};
        if (first) total += std::abs(int64_t{vertical ? m.originY : m.originX});
        first = false;
    }
    extent = textRasterClamp(total);
    return true;
}

namespace {

// The lines of the text: [begin, end) byte ranges split at LF.
struct TextRasterLine {
    size_t begin, end;
};

}  // namespace

bool TextRaster::measure(JQ::GlyphFont& font, TextRasterRect* out) {
    if (!hasText_) return false;
    vertical = layout >= 3 && layout <= 5 ? 1 : 0;
    int32_t ascent = 0, descent = 0;
    if (!font.lineMetrics(ascent, descent)) return false;
    longestExtent = 0;
    lineCount = 1;
    lineHeight = 0;
    bool anyText = false;
    size_t begin = 0;
    size_t i = 0;
    int64_t characters = 0;
    // Closes the line that ends at byte end. An empty line is not measured, yet it still counts in
    // lineCount and so takes up its height.
    const auto closeLine = [&](size_t end) -> bool {
        if (characters > 0) {
            int32_t extent = 0, height = 0;
            if (!measureLine(font, begin, end, extent, height)) return false;
            // Spacing goes between characters only: five characters at spacing 2 add 8.
            const int64_t e = extent + (characters - 1) * int64_t{charSpacing};
            // The first measured line is taken as it is, not compared with the initial 0, because
            // negative spacing can make an extent negative.
            longestExtent =
                anyText ? std::max(longestExtent, textRasterClamp(e)) : textRasterClamp(e);
            lineHeight = height;
            anyText = true;
        }
        characters = 0;
        return true;
    };
    while (true) {
        size_t next = i;
        const uint32_t code = characterAt(i, next);
        if (code == 0) break;
        if (code == '\n') {
            if (!closeLine(i)) return false;
            ++lineCount;
            begin = next;
        } else if (code != '\r') {
            ++characters;
        }
        i = next;
    }
    if (!closeLine(i)) return false;
    if (!out) return true;
    if (!anyText) {
        *out = frame;
        return true;
    }
    // Three lines of height 20 with spacing 4 take 3 * 20 + 2 * 4 = 68 across the lines. Vertical
    // columns extend left from frame.right, horizontal lines down from frame.top.
    const int64_t n = lineCount, h = lineHeight, s = lineSpacing, w = longestExtent;
    if (vertical)
        *out = {textRasterClamp(frame.right - (n - 1) * s - n * h), frame.top, frame.right,
                textRasterClamp(frame.top + w)};
    else
        *out = {frame.left, frame.top, textRasterClamp(frame.left + w),
                textRasterClamp(frame.top + n * h + (n - 1) * s)};
    return true;
}

namespace {

// Adds a glyph's coverage a (0..64) at layer point p to the opacity plane, undoably.
void textRasterInk(JQ::FBitmap& layer, IntPoint p, uint8_t a) {
    if (a == 0) return;
    if (!layer.unbounded && !layer.contains(p)) return;
    JQ::FBitmap* plane = layer.opequePlane;
    // An absent, hidden or locked plane takes no ink, and render still reports success.
    if (!plane || !plane->visible || !plane->editable) return;
    const IntPoint q{p.x - plane->offset.x, p.y - plane->offset.y};
    if (!plane->contains(q)) return;
    plane->syncStroke();
    const uint32_t b = plane->getPixel(q);
    // Coverage 32 becomes 32 * 255 / 64 = 127, and times 257 gives 32639 on the 16-bit scale. It
    // is added to the old value and capped, so overlapping glyphs build up instead of wrapping.
    const uint32_t v = uint32_t{std::min(a, kFullInk)} * 255 / 64;
    const uint16_t value =
        a >= kFullInk ? 0xFFFF : static_cast<uint16_t>(std::min<uint32_t>(v * 257 + b, 0xFFFF));
    // The layer's tile is named by the layer point, the plane's by the point with its offset taken
    // off.
    layer.touchTile(p);
    plane->touchTile(q);
    plane->setPixel(q, value, false);
}

}  // namespace

// Placement is the rectangle whose top left corner falls on the layer's (0, 0). If a glyph fails
// midway the result is false, but ink already laid down stays.
bool TextRaster::render(JQ::GlyphFont& font, JQ::FBitmap& layer, const TextRasterRect& placement) {
    if (!measure(font, nullptr)) return false;
    int32_t ascent = 0, descent = 0;
    if (!font.lineMetrics(ascent, descent)) return false;
    const int64_t w = longestExtent;
    int64_t x = vertical ? frame.right : frame.left;
    int64_t y = frame.top;
    bool lineStart = true;
    bool firstGlyph = true;
    std::vector<uint8_t> coverage;
    for (size_t i = 0, next = 0;; i = next) {
        const uint32_t code = characterAt(i, next);
        if (code == 0) break;
        if (lineStart) {
            // The line's extent with its character spacing, aligned in the longest.
            size_t end = i;
            int64_t characters = 0;
            for (size_t j = i, after = i;; j = after) {
                const uint32_t c = characterAt(j, after);
                if (c == 0 || c == '\n') break;
                if (c != '\r') ++characters;
                end = after;
            }
            int64_t e = 0;
            if (characters > 0) {
                int32_t extent = 0, height = 0;
                if (!measureLine(font, i, end, extent, height)) return false;
                e = extent + (characters - 1) * int64_t{charSpacing};
            }
            // With a longest extent of 100 and a line of 60, centring shifts the start by 20 and
            // far alignment by 40. Layouts 3 to 5 shift y and leave x alone, since x then holds
            // the column position.
            switch (layout) {
                case 1:
                    x = frame.left + (w - e) / 2;
                    break;
                case 2:
                    x = frame.left + w - e;
                    break;
                case 3:
                    y = frame.top;
                    break;
                case 4:
                    y = frame.top + (w - e) / 2;
                    break;
                case 5:
                    y = frame.top + w - e;
                    break;
                default:
                    x = frame.left;
                    break;
            }
            lineStart = false;
            firstGlyph = true;
        }
        // Handled after the line start block, so an empty line passes through it too and the next
        // character starts a fresh line.
        if (code == '\n') {
            if (vertical)
                x -= int64_t{lineHeight} + lineSpacing;
            else
                y += int64_t{lineHeight} + lineSpacing;
            lineStart = true;
            continue;
        }
        if (code == '\r') continue;
        JQ::GlyphImage m;
        if (!glyph(font, code, m, ascent, &coverage, false)) return false;
        // Mirrors the origin offset that measureLine adds for a line's first glyph.
        if (firstGlyph) {
            if (vertical)
                y += std::abs(int64_t{m.originY});
            else
                x += std::abs(int64_t{m.originX});
            firstGlyph = false;
        }
        // The origin height is measured up from the baseline: in horizontal text with y = 0,
        // ascent 16 and originY 12, the box starts at row 4.
        const int64_t left = vertical ? x + m.originX - ascent : x + m.originX;
        const int64_t top = vertical ? y - m.originY : y - m.originY + ascent;
        for (int32_t gy = 0; gy < m.boxHeight && !coverage.empty(); ++gy)
            for (int32_t gx = 0; gx < m.boxWidth; ++gx) {
                const size_t at = static_cast<size_t>(gy) * m.stride + static_cast<size_t>(gx);
                if (at >= coverage.size()) break;
                const int64_t px = left + gx - placement.left;
                const int64_t py = top + gy - placement.top;
                // Points beyond 32 bits are skipped, as clamping would pile them up on a wrong
                // pixel.
                if (px < INT32_MIN || px > INT32_MAX || py < INT32_MIN || py > INT32_MAX) continue;
                textRasterInk(layer, {static_cast<int32_t>(px), static_cast<int32_t>(py)},
                              coverage[at]);
            }
        if (vertical)
            y += charSpacing + std::abs(int64_t{m.cellIncY});
        else
            x += int64_t{m.cellIncX} + charSpacing;
    }
    return true;
}
