#pragma once
// A tiny little-endian writer of the stored records, independent of the code under test.

#include <cstdint>
#include <cstring>
#include <vector>

namespace paramstest {

struct RecordBytes {
    std::vector<uint8_t> bytes;
    RecordBytes& u8(uint8_t v) {
        bytes.push_back(v);
        return *this;
    }
    RecordBytes& i32(int32_t v) {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(uint32_t(v) >> (8 * i)));
        return *this;
    }
    RecordBytes& f32(float v) {
        int32_t bits;
        std::memcpy(&bits, &v, 4);
        return i32(bits);
    }
    // A colour value in RGB as setRGB leaves it: markers in HSV and CMYK.
    RecordBytes& rgbSpec(int32_t r, int32_t g, int32_t b) {
        i32(0).i32(r).i32(g).i32(b).f32(-1).f32(-1).f32(-1);
        return i32(-1).i32(-1).i32(-1).i32(-1);
    }
    RecordBytes& append(const std::vector<uint8_t>& more) {
        bytes.insert(bytes.end(), more.begin(), more.end());
        return *this;
    }
};

}  // namespace paramstest
