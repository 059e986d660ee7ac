/*
 * Smears pixels along rows or columns wherever brightness or opacity drops sharply. renderRegion
 * walks each line through WindLine, and WindStreaks::step either copies one pixel or draws a
 * streak, returning how far to advance. Colours are read from the source planes only, so one
 * streak never feeds another.
 */
#include "filters/relief/filter_wind.h"

#include <algorithm>
#include <array>
#include <vector>

#include "filters/common/runtime_random.h"

namespace {

// One row or column in streak order.
struct WindLine {
    const EffectRegion& r;
    bool column;
    bool reverse;
    int32_t fixed;  // the column's x or the row's y
    int32_t length;

    int64_t at(int32_t k) const {
        // For reverse directions k = 0 is the far end: with length 100 it maps to position 99.
        const int32_t p = reverse ? length - 1 - k : k;
        return column ? r.at(fixed, p) : r.at(p, fixed);
    }
};

class WindStreaks {
  public:
    WindStreaks(const EffectRegion& r, int32_t e) : r_(r), e_(e) {}

    void copy(int64_t at) const {
        for (int32_t c = 0; c < r_.channelCount(); ++c) r_.result[c][at] = r_.source[c][at];
        r_.resultOpacity[at] = r_.sourceOpacity[at];
    }

    uint32_t brightness(int64_t at) const {
        if (r_.channelCount() < 3) return r_.channelCount() > 0 ? r_.source[0][at] : 0;
        return windBrightness(r_.source[0][at], r_.source[1][at], r_.source[2][at]);
    }

    // The streak step at position k: how far the line advances.
    int32_t step(const WindLine& line, int32_t k) const {
        const int64_t at = line.at(k);
        const uint32_t o = r_.sourceOpacity[at];
        // A transparent pixel starts no streak and its result is not written.
        if (o == 0) return 1;
        // The last position has no next pixel to compare with, so it must leave before k + 1 is
        // read.
        if (k == 0 || k == line.length - 1) {
            copy(at);
            return 1;
        }
        const int64_t next = line.at(k + 1);
        const uint32_t h = r_.sourceOpacity[next];
        // A streak starts when this pixel is more than 2048 brighter than the next, or when its
        // opacity is below 40000 and above the next one's, as with 30000 beside 20000.
        if (brightness(at) <= brightness(next) + 2048 && (o >= 40000 || o <= h)) {
            copy(at);
            return 1;
        }
        // A streak length range of 0 (a short area at low strength) adds nothing; the number is
        // still drawn so the sequence stays the same.
        const int32_t drawn = runtimeRandom();
        // The length runs from 2 to e_ + 1.
        const int32_t n = (e_ > 0 ? drawn % e_ : 0) + 2;
        for (int32_t j = 0; j < n && k + j < line.length; ++j) {
            const int64_t target = line.at(k + j);
            // t stays below 1: for n = 4 it is 0, 0.25, 0.5, 0.75. A start of 40000 over a target
            // of 20000 gives 30000 at j = 2.
            const float t = static_cast<float>(j) / static_cast<float>(n);
            const uint32_t to = r_.sourceOpacity[target];
            for (int32_t c = 0; c < r_.channelCount(); ++c) {
                const float start = r_.source[c][at];
                // A transparent target takes the start colour unmixed; its opacity is still
                // blended.
                r_.result[c][target] =
                    to != 0 ? static_cast<uint16_t>((1 - t) * start + t * r_.source[c][target])
                            : static_cast<uint16_t>(start);
            }
            r_.resultOpacity[target] =
                static_cast<uint16_t>((1 - t) * static_cast<float>(o) + t * static_cast<float>(to));
        }
        return n;
    }

  private:
    const EffectRegion& r_;
    int32_t e_;
};

}  // namespace

void FilterWind::renderRegion(const EffectRegion& region, EffectProgress& progress) {
    const int32_t w = region.width, h = region.height;
    // A 1000 x 600 region at strength 50 gives 500 * 50 / 100 = 250.
    const auto e = static_cast<int32_t>(int64_t{std::max(w, h) / 2} * strength / 100);
    const bool columns = direction == kWindUp || direction == kWindDown;
    const bool reverse = direction == kWindUp || direction == kWindLeft;
    const int32_t lines = columns ? w : h;
    const WindStreaks streaks(region, e);
    progress.begin(lines);
    for (int32_t l = 0; l < lines; ++l) {
        const WindLine line{region, columns, reverse, l, columns ? h : w};
        for (int32_t k = 0; k < line.length;) k += streaks.step(line, k);
        progress.step();
    }
    progress.end();
}

FilterWindWithData::FilterWindWithData(int32_t strength_, int32_t direction_) : FilterWind("風") {
    // Indexed by the command's direction number; one outside 0..3 takes the first entry, left.
    static constexpr std::array<int32_t, 4> kEngineDirection{kWindLeft, kWindUp, kWindRight,
                                                             kWindDown};
    direction =
        kEngineDirection[direction_ >= 0 && direction_ <= 3 ? static_cast<size_t>(direction_) : 0];
    strength = std::clamp(strength_, 1, 100);
}
