/*
 * Compares character styles and converts colours and character codes for a text box. The functions
 * keep no state and don't depend on one another, except that sameStyle calls sameFace for the face
 * attribute.
 */
#include "ui/controls/text/edit_text_chip_model.h"

#include "engine/stroke/text/attr_string_body.h"

namespace edit_text_chip {

// Only A to Z are folded; bytes from 0x80 up must match exactly. The loop stops at the shorter
// text, so the last comparison is true only when both ended together: "Arial" and "Arial B" differ
// there.
bool sameFace(const JQ::String& a, const JQ::String& b) {
    if (a.empty() || b.empty()) return a.empty() && b.empty();
    const char* p = a.text;
    const char* q = b.text;
    for (; *p != 0 && *q != 0; ++p, ++q) {
        auto x = static_cast<unsigned char>(*p);
        auto y = static_cast<unsigned char>(*q);
        if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return *p == *q;
}

bool sameStyle(const CharStyle& a, const CharStyle& b) {
    using namespace JQ::FStroke;
    if (a.code != b.code || a.sameMask != b.sameMask) return false;
    // The masks are equal by now, so one serves both sides, and an attribute whose bit is clear
    // can differ without making the styles differ.
    const int32_t m = a.sameMask;
    if ((m & styleColour) && !(a.colour == b.colour)) return false;
    if ((m & styleOpacity) && a.opacity != b.opacity) return false;
    if ((m & styleItalic) && a.italic != b.italic) return false;
    if ((m & styleFace) && !sameFace(a.face, b.face)) return false;
    if ((m & styleSize) && a.size != b.size) return false;
    if ((m & styleSpacing) && a.spacing != b.spacing) return false;
    return true;
}

void exportText(const JQ::FStroke::AttrStringBody& source, StyledText& out) {
    JQ::FStroke::GlyphLine line;
    source.buildGlyphs(line);
    out.assign(line.begin(), line.end());
}

// The shift adds 1 to opacities from 0x8000 up, so 0xFFFF becomes 0x10000 and gives exactly c. The
// 64-bit difference keeps the product from overflowing.
uint16_t blendOverBackground(uint16_t c, uint16_t g, uint16_t opacity) {
    const int32_t alpha = opacity + (opacity >> 15);
    const int64_t diff = static_cast<int64_t>(c) - g;
    return static_cast<uint16_t>(g + ((alpha * diff) >> 16));
}

// For c = 0 the shifted difference is -0x4000, which the cast wraps to 0xC000; 0x8000 gives
// 0xDFFF, and 0xFFFF stays as it is.
uint16_t lightenSelected(uint16_t c) {
    // 32-bit two's complement as the box computes it: the constant is a negative int.
    const auto k = static_cast<int32_t>(0xC0003FFFu);
    const auto scaled = static_cast<int32_t>(static_cast<uint32_t>(0xC001u) * c);
    const auto diff =
        static_cast<int32_t>(static_cast<uint32_t>(k) - static_cast<uint32_t>(scaled));
    return static_cast<uint16_t>(c + (diff >> 16));
}

bool isCp932Lead(uint8_t b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// 0x82A0 gives the bytes 0x82 0xA0. Code 0 gives a string holding one zero byte, not an empty one.
std::string codeBytes(uint16_t code) {
    if (code < 256) return std::string(1, static_cast<char>(code));
    return {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
}

}  // namespace edit_text_chip
