// Rectangle operations of the coverage grids: clipping, copies, products, blends and the
// accumulation of coverage with its share.

#include <algorithm>
#include <cstring>

#include "engine/bitmap/tiles/tile_arith.h"
#include "engine/bitmap/tiles/value_grid.h"

namespace JQ {

namespace {

// Moves the start of one axis into [0, size) of every grid at once.
bool rectClipAxis(int32_t* starts[], const int32_t sizes[], int n, int32_t& len) {
    // A negative start moves all starts by the same amount, so the cells of the grids keep
    // matching. Starts -3 and 5 with length 10 become 0 and 8 with length 7; if the second grid
    // has size 10, its room of 2 then cuts the length to 2.
    for (int i = 0; i < n; ++i) {
        int32_t& s = *starts[i];
        if (s < 0) {
            const int32_t d = -s;
            for (int k = 0; k < n; ++k) *starts[k] += d;
            len -= d;
        }
    }
    // Runs after all starts are final. A start beyond its grid gives a room of zero or less, which
    // ends as false.
    for (int i = 0; i < n; ++i) {
        const int32_t room = sizes[i] - *starts[i];
        if (len > room) len = room;
    }
    return len > 0;
}

bool rectClip(IntPoint* points[], const ValueGrid* grids[], int n, int32_t& w, int32_t& h) {
    // The arrays limit n to three grids. The pointers refer to the caller's points, so clipping
    // changes them in place.
    int32_t* xs[3];
    int32_t* ys[3];
    int32_t widths[3];
    int32_t heights[3];
    for (int i = 0; i < n; ++i) {
        xs[i] = &points[i]->x;
        ys[i] = &points[i]->y;
        widths[i] = grids[i]->width;
        heights[i] = grids[i]->height;
    }
    if (w <= 0 || h <= 0) return false;
    // When the x axis has nothing left, y is not clipped at all. After false, the points and sizes
    // may be half adjusted and must not be used.
    return rectClipAxis(xs, widths, n, w) && rectClipAxis(ys, heights, n, h);
}

// Reads a grid's samples whether it holds values or is uniform.
struct RectReader {
    const uint16_t* values;
    int32_t stride;
    uint16_t uniform;
    // Takes a snapshot: a reader made from a uniform grid keeps returning the old value after
    // ensure() has given that grid samples. The operations below build their readers before
    // calling ensure().
    explicit RectReader(const ValueGrid& g) : values(g.values), stride(g.width), uniform(g.value) {}
    uint16_t at(int32_t x, int32_t y) const {
        return values ? values[static_cast<int64_t>(y) * stride + x] : uniform;
    }
};

// The grid must already have samples, and x and y must come from clipped points, since nothing is
// checked here.
uint16_t* rectRow(ValueGrid& g, int32_t x, int32_t y) {
    return g.values + static_cast<int64_t>(y) * g.width + x;
}

// Row and column order that reads every sample of a self-overlapping move before writing it:
// backwards when the source lies above the destination or on the same rows to its left.
bool rectBackwards(const ValueGrid& self, const ValueGrid& source, IntPoint dst, IntPoint src) {
    // When moving one cell to the right within a row, a forward walk would overwrite cell 1 before
    // reading it as the source of cell 2.
    return &self == &source && (src.y < dst.y || (src.y == dst.y && src.x < dst.x));
}

// Calls f(x, y of this grid, the matching source coordinates) over the rectangle in an order
// safe for a self-overlapping move.
template <class F>
void rectWalk(bool backwards, int32_t w, int32_t h, F f) {
    // i and j count from the rectangle's corner; the callers add each grid's own point.
    if (backwards) {
        for (int32_t j = h - 1; j >= 0; --j)
            for (int32_t i = w - 1; i >= 0; --i) f(i, j);
    } else {
        for (int32_t j = 0; j < h; ++j)
            for (int32_t i = 0; i < w; ++i) f(i, j);
    }
}

// 8-bit coverage g already laid: what of a sample v remains visible.
uint16_t rectUncovered(uint16_t v, uint16_t g) {
    // Expects g from 0 to 255. The factor c falls from 255 at g = 0, which keeps v, to 0 at g =
    // 255, which removes it. For g = 128 it is 127, so v = 200 becomes 99.
    const int64_t c = (255 - static_cast<int64_t>(g)) * 65535 / (65535 - static_cast<int64_t>(g));
    return static_cast<uint16_t>(c * v / 255);
}

struct AccumulateResult {
    // The share that goes to the output.
    uint16_t out;
    // The coverage after the source has been added.
    uint16_t acc;
};

AccumulateResult accumulateSample(uint16_t a, uint16_t s) {
    // The extremes are settled without arithmetic, and their order matters: an empty source gives
    // 0 even where nothing is covered yet. Past these tests both inputs lie strictly between empty
    // and full.
    if (s == 0) return {0, a};
    if (s == 0xFFFF) return {0xFFFF, 0xFFFF};
    if (a == 0) return {0xFFFF, s};
    if (a == 0xFFFF) return {s, a};
    // The union is the complement of the product of what both leave open. With a and s near one
    // half, u is near three quarters and the share near two thirds.
    const uint16_t u = static_cast<uint16_t>(0xFFFF - mul16(0xFFFFu - a, 0xFFFFu - s));
    return {ratio16(s, u), u};
}

}  // namespace

bool ValueGrid::clipRect(IntPoint& p, IntPoint& q, const ValueGrid& other, int32_t& w,
                         int32_t& h) const {
    IntPoint* points[] = {&p, &q};
    const ValueGrid* grids[] = {this, &other};
    return rectClip(points, grids, 2, w, h);
}

bool ValueGrid::clipRect3(IntPoint& p, IntPoint& q, IntPoint& r, const ValueGrid& second,
                          const ValueGrid& third, int32_t& w, int32_t& h) const {
    IntPoint* points[] = {&p, &q, &r};
    const ValueGrid* grids[] = {this, &second, &third};
    return rectClip(points, grids, 3, w, h);
}

void ValueGrid::copyRect(IntPoint dst, IntPoint src, int32_t w, int32_t h,
                         const ValueGrid& source) {
    if (!clipRect(dst, src, source, w, h)) return;
    if (!source.values) {
        // Both sides read the same number everywhere, so no samples are allocated. A uniform grid
        // copied onto itself also ends here.
        if (!values && value == source.value) return;
        const uint16_t v = source.value;
        // Cells outside the rectangle must keep their old value, so the grid needs samples before
        // part of it is filled.
        ensure();
        for (int32_t j = 0; j < h; ++j) std::fill_n(rectRow(*this, dst.x, dst.y + j), w, v);
        filled = 1;
        return;
    }
    ensure();
    // memmove within a row and the row order of rectBackwards keep an overlapping move intact.
    const bool up = rectBackwards(*this, source, dst, src);
    for (int32_t k = 0; k < h; ++k) {
        // With up set and h = 3 the rows run 2, 1, 0, so lower source rows are read before they
        // are overwritten.
        const int32_t j = up ? h - 1 - k : k;
        std::memmove(rectRow(*this, dst.x, dst.y + j),
                     source.values + static_cast<int64_t>(src.y + j) * source.width + src.x,
                     static_cast<size_t>(w) * sizeof(uint16_t));
    }
    filled = 1;
}

void ValueGrid::multiplyRect(IntPoint dst, IntPoint src, int32_t w, int32_t h,
                             const ValueGrid& source) {
    // Covering both grids completely allows the whole-grid product, which can leave a uniform grid
    // uniform and skips pairs of zeros.
    if (dst.x == 0 && dst.y == 0 && src.x == 0 && src.y == 0 && width == w && height == h &&
        source.width == w && source.height == h) {
        multiply(source);
        return;
    }
    if (!clipRect(dst, src, source, w, h)) return;
    // A full factor changes nothing, so the samples and the filled flag are left alone.
    if (!source.values && source.value == 0xFFFF) return;
    const RectReader s(source);
    ensure();
    // The product overwrites its own input, so when source and destination are the same grid the
    // walking order decides whether a factor is read before it changes.
    rectWalk(rectBackwards(*this, source, dst, src), w, h, [&](int32_t i, int32_t j) {
        uint16_t& d = *rectRow(*this, dst.x + i, dst.y + j);
        d = mul16(d, s.at(src.x + i, src.y + j));
    });
    filled = 1;
}

void ValueGrid::blendRect(IntPoint src, IntPoint dst, IntPoint wpt, int32_t w, int32_t h,
                          const ValueGrid& source, const ValueGrid& weight) {
    // This grid's point comes first here although the parameter list starts with src, because
    // clipRect3 pairs its first point with the grid it is called on.
    if (!clipRect3(dst, src, wpt, source, weight, w, h)) return;
    if (!weight.values) {
        if (weight.value == 0) return;
        // Taking the source completely is a plain copy, which also handles overlap.
        if (weight.value == 0xFFFF) {
            copyRect(dst, src, w, h, source);
            return;
        }
        if (!values && !source.values) {
            value = lerp16(value, source.value, weight.value);
            return;
        }
    }
    const RectReader s(source);
    const RectReader m(weight);
    ensure();
    rectWalk(rectBackwards(*this, source, dst, src), w, h, [&](int32_t i, int32_t j) {
        const uint16_t k = m.at(wpt.x + i, wpt.y + j);
        // Zero weight leaves the sample untouched, and full weight below takes the source sample
        // directly instead of going through lerp16.
        if (k == 0) return;
        uint16_t& d = *rectRow(*this, dst.x + i, dst.y + j);
        const uint16_t sv = s.at(src.x + i, src.y + j);
        d = k == 0xFFFF ? sv : lerp16(d, sv, k);
    });
    filled = 1;
}

// Settles the simple combinations first and runs accumulateSample for each cell only when they do
// not apply. The shortcuts follow the same rules as that function, so a change to its extremes has
// to be made here too.
void ValueGrid::accumulate(IntPoint src, IntPoint self, IntPoint out, int32_t w, int32_t h,
                           const ValueGrid& source, ValueGrid& output, bool update) {
    if (!clipRect3(self, src, out, source, output, w, h)) return;
    if (!source.values) {
        if (source.value == 0) {
            output.setUniform(0);
            return;
        }
        if (source.value == 0xFFFF) {
            output.setUniform(0xFFFF);
            if (update) setUniform(0xFFFF);
            return;
        }
        if (!values) {
            const AccumulateResult r = accumulateSample(value, source.value);
            output.setUniform(r.out);
            if (update) value = r.acc;
            return;
        }
    } else if (!values && value == 0) {
        // Nothing is covered yet, so the union is the source itself and a copy is enough. copyRect
        // keeps the cells outside the rectangle at 0.
        if (update) copyRect(self, src, w, h, source);
        output.ensure();
        for (int32_t j = 0; j < h; ++j) {
            const uint16_t* s = source.values + static_cast<int64_t>(src.y + j) * source.width;
            uint16_t* o = rectRow(output, out.x, out.y + j);
            // On uncovered ground any source above zero owns the whole union, however weak it is:
            // a sample of 1 yields 65535.
            for (int32_t i = 0; i < w; ++i) o[i] = s[src.x + i] > 0 ? 0xFFFF : 0;
        }
        output.filled = 1;
        return;
    } else if (!values && value == 0xFFFF) {
        // Under full coverage the share equals the source sample and the union stays full, so
        // update has nothing to write.
        output.copyRect(out, src, w, h, source);
        return;
    }
    const RectReader s(source);
    // Built before ensure(), so a uniform grid is read through its old value while its new samples
    // are written.
    const RectReader a(*this);
    // Without update this grid is only read and may stay uniform.
    if (update) ensure();
    output.ensure();
    for (int32_t j = 0; j < h; ++j) {
        for (int32_t i = 0; i < w; ++i) {
            // Both results are computed from the old coverage before either is stored.
            const AccumulateResult r =
                accumulateSample(a.at(self.x + i, self.y + j), s.at(src.x + i, src.y + j));
            *rectRow(output, out.x + i, out.y + j) = r.out;
            if (update) *rectRow(*this, self.x + i, self.y + j) = r.acc;
        }
    }
    output.filled = 1;
    if (update) filled = 1;
}

// Both grids are expected in the 8-bit range that reduce8 produces, because rectUncovered works on
// a scale of 255.
void ValueGrid::removeCovered(IntPoint dst, IntPoint src, int32_t w, int32_t h,
                              const ValueGrid& source) {
    if (!clipRect(dst, src, source, w, h)) return;
    if (!values && !source.values) {
        value = rectUncovered(value, source.value);
        return;
    }
    const RectReader s(source);
    ensure();
    for (int32_t j = 0; j < h; ++j) {
        uint16_t* d = rectRow(*this, dst.x, dst.y + j);
        for (int32_t i = 0; i < w; ++i) d[i] = rectUncovered(d[i], s.at(src.x + i, src.y + j));
    }
    filled = 1;
}

// The rectangle's right and bottom edges belong to it. For p.x = 10 and width 8 the grid spans 10
// to 17; a rectangle from 12 to 30 is cut to 12 to 17 and fills six samples from column 2.
void ValueGrid::setRectMask(IntPoint p, const BoundRect& rect) {
    if (!rect.valid() || width <= 0 || height <= 0) {
        setUniform(0);
        return;
    }
    // Works on a copy, since normalize() is applied to it and the caller's rectangle is const.
    BoundRect r = rect;
    r.normalize();
    const int64_t x0 = std::max<int64_t>(r.left, p.x);
    const int64_t y0 = std::max<int64_t>(r.top, p.y);
    // The sum is formed in 64 bits because p.x + width can exceed the 32-bit range.
    const int64_t x1 = std::min<int64_t>(r.right, int64_t{p.x} + width - 1);
    const int64_t y1 = std::min<int64_t>(r.bottom, int64_t{p.y} + height - 1);
    if (x0 > x1 || y0 > y1) {
        setUniform(0);
        return;
    }
    // A grid lying wholly inside the rectangle needs no samples.
    if (x0 == p.x && y0 == p.y && x1 == int64_t{p.x} + width - 1 &&
        y1 == int64_t{p.y} + height - 1) {
        setUniform(0xFFFF);
        return;
    }
    // Must come before ensure(), which would otherwise return the old samples and leave them
    // standing outside the rectangle. After it, ensure() allocates zeros and sets filled.
    setUniform(0);
    ensure();
    for (int64_t y = y0; y <= y1; ++y)
        std::fill_n(rectRow(*this, static_cast<int32_t>(x0 - p.x), static_cast<int32_t>(y - p.y)),
                    x1 - x0 + 1, uint16_t{0xFFFF});
}

}  // namespace JQ
