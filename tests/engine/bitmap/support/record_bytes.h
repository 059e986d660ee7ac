#pragma once
// Little-endian record builder of the archive tests, independent of the code under test.

#include <cstdint>
#include <vector>

namespace JQ::testutil {

struct RecordBytes {
    std::vector<uint8_t> b;
    RecordBytes& u8(uint8_t v) {
        b.push_back(v);
        return *this;
    }
    RecordBytes& u16(uint16_t v) { return u8(v & 0xFF).u8(v >> 8); }
    RecordBytes& i32(int32_t v) {
        for (int i = 0; i < 4; ++i) u8(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
        return *this;
    }
    RecordBytes& fill(int n, uint8_t v) {
        b.insert(b.end(), n, v);
        return *this;
    }
};

}  // namespace JQ::testutil
