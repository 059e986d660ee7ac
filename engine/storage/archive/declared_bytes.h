#pragma once
// A block whose length a record declares, read whole. The buffer grows with the bytes actually
// read, in bounded steps, so a claim on an archive of unknown length (a stream, a compound file's
// member) costs no more memory or time than the bytes that are there.

#include <cstdint>
#include <vector>

#include "engine/bitmap/runtime/arc_base.h"

namespace JQ {

// Reads n bytes (n >= 0, checked against what the archive knows remains); throws 100005 when
// they are not there.
std::vector<uint8_t> readDeclaredBytes(ARCBase& arc, int32_t n);

}  // namespace JQ
