/*
 * Fills and copies runs of 8-, 16- and 32-bit units, with counts given in units and a count of
 * zero or less leaving the destination untouched.
 */
#include "engine/bitmap/bulk_copy.h"

#include <algorithm>
#include <cstring>

namespace JQ {

uint16_t* fillWords(uint16_t* destination, uint16_t value, int32_t count) {
    if (count > 0) std::fill_n(destination, count, value);
    return destination;
}

uint8_t* fillBytes(uint8_t* destination, uint8_t value, int32_t count) {
    // Without the guard above, a negative count would turn into a huge size_t here.
    if (count > 0) std::memset(destination, value, static_cast<size_t>(count));
    return destination;
}

uint32_t* fillDwords(uint32_t* destination, uint32_t value, int32_t count) {
    if (count > 0) std::fill_n(destination, count, value);
    return destination;
}

void copyDwords(void* destination, const void* source, int32_t count) {
    // Three dwords copy 12 bytes; memcpy requires that the ranges don't overlap.
    if (count > 0) std::memcpy(destination, source, static_cast<size_t>(count) * 4);
}

void copyBytes(void* destination, const void* source, int32_t count) {
    if (count > 0) std::memcpy(destination, source, static_cast<size_t>(count));
}

}  // namespace JQ
