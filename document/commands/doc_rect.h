#pragma once
// A rectangle of document pixels, right and bottom exclusive.

#include <cstdint>

struct DocRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    int32_t width() const { return right - left; }
    int32_t height() const { return bottom - top; }
    bool empty() const { return right <= left || bottom <= top; }
    bool operator==(const DocRect&) const = default;
};
