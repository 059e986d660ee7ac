#pragma once
// CP932 (Shift-JIS) byte texts of the files at the boundary with UTF-8, converted with iconv.

#include <optional>
#include <string>
#include <string_view>

// The CP932 bytes of UTF-8 text; nullopt when a character has no CP932 code.
std::optional<std::string> cp932FromUtf8(std::string_view utf8);
// UTF-8 of CP932 bytes; nullopt when they are not valid CP932.
std::optional<std::string> utf8FromCp932Text(std::string_view cp932);
// The CP932 bytes of UTF-8 text with "?" for each character that has no CP932 code, as the
// desktop's code-page conversion gives: for names the program makes, where the loss shows.
std::string cp932FromUtf8Marked(std::string_view utf8);
// UTF-8 of CP932 bytes for showing: a byte that starts no CP932 character becomes U+FFFD, so a
// damaged text shows what it holds instead of nothing.
std::string utf8FromCp932Shown(std::string_view cp932);
// The characters of UTF-8 text that have no CP932 code, each once, in the order they first
// appear (UTF-8); empty when CP932 holds the whole text. Bytes that are not UTF-8 count as U+FFFD.
std::string cp932Unrepresentable(std::string_view utf8);
