#include "engine/bitmap/tiles/value_grid.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "engine/bitmap/runtime/jq_allocator.h"
#include "engine/bitmap/runtime/jq_err.h"

namespace JQ {

namespace {

size_t cellCount(int32_t w, int32_t h) {
    if (w <= 0 || h <= 0) return 0;
    return static_cast<size_t>(w) * static_cast<size_t>(h);
}

}  // namespace

ValueGrid::ValueGrid(const ValueGrid& other)
    : value(other.value), width(other.width), height(other.height), filled(other.filled) {
    if (other.values) {
        const size_t n = cellCount(width, height);
        values = static_cast<uint16_t*>(allocMemory(std::max<size_t>(n, 1) * sizeof(uint16_t)));
        std::memcpy(values, other.values, n * sizeof(uint16_t));
    }
}

ValueGrid& ValueGrid::operator=(const ValueGrid& other) {
    if (this == &other) return *this;
    ValueGrid copy(other);
    *this = std::move(copy);
    return *this;
}

ValueGrid::ValueGrid(ValueGrid&& other) noexcept
    : values(std::exchange(other.values, nullptr)),
      value(other.value),
      width(other.width),
      height(other.height),
      filled(std::exchange(other.filled, 0)) {}

ValueGrid& ValueGrid::operator=(ValueGrid&& other) noexcept {
    if (this == &other) return *this;
    freeMemory(values);
    values = std::exchange(other.values, nullptr);
    value = other.value;
    width = other.width;
    height = other.height;
    filled = std::exchange(other.filled, 0);
    return *this;
}

ValueGrid::~ValueGrid() {
    freeMemory(values);
}

uint16_t* ValueGrid::ensure() {
    if (values) return values;
    const size_t n = cellCount(width, height);
    values = static_cast<uint16_t*>(allocMemory(std::max<size_t>(n, 1) * sizeof(uint16_t)));
    std::fill_n(values, n, value);
    filled = 1;
    return values;
}

void ValueGrid::freeValues() {
    freeMemory(values);
    values = nullptr;
    filled = 0;
}

int32_t ValueGridList::append(const ValueGrid& grid) {
    if (more.count == 0 && inlineCount < 4) {
        inlineGrids[inlineCount] = grid;
        return inlineCount++;
    }
    return inlineCount + more.append(grid);
}

ValueGrid& ValueGridList::appendNew(uint16_t v) {
    return at(append(ValueGrid(width, height, v)));
}

void ValueGridList::clear() {
    for (int32_t i = 0; i < inlineCount; ++i) inlineGrids[i].freeValues();
    inlineCount = 0;
    more.clear();
}

}  // namespace JQ
