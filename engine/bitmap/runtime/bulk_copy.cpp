#include "engine/bitmap/runtime/bulk_copy.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace JQ {

namespace {

// Writes the value with 16-byte stores, then the tail sample by sample.
template <typename T>
T* fillPattern(T* destination, T value, int32_t count) {
    if (count <= 0) return destination;
#if defined(__SSE2__)
    __m128i pattern;
    if constexpr (sizeof(T) == 2) {
        pattern = _mm_set1_epi16(static_cast<short>(value));
    } else {
        pattern = _mm_set1_epi32(static_cast<int>(value));
    }
    constexpr int32_t perStore = 16 / sizeof(T);
    int32_t i = 0;
    for (; i + perStore <= count; i += perStore)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(destination + i), pattern);
    for (; i < count; ++i) destination[i] = value;
#else
    std::fill_n(destination, count, value);
#endif
    return destination;
}

}  // namespace

uint16_t* fillWords(uint16_t* destination, uint16_t value, int32_t count) {
    return fillPattern(destination, value, count);
}

uint8_t* fillBytes(uint8_t* destination, uint8_t value, int32_t count) {
    if (count > 0) std::memset(destination, value, static_cast<size_t>(count));
    return destination;
}

uint32_t* fillDwords(uint32_t* destination, uint32_t value, int32_t count) {
    return fillPattern(destination, value, count);
}

void copyDwords(void* destination, const void* source, int32_t count) {
    if (count > 0) std::memcpy(destination, source, static_cast<size_t>(count) * 4);
}

void copyBytes(void* destination, const void* source, int32_t count) {
    if (count > 0) std::memcpy(destination, source, static_cast<size_t>(count));
}

}  // namespace JQ
