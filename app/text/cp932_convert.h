#pragma once
// CP932 (Shift-JIS) byte texts of the files at the boundary with UTF-8, converted with iconv.

#include <optional>
#include <string>
#include <string_view>

// The CP932 bytes of UTF-8 text; nullopt when a character has no CP932 code.
std::optional<std::string> cp932FromUtf8(std::string_view utf8);
// UTF-8 of CP932 bytes; nullopt when they are not valid CP932.
std::optional<std::string> utf8FromCp932Text(std::string_view cp932);
