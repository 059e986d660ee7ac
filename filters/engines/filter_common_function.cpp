/*
 * Gives whole-image engines access to the layer's pixels by image coordinates. processWhole
 * rebases the driver's plane pointers, stores the work rectangle and calls render; the readers,
 * writers and samplers share that state, so they are meant to be used from within render. A single
 * pixel read outside the work rectangle gives zero and a write there is dropped, while a write
 * inside also marks the 64-pixel tile it falls in.
 */
#include "filters/engines/filter_common_function.h"

#include <algorithm>
#include <cstdint>

#include "filters/engines/bilinear_blend.h"

namespace {

constexpr int32_t kCommonFunctionTile = 64;

// Rounds towards minus infinity for a positive b, so a pixel just before the buffer origin falls
// in tile -1 and not in tile 0.
int32_t commonFunctionFloorDiv(int64_t a, int32_t b) {
    return static_cast<int32_t>(a >= 0 ? a / b : -((-a + b - 1) / b));
}

// Puts exactly n values into out (zeros), keeping it when it already holds n.
void commonFunctionSize(JQ::PixVec& out, int32_t n) {
    if (out.size() == n) return;
    out.clear();
    out.append(n, 0);
}

}  // namespace

FilterCommonFunction::FilterCommonFunction(const char* name) : name_(name ? name : "") {
    wholeImage = 1;
}

bool FilterCommonFunction::processWhole(JQ::Pinsel::Engine& engine, const BoundRect& work,
                                        const JQ::Pinsel::FilterRows& rows) {
    stride = rows.stride;
    channelCount = rows.channelCount();
    bufferOrigin = {rows.bufferX, rows.bufferY};
    // Offset of the first handed-over pixel in the buffer: x 10, bufferX 2, y 5, bufferY 1 and
    // stride 100 give 4 x 100 + 8 = 408.
    originIndex = (int64_t{rows.y} - rows.bufferY) * stride + (int64_t{rows.x} - rows.bufferX);
    srcPlanes.assign(rows.source.begin(), rows.source.end());
    dstPlanes.assign(rows.result.begin(), rows.result.end());
    // The driver's pointers address that first pixel. Moving them back makes index 0 the buffer's
    // corner, so one pixIndex result serves every plane. Only the pointers are copied, not the
    // pixels.
    for (auto& plane : srcPlanes) plane -= originIndex;
    for (auto& plane : dstPlanes) plane -= originIndex;
    srcOpacity = rows.sourceOpacity - originIndex;
    dstOpacity = rows.resultOpacity - originIndex;
    maskPlane = rows.coverage - originIndex;
    // Must be set before render, because inside, pixIndex and the clipping all measure against it.
    workRect = work;
    render(engine, work);
    return true;
}

bool FilterCommonFunction::inside(IntPoint p) const {
    return workRect.valid() && p.x >= workRect.left && p.x <= workRect.right &&
           p.y >= workRect.top && p.y <= workRect.bottom;
}

// Counts from the work rectangle's corner, which is taken to lie at originIndex. Nothing is
// range-checked here, so callers test inside or clip first.
int64_t FilterCommonFunction::pixIndex(IntPoint p) const {
    return (int64_t{p.y} - workRect.top) * stride + originIndex + (int64_t{p.x} - workRect.left);
}

// Sizes out to the smaller of channelCount and the number of planes given. Outside the work
// rectangle those values are all zero and no plane is read.
void FilterCommonFunction::getPix(IntPoint p, JQ::PixVec& out,
                                  std::span<const uint16_t* const> planes) const {
    const int32_t n = std::min<int32_t>(channelCount, static_cast<int32_t>(planes.size()));
    commonFunctionSize(out, n);
    const bool in = inside(p);
    const int64_t at = in ? pixIndex(p) : 0;
    for (int32_t c = 0; c < n; ++c) *out.at(c) = in ? planes[static_cast<size_t>(c)][at] : 0;
}

uint16_t FilterCommonFunction::getSingle(IntPoint p, const uint16_t* plane) const {
    return inside(p) ? plane[pixIndex(p)] : 0;
}

// Writes colour only; opacity goes through putSingle. Channels beyond the values supplied keep
// what the result plane held.
void FilterCommonFunction::putPix(IntPoint p, const JQ::PixVec& values) {
    if (!inside(p)) return;
    const int64_t at = pixIndex(p);
    const int32_t n = std::min<int32_t>(channelCount, values.size());
    for (int32_t c = 0; c < n; ++c) dstPlanes[static_cast<size_t>(c)][at] = values.get(c);
    markPoint(p, true);
}

void FilterCommonFunction::putSingle(IntPoint p, uint16_t value) {
    if (!inside(p)) return;
    dstOpacity[pixIndex(p)] = value;
    markPoint(p, true);
}

// The mark belongs to a whole tile, so clearing it for one point clears it for every pixel in that
// 64 by 64 square.
void FilterCommonFunction::markPoint(IntPoint p, bool flag) {
    const int32_t column =
        commonFunctionFloorDiv(int64_t{p.x} - bufferOrigin.x, kCommonFunctionTile);
    const int32_t row = commonFunctionFloorDiv(int64_t{p.y} - bufferOrigin.y, kCommonFunctionTile);
    if (flag)
        markChangedTile(column, row);
    else
        clearChangedTile(column, row);
}

// The edges are inclusive and may come in either order, since min and max sort them before
// clipping.
void FilterCommonFunction::markRect(const BoundRect& r, bool flag) {
    if (!workRect.valid()) return;
    // Tiles outside the work rectangle hold nothing written.
    const int32_t left = std::max(std::min(r.left, r.right), workRect.left);
    const int32_t right = std::min(std::max(r.left, r.right), workRect.right);
    const int32_t top = std::max(std::min(r.top, r.bottom), workRect.top);
    const int32_t bottom = std::min(std::max(r.top, r.bottom), workRect.bottom);
    if (left > right || top > bottom) return;
    const int32_t c0 = commonFunctionFloorDiv(int64_t{left} - bufferOrigin.x, kCommonFunctionTile);
    const int32_t c1 = commonFunctionFloorDiv(int64_t{right} - bufferOrigin.x, kCommonFunctionTile);
    const int32_t r0 = commonFunctionFloorDiv(int64_t{top} - bufferOrigin.y, kCommonFunctionTile);
    const int32_t r1 =
        commonFunctionFloorDiv(int64_t{bottom} - bufferOrigin.y, kCommonFunctionTile);
    for (int32_t row = r0; row <= r1; ++row)
        for (int32_t column = c0; column <= c1; ++column) {
            if (flag)
                markChangedTile(column, row);
            else
                clearChangedTile(column, row);
        }
}

// Trims a run of w pixels from p to the work rectangle, or returns false with p and w unchanged if
// nothing remains. skip counts the output places before the first readable pixel: for columns 0 to
// 99, p.x = -3 and w = 10 become p.x = 0, w = 7 and skip = 3.
bool FilterCommonFunction::clipRun(IntPoint& p, int32_t& w, int32_t& skip) const {
    skip = 0;
    if (!workRect.valid() || p.y < workRect.top || p.y > workRect.bottom) return false;
    const int64_t last = int64_t{p.x} + w - 1;
    if (w <= 0 || last < workRect.left || p.x > workRect.right) return false;
    int64_t width = w;
    if (last > workRect.right) width = int64_t{workRect.right} - p.x + 1;
    if (p.x < workRect.left) {
        width -= int64_t{workRect.left} - p.x;
        skip = workRect.left - p.x;
        p.x = workRect.left;
    }
    w = static_cast<int32_t>(width);
    return true;
}

// A partly covered run gets 0xFFFF in its uncovered places. A run that misses the rectangle leaves
// out untouched, so its earlier contents remain.
void FilterCommonFunction::readPlaneRow(IntPoint p, int32_t w, uint16_t* out,
                                        const uint16_t* plane) const {
    IntPoint start = p;
    int32_t width = w, skip = 0;
    if (!clipRun(start, width, skip)) return;
    std::fill(out, out + w, uint16_t{0xFFFF});
    std::copy_n(plane + pixIndex(start), width, out + skip);
}

// Unlike readPlaneRow, this fills no gaps: places outside the work rectangle keep what the
// caller's rows held.
void FilterCommonFunction::readChannelRows(IntPoint p, int32_t w, std::span<uint16_t* const> rows,
                                           std::span<const uint16_t* const> planes) const {
    IntPoint start = p;
    int32_t width = w, skip = 0;
    if (!clipRun(start, width, skip)) return;
    const int64_t at = pixIndex(start);
    const size_t n = std::min({rows.size(), planes.size(), static_cast<size_t>(channelCount)});
    for (size_t c = 0; c < n; ++c) std::copy_n(planes[c] + at, width, rows[c] + skip);
}

void FilterCommonFunction::read2x2(IntPoint p, uint16_t out[4], const uint16_t* plane) const {
    const IntPoint corners[4] = {p, {p.x + 1, p.y}, {p.x, p.y + 1}, {p.x + 1, p.y + 1}};
    // If the first and last corners are inside the rectangle, the other two are as well, so one
    // index reaches all four.
    if (inside(corners[0]) && inside(corners[3])) {
        const int64_t at = pixIndex(p);
        out[0] = plane[at];
        out[1] = plane[at + 1];
        out[2] = plane[at + stride];
        out[3] = plane[at + stride + 1];
        return;
    }
    for (int i = 0; i < 4; ++i) out[i] = inside(corners[i]) ? plane[pixIndex(corners[i])] : 0;
}

// Blends the four source pixels around a fractional position, puts the colours in out and returns
// the opacity. When all four are fully transparent it returns 0 and leaves out as it was.
uint16_t FilterCommonFunction::getPixBilinear(float x, float y, JQ::PixVec& out) {
    // The negated comparisons also catch NaN, which becomes 0 before the integer casts below,
    // where it would be undefined.
    if (!(x >= 0)) x = 0;
    if (!(x < static_cast<float>(sampleWidth))) x = static_cast<float>(sampleWidth - 1);
    if (!(y >= 0)) y = 0;
    if (!(y < static_cast<float>(sampleHeight))) y = static_cast<float>(sampleHeight - 1);
    const auto ix = static_cast<int32_t>(x);
    const auto iy = static_cast<int32_t>(y);
    // On the last column or row the neighbour is the pixel itself: with sampleWidth 100 and x =
    // 99, sx is 0.
    const int32_t sx = ix + 1 == sampleWidth ? 0 : 1;
    const int32_t sy = iy + 1 == sampleHeight ? 0 : 1;

    const auto channels = static_cast<size_t>(std::max(channelCount, 0));
    // Corners are grouped by channel, channel c starting at 4 * c. A buffer set beforehand is used
    // as it is and needs room for 4 x channels values.
    if (!sampleScratch) {
        scratch_.resize(4 * channels);
        sampleScratch = scratch_.data();
    }
    uint16_t a[4];
    if (sx == 1 && sy == 1 && inside({ix, iy}) && inside({ix + 1, iy + 1})) {
        // The common case reads the four corners of every plane straight from one index.
        const int64_t at = pixIndex({ix, iy});
        const auto readCorners = [&](const uint16_t* plane, uint16_t* out) {
            out[0] = plane[at];
            out[1] = plane[at + 1];
            out[2] = plane[at + stride];
            out[3] = plane[at + stride + 1];
        };
        readCorners(srcOpacity, a);
        for (size_t c = 0; c < channels; ++c) readCorners(srcPlanes[c], sampleScratch + 4 * c);
    } else if (sx == 1 && sy == 1) {
        read2x2({ix, iy}, a, srcOpacity);
        for (size_t c = 0; c < channels; ++c)
            read2x2({ix, iy}, sampleScratch + 4 * c, srcPlanes[c]);
    } else {
        const IntPoint corners[4] = {{ix, iy}, {ix + sx, iy}, {ix, iy + sy}, {ix + sx, iy + sy}};
        for (int i = 0; i < 4; ++i) {
            const bool in = inside(corners[i]);
            a[i] = in ? srcOpacity[pixIndex(corners[i])] : 0;
            for (size_t c = 0; c < channels; ++c)
                sampleScratch[4 * c + static_cast<size_t>(i)] =
                    in ? srcPlanes[c][pixIndex(corners[i])] : 0;
        }
    }
    if (a[0] == 0 && a[1] == 0 && a[2] == 0 && a[3] == 0) return 0;

    // Fractions come from the clamped position: x = 3.25 gives 0.25, so the left corners together
    // weigh 12288 of 16384.
    const BilinearBlend blend(a, x - static_cast<float>(ix), y - static_cast<float>(iy));
    commonFunctionSize(out, channelCount);
    for (size_t c = 0; c < channels; ++c) {
        const uint16_t* v = sampleScratch + 4 * c;
        *out.at(static_cast<int32_t>(c)) = blend.channel(v[0], v[1], v[2], v[3]);
    }
    return blend.opacity();
}
