#pragma once
// A tiny little-endian writer for expected archive bytes, independent of the code under test.

#include <cstdint>
#include <string>
#include <vector>

namespace roottest {

struct ArchiveBytes {
    std::vector<uint8_t> bytes;

    ArchiveBytes& u8(uint8_t v) {
        bytes.push_back(v);
        return *this;
    }
    ArchiveBytes& u16(uint16_t v) {
        return u8(static_cast<uint8_t>(v)).u8(static_cast<uint8_t>(v >> 8));
    }
    ArchiveBytes& i32(int32_t v) {
        const auto u = static_cast<uint32_t>(v);
        return u16(static_cast<uint16_t>(u)).u16(static_cast<uint16_t>(u >> 16));
    }
    // A 16-bit tile record without a block: value, dirty 0, depth 16, no samples.
    ArchiveBytes& uniformTile16(uint16_t v) { return u16(v).u8(0).u8(16).i32(0); }
    ArchiveBytes& raw(const std::vector<uint8_t>& more) {
        bytes.insert(bytes.end(), more.begin(), more.end());
        return *this;
    }
};

}  // namespace roottest
