#pragma once
// The framework archive's string form: the length (one byte below 255; else 0xFF and 16 bits
// below 0xFFFF; else 0xFF, 0xFFFF and 32 bits), then the bytes, no terminator.

#include <string>
#include <string_view>

#include "engine/bitmap/runtime/arc_base.h"

void writeArchiveString(JQ::ARCBase& arc, std::string_view text);
// Throws JQ::Err 100005 when the length passes what the archive holds.
std::string readArchiveString(JQ::ARCBase& arc);
