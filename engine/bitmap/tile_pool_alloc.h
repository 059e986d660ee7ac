#pragma once
// Memory of the tile layer: goes through the library allocator, which falls back on the host
// and the reserve and throws the out-of-memory error rather than returning null.

#include <cstddef>
#include <cstdint>

namespace JQ {

void* tileAlloc(size_t bytes);
void tileFree(void* p);

// Rounds a pointer up to a multiple of 32 bytes.
template <typename T>
T* alignTo32(void* p) {
    auto v = reinterpret_cast<uintptr_t>(p);
    return reinterpret_cast<T*>((v + 31) & ~static_cast<uintptr_t>(31));
}

}  // namespace JQ
