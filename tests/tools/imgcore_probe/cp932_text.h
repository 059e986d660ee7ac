// Text the library keeps in CP932 (layer names), converted for a UTF-8 terminal.
#pragma once

#include <string>

// The text in UTF-8; bytes that are no CP932 pass through unchanged.
std::string cp932ToUtf8(const std::string& text);
