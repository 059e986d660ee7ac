#pragma once
// Samples between the pixel layouts and the 16-bit planes: an 8-bit value v is v x 257, a 16-bit
// sample becomes 8 bits by its high byte.

#include <cstdint>

template <typename T>
constexpr uint16_t widenSample(T v) {
    if constexpr (sizeof(T) == 1)
        return static_cast<uint16_t>(v * 257);
    else
        return v;
}

template <typename T>
constexpr T narrowSample(uint16_t v) {
    if constexpr (sizeof(T) == 1)
        return static_cast<T>(v >> 8);
    else
        return v;
}
