#pragma once
// Archive form of an array of 16-bit values: int32 count, int32 growBy, then count values
// (none when count < 1).

#include <cstdint>

#include "engine/bitmap/runtime/arc_base.h"
#include "engine/bitmap/runtime/jq_array.h"

namespace JQ {

// Largest growBy a reader accepts: a stored value must not drive an unbounded allocation.
inline constexpr int32_t kMaxStoredGrowBy = 65536;

void writeShortArray(const Array<uint16_t>& array, ARCBase& archive);
// Replaces the array with the stored one (block for count + growBy). A count that cannot fit
// what remains, or a negative or oversized growBy, throws 100005 and leaves the array as it was.
void readShortArray(Array<uint16_t>& array, ARCBase& archive);

}  // namespace JQ
