#pragma once
// Archive over a caller's memory buffer of known size. Reads and writes past the end throw
// JQ::Err 100005 instead of touching memory outside the buffer.

#include <cstdint>

#include "engine/bitmap/runtime/arc_base.h"

namespace JQ {

class MemArc : public ARCBase {
  public:
    uint8_t* buffer;   // owned by the caller
    int32_t position;  // offset of the next read or write
    int32_t size;      // bytes in the buffer

    MemArc(void* buffer, int32_t size, int32_t position = 0);
    // Read-only over constant bytes: write throws 100005.
    MemArc(const void* buffer, int32_t size, int32_t position = 0);

    // Both return the new position.
    int32_t read(void* destination, int32_t n) override;
    int32_t write(const void* source, int32_t n) override;
    int32_t readByte(uint8_t& value) override;
    int32_t readShort(uint16_t& value) override;
    int32_t readInt(int32_t& value) override;
    int64_t remaining() const override { return size - position; }

  private:
    // Throws 100005 unless n bytes lie between position and the end.
    void need(int32_t n) const;
    bool writable_;
};

}  // namespace JQ
