// The error-diffusion line converter: its resampling, its diffusion on hand-worked lines and its
// refusal of widths it cannot hold.

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "filters/engines/one_bit_converter.h"

TEST(OneBitConverter, ReducingTenBytesToFourTakesBytesFromTheEnd) {
    OneBitConverter converter;
    ASSERT_TRUE(converter.begin(4, 10));
    EXPECT_EQ(converter.resampleSources(), (std::vector<int32_t>{8, 5, 3, 0}));
}

TEST(OneBitConverter, SameWidthReversesAndEnlargingRepeats) {
    OneBitConverter converter;
    ASSERT_TRUE(converter.begin(3, 3));
    EXPECT_EQ(converter.resampleSources(), (std::vector<int32_t>{2, 1, 0}));
    // Entry W-1-j takes input (j + 1) * step / 65536, never past the last input byte.
    ASSERT_TRUE(converter.begin(4, 3));  // step 49152: inputs 0, 1, 2, 3 -> 2
    EXPECT_EQ(converter.resampleSources(), (std::vector<int32_t>{2, 2, 1, 0}));
    ASSERT_TRUE(converter.begin(4, 2));  // step 32768: inputs 0, 1, 1, 2 -> 1
    EXPECT_EQ(converter.resampleSources(), (std::vector<int32_t>{1, 1, 1, 0}));
}

TEST(OneBitConverter, RefusedWidthsLeaveItIdle) {
    OneBitConverter converter;
    for (auto [w, v] :
         std::array<std::pair<int32_t, int32_t>, 4>{{{0, 5}, {5, 0}, {32768, 5}, {-1, -1}}}) {
        EXPECT_FALSE(converter.begin(w, v)) << w << " " << v;
        EXPECT_FALSE(converter.active());
    }
}

// Two pixels wide: only in-line neighbours and the previous line's two errors take part.
// Worked by hand: line 1 (200, 50) -> entry 0 = 50 stays off (error 50), entry 1 gets
// s = 50 >> 2 = 12, v = 212 -> on (error -43). Line 2 (100, 100): s = (50 - 43) >> 2 = 1,
// v = 101 off; then s = (25 + 101 - 43) >> 2 = 20, v = 120 off.
TEST(OneBitConverter, TwoPixelLinesCarryErrorsDown) {
    OneBitConverter converter;
    ASSERT_TRUE(converter.begin(2, 2));
    std::array<uint8_t, 1> bits{0xFF};
    const std::array<uint8_t, 2> first{200, 50};
    converter.convertLine(bits, first);
    EXPECT_EQ(bits[0], 0x80);
    const std::array<uint8_t, 2> second{100, 100};
    converter.convertLine(bits, second);
    EXPECT_EQ(bits[0], 0x00);
}

TEST(OneBitConverter, FlatGreyAveragesToItsLevel) {
    OneBitConverter converter;
    constexpr int32_t kWidth = 64, kLines = 64;
    ASSERT_TRUE(converter.begin(kWidth, kWidth));
    std::vector<uint8_t> grey(kWidth, 64), bits(kWidth / 8);
    int on = 0;
    for (int32_t line = 0; line < kLines; ++line) {
        converter.convertLine(bits, grey);
        for (uint8_t b : bits) on += __builtin_popcount(b);
    }
    // A quarter grey turns about a quarter of the pixels on.
    EXPECT_NEAR(on / double(kWidth * kLines), 64.0 / 255.0, 0.03);
}
