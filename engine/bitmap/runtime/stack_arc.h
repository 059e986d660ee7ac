#pragma once
// Archive over an inline buffer, so that one tile can be encoded before its packed size is known
// without touching the heap. position after writing is the packed size. Reads and writes beyond
// the capacity throw JQ::Err 100005 (a memory archive over its own storage).

#include <cstdint>
#include <span>

#include "engine/bitmap/runtime/bulk_copy.h"
#include "engine/bitmap/runtime/mem_arc.h"

namespace JQ {

// Room for one encoded tile (a 16-bit tile has 8192 bytes of samples).
inline constexpr int32_t kTileStackArcCapacity = 8448;

template <int32_t Capacity>
class StackArc : public MemArc {
  public:
    uint8_t storage[Capacity];

    StackArc() : MemArc(static_cast<void*>(storage), Capacity) {}

    // The bytes written so far (when only written).
    std::span<const uint8_t> written() const { return {storage, static_cast<size_t>(position)}; }
};

using TileStackArc = StackArc<kTileStackArcCapacity>;

}  // namespace JQ
