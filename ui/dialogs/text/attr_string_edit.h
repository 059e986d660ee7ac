#pragma once
// What the path-text dialog writes back: a new text built from the box's styled characters, and
// a common style laid over several texts. The attribute entries lead a text in the order face,
// size, spacing, italic, colour, opacity; a run of codes only ever holds one character repeated,
// since every character change starts a new string entry.

#include <memory>

#include "engine/stroke/text/attr_string_body.h"
#include "engine/stroke/text/glyph_line.h"

namespace attr_string_edit {

// A new text with the alignment and direction from the characters: their first style in full,
// then at each change the attributes that changed and a new string entry.
std::unique_ptr<JQ::FStroke::AttrStringBody> buildFromChars(const JQ::FStroke::StyledText& chars,
                                                            int32_t alignment, int32_t direction);

// A copy of the text whose entries of the attributes the style's mask selects are replaced by
// the style's values, put at its front (opacity, colour, italic, spacing, size, face), with the
// alignment and direction set when they are not negative.
std::unique_ptr<JQ::FStroke::AttrStringBody> restyled(const JQ::FStroke::AttrStringBody& text,
                                                      const JQ::FStroke::CharStyle& style,
                                                      int32_t alignment, int32_t direction);

}  // namespace attr_string_edit
