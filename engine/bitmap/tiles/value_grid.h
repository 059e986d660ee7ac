#pragma once
// A rectangle of 16-bit samples handed to and from the planes' rectangle operations. Without
// values every cell reads as the uniform value; ensure() gives it values.

#include <cstdint>

#include "engine/bitmap/runtime/jq_array.h"

namespace JQ {

class ValueGrid {
  public:
    uint16_t* values = nullptr;  // width * height samples, row-major, owned; null while uniform
    uint16_t value = 0;
    int32_t width = 0;   // columns, also the row stride
    int32_t height = 0;  // rows
    uint8_t filled = 0;  // 1 once values exist

    ValueGrid() = default;
    ValueGrid(int32_t w, int32_t h, uint16_t v = 0) : value(v), width(w), height(h) {}
    ValueGrid(const ValueGrid& other);  // deep copy
    ValueGrid& operator=(const ValueGrid& other);
    ValueGrid(ValueGrid&& other) noexcept;
    ValueGrid& operator=(ValueGrid&& other) noexcept;
    ~ValueGrid();

    bool hasValues() const { return values != nullptr; }
    // Allocates width * height samples filled with value when there are none.
    uint16_t* ensure();
    uint16_t at(int32_t x, int32_t y) const {
        return values ? values[static_cast<int64_t>(y) * width + x] : value;
    }
    void freeValues();
};

// Appends deep copies.
class ValueGridArray : public Array<ValueGrid> {
  public:
    int32_t append(const ValueGrid& grid) { return add(grid); }
};

// The channel grids of one rectangle: four inline, more in an overflow array; new grids take
// the list's width and height.
class ValueGridList {
  public:
    int32_t inlineCount = 0;
    ValueGrid inlineGrids[4];
    ValueGridArray more;
    int32_t width = 0;
    int32_t height = 0;

    ValueGridList() = default;
    ValueGridList(int32_t w, int32_t h) : width(w), height(h) {}

    int32_t count() const { return inlineCount + more.count; }
    ValueGrid& at(int32_t i) {
        return i < inlineCount ? inlineGrids[i] : more.data[i - inlineCount];
    }
    const ValueGrid& at(int32_t i) const {
        return i < inlineCount ? inlineGrids[i] : more.data[i - inlineCount];
    }
    // The first grid; the list must not be empty.
    ValueGrid& first() { return inlineCount >= 1 ? inlineGrids[0] : more.data[0]; }
    // Appends a grid (a copy) and returns its index.
    int32_t append(const ValueGrid& grid);
    // Appends a new uniform grid of the list's size.
    ValueGrid& appendNew(uint16_t v = 0);
    void clear();
};

}  // namespace JQ
