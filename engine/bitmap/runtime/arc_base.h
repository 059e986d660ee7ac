#pragma once
// Byte archive of the library: little-endian values with no tags or lengths at this level; the
// reader knows the layout the writer used. Reads are exact: a reader that meets fewer bytes than
// it asks for, or a stored count or size that cannot fit what remains, throws JQ::Err 100005.

#include <cstdint>

#include "engine/bitmap/runtime/jq_err.h"
#include "engine/bitmap/runtime/little_endian.h"

namespace JQ {

class ARCBase {
  public:
    int32_t formatLevel = 0;  // layout level of the bitmap serialisation (0, 1 or 2)
    int32_t kindMask = -1;    // bitmap kinds that may be written as they are (bit k: kind k)

    ARCBase() = default;
    virtual ~ARCBase() = default;

    // Reads exactly n bytes; throws 100005 when they are not there.
    virtual int32_t read(void* destination, int32_t n) = 0;
    virtual int32_t write(const void* source, int32_t n) = 0;
    // Reads and discards n bytes in steps of at most 16384; the last read's result.
    virtual int32_t skip(int32_t n);
    virtual int32_t readByte(uint8_t& value);
    virtual int32_t readShort(uint16_t& value);
    virtual int32_t readInt(int32_t& value);
    // Bytes left to read, or -1 when the archive does not know.
    virtual int64_t remaining() const { return -1; }

    // Throws 100005 unless n bytes can still be read (n < 0 never can).
    void require(int64_t n) const;

    int32_t writeByte(uint8_t value);
    int32_t writeShort(uint16_t value);
    int32_t writeInt(int32_t value);
    int32_t writeDouble(double value);

    ARCBase(const ARCBase&) = delete;
    ARCBase& operator=(const ARCBase&) = delete;
};

// Reads a double (8 bytes) and returns the archive, so that reads chain.
ARCBase& read8(ARCBase& archive, double& value);

}  // namespace JQ
