/*
 * Interleaves the source planes once, in the constructor, and then answers bilinear samples from
 * that copy. A pixel takes pixelSize_ values, opacity first and channel c at 1 + c, and both the
 * copying and the reading rely on this layout. Coordinates are first held to the sample limits and
 * then tested against the work rectangle, which may cover a different area.
 */
#include "filters/third/engines/packed_bilinear_source.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <new>

#include "filters/engines/bilinear_blend.h"

namespace {

constexpr size_t kPackedLargePage = size_t{2} << 20;

uint16_t* allocatePackedPixels(size_t count) {
    // Rounds up to whole 2 MiB blocks, since aligned_alloc wants a size that is a multiple of the
    // alignment: 4,000,000 bytes become 4,194,304. A count of 0 still gets one block.
    const size_t bytes =
        (count * sizeof(uint16_t) + kPackedLargePage - 1) / kPackedLargePage * kPackedLargePage;
    void* memory = std::aligned_alloc(kPackedLargePage, std::max(bytes, kPackedLargePage));
    if (!memory) throw std::bad_alloc();
    // Only a hint: without large pages the copy works the same, a little slower.
    madvise(memory, bytes, MADV_HUGEPAGE);
    return static_cast<uint16_t*>(memory);
}

}  // namespace

// Memory from aligned_alloc has to go back through free, not delete[].
void PackedBilinearSource::FreeDeleter::operator()(uint16_t* p) const {
    std::free(p);
}

// channels_, pixelSize_ and outside_ each build on the one before, so their order of declaration
// in the class matters. A negative channel count becomes 0, which leaves opacity alone.
PackedBilinearSource::PackedBilinearSource(const FilterCommonFunction& engine)
    : work_(engine.workRect),
      sampleWidth_(engine.sampleWidth),
      sampleHeight_(engine.sampleHeight),
      channels_(std::max(engine.channelCount, 0)),
      pixelSize_(int64_t{channels_} + 1),
      outside_(static_cast<size_t>(pixelSize_), 0) {
    // Leaves pixels_ null; prefetch then does nothing and sample reads every neighbour from
    // outside_.
    if (!work_.valid()) return;
    const int32_t w = work_.right - work_.left + 1;
    const int32_t h = work_.bottom - work_.top + 1;
    rowSize_ = int64_t{w} * pixelSize_;
    pixels_.reset(allocatePackedPixels(static_cast<size_t>(rowSize_ * h)));
    for (int32_t y = 0; y < h; ++y) {
        // The start is looked up anew for each row, so only the pixels within a row need to be
        // adjacent in the planes.
        const int64_t from = engine.pixIndex({work_.left, work_.top + y});
        uint16_t* row = pixels_.get() + rowSize_ * y;
        for (int32_t x = 0; x < w; ++x) row[x * pixelSize_] = engine.srcOpacity[from + x];
        for (int32_t c = 0; c < channels_; ++c) {
            const uint16_t* plane = engine.srcPlanes[static_cast<size_t>(c)] + from;
            for (int32_t x = 0; x < w; ++x) row[x * pixelSize_ + 1 + c] = plane[x];
        }
    }
}

void PackedBilinearSource::clampToSamples(float& x, float& y) const {
    // The comparisons are negated so that NaN, which fails every comparison, is caught here and
    // becomes 0.
    if (!(x >= 0)) x = 0;
    if (!(x < static_cast<float>(sampleWidth_))) x = static_cast<float>(sampleWidth_ - 1);
    if (!(y >= 0)) y = 0;
    if (!(y < static_cast<float>(sampleHeight_))) y = static_cast<float>(sampleHeight_ - 1);
}

void PackedBilinearSource::prefetch(float x, float y) const {
    if (!pixels_) return;
    clampToSamples(x, y);
    // A point outside the work rectangle loads the nearest edge pixel instead, which keeps the
    // address inside the copy.
    const int32_t ix = std::clamp(static_cast<int32_t>(x), work_.left, work_.right);
    const int32_t iy = std::clamp(static_cast<int32_t>(y), work_.top, work_.bottom);
    const uint16_t* at =
        pixels_.get() + rowSize_ * (iy - work_.top) + pixelSize_ * (ix - work_.left);
    __builtin_prefetch(at);
    if (iy < work_.bottom) __builtin_prefetch(at + rowSize_);
}

uint16_t PackedBilinearSource::sample(float x, float y, std::span<uint16_t> out) const {
    clampToSamples(x, y);
    const auto ix = static_cast<int32_t>(x);
    const auto iy = static_cast<int32_t>(y);
    // At the last column or row the neighbour is the pixel itself: with a width of 100, x = 99.5
    // blends column 99 with column 99.
    const int32_t sx = ix + 1 == sampleWidth_ ? 0 : 1;
    const int32_t sy = iy + 1 == sampleHeight_ ? 0 : 1;

    // The four neighbours (x, y), (x + sx, y), (x, y + sy), (x + sx, y + sy); one outside the
    // work rectangle reads as transparent black.
    const uint16_t* corner[4];
    const bool allInside = work_.valid() && ix >= work_.left && ix + sx <= work_.right &&
                           iy >= work_.top && iy + sy <= work_.bottom;
    if (allInside) {
        corner[0] = pixels_.get() + rowSize_ * (iy - work_.top) + pixelSize_ * (ix - work_.left);
        corner[1] = corner[0] + pixelSize_ * sx;
        corner[2] = corner[0] + rowSize_ * sy;
        corner[3] = corner[2] + pixelSize_ * sx;
    } else {
        const int32_t cx[4] = {ix, ix + sx, ix, ix + sx};
        const int32_t cy[4] = {iy, iy, iy + sy, iy + sy};
        for (int i = 0; i < 4; ++i) {
            const bool in = work_.valid() && cx[i] >= work_.left && cx[i] <= work_.right &&
                            cy[i] >= work_.top && cy[i] <= work_.bottom;
            // outside_ holds a full pixel of zeros, so the blend below can read its channels like
            // those of any other corner.
            corner[i] = in ? pixels_.get() + rowSize_ * (cy[i] - work_.top) +
                                 pixelSize_ * (cx[i] - work_.left)
                           : outside_.data();
        }
    }
    const uint16_t a[4] = {corner[0][0], corner[1][0], corner[2][0], corner[3][0]};
    if (a[0] == 0 && a[1] == 0 && a[2] == 0 && a[3] == 0) return 0;

    const BilinearBlend blend(a, x - static_cast<float>(ix), y - static_cast<float>(iy));
    // A shorter out receives just the first channels; elements beyond the channel count keep their
    // values.
    const size_t channels = std::min(out.size(), static_cast<size_t>(channels_));
    for (size_t c = 0; c < channels; ++c)
        out[c] =
            blend.channel(corner[0][1 + c], corner[1][1 + c], corner[2][1 + c], corner[3][1 + c]);
    return blend.opacity();
}
