#pragma once
// Memory of the tile layer: goes through the library allocator, which falls back on the host
// and the reserve and throws the out-of-memory error rather than returning null.

#include <cstddef>
#include <cstdint>

#include "engine/bitmap/runtime/jq_allocator.h"  // alignTo32

namespace JQ {

void* tileAlloc(size_t bytes);
void tileFree(void* p);

}  // namespace JQ
