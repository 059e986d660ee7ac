#include "engine/stroke/text/glyph_line.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/bitmap/geometry/tmp_polygon.h"
#include "engine/bitmap/runtime/jq_global.h"
#include "engine/stroke/text/text_limits.h"
#include "engine/stroke/text/text_request.h"

namespace JQ::FStroke {

namespace {

// Indexes as the text tools pass them: -1 stands for the count; others are kept within it.
int32_t glyphLineIndex(int32_t i, size_t count) {
    const auto n = static_cast<int32_t>(count);
    if (i < 0) return n;
    return std::min(i, n);
}

bool glyphSameFace(const String& a, const String& b) {
    if (a.empty() || b.empty()) return a.empty() && b.empty();
    const char* p = a.text;
    const char* q = b.text;
    // Case folds single-byte letters only: the byte after a CP932 lead byte is half of a
    // double-byte character, whatever letter its value would be alone.
    bool trail = false;
    for (; *p && *q; ++p, ++q) {
        const auto x = static_cast<unsigned char>(*p);
        const auto y = static_cast<unsigned char>(*q);
        if (trail) {
            if (x != y) return false;
            trail = false;
            continue;
        }
        if (x != y && !(x < 0x80 && y < 0x80 && std::tolower(x) == std::tolower(y))) return false;
        trail = (x >= 0x81 && x <= 0x9F) || (x >= 0xE0 && x <= 0xFC);
    }
    return *p == *q;
}

// The same face for the font request: the same bytes, or both without a face.
bool glyphSameFontFace(const String& a, const String& b) {
    if (a.empty() || b.empty()) return a.empty() && b.empty();
    return std::strcmp(a.text, b.text) == 0;
}

// The font height of a record: its size within the text limits, truncated.
int32_t glyphHeight(const CharStyle& r) {
    return static_cast<int32_t>(textSizeWithinLimits(r.size));
}

// Copies the attributes the bits select from one record to another.
void glyphCopyAttributes(CharStyle& to, const CharStyle& from, int32_t bits) {
    if (bits & styleColour) to.colour = from.colour;
    if (bits & styleOpacity) to.opacity = from.opacity;
    if (bits & styleItalic) to.italic = from.italic;
    if (bits & styleFace) to.face = from.face;
    if (bits & styleSize) to.size = from.size;
    if (bits & styleSpacing) to.spacing = from.spacing;
}

}  // namespace

CharStyle::CharStyle() : face(kDefaultTextFace) {}

void GlyphLine::layout(const StyledText& source, int32_t flags) {
    clear();
    reserve(source.size());
    for (const CharStyle& s : source) {
        CharStyle& r = emplace_back();
        r.code = s.code;
        glyphCopyAttributes(r, s, flags);
    }
}

void GlyphLine::measure() {
    // Making a font opens its face, so the records are measured font by font: one font for each
    // face, size and slant of the line, in the order they first appear. Sizes and spacings are
    // taken within the text limits, so each truncation fits its integer.
    std::vector<uint8_t> measured(size(), 0);
    for (size_t first = 0; first < size(); ++first) {
        if (measured[first]) continue;
        const CharStyle& font = (*this)[first];
        const int32_t height = glyphHeight(font);
        const bool italic = font.italic != 0;
        JQGlobal::createFont(font.face.text, height, italic, 1);
        for (size_t i = first; i < size(); ++i) {
            CharStyle& r = (*this)[i];
            if (measured[i] || glyphHeight(r) != height || (r.italic != 0) != italic ||
                !glyphSameFontFace(r.face, font.face))
                continue;
            measured[i] = 1;
            TmpPolyPolygon outline;
            float advance = 0;
            JQGlobal::glyphOutline(r.code, outline, &advance);
            r.height = height;
            auto s = static_cast<int32_t>(textSpacingWithinLimits(r.spacing));
            if (s < 0) {
                // A negative spacing takes away at most 80 % of the character's advance.
                const auto limit = static_cast<int32_t>(advance * 0.8);
                s = -std::min(limit, -s);
            }
            r.advance = static_cast<int32_t>(static_cast<float>(s) + advance);
        }
    }
}

int32_t GlyphLine::maxHeight() const {
    int32_t h = 0;
    for (const CharStyle& r : *this) h = std::max(h, r.height);
    return h;
}

int32_t GlyphLine::totalAdvance() const {
    int32_t sum = 0;
    for (const CharStyle& r : *this) sum += r.advance;
    return sum;
}

IntPoint GlyphLine::advanceTo(int32_t n) const {
    int32_t sum = 0;
    const size_t end = n < 0 ? 0 : std::min(static_cast<size_t>(n), size());
    for (size_t i = 0; i < end; ++i) sum += (*this)[i].advance;
    return {sum, 0};
}

int32_t GlyphLine::indexAtX(int32_t x) const {
    int32_t before = 0;
    for (size_t i = 0; i < size(); ++i) {
        const int32_t advance = (*this)[i].advance;
        if (x < before + advance / 2) return static_cast<int32_t>(i);
        before += advance;
    }
    return static_cast<int32_t>(size());
}

void GlyphLine::erase(int32_t a, int32_t b) {
    const int32_t from = glyphLineIndex(std::max(std::min(a, b), 0), size());
    const int32_t to = glyphLineIndex(std::max(a, b), size());
    if (from < to) std::vector<CharStyle>::erase(begin() + from, begin() + to);
}

void StyledText::styleOf(int32_t begin, int32_t end, CharStyle& out) const {
    const int32_t b = glyphLineIndex(begin, size());
    const int32_t e = glyphLineIndex(end, size());
    if (b == e) {
        if (empty()) {
            out = CharStyle{};
        } else {
            out = (*this)[static_cast<size_t>(b > 0 ? b - 1 : 0)];
        }
        out.sameMask = -1;
    } else {
        const int32_t first = std::min(b, e);
        const int32_t last = std::max(b, e);
        out = (*this)[static_cast<size_t>(first)];
        for (int32_t i = first + 1; i < last; ++i) {
            const CharStyle& c = (*this)[static_cast<size_t>(i)];
            if (c.opacity != out.opacity) out.sameMask &= ~styleOpacity;
            if (!(c.colour == out.colour)) out.sameMask &= ~styleColour;
            if (c.italic != out.italic) out.sameMask &= ~styleItalic;
            if (!glyphSameFace(c.face, out.face)) out.sameMask &= ~styleFace;
            if (c.size != out.size) out.sameMask &= ~styleSize;
            if (c.spacing != out.spacing) out.sameMask &= ~styleSpacing;
        }
    }
    out.code = 0;
}

void StyledText::applyStyle(int32_t begin, int32_t end, const CharStyle& style) {
    const int32_t b = glyphLineIndex(begin, size());
    const int32_t e = glyphLineIndex(end, size());
    for (int32_t i = std::max(std::min(b, e), 0); i < std::max(b, e); ++i)
        glyphCopyAttributes((*this)[static_cast<size_t>(i)], style, style.sameMask);
}

}  // namespace JQ::FStroke
