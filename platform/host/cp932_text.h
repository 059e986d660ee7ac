#pragma once
// CP932 (Shift-JIS) byte codes at the host boundary, converted with iconv.

#include <cstdint>
#include <string>
#include <string_view>

namespace JQ {

// UTF-8 of CP932 bytes; empty when they are not valid CP932.
std::string utf8FromCp932(std::string_view bytes);
// CP932 bytes of UTF-8 text; empty when a character has no CP932 code.
std::string cp932FromUtf8(std::string_view utf8);
// The Unicode code point of one character code: a single byte, or a double-byte code with the
// lead byte high. 0 when the code is no CP932 character.
char32_t unicodeFromCp932Code(uint32_t code);
// Whether the bytes are valid UTF-8 (names may come either way).
bool isUtf8(std::string_view bytes);

}  // namespace JQ
