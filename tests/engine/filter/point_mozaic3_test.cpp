/*
 * Checks the mosaic that divides a tile into a given number of columns and rows. The averaging is
 * tested by calling block() on tiles and comparing with a plain reference that takes its cell
 * boundaries as lists; applyBlock, writeParams and rebuildFilter cover refused counts and the
 * archive form. block() overwrites its tiles, so a test computes the expected values first or
 * builds the input again from the same seed.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/bitmap/runtime/mem_arc.h"
#include "engine/bitmap/tiles/pix_blk16.h"
#include "engine/filter/filter_factory.h"
#include "engine/filter/point/point_filters.h"
#include "engine/pinsel/engine_support.h"

using namespace JQ;
using namespace JQ::Pinsel;

namespace {

PixBlk16 mozaic3Patterned(uint32_t seed) {
    PixBlk16 t;
    uint16_t* s = t.writableData();
    // The product is unsigned and wraps by definition, so a seed gives the same tile on every
    // call; the tests rely on this to recover the untouched input.
    for (int i = 0; i < 4096; ++i) s[i] = static_cast<uint16_t>((i * 2654435761u + seed) >> 7);
    return t;
}

// The cell average computed plainly from explicit boundary lists.
std::vector<uint16_t> mozaic3Reference(const PixBlk16& tile, const PixBlk16& mask,
                                       const std::vector<int>& xs, const std::vector<int>& ys) {
    std::vector<uint16_t> out(4096);
    // Starting from a copy lets a cell without any masked pixel keep its samples.
    for (int i = 0; i < 4096; ++i) out[static_cast<size_t>(i)] = tile.getPix(i % 64, i / 64);
    // Neighbouring entries bound a half-open cell, so n cells need n + 1 boundaries, the last of
    // them 64.
    for (size_t r = 0; r + 1 < ys.size(); ++r) {
        for (size_t c = 0; c + 1 < xs.size(); ++c) {
            uint64_t sum = 0, n = 0;
            for (int y = ys[r]; y < ys[r + 1]; ++y)
                for (int x = xs[c]; x < xs[c + 1]; ++x)
                    if (mask.getPix(x, y)) sum += tile.getPix(x, y), ++n;
            // Also keeps the division below from dividing by zero.
            if (!n) continue;
            // The average goes to every pixel of the cell, including those the mask left out of
            // the sum.
            for (int y = ys[r]; y < ys[r + 1]; ++y)
                for (int x = xs[c]; x < xs[c + 1]; ++x)
                    out[static_cast<size_t>(y * 64 + x)] = static_cast<uint16_t>(sum / n);
        }
    }
    return out;
}

std::vector<uint16_t> mozaic3All(const PixBlk16& t) {
    std::vector<uint16_t> out;
    for (int i = 0; i < 4096; ++i) out.push_back(t.getPix(i % 64, i / 64));
    return out;
}

TEST(FilterMozaic3, CellsAverageTheirMaskedPixels) {
    // Three columns split 64 into 21, 21 and 22; two rows into 32 and 32.
    FilterMozaic3 m;
    m.columns = 3;
    m.rows = 2;
    PixBlk16 red = mozaic3Patterned(1), green = mozaic3Patterned(99);
    PixBlk16 opacity(0xFFFF);
    opacity.setSample(0, 0, 0);  // the opacity takes part in the colour mask
    PixBlk16 coverage(0);
    // The covered area ends inside cells, so some averages use only part of their cell, and the
    // third column, from 42 on, has no covered pixel at all.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 30; ++x) coverage.setSample(x, y, 0x4000);
    PixBlk16 colourMask = opacity;
    colourMask.intersect(coverage);
    const auto wantRed = mozaic3Reference(red, colourMask, {0, 21, 42, 64}, {0, 32, 64});
    const auto wantGreen = mozaic3Reference(green, colourMask, {0, 21, 42, 64}, {0, 32, 64});
    // The opacity is averaged under the coverage alone; masked by itself, its clear pixel would
    // drop out. The first cell has 21 * 32 = 672 pixels, one of them 0, so it becomes 671 * 65535
    // / 672 = 65437.
    const auto wantOpacity = mozaic3Reference(opacity, coverage, {0, 21, 42, 64}, {0, 32, 64});
    PixBlk16* tiles[] = {&red, &green};
    m.block(tiles, opacity, coverage);
    EXPECT_EQ(mozaic3All(red), wantRed);
    EXPECT_EQ(mozaic3All(green), wantGreen);
    EXPECT_EQ(mozaic3All(opacity), wantOpacity);
    EXPECT_EQ(red.getPix(63, 63), mozaic3Patterned(1).getPix(63, 63)) << "an uncovered cell stays";
}

TEST(FilterMozaic3, UniformMasksStandForWholeBlocks) {
    FilterMozaic3 m;
    m.columns = 64;
    m.rows = 1;
    PixBlk16 tile = mozaic3Patterned(5);
    PixBlk16 opacity(0xFFFF), none(0), full(0xFFFF);
    PixBlk16* tiles[] = {&tile};
    // An empty coverage must leave the tile untouched, as the next call starts from the same tile
    // and is compared with the fresh pattern.
    m.block(tiles, opacity, none);
    EXPECT_EQ(mozaic3All(tile), mozaic3All(mozaic3Patterned(5)));
    m.block(tiles, opacity, full);
    EXPECT_EQ(mozaic3All(tile), mozaic3Reference(mozaic3Patterned(5), full,
                                                 [] {
                                                     std::vector<int> xs;
                                                     for (int i = 0; i <= 64; ++i) xs.push_back(i);
                                                     return xs;
                                                 }(),
                                                 {0, 64}));
}

TEST(FilterMozaic3, ParametersAndEndMarkerByLevel) {
    FilterMozaic3 m;
    m.columns = 5;
    m.rows = 7;
    std::array<uint8_t, 16> out{};
    MemArc one(out.data(), 16);
    // Level 1 takes 16 bytes: two little-endian 32-bit counts, a four-byte marker and four more
    // bytes. The default level below stops after the marker, at 12.
    one.formatLevel = 1;
    m.writeParams(one);
    EXPECT_EQ(one.position, 16);
    const std::array<uint8_t, 16> wantOne{5,    0,    0,    0,    7, 0, 0, 0,
                                          0xFE, 0xE0, 0xF5, 0x05, 0, 0, 0, 0};
    EXPECT_EQ(out, wantOne);
    // Cleared so that the bytes checked next can only come from the second write.
    out.fill(0);
    MemArc other(out.data(), 16);
    m.writeParams(other);
    EXPECT_EQ(other.position, 12);
    EXPECT_EQ(out[8], 0xFF);
    EXPECT_EQ(out[11], 0x05);
    for (int32_t level : {0, 1, 2}) {
        auto back = rebuildFilter(m, level);
        auto* m2 = dynamic_cast<FilterMozaic3*>(back.get());
        ASSERT_NE(m2, nullptr) << level;
        EXPECT_EQ(m2->columns, 5);
        EXPECT_EQ(m2->rows, 7);
    }
}

TEST(FilterMozaic3, CountsBelowOneChangeNothing) {
    // One count below one is enough to turn the filter off, whatever the other is.
    for (auto [columns, rows] : {std::pair{0, 4}, std::pair{4, 0}, std::pair{-3, -3}}) {
        FilterMozaic3 m;
        m.columns = columns;
        m.rows = rows;
        TileList colour;
        colour.append(mozaic3Patterned(3));
        PixBlk16 opacity(0xFFFF), mask(0xFFFF);
        pinseltest::TestEngine e;
        EXPECT_EQ(m.applyBlock(e, {}, colour, opacity, mask), mergeNothing);
        EXPECT_EQ(mozaic3All(colour[0]), mozaic3All(mozaic3Patterned(3)));
    }
    // More cells than pixels: every pixel is its own cell.
    FilterMozaic3 m;
    // 2^30 * 64 = 2^36 does not fit 32 bits, so cell boundaries worked out in 32-bit products
    // would go wrong here.
    m.columns = m.rows = 1 << 30;
    PixBlk16 tile = mozaic3Patterned(4), opacity(0xFFFF);
    PixBlk16* tiles[] = {&tile};
    EXPECT_TRUE(m.block(tiles, opacity, PixBlk16(0xFFFF)));
    EXPECT_EQ(mozaic3All(tile), mozaic3All(mozaic3Patterned(4)));
}

}  // namespace
