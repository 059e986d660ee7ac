#pragma once
// What a host answers when the path code asks it for text attributes (the drafter's
// askTextAttributes): the text and its settings, already in CP932 character codes.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/bitmap/node/fbitmap_links.h"
#include "engine/bitmap/runtime/jq_array.h"
#include "engine/bitmap/runtime/jq_string.h"

namespace JQ::FStroke {

class AttrStringBody;

// "ＭＳ 明朝" as its CP932 bytes: the face of a text that names none.
inline constexpr const char* kDefaultTextFace = "\x82\x6c\x82\x72 \x96\xbe\x92\xa9";

struct TextRequest {
    std::vector<uint16_t> codes;  // lead byte x 256 + trail byte for a double-byte character
    String face{kDefaultTextFace};
    float size = 30.0f;
    float spacing = 0.0f;
    int32_t alignment = 0;  // 0 left, 1 centre, 2 right, 3 justify
    int32_t direction = 0;  // 0 horizontal, 3 vertical
};

// The character codes of CP932 bytes: a lead byte (0x81..0x9F, 0xE0..0xFC) with the byte after
// it makes one code; a lead byte at the very end stands alone.
std::vector<uint16_t> codesFromCp932(std::string_view bytes);

// A new text attribute as the path text dialog writes a new text: the six values of its first
// character (face, size, spacing, italic, colour black, opaque), then the characters.
std::unique_ptr<AttrStringBody> makeTextAttr(const TextRequest& request);

// The host's answer to askTextAttributes: an empty list receives a new attribute at position 0;
// otherwise each position i receives a new attribute in place of attribute i (the old ones
// still belong to their path). The new attributes belong to the caller. Always true.
bool answerTextAttributes(const TextRequest& request, Array<Attr*>& list);

}  // namespace JQ::FStroke
