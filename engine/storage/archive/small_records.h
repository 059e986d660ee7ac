#pragma once
// The small records of a layer record: the counted name string. Names are UTF-8 in memory and
// CP932 in the record, the code page of the program's files.

#include <cstdint>

#include "engine/bitmap/runtime/arc_base.h"
#include "engine/bitmap/runtime/jq_string.h"

namespace JQ {

// Longest name a record may claim (bytes with the NUL).
inline constexpr int32_t kMaxStoredString = 1 << 20;

// int32 n (bytes with the NUL, 0 for an empty string), then n bytes of CP932; a character CP932
// cannot hold is stored as "?".
void writeString(ARCBase& arc, const String& s);
// A length below 1 gives the empty string; the text ends at its first NUL; a byte that starts no
// CP932 character reads as U+FFFD.
String readString(ARCBase& arc);

}  // namespace JQ
