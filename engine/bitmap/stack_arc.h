#pragma once
// Archive over an inline buffer, so that one tile can be encoded before its packed size is known
// without touching the heap. position after writing is the packed size. Reads and writes beyond
// the capacity throw JQ::Err 100005.

#include <cstdint>
#include <span>

#include "engine/bitmap/arc_base.h"
#include "engine/bitmap/bulk_copy.h"

namespace JQ {

// Room for one encoded tile (a 16-bit tile has 8192 bytes of samples).
inline constexpr int32_t kTileStackArcCapacity = 8448;

template <int32_t Capacity>
class StackArc : public ARCBase {
  public:
    uint8_t storage[Capacity];
    int32_t position = 0;

    // Both return the new position.
    int32_t read(void* destination, int32_t n) override {
        need(n);
        copyBytes(destination, storage + position, n);
        return position += n;
    }
    int32_t write(const void* source, int32_t n) override {
        need(n);
        copyBytes(storage + position, source, n);
        return position += n;
    }
    int64_t remaining() const override { return Capacity - position; }

    // The bytes written so far (when only written).
    std::span<const uint8_t> written() const { return {storage, static_cast<size_t>(position)}; }

  private:
    void need(int32_t n) const {
        if (n < 0 || n > Capacity - position) throwError(errMalformed);
    }
};

using TileStackArc = StackArc<kTileStackArcCapacity>;

}  // namespace JQ
