/*
 * Checks the mosaic filter on single 64 x 64 tiles, where a grid of columns and rows replaces each
 * cell by the mean of its masked pixels. Repeatable pattern tiles go through the filter, which
 * changes them in place, and are compared with a plain average over explicit cell borders.
 * Expected values therefore have to be computed before the filter runs. The last case checks the
 * bytes the settings are stored as.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/bitmap/runtime/mem_arc.h"
#include "engine/bitmap/tiles/pix_blk16.h"
#include "engine/pinsel/filter_mozaic3.h"

using namespace JQ;
using namespace JQ::Pinsel;

namespace {

PixBlk16 patterned(uint32_t seed) {
    PixBlk16 t;
    uint16_t* s = t.writableData();
    // The product wraps as unsigned arithmetic, so the same seed gives the same tile again and a
    // test can rebuild the original after the filter has overwritten it.
    for (int i = 0; i < 4096; ++i) s[i] = static_cast<uint16_t>((i * 2654435761u + seed) >> 7);
    return t;
}

// The cell average computed plainly from explicit boundary lists.
std::vector<uint16_t> reference(const PixBlk16& tile, const PixBlk16& mask,
                                const std::vector<int>& xs, const std::vector<int>& ys) {
    std::vector<uint16_t> out(4096);
    // Starting from a copy keeps the cells that the loop below skips unchanged.
    for (int i = 0; i < 4096; ++i) out[static_cast<size_t>(i)] = tile.getPix(i % 64, i / 64);
    for (size_t r = 0; r + 1 < ys.size(); ++r) {
        for (size_t c = 0; c + 1 < xs.size(); ++c) {
            uint64_t sum = 0, n = 0;
            // Borders are half-open, so neighbouring cells share no pixel. Any nonzero mask value
            // counts as one whole pixel, with no weighting, and the mean is then written to the
            // entire cell, masked-out pixels included.
            for (int y = ys[r]; y < ys[r + 1]; ++y)
                for (int x = xs[c]; x < xs[c + 1]; ++x)
                    if (mask.getPix(x, y)) sum += tile.getPix(x, y), ++n;
            // An empty cell keeps its pixels, and the division by n is avoided.
            if (!n) continue;
            for (int y = ys[r]; y < ys[r + 1]; ++y)
                for (int x = xs[c]; x < xs[c + 1]; ++x)
                    out[static_cast<size_t>(y * 64 + x)] = static_cast<uint16_t>(sum / n);
        }
    }
    return out;
}

std::vector<uint16_t> all(const PixBlk16& t) {
    std::vector<uint16_t> out;
    for (int i = 0; i < 4096; ++i) out.push_back(t.getPix(i % 64, i / 64));
    return out;
}

TEST(FilterMozaic3, CellsAverageTheirMaskedPixels) {
    // Three columns split 64 into 21, 21 and 22; two rows into 32 and 32.
    FilterMozaic3 m;
    m.columns = 3;
    m.rows = 2;
    PixBlk16 red = patterned(1), green = patterned(99);
    PixBlk16 opacity(0xFFFF);
    // Colours average the first cell over 671 pixels, but opacity is averaged under the coverage
    // alone, so the zero counts there: 65535 * 671 / 672 truncates to 65437.
    opacity.setSample(0, 0, 0);  // the opacity takes part in the colour mask
    PixBlk16 coverage(0);
    // Covers parts of the first two cell columns in both rows and leaves the third column, from x
    // = 42, untouched.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 30; ++x) coverage.setSample(x, y, 0x4000);
    PixBlk16 colourMask = opacity;
    colourMask.intersect(coverage);
    const auto wantRed = reference(red, colourMask, {0, 21, 42, 64}, {0, 32, 64});
    const auto wantGreen = reference(green, colourMask, {0, 21, 42, 64}, {0, 32, 64});
    const auto wantOpacity = reference(opacity, coverage, {0, 21, 42, 64}, {0, 32, 64});
    PixBlk16* tiles[] = {&red, &green};
    m.block(tiles, opacity, coverage);
    EXPECT_EQ(all(red), wantRed);
    EXPECT_EQ(all(green), wantGreen);
    EXPECT_EQ(all(opacity), wantOpacity);
    EXPECT_EQ(red.getPix(63, 63), patterned(1).getPix(63, 63)) << "an uncovered cell stays";
}

TEST(FilterMozaic3, UniformMasksStandForWholeBlocks) {
    FilterMozaic3 m;
    m.columns = 64;
    m.rows = 1;
    PixBlk16 tile = patterned(5);
    PixBlk16 opacity(0xFFFF), none(0), full(0xFFFF);
    PixBlk16* tiles[] = {&tile};
    m.block(tiles, opacity, none);
    EXPECT_EQ(all(tile), all(patterned(5)));
    // The tile can be used again because the run with the empty mask left it as it was. Each cell
    // is now one pixel wide and 64 high.
    m.block(tiles, opacity, full);
    EXPECT_EQ(all(tile), reference(patterned(5), full,
                                   [] {
                                       std::vector<int> xs;
                                       for (int i = 0; i <= 64; ++i) xs.push_back(i);
                                       return xs;
                                   }(),
                                   {0, 64}));
}

TEST(FilterMozaic3, ExtraRecordByWritingMode) {
    FilterMozaic3 m;
    m.columns = 5;
    m.rows = 7;
    std::array<uint8_t, 16> out{};
    MemArc one(out.data(), 16);
    m.writeExtra(one, 1);
    EXPECT_EQ(one.position, 16);
    const std::array<uint8_t, 16> wantOne{5,    0,    0,    0,    7, 0, 0, 0,
                                          0xFE, 0xE0, 0xF5, 0x05, 0, 0, 0, 0};
    EXPECT_EQ(out, wantOne);
    // Cleared so that bytes of the 16-byte record cannot pass for output of the 12-byte one.
    out.fill(0);
    MemArc other(out.data(), 16);
    m.writeExtra(other, 0);
    EXPECT_EQ(other.position, 12);
    EXPECT_EQ(out[8], 0xFF);
    EXPECT_EQ(out[11], 0x05);
}

}  // namespace
