/*
 * Builds the typed values on the virtual read and write: each passes through a small byte array in
 * little-endian order, so the stored form does not depend on the host.
 */
#include "engine/bitmap/runtime/arc_base.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace JQ {

// With n <= 0 nothing is read and the result is 0. For n = 40000 the steps are 16384, 16384 and
// 7232, and the last one's result is returned, not a total.
int32_t ARCBase::skip(int32_t n) {
    uint8_t discard[16384];
    int32_t result = 0;
    while (n > 0) {
        const int32_t step = std::min<int32_t>(n, sizeof discard);
        result = read(discard, step);
        n -= step;
    }
    return result;
}

int32_t ARCBase::readByte(uint8_t& value) {
    return read(&value, 1);
}

int32_t ARCBase::readShort(uint16_t& value) {
    uint8_t b[2];
    const int32_t r = read(b, 2);
    value = loadLE16(b);
    return r;
}

int32_t ARCBase::readInt(int32_t& value) {
    uint8_t b[4];
    const int32_t r = read(b, 4);
    value = static_cast<int32_t>(loadLE32(b));
    return r;
}

void ARCBase::require(int64_t n) const {
    if (n < 0) throwError(errMalformed);
    const int64_t left = remaining();
    // An unknown remainder (-1) lets a count through; a shortage then shows only at the read.
    if (left >= 0 && n > left) throwError(errMalformed);
}

int32_t ARCBase::writeByte(uint8_t value) {
    return write(&value, 1);
}

int32_t ARCBase::writeShort(uint16_t value) {
    uint8_t b[2];
    storeLE16(b, value);
    return write(b, 2);
}

int32_t ARCBase::writeInt(int32_t value) {
    uint8_t b[4];
    storeLE32(b, static_cast<uint32_t>(value));
    return write(b, 4);
}

int32_t ARCBase::writeDouble(double value) {
    const uint64_t bits = std::bit_cast<uint64_t>(value);
    uint8_t b[8];
    for (int i = 0; i < 8; ++i) b[i] = static_cast<uint8_t>(bits >> (8 * i));
    return write(b, 8);
}

ARCBase& read8(ARCBase& archive, double& value) {
    uint8_t b[8];
    archive.read(b, 8);
    uint64_t bits = 0;
    // Widened before the shift: a byte promotes only to int, too narrow for shifts up to 56.
    for (int i = 0; i < 8; ++i) bits |= static_cast<uint64_t>(b[i]) << (8 * i);
    value = std::bit_cast<double>(bits);
    return archive;
}

}  // namespace JQ
