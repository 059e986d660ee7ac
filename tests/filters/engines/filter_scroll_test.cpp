// The scroll engine on small planar regions: the fill modes' edge cases worked by hand, and the
// wrap-around mode against ImageMagick's -roll.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "filters/engines/filter_scroll.h"

namespace {

// One channel (value = 1000 * y + x + 1), opacity and mask planes, and destination planes preset
// to a marker so untouched samples show.
struct ScrollImage {
    int32_t w, h;
    std::vector<uint16_t> channel, opacity, mask, outChannel, outOpacity;
    // Plane pointer lists are members that run() refills before each render, so they point at this
    // object's own vectors even after the image has been copied.
    std::array<uint16_t*, 1> in{}, out{};

    // The vector sizes use the members w and h, so those two must stay declared ahead of the
    // vectors.
    ScrollImage(int32_t width, int32_t height, uint16_t maskValue = 0xFFFF)
        : w(width),
          h(height),
          channel(size_t(w) * h),
          opacity(size_t(w) * h, 0xFFFF),
          mask(size_t(w) * h, maskValue),
          outChannel(size_t(w) * h, 7),
          outOpacity(size_t(w) * h, 7) {
        // Samples start at 1, so a 0 in the output can't be content that was merely moved.
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) channel[size_t(y) * w + x] = uint16_t(1000 * y + x + 1);
    }
    // Uses a new engine for each call and passes on what render() returns. The stride equals the
    // width, as the planes have no padding, and the destination gets no mask plane.
    bool run(int32_t dx, int32_t dy, int32_t mode,
             std::array<uint16_t, 4> colour = {0, 0, 0, 0xFFFF}) {
        FilterScroll engine;
        engine.setParams(dx, dy, mode, colour);
        in = {channel.data()};
        out = {outChannel.data()};
        return engine.render(ScrollPlanes{w, h, w, in, opacity.data(), mask.data()},
                             ScrollPlanes{w, h, w, out, outOpacity.data(), nullptr});
    }
    uint16_t value(int32_t x, int32_t y) const { return outChannel[size_t(y) * w + x]; }
    uint16_t alpha(int32_t x, int32_t y) const { return outOpacity[size_t(y) * w + x]; }
    uint16_t original(int32_t x, int32_t y) const { return uint16_t(1000 * y + x + 1); }
};

}  // namespace

TEST(FilterScroll, NoOffsetWritesNothing) {
    ScrollImage image(5, 4);
    // A zero offset makes render() return false and leave the destination alone, so a caller can't
    // expect a copy of the source there.
    EXPECT_FALSE(image.run(0, 0, kScrollWrap));
    for (uint16_t v : image.outChannel) EXPECT_EQ(v, 7);
}

TEST(FilterScroll, TransparentModeShiftsAndClearsTheUncoveredColumns) {
    ScrollImage image(30, 3);
    ASSERT_TRUE(image.run(10, 0, kScrollTransparent));
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 30; ++x) {
            // For uncovered columns beside shifted content just the opacity is checked; the
            // channel values beneath are left open.
            if (x < 10) {
                EXPECT_EQ(image.alpha(x, y), 0);
            } else {
                EXPECT_EQ(image.value(x, y), image.original(x - 10, y));
                EXPECT_EQ(image.alpha(x, y), 0xFFFF);
            }
        }
}

TEST(FilterScroll, TransparentModeBeyondTheAreaClearsEveryRow) {
    // The offsets 6, -6 and 4 equal the size of the area, the smallest that leave no content; -9
    // goes well past it.
    for (auto [dx, dy] :
         std::array<std::pair<int32_t, int32_t>, 4>{{{6, 0}, {-6, 0}, {0, 4}, {0, -9}}}) {
        ScrollImage image(6, 4);
        ASSERT_TRUE(image.run(dx, dy, kScrollTransparent));
        for (size_t i = 0; i < image.outOpacity.size(); ++i) {
            EXPECT_EQ(image.outOpacity[i], 0) << dx << "," << dy;
            EXPECT_EQ(image.outChannel[i], 0) << dx << "," << dy;  // whole filled rows get zeros
        }
    }
}

TEST(FilterScroll, WrapModeWholeTurnsChangeNothingAndOffsetsReduce) {
    struct Case {
        int32_t dx, dy, expectX, expectY;
    };
    // Offsets reduce by the remainder, which keeps its sign: 7 rows of 4 become 3, and -7 columns
    // of 5 become -2.
    const Case cases[] = {{5, 0, 0, 0}, {-5, 0, 0, 0},  {10, 0, 0, 0}, {0, -4, 0, 0},
                          {0, 7, 0, 3}, {-7, 0, -2, 0}, {3, -1, 3, -1}};
    for (const Case& c : cases) {
        ScrollImage image(5, 4);
        // Whole turns still return true and write the destination, unlike an offset of exactly
        // zero.
        ASSERT_TRUE(image.run(c.dx, c.dy, kScrollWrap));
        // The source position is taken modulo the size, with the size added because a C++
        // remainder can be negative: for x = 0 and a shift of 3, -3 % 5 + 5 gives column 2.
        for (int32_t y = 0; y < 4; ++y)
            for (int32_t x = 0; x < 5; ++x)
                EXPECT_EQ(image.value(x, y), image.original(((x - c.expectX) % 5 + 5) % 5,
                                                            ((y - c.expectY) % 4 + 4) % 4))
                    << c.dx << "," << c.dy << " at " << x << "," << y;
    }
}

TEST(FilterScroll, OpacityAndMaskCombineBitwiseInModesZeroAndOne) {
    for (int32_t mode : {kScrollTransparent, kScrollWrap}) {
        // 0x7FFF and 0x8000 share no bits, so a bitwise AND gives 0, whereas a scaled product
        // would give about 0x3FFF.
        ScrollImage image(4, 2, 0x8000);
        std::fill(image.opacity.begin(), image.opacity.end(), uint16_t{0x7FFF});
        ASSERT_TRUE(image.run(1, 0, mode));
        for (uint16_t a : image.outOpacity) EXPECT_EQ(a, 0) << mode;
    }
}

TEST(FilterScroll, ColourModeFillsTheBandAndMixesHalfSelectedContent) {
    const std::array<uint16_t, 4> red{60000, 0, 0, 0xFFFF};
    ScrollImage full(6, 3);
    ASSERT_TRUE(full.run(2, 0, kScrollColour1, red));
    for (int32_t y = 0; y < 3; ++y) {
        for (int32_t x = 0; x < 2; ++x) {
            EXPECT_EQ(full.value(x, y), 60000);
            EXPECT_EQ(full.alpha(x, y), 0xFFFF);
        }
        // A full mask keeps the content through the 16-bit mix: c * 0xFFFF >> 16.
        for (int32_t x = 2; x < 6; ++x) {
            // The mix isn't lossless at full weight. The shift drops one unit, and t >> 15 adds it
            // back just for t of 32768 or more, so the small samples here come out one lower: 1
            // becomes 0.
            const uint32_t t = (0xFFFFu * full.original(x - 2, y)) >> 16;
            EXPECT_EQ(full.value(x, y), t + (t >> 15));
        }
    }
    ScrollImage half(6, 1, 0x8000);
    ASSERT_TRUE(half.run(2, 0, kScrollColour1, red));
    // 0x8000 weighs the content, 0x7FFF the fill: (0x8000 * c >> 16) + (60000 * 0x7FFF >> 16).
    const uint32_t t1 = (0x8000u * half.original(1, 0)) >> 16, t2 = (60000u * 0x7FFFu) >> 16;
    // Column 3 takes source column 1, whose value is 2: t1 = 1 and t2 = 29999, both below 32768,
    // so the sum is 30000. The plain average is 30001, within the tolerance of 2 below.
    EXPECT_EQ(half.value(3, 0), t1 + (t1 >> 15) + t2 + (t2 >> 15));
    EXPECT_NEAR(half.value(3, 0), (half.original(1, 0) + 60000) / 2, 2);
}

TEST(FilterScroll, ClampsOffsetsAndUnknownModes) {
    FilterScroll engine;
    // Offsets are limited to 15000 either way, and a mode outside the known ones falls back to 0
    // instead of keeping the previous mode.
    engine.setParams(20000, -99999, 9, {});
    EXPECT_EQ(engine.scrollX(), 15000);
    EXPECT_EQ(engine.scrollY(), -15000);
    EXPECT_EQ(engine.fillMode(), 0);
    engine.setParams(1, 1, -1, {});
    EXPECT_EQ(engine.fillMode(), 0);
}

// The wrap mode equals ImageMagick's -roll on a 16-bit grey image, when the tool is installed.
TEST(FilterScroll, WrapModeMatchesImageMagickRoll) {
    if (std::system("convert -version > /dev/null 2>&1") != 0) GTEST_SKIP() << "no convert";
    // A folder of this process's own: test runs of several checkouts may share the machine.
    const auto dir = std::filesystem::temp_directory_path() /
                     ("lumicraft_scroll_roll_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // Unequal sides make a mix-up of width and height show. The fixed seed below gives the same
    // image on each run.
    constexpr int32_t kW = 37, kH = 23;
    std::mt19937 random(5);
    std::vector<uint16_t> grey(size_t(kW) * kH);
    for (auto& v : grey) v = uint16_t(random());
    {
        std::ofstream pgm(dir / "in.pgm", std::ios::binary);
        pgm << "P5\n" << kW << " " << kH << "\n65535\n";
        // Binary PGM with a maximum above 255 stores two bytes per sample, high byte first, and
        // the reader below joins them in that order.
        for (uint16_t v : grey) pgm.put(char(v >> 8)).put(char(v & 0xFF));
    }
    // Two offsets exceed the image, so reduction is compared too: -40 across 37 columns acts as
    // -3, and -30 across 23 rows as -7.
    const std::array<std::pair<int32_t, int32_t>, 3> offsets{{{5, 3}, {-40, 7}, {12, -30}}};
    for (auto [dx, dy] : offsets) {
        // The roll argument needs a sign on both numbers, and std::to_string writes one for
        // negatives alone, so the plus is added by hand.
        const std::string command = "convert " + (dir / "in.pgm").string() + " -roll " +
                                    (dx >= 0 ? "+" : "") + std::to_string(dx) +
                                    (dy >= 0 ? "+" : "") + std::to_string(dy) + " -depth 16 " +
                                    (dir / "out.pgm").string();
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        std::ifstream in(dir / "out.pgm", std::ios::binary);
        std::string magic;
        int32_t w = 0, h = 0, maxval = 0;
        in >> magic >> w >> h >> maxval;
        // Exactly one whitespace byte separates the header from the samples. Skipping whitespace
        // with >> could also swallow sample bytes that look like blanks.
        in.get();
        ASSERT_EQ(w, kW);
        // The two-byte reads below hold just for a 16-bit file, so a different maximum must stop
        // the test here.
        ASSERT_EQ(maxval, 65535);
        std::vector<uint16_t> rolled(size_t(kW) * kH);
        for (auto& v : rolled) {
            const int hi = in.get(), lo = in.get();
            v = uint16_t(hi << 8 | lo);
        }
        // Full opacity and a full mask keep coverage out of the comparison, which then concerns
        // the channel alone.
        std::vector<uint16_t> src = grey, dst(grey.size()), opacity(grey.size(), 0xFFFF),
                              mask(grey.size(), 0xFFFF), outOpacity(grey.size());
        std::array<uint16_t*, 1> srcPlanes{src.data()}, dstPlanes{dst.data()};
        FilterScroll engine;
        engine.setParams(dx, dy, kScrollWrap, {});
        ASSERT_TRUE(engine.render(ScrollPlanes{kW, kH, kW, srcPlanes, opacity.data(), mask.data()},
                                  ScrollPlanes{kW, kH, kW, dstPlanes, outOpacity.data(), nullptr}));
        EXPECT_EQ(dst, rolled) << dx << "," << dy;
    }
    std::filesystem::remove_all(dir);
}

// A source without a selection plane scrolls as one fully selected: the uncovered band still takes
// the mode's fill opacity, a shifted full selection keeps the content.
TEST(FilterScroll, MissingSelectionActsAsAFullOne) {
    // The opacity 0x9000 is neither empty nor full, so a band filled with the wrong opacity shows
    // up.
    const std::array<uint16_t, 4> colour{100, 200, 300, 0x9000};
    struct Case {
        int32_t dx, dy;
    } cases[] = {{2, 1}, {-3, 0}, {0, -2}, {7, 3}, {-6, -4}};
    // The offsets include a shift by the whole width (7, 3) and one that leaves a single pixel of
    // overlap (-6, -4).
    for (int32_t mode : {kScrollTransparent, kScrollWrap, kScrollColour1, kScrollBackground})
        for (const Case& c : cases) {
            ScrollImage selected(7, 5), bare(7, 5);
            ASSERT_TRUE(selected.run(c.dx, c.dy, mode, colour));
            FilterScroll engine;
            engine.setParams(c.dx, c.dy, mode, colour);
            // run() would pass the mask plane, so the bare image is wired up by hand and rendered
            // with a null one.
            bare.in = {bare.channel.data()};
            bare.out = {bare.outChannel.data()};
            ASSERT_TRUE(
                engine.render(ScrollPlanes{7, 5, 7, bare.in, bare.opacity.data(), nullptr},
                              ScrollPlanes{7, 5, 7, bare.out, bare.outOpacity.data(), nullptr}));
            EXPECT_EQ(bare.outChannel, selected.outChannel) << mode << " " << c.dx << "," << c.dy;
            EXPECT_EQ(bare.outOpacity, selected.outOpacity) << mode << " " << c.dx << "," << c.dy;
        }
}
