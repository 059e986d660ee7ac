#pragma once
// FilterCommonFunction::getPixBilinear over a copy of the work rectangle's source in which each
// pixel's opacity and channels lie side by side. A displacement engine that samples far from the
// pixel it writes touches two or three cache lines per sample here instead of two per plane;
// the values are the same, bit for bit.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/bitmap/geometry/bound_rect.h"
#include "filters/engines/filter_common_function.h"

class PackedBilinearSource {
  public:
    // Copies the engine's source planes over its work rectangle; samples are limited by the
    // engine's sampleWidth and sampleHeight as they stand now.
    explicit PackedBilinearSource(const FilterCommonFunction& engine);

    // getPixBilinear's opacity and channel values; out (channelCount values) is left untouched
    // where all four neighbours are transparent.
    uint16_t sample(float x, float y, std::span<uint16_t> out) const;

    // Starts loading the neighbours of a sample taken soon after, so that far-flung samples
    // wait on memory together rather than one after another.
    void prefetch(float x, float y) const;

    int32_t channelCount() const { return channels_; }

  private:
    // NaN and points below 0 to 0, points at or past the limits to the last sample.
    void clampToSamples(float& x, float& y) const;

    BoundRect work_;
    int32_t sampleWidth_ = 0;
    int32_t sampleHeight_ = 0;
    int32_t channels_ = 0;
    int64_t pixelSize_ = 1;  // opacity, then the channels
    int64_t rowSize_ = 0;
    std::vector<uint16_t> outside_;  // a transparent black pixel
    // The work rectangle, rows top first, in memory the kernel may back with large pages (a
    // random sample otherwise misses the address cache as well as the data cache).
    struct FreeDeleter {
        void operator()(uint16_t* p) const;
    };
    std::unique_ptr<uint16_t[], FreeDeleter> pixels_;
};
