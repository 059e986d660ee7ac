#pragma once
// What the styled text box adds to the character records: the style comparison, the text of a
// path text as character records, the box's colour arithmetic and the CP932 bytes of a code.

#include <cstdint>
#include <string>

#include "engine/stroke/text/glyph_line.h"

namespace JQ::FStroke {
class AttrStringBody;
}

namespace edit_text_chip {

using JQ::FStroke::CharStyle;
using JQ::FStroke::StyledText;

// Equal codes and masks, and equal attributes wherever the mask has their bit: colour (four
// words), opacity, italic, face (both empty, or equal without regard to ASCII case), size and
// spacing as floats.
bool sameStyle(const CharStyle& a, const CharStyle& b);
// The same comparison of faces alone.
bool sameFace(const JQ::String& a, const JQ::String& b);

// The characters of a path text with the attributes in force at each, from the defaults.
void exportText(const JQ::FStroke::AttrStringBody& source, StyledText& out);

// A channel c over the background channel g at the opacity (0xFFFF counts as 0x10000).
uint16_t blendOverBackground(uint16_t c, uint16_t g, uint16_t opacity);
// A selected character's channel: three quarters of the way to white.
uint16_t lightenSelected(uint16_t c);

// CP932 lead bytes (0x81..0x9F, 0xE0..0xFC).
bool isCp932Lead(uint8_t b);
// The bytes of a code: one below 256, else the high byte then the low byte.
std::string codeBytes(uint16_t code);

}  // namespace edit_text_chip
