#pragma once
// A rectangle of 16-bit samples handed to and from the planes' rectangle operations, and the
// painting engine's coverage plane with its arithmetic. Without values every cell reads as the
// uniform value; ensure() gives it values. Planes have no position: operations that combine
// planes take a point for each.

#include <cstdint>
#include <vector>

#include "engine/bitmap/geometry/bound_rect.h"
#include "engine/bitmap/geometry/float_point.h"
#include "engine/bitmap/runtime/jq_array.h"

namespace JQ {

class ValueGrid {
  public:
    uint16_t* values = nullptr;  // width * height samples, row-major, owned; null while uniform
    uint16_t value = 0;
    int32_t width = 0;   // columns, also the row stride
    int32_t height = 0;  // rows
    uint8_t filled = 0;  // set by operations that write samples; a consumer may then re-check
                         // whether all samples are equal and make the grid uniform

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
    // Frees the samples; every cell reads v.
    void setUniform(uint16_t v);

    // Per-sample operations over the whole grid (a uniform grid changes its value).
    void threshold(uint16_t t);  // >= t becomes 65535, else 0
    void expand8();              // min(v, 255) * 257
    void reduce8();              // v >> 8
    void subtract(uint16_t c);   // max(v - c, 0)
    void invert();               // 65535 - v; leaves filled as it is
    // Product with level; 0 makes the grid uniform 0, 65535 changes nothing.
    void scale(uint16_t level);
    // Sample-by-sample product with a grid of the same size.
    void multiply(const ValueGrid& other);

    // Rectangle operations. Each grid has its own point; w x h is the rectangle's size. All
    // clip first and do nothing when nothing is left. Clipping moves the points and the size
    // together so that the rectangle lies inside each grid.
    bool clipRect(IntPoint& p, IntPoint& q, const ValueGrid& other, int32_t& w, int32_t& h) const;
    bool clipRect3(IntPoint& p, IntPoint& q, IntPoint& r, const ValueGrid& second,
                   const ValueGrid& third, int32_t& w, int32_t& h) const;
    // Copies as from an unchanged source, also when the source is this grid and overlaps.
    void copyRect(IntPoint dst, IntPoint src, int32_t w, int32_t h, const ValueGrid& source);
    void multiplyRect(IntPoint dst, IntPoint src, int32_t w, int32_t h, const ValueGrid& source);
    // Moves this grid towards the source by the weight (0 keeps, 65535 takes the source).
    void blendRect(IntPoint src, IntPoint dst, IntPoint wpt, int32_t w, int32_t h,
                   const ValueGrid& source, const ValueGrid& weight);
    // This grid is the accumulated coverage A: output receives the share of the union
    // 1 - (1 - a)(1 - s) that the source contributes; with update A becomes the union.
    void accumulate(IntPoint src, IntPoint self, IntPoint out, int32_t w, int32_t h,
                    const ValueGrid& source, ValueGrid& output, bool update);
    // 8-bit samples: removes what the source's 8-bit coverage already covers.
    void removeCovered(IntPoint dst, IntPoint src, int32_t w, int32_t h, const ValueGrid& source);
    // 65535 inside the rectangle, 0 elsewhere; p is this grid's top-left in its coordinates.
    void setRectMask(IntPoint p, const BoundRect& rect);

    // Geometry for brush tips.
    // The pattern repeated from origin (modulo towards minus infinity).
    void tile(IntPoint origin, const ValueGrid& pattern);
    // out receives this grid turned by angle (radians) with bilinear spreading; returns the
    // centre of out.
    FloatPoint rotated(ValueGrid& out, double angle) const;
    // out receives this grid scaled (factors at most 1) with a sub-pixel offset.
    void resample(ValueGrid& out, float sx, float sy, float ox, float oy) const;
};

// One source index of a resampling axis: the shares (out of 16384) it gives to its cell and,
// when it spills, to the next one.
struct ResampleWeight {
    int32_t first = 0;
    int32_t second = 0;
    bool spills = false;
};
std::vector<ResampleWeight> resampleWeights(int32_t count, float scale, float offset,
                                            int32_t outCount);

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
