// Splitting 8-bit BGRA rows into 16-bit planes: the plain form against the rule written here,
// and the fast form against the plain one over random rows of every tail length.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "app/io/pixel_rows.h"

namespace {

struct SplitRows {
    std::vector<uint16_t> red, green, blue, alpha;
    // Each plane starts with its own non-zero fill, so an element the kernel skips, or a row it
    // should have left alone, shows up in the comparison.
    explicit SplitRows(size_t n) : red(n, 1), green(n, 2), blue(n, 3), alpha(n, 4) {}
};

// A null alpha pointer asks the kernel to leave alpha out; the alpha row returned then still holds
// its fill of 4.
SplitRows split(const PixelRowKernels& kernels, const std::vector<RGB32_t>& px, bool withAlpha) {
    SplitRows out(px.size());
    kernels.splitRgb32(px.data(), px.size(), out.red.data(), out.green.data(), out.blue.data(),
                       withAlpha ? out.alpha.data() : nullptr);
    return out;
}

// Multiplying by 257 repeats the byte in both halves, so 0x7F becomes 0x7F7F and 255 becomes
// 0xFFFF: the full 8-bit range maps onto the full 16-bit range.
TEST(PixelRows, PlainSplitWidensEachByteBy257) {
    const std::vector<RGB32_t> px = {{.b = 0, .g = 1, .r = 255, .a = 128},
                                     {.b = 0x80, .g = 0x7F, .r = 0x10, .a = 0}};
    const SplitRows out = split(plainPixelRowKernels(), px, true);
    EXPECT_EQ(out.red, (std::vector<uint16_t>{0xFFFF, 0x1010}));
    EXPECT_EQ(out.green, (std::vector<uint16_t>{0x0101, 0x7F7F}));
    EXPECT_EQ(out.blue, (std::vector<uint16_t>{0x0000, 0x8080}));
    EXPECT_EQ(out.alpha, (std::vector<uint16_t>{0x8080, 0x0000}));
    // Without an alpha row nothing else is written.
    EXPECT_EQ(split(plainPixelRowKernels(), px, false).alpha, (std::vector<uint16_t>{4, 4}));
}

TEST(PixelRows, FastSplitMatchesPlainOnRandomRows) {
    // A fixed seed gives the same rows on every run, so a failure can be repeated.
    std::mt19937 random(20261214);
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<size_t> lengths;
    // Every length from 0 to 40 covers the empty row, rows too short for a block and the different
    // remainders after whole blocks; 4000 adds a long run.
    for (size_t n = 0; n <= 40; ++n) lengths.push_back(n);
    lengths.push_back(4000);
    for (size_t n : lengths) {
        std::vector<RGB32_t> px(n);
        for (RGB32_t& p : px)
            p = {static_cast<uint8_t>(byte(random)), static_cast<uint8_t>(byte(random)),
                 static_cast<uint8_t>(byte(random)), static_cast<uint8_t>(byte(random))};
        for (bool withAlpha : {false, true}) {
            SCOPED_TRACE(testing::Message() << n << " pixels, alpha " << withAlpha);
            const SplitRows want = split(plainPixelRowKernels(), px, withAlpha);
            const SplitRows got = split(fastPixelRowKernels(), px, withAlpha);
            EXPECT_EQ(got.red, want.red);
            EXPECT_EQ(got.green, want.green);
            EXPECT_EQ(got.blue, want.blue);
            // Compared without alpha too: both rows must then still hold the fill, which catches a
            // fast form that writes there anyway.
            EXPECT_EQ(got.alpha, want.alpha);
        }
    }
}

}  // namespace
