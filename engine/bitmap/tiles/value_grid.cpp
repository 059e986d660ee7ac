/*
 * Implements the life cycle of a sample grid, its whole-grid arithmetic and the small list that
 * holds several grids. Everything turns on one piece of state: while values is null the grid is a
 * single number, and an operation can then finish by changing value alone. ensure() is the step
 * from that form to real samples, and freeValues() and setUniform() lead back. Arithmetic goes
 * either through valueGridEach, which handles both forms, or through the pairwise loops of scale
 * and multiply. The list stores copies, so it shares no buffer with its callers.
 */
#include "engine/bitmap/tiles/value_grid.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "engine/bitmap/runtime/jq_allocator.h"
#include "engine/bitmap/runtime/jq_err.h"
#include "engine/bitmap/tiles/tile_arith.h"

namespace JQ {

namespace {

// Widens each side before multiplying, so the product is not formed in 32-bit int. A zero or
// negative side counts as no cells.
size_t cellCount(int32_t w, int32_t h) {
    if (w <= 0 || h <= 0) return 0;
    return static_cast<size_t>(w) * static_cast<size_t>(h);
}

}  // namespace

ValueGrid::ValueGrid(const ValueGrid& other)
    : value(other.value), width(other.width), height(other.height), filled(other.filled) {
    if (other.values) {
        const size_t n = cellCount(width, height);
        // At least one element is requested, so a grid without cells still asks for a non-zero
        // size.
        values = static_cast<uint16_t*>(allocMemory(std::max<size_t>(n, 1) * sizeof(uint16_t)));
        std::memcpy(values, other.values, n * sizeof(uint16_t));
    }
}

ValueGrid& ValueGrid::operator=(const ValueGrid& other) {
    if (this == &other) return *this;
    // The copy is complete before this grid gives up its own buffer, so anything thrown while
    // copying leaves it unchanged.
    ValueGrid copy(other);
    *this = std::move(copy);
    return *this;
}

// The source keeps its value and size and turns into a uniform grid, which stays usable.
ValueGrid::ValueGrid(ValueGrid&& other) noexcept
    : values(std::exchange(other.values, nullptr)),
      value(other.value),
      width(other.width),
      height(other.height),
      filled(std::exchange(other.filled, 0)) {}

ValueGrid& ValueGrid::operator=(ValueGrid&& other) noexcept {
    // Without this test a self-move would free the buffer and then store the dangling pointer
    // again.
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

// Existing samples are returned untouched. New ones are filled from value, so every cell reads the
// same before and after the call. From then on value is no longer what at() reads.
uint16_t* ValueGrid::ensure() {
    if (values) return values;
    const size_t n = cellCount(width, height);
    values = static_cast<uint16_t*>(allocMemory(std::max<size_t>(n, 1) * sizeof(uint16_t)));
    std::fill_n(values, n, value);
    filled = 1;
    return values;
}

// The cells fall back to whatever value holds, which later sample operations did not update.
void ValueGrid::freeValues() {
    freeMemory(values);
    values = nullptr;
    filled = 0;
}

void ValueGrid::setUniform(uint16_t v) {
    freeValues();
    value = v;
}

namespace {

// Applies f to every sample (marking the grid written) or to the uniform value.
template <class F>
void valueGridEach(ValueGrid& g, F f, bool marksWritten = true) {
    if (!g.values) {
        g.value = f(g.value);
        return;
    }
    const size_t n = cellCount(g.width, g.height);
    for (size_t i = 0; i < n; ++i) g.values[i] = f(g.values[i]);
    if (marksWritten) g.filled = 1;
}

}  // namespace

void ValueGrid::threshold(uint16_t t) {
    valueGridEach(*this, [t](uint16_t v) -> uint16_t { return v >= t ? 0xFFFF : 0; });
}

void ValueGrid::expand8() {
    // The cap keeps the product within 16 bits: 255 * 257 is 65535, while 256 * 257 would be
    // 65792. reduce8 reverses it for inputs up to 255.
    valueGridEach(
        *this, [](uint16_t v) { return static_cast<uint16_t>(std::min<uint16_t>(v, 255) * 257); });
}

void ValueGrid::reduce8() {
    valueGridEach(*this, [](uint16_t v) { return static_cast<uint16_t>(v >> 8); });
}

void ValueGrid::subtract(uint16_t c) {
    valueGridEach(*this, [c](uint16_t v) { return static_cast<uint16_t>(v > c ? v - c : 0); });
}

void ValueGrid::invert() {
    // Inverting keeps equal samples equal and different ones different, so no new check for
    // uniformity is called for.
    valueGridEach(
        *this, [](uint16_t v) { return static_cast<uint16_t>(0xFFFF - v); }, false);
}

void ValueGrid::scale(uint16_t level) {
    if (level == 0) {
        setUniform(0);
        return;
    }
    if (level == 0xFFFF) return;
    if (!values) {
        // A full value takes the level directly instead of going through mul16.
        value = value == 0xFFFF ? level : mul16(value, level);
        return;
    }
    // Pairs of samples are tested together: a zero pair stays and a full pair takes the level
    // exactly, so a full sample's result depends on its pair neighbour.
    const size_t n = cellCount(width, height);
    size_t i = 0;
    for (; i + 1 < n; i += 2) {
        if (pairZero(values + i)) continue;
        if (pairFull(values + i)) {
            values[i] = values[i + 1] = level;
            continue;
        }
        values[i] = mul16(values[i], level);
        values[i + 1] = mul16(values[i + 1], level);
    }
    // With an odd count the last sample has no partner: for n = 5 the loop handles 0 to 3, and
    // sample 4 goes through mul16 even when it is full.
    if (i < n) values[i] = mul16(values[i], level);
    filled = 1;
}

void ValueGrid::multiply(const ValueGrid& other) {
    if (!other.values) {
        scale(other.value);
        return;
    }
    // The other grid is indexed with this grid's count, so it must hold at least as many samples.
    ensure();
    const size_t n = cellCount(width, height);
    const uint16_t* o = other.values;
    size_t i = 0;
    for (; i + 1 < n; i += 2) {
        if (pairZero(values + i)) continue;
        if (pairFull(values + i)) {
            values[i] = o[i];
            values[i + 1] = o[i + 1];
            continue;
        }
        values[i] = mul16(values[i], o[i]);
        values[i + 1] = mul16(values[i + 1], o[i + 1]);
    }
    if (i < n) values[i] = mul16(values[i], o[i]);
    filled = 1;
}

int32_t ValueGridList::append(const ValueGrid& grid) {
    // Inline slots are filled only while the overflow array is empty, which keeps indexes
    // continuous for at(): the fifth grid is looked up at 5 - 1 - 4 = 0 in the overflow.
    if (more.count == 0 && inlineCount < 4) {
        inlineGrids[inlineCount] = grid;
        return inlineCount++;
    }
    return inlineCount + more.append(grid);
}

ValueGrid& ValueGridList::appendNew(uint16_t v) {
    // The temporary is copied by append, so the reference returned is to the stored grid.
    return at(append(ValueGrid(width, height, v)));
}

void ValueGridList::clear() {
    // The inline objects stay in place and only their samples go; a later append overwrites the
    // slot's value and size.
    for (int32_t i = 0; i < inlineCount; ++i) inlineGrids[i].freeValues();
    inlineCount = 0;
    more.clear();
}

}  // namespace JQ
