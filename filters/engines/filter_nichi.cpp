/*
 * Turns blocks of samples into pure black and white. processBlock rejects unknown methods and
 * empty blocks, then sends method 0 to thresholdBlock and the others to halftoneBlock, which needs
 * exactly three planes. Diffusion works line by line through converter_, which is kept from block
 * to block, so the blocks of a run must come in order. The ordered patterns depend only on the
 * pixel's grey and its image coordinates.
 */
#include "filters/engines/filter_nichi.h"

#include <algorithm>

namespace {

// Rows of the six ordered patterns, methods 2 to 7.
constexpr uint8_t kNichiPatterns[6][4][4] = {
    {{15, 13, 16, 14}, {7, 5, 8, 6}, {11, 9, 12, 10}, {3, 1, 4, 2}},
    {{4, 8, 13, 10}, {12, 1, 5, 15}, {14, 9, 3, 7}, {6, 16, 11, 2}},
    {{5, 9, 13, 7}, {16, 1, 3, 11}, {12, 4, 2, 15}, {8, 14, 10, 6}},
    {{10, 11, 12, 13}, {9, 2, 3, 14}, {8, 1, 4, 15}, {7, 6, 5, 16}},
    {{1, 9, 3, 13}, {12, 5, 11, 7}, {4, 10, 2, 14}, {15, 8, 16, 6}},
    {{6, 15, 8, 3}, {10, 1, 7, 13}, {14, 5, 16, 4}, {9, 12, 2, 11}},
};

// The weights add up to 256, so white gives exactly 255, the value greyLevel treats specially.
int32_t nichiGrey8(uint16_t p0, uint16_t p1, uint16_t p2) {
    return (77 * (p0 >> 8) + 150 * (p1 >> 8) + 29 * (p2 >> 8)) >> 8;
}

// Writes planes 0 to 2 without a check; callers make sure that there are three.
void nichiSetPixel(const FilterBlock& block, int32_t x, int32_t y, bool on) {
    const uint16_t value = on ? 0xFFFF : 0;
    for (size_t p = 0; p < 3; ++p) block.at(p, x, y) = value;
}

}  // namespace

// The factor 257 maps 255 to 65535, so 128 becomes 32896. With the clamp and the strict
// comparison, 0 stays black and 65535 stays white at any threshold.
FilterNichi::FilterNichi(int32_t threshold8, int32_t method)
    : threshold16_(static_cast<uint16_t>(std::clamp(threshold8, 1, 254) * 257)), method_(method) {}

// A pixel turns white where this level is below the pattern entry, and entries run from 1 to 16.
// Grey 0 gives 16 and no white, grey 128 gives 8 and white at entries 9 to 16. Without the case
// for 255, white would get level 1 and leave entry 1 black.
int32_t FilterNichi::greyLevel(int32_t grey8) {
    return grey8 >= 255 ? 0 : 16 - grey8 / 16;
}

// The method must lie in 2..7, which processBlock ensures before the table is indexed.
int32_t FilterNichi::patternEntry(int32_t method, int32_t x, int32_t y) {
    // Non-negative modulo keeps the pattern anchored left and above the image origin too.
    return kNichiPatterns[method - kTwoToneFirstPattern][((y % 4) + 4) % 4][((x % 4) + 4) % 4];
}

void FilterNichi::processBlock(const FilterBlock& block) {
    if (method_ < kTwoToneThreshold || method_ > kTwoToneLastPattern) return;
    if (block.width <= 0 || block.lines <= 0) return;
    if (method_ == kTwoToneThreshold)
        thresholdBlock(block);
    else if (block.planes.size() == 3)
        halftoneBlock(block);
}

void FilterNichi::thresholdBlock(const FilterBlock& block) const {
    if (block.planes.size() == 1) {
        for (int32_t y = 0; y < block.lines; ++y)
            for (int32_t x = 0; x < block.width; ++x) {
                uint16_t& v = block.at(0, x, y);
                v = v > threshold16_ ? 0xFFFF : 0;
            }
        return;
    }
    if (block.planes.size() != 3) return;
    for (int32_t y = 0; y < block.lines; ++y)
        for (int32_t x = 0; x < block.width; ++x) {
            // The weights again total 256, and 256 * 65535 fits in 32 bits.
            const uint32_t luma =
                (76u * block.at(0, x, y) + 151u * block.at(1, x, y) + 29u * block.at(2, x, y)) >> 8;
            nichiSetPixel(block, x, y, static_cast<uint16_t>(luma) > threshold16_);
        }
}

void FilterNichi::halftoneBlock(const FilterBlock& block) {
    if (method_ == kTwoToneDiffusion) {
        // The converter is begun with the width of the block that finds it inactive; if that
        // fails, the block stays unchanged.
        if (!converter_.active() && !converter_.begin(block.width, block.width)) return;
        const int32_t w = converter_.outputWidth();
        // Both lines are padded to whole bytes: a width of 13 gives 16 grey values and 2 bytes of
        // bits.
        greyLine_.assign(static_cast<size_t>((w + 7) / 8) * 8, 0);
        bitLine_.assign(static_cast<size_t>((w + 7) / 8), 0);
        const int32_t width = std::min(block.width, w);
        for (int32_t y = 0; y < block.lines; ++y) {
            for (int32_t x = 0; x < width; ++x)
                greyLine_[x] = static_cast<uint8_t>(
                    nichiGrey8(block.at(0, x, y), block.at(1, x, y), block.at(2, x, y)));
            converter_.convertLine(bitLine_, greyLine_);
            // The leftmost pixel is the highest bit, so x = 10 tests 0x20 in byte 1; a set bit
            // means white.
            for (int32_t x = 0; x < width; ++x)
                nichiSetPixel(block, x, y, (bitLine_[x / 8] & (0x80 >> (x % 8))) != 0);
        }
        return;
    }
    for (int32_t y = 0; y < block.lines; ++y)
        for (int32_t x = 0; x < block.width; ++x) {
            const int32_t g = nichiGrey8(block.at(0, x, y), block.at(1, x, y), block.at(2, x, y));
            nichiSetPixel(block, x, y,
                          greyLevel(g) < patternEntry(method_, block.x0 + x, block.y0 + y));
        }
}
