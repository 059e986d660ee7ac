/*
 * Test pictures go to an engine through region() and are read back with in() and out(). Whatever
 * fills the source ends in reset(), which copies it to the result, so a pixel the engine leaves
 * alone compares equal to its input. The selection mask is outside that cycle and keeps its holes.
 * A region carries raw pointers into the picture's vectors, so the picture has to stay alive while
 * a region is in use. CountingProgress records what an engine reports, for checking after the
 * render.
 */
#pragma once
// A small planar picture for the effect engines' tests: 16-bit channels, opacity and selection
// coverage with a stride wider than the picture (the padding is checked to stay untouched), and
// result planes that start as a copy of the source, as the buffered driver gives them.

#include <cstdint>
#include <random>
#include <vector>

#include "filters/engines/effect_region.h"

struct EffectTestPicture {
    static constexpr uint16_t kPadding = 0xBEEF;
    static constexpr int32_t kExtra = 3;  // padding samples after each row

    int32_t width = 0, height = 0, channels = 3;
    int64_t stride = 0;
    std::vector<std::vector<uint16_t>> source, result;
    std::vector<uint16_t> sourceOpacity, resultOpacity, mask;

    EffectTestPicture(int32_t w, int32_t h, int32_t channelCount = 3)
        : width(w), height(h), channels(channelCount), stride(w + kExtra) {
        // For 40 x 30 the stride is 43 and a plane holds 1290 samples. Source and opacity first
        // get kPadding throughout; the loop below overwrites only x < w, which leaves the marker
        // in the last three samples of each row.
        const auto n = static_cast<size_t>(stride * h);
        source.assign(static_cast<size_t>(channels), std::vector<uint16_t>(n, kPadding));
        sourceOpacity.assign(n, kPadding);
        mask.assign(n, 0xFFFF);
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) {
                for (auto& p : source) p[at(x, y)] = 0;
                sourceOpacity[at(x, y)] = 0xFFFF;
            }
        reset();
    }

    // x may run up to stride - 1, which is how paddingIntact() reaches the padding.
    size_t at(int32_t x, int32_t y) const { return static_cast<size_t>(y * stride + x); }

    // Random colours; a quarter of the pixels transparent, a quarter opaque, the rest between.
    void randomise(uint32_t seed, bool withTransparency = true) {
        std::mt19937 rng(seed);
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x) {
                for (auto& p : source) p[at(x, y)] = static_cast<uint16_t>(rng());
                const uint32_t kind = rng() % 4;
                // Kinds 2 and 3 draw one more number for the opacity. Without transparency the
                // condition is settled early and no such draw is made.
                sourceOpacity[at(x, y)] = !withTransparency || kind == 1 ? 0xFFFF
                                          : kind == 0                    ? 0
                                                      : static_cast<uint16_t>(rng());
            }
        reset();
    }
    void fill(std::vector<uint16_t> colour, uint16_t opacity) {
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x) {
                // colour needs at least as many entries as there are channels; the index isn't
                // checked.
                for (int32_t c = 0; c < channels; ++c)
                    source[static_cast<size_t>(c)][at(x, y)] = colour[static_cast<size_t>(c)];
                sourceOpacity[at(x, y)] = opacity;
            }
        reset();
    }
    // Unselects about a fifth of the pixels.
    void punchMask(uint32_t seed) {
        // Holes add to those already in the mask, and neither reset(), fill() nor randomise()
        // closes them again.
        std::mt19937 rng(seed);
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
                if (rng() % 5 == 0) mask[at(x, y)] = 0;
    }
    void reset() {
        result = source;
        resultOpacity = sourceOpacity;
    }

    EffectRegion region(int32_t left = 0, int32_t top = 0) {
        // The lists are rebuilt on each call because copying a picture also copies these pointers,
        // which would still lead into the original's planes.
        sourcePointers_.clear();
        resultPointers_.clear();
        for (auto& p : source) sourcePointers_.push_back(p.data());
        for (auto& p : result) resultPointers_.push_back(p.data());
        EffectRegion r;
        r.width = width;
        r.height = height;
        r.stride = stride;
        r.left = left;
        r.top = top;
        r.source = sourcePointers_;
        r.sourceOpacity = sourceOpacity.data();
        r.mask = mask.data();
        r.result = resultPointers_;
        r.resultOpacity = resultOpacity.data();
        return r;
    }

    uint16_t in(int32_t c, int32_t x, int32_t y) const {
        return source[static_cast<size_t>(c)][at(x, y)];
    }
    uint16_t inAlpha(int32_t x, int32_t y) const { return sourceOpacity[at(x, y)]; }
    uint16_t out(int32_t c, int32_t x, int32_t y) const {
        return result[static_cast<size_t>(c)][at(x, y)];
    }
    uint16_t outAlpha(int32_t x, int32_t y) const { return resultOpacity[at(x, y)]; }

    bool paddingIntact() const {
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = width; x < stride; ++x) {
                if (resultOpacity[at(x, y)] != kPadding) return false;
                for (const auto& p : result)
                    if (p[at(x, y)] != kPadding) return false;
            }
        return true;
    }
    // Whether every pixel has one colour and opacity.
    bool uniformResult() const {
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x) {
                if (outAlpha(x, y) != outAlpha(0, 0)) return false;
                for (int32_t c = 0; c < channels; ++c)
                    if (out(c, x, y) != out(c, 0, 0)) return false;
            }
        return true;
    }

  private:
    std::vector<const uint16_t*> sourcePointers_;
    std::vector<uint16_t*> resultPointers_;
};

// Counts the progress calls.
class CountingProgress : public EffectProgress {
  public:
    // -1 tells a begin() that never came from one with a total of 0. steps sums the counts, so
    // reporting rows singly or in batches gives the same figure.
    int64_t total = -1, steps = 0;
    bool ended = false;
    void begin(int64_t t) override { total = t; }
    void step(int64_t count) override { steps += count; }
    void end() override { ended = true; }
};
