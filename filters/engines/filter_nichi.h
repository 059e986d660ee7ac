#pragma once
// The two-tone engine: every pixel becomes black or white in every plane, by a threshold, by
// error diffusion or by one of six ordered 4 x 4 patterns anchored to image coordinates.

#include <cstdint>
#include <vector>

#include "filters/engines/filter_block.h"
#include "filters/engines/one_bit_converter.h"

enum TwoToneMethod : int32_t {
    kTwoToneThreshold = 0,
    kTwoToneDiffusion = 1,
    kTwoToneFirstPattern = 2,
    kTwoToneLastPattern = 7,
};

class FilterNichi {
  public:
    static constexpr int32_t kLinesPerBlock = 32;

    // The threshold is on the 8-bit scale and clamped to 1..254; a method outside 0..7 leaves
    // every block unchanged.
    FilterNichi(int32_t threshold8, int32_t method);

    uint16_t threshold16() const { return threshold16_; }
    int32_t method() const { return method_; }
    // Rewrites the block in place; blocks arrive top to bottom for one run.
    void processBlock(const FilterBlock& block);

    // 16 - g / 16 for g below 255, 0 for white.
    static int32_t greyLevel(int32_t grey8);
    static int32_t patternEntry(int32_t method, int32_t x, int32_t y);

  private:
    void thresholdBlock(const FilterBlock& block) const;
    void halftoneBlock(const FilterBlock& block);

    uint16_t threshold16_;
    int32_t method_;
    OneBitConverter converter_;
    std::vector<uint8_t> greyLine_;
    std::vector<uint8_t> bitLine_;
};
