// The stereogram command and engine: the parameter block with its path, the record checks, and
// runs over small layers against a reference written here from the row rules.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "filters/filter_factory.h"
#include "filters/filter_makers.h"
#include "filters/third/commands/filter_stereoview_command.h"
#include "filters/third/engines/filter_stereoview_pattern.h"
#include "tests/filters/third/third_picture_layer.h"

using third_picture::Planes;

namespace {

// The generator the engines share, written out again.
struct StereoTestRandom {
    uint32_t state;
    // The state wraps modulo 2^32 by unsigned arithmetic, and a draw is its bits 16 to 30, so the
    // result is 0..32767.
    int32_t next() {
        state = state * 214013u + 2531011u;
        return int32_t((state >> 16) & 0x7FFF);
    }
    uint16_t dot() { return (next() & 0xFF) < 128 ? 0 : 255; }
};

struct StereoTestPattern {
    int32_t w = 0, h = 0;
    std::vector<std::array<uint16_t, 3>> colours;
};

// The stereogram of a whole picture from the row rules: shifts from the luminance, then the
// random-dot or pattern row, then the marks.
Planes stereoReference(const Planes& in, int32_t mode, int32_t period, int32_t depth, bool marks,
                       int64_t time, const StereoTestPattern* pattern = nullptr) {
    Planes out = in;
    const int32_t w = in.w;
    // Only the low 32 bits of the time seed the generator, and the first 13 draws are thrown away.
    // Skipping a different number would displace all the dots.
    StereoTestRandom random{uint32_t(time)};
    for (int k = 0; k < 13; ++k) random.next();
    // A longer period or greater depth makes the divisor smaller and the shifts larger. Period 80
    // with depth 5 gives 256 / 20 / 1 = 12.8, and with depth 10 it gives 12.8 / 1.625 = 7.88.
    const float x = 256.0f / (float(period) * 0.25f) / (float(depth - 1) * 0.125f + 0.5f);
    for (int32_t y = 0; y < in.h; ++y) {
        std::vector<int32_t> shift(size_t(w), 0);
        for (int32_t i = 0; i < w; ++i) {
            // The weights add up to 256, so 16-bit white gives 255 after the shift and the sum
            // still fits in 32 bits.
            const uint32_t lum =
                (76u * in.at(0, i, y) + 151u * in.at(1, i, y) + 29u * in.at(2, i, y)) >> 16;
            shift[size_t(i)] = int32_t(float(lum) / x);
        }
        if (mode == 0) {
            std::vector<uint16_t> dot(static_cast<size_t>(w));
            // A row draws all its w dots before the sweep below draws any for gaps. Mixing the two
            // would hand different draws to the same pixels.
            for (auto& d : dot) d = random.dot();
            auto set = [&](int32_t k, uint16_t v) {
                if (k >= 0 && k < w) dot[size_t(k)] = v;
            };
            // The sweep must go from left to right: the dot one period back may already have been
            // replaced, and that replaced value is what carries the repeat along the row.
            for (int32_t i = period; i < w; ++i) {
                set(i - shift[size_t(i)], dot[size_t(i - period)]);
                // A change of shift leaves cells to fill with fresh dots. If it falls from 5 to 3,
                // pixel i writes i - 5 and the next writes i - 2, so i - 4 and i - 3 are filled. A
                // dot is drawn even when its cell is off the row and set drops it, which keeps the
                // generator in step.
                if (i < w - 1 && shift[size_t(i)] != shift[size_t(i + 1)])
                    for (int32_t j = 1; j <= std::abs(shift[size_t(i)] - shift[size_t(i + 1)]); ++j)
                        set(i - shift[size_t(i)] + j, random.dot());
            }
            for (int32_t i = 0; i < w; ++i)
                for (int c = 0; c < 3; ++c) out.at(c, i, y) = uint16_t(dot[size_t(i)] * 257);
        } else {
            // Columns of a period beyond the pattern's width stay black. A pattern wider than the
            // period is cut: with period 7, only the first 7 of 10 columns appear.
            std::vector<std::array<uint16_t, 3>> t(size_t(w), {0, 0, 0});
            for (int32_t i = 0; i < w; ++i)
                if (i % period < pattern->w)
                    t[size_t(i)] =
                        pattern->colours[size_t((y % pattern->h) * pattern->w + i % period)];
            for (int32_t i = period; i < w; ++i) {
                const int32_t base = i - shift[size_t(i)];
                if (base >= 0 && base < w) t[size_t(base)] = t[size_t(i - period)];
                if (i < w - 1 && shift[size_t(i)] != shift[size_t(i + 1)]) {
                    const int32_t d = std::abs(shift[size_t(i)] - shift[size_t(i + 1)]);
                    for (int32_t k = 1; k <= d; ++k) {
                        // Gaps are filled from the row itself, reading further ahead as k grows: k
                        // = 1 and 2 read their own cell, k = 3 reads base + 4 and k = 5 reads base
                        // + 7. A source off the row gives black.
                        const int32_t s = base + k + (k - 1) / 2;
                        if (base + k >= 0 && base + k < w)
                            t[size_t(base + k)] =
                                (s >= 0 && s < w) ? t[size_t(s)] : std::array<uint16_t, 3>{0, 0, 0};
                    }
                }
            }
            for (int32_t i = 0; i < w; ++i)
                for (int c = 0; c < 3; ++c) out.at(c, i, y) = t[size_t(i)][size_t(c)];
        }
        // Marks go on last so that they cover the stereogram. They are two 16 x 16 black squares
        // with white borders, one period apart, cut at the picture's edges. With a period under 16
        // they overlap and the right one wins.
        if (marks) {
            const int32_t top = in.h * 50 / 100;
            if (y >= top && y <= top + 15)
                for (int32_t start : {w / 2 - period / 2, w / 2 - period / 2 + period})
                    for (int32_t k = 0; k < 16; ++k) {
                        if (start + k < 0 || start + k >= w) continue;
                        const bool white = y == top || y == top + 15 || k == 0 || k == 15;
                        for (int c = 0; c < 3; ++c) out.at(c, start + k, y) = white ? 0xFFFF : 0;
                    }
        }
    }
    return out;
}

std::unique_ptr<FilterStereoviewWithData> stereoEngine(int32_t mode, int32_t period, int32_t depth,
                                                       int32_t marks,
                                                       const std::string& path = "") {
    // The tag keeps its default, which apply accepts. The other values go in unchecked, so a test
    // can hand over a negative period or an unknown mode.
    StereoviewRecord record;
    record.mode = mode;
    record.period = period;
    record.depth = depth;
    record.marks = marks;
    record.path = path;
    return CFilterStereoview::apply(record);
}

// The pattern the test loader gives for "pattern.pam": 10 x 7, colours from the position.
StereoTestPattern stereoTestPattern() {
    // The first channel differs at each position, from 1000 at (0, 0) to 1906 at (9, 6), so a
    // wrong row or column shows up in the comparison.
    StereoTestPattern p{10, 7, {}};
    for (int32_t y = 0; y < p.h; ++y)
        for (int32_t x = 0; x < p.w; ++x)
            p.colours.push_back(
                {uint16_t(1000 + x * 100 + y), uint16_t(30000 + y * 7), uint16_t(x * 5000)});
    return p;
}

std::string stereoLoadedPath;

// The path is noted before it is checked, so stereoLoadedPath also holds names that are refused.
// Names other than the two known ones give null, which stands for a picture that cannot be read.
std::unique_ptr<JQ::FBitmap> stereoTestLoader(const std::string& path) {
    stereoLoadedPath = path;
    if (path != "pattern.pam" && path != "\x8A\x47.pam") return nullptr;
    const StereoTestPattern p = stereoTestPattern();
    Planes planes(p.w, p.h);
    for (int32_t y = 0; y < p.h; ++y)
        for (int32_t x = 0; x < p.w; ++x)
            for (int c = 0; c < 3; ++c)
                planes.at(c, x, y) = p.colours[size_t(y * p.w + x)][size_t(c)];
    return third_picture::layerOf(planes);
}

}  // namespace

TEST(StereoviewRecord, BlockCarriesThePathAfterFourFields) {
    StereoviewRecord record;
    EXPECT_EQ(record.blockSize(), 16);
    // period 120, depth 3, marks 1, mode 1, then a path with no zero byte: it ends at the block.
    const std::vector<uint8_t> block{120, 0, 0, 0, 3, 0, 0,   0,    1,  0,
                                     0,   0, 1, 0, 0, 0, 'a', 0x8A, 'b'};
    ASSERT_TRUE(record.load(block));
    EXPECT_EQ(record.tag, 3460);
    EXPECT_EQ(record.period, 120);
    EXPECT_EQ(record.depth, 3);
    EXPECT_EQ(record.marks, 1);
    EXPECT_EQ(record.mode, 1);
    // The literal is split because b is a hexadecimal digit and would otherwise be read as part of
    // the \x8A escape.
    EXPECT_EQ(record.path,
              "a\x8A"
              "b");
    // A path adds its bytes and a closing zero: 16 + 3 + 1 = 20. An empty path adds nothing, not
    // even the zero.
    EXPECT_EQ(record.blockSize(), 20);
    // The buffer starts as 0xAA so that the closing zero must really be written by save. A buffer
    // of any other size, such as the 19 bytes below, is refused.
    std::vector<uint8_t> saved(20, 0xAA);
    ASSERT_TRUE(record.save(saved));
    std::vector<uint8_t> want(block);
    want.push_back(0);
    EXPECT_EQ(saved, want);
    std::vector<uint8_t> wrong(19);
    EXPECT_FALSE(record.save(wrong));
    EXPECT_FALSE(record.load(std::span(block.data(), 15)));
    EXPECT_EQ(record.period, 120);

    // A zero byte ends the path early; a bare 16-byte block empties it.
    std::vector<uint8_t> early(block);
    // The path starts at byte 16, so byte 17 is its second character and only the a before it
    // remains.
    early[17] = 0;
    ASSERT_TRUE(record.load(early));
    EXPECT_EQ(record.path, "a");
    ASSERT_TRUE(record.load(std::span(block.data(), 16)));
    EXPECT_TRUE(record.path.empty());
    EXPECT_EQ(record.blockSize(), 16);
}

TEST(StereoviewRecord, CommandChecksTheTagAndClampsOnlyTheDepth) {
    registerFilterCommandMakers();
    EXPECT_TRUE(createFilter(CFilterStereoview::kCommandId));
    CFilterStereoview command;
    EXPECT_EQ(command.macroId(), 565);
    StereoviewRecord record;
    record.tag = 3461;
    EXPECT_FALSE(CFilterStereoview::apply(record));
    for (auto [depth, want] : {std::pair{0, 1}, {-5, 1}, {11, 10}, {7, 7}}) {
        // Mode 7 and period -3 must come through unchanged, since the engine deals with them when
        // it runs. Marks of 0x101 must read back as 1.
        auto engine = stereoEngine(7, -3, depth, 0x101);
        ASSERT_TRUE(engine);
        EXPECT_EQ(engine->depth(), want);
        EXPECT_EQ(engine->mode(), 7);
        EXPECT_EQ(engine->period(), -3);
        EXPECT_EQ(engine->marks(), 1);
        EXPECT_STREQ(engine->displayName(), "裸眼立体視");
    }
}

TEST(StereoviewEngine, DivisorAndLargestShift) {
    EXPECT_FLOAT_EQ(stereoShiftDivisor(80, 5), 12.8f);
    std::vector<uint16_t> white(3, 0xFFFF), black(3, 0);
    std::vector<int32_t> shifts(3);
    // White has luminance 255, and 255 / 12.8 = 19.9 is cut to 19, the largest shift for this
    // period and depth.
    stereoRowShifts(white, white, white, stereoShiftDivisor(80, 5), shifts);
    EXPECT_EQ(shifts[0], 19);
    stereoRowShifts(black, black, black, stereoShiftDivisor(80, 5), shifts);
    EXPECT_EQ(shifts[0], 0);
}

TEST(StereoviewEngine, RandomDotsMatchTheReference) {
    const Planes in = third_picture::randomPlanes(150, 40, 5);
    for (auto [period, depth, marks] : {std::tuple{30, 5, 0}, {80, 10, 1}, {45, 1, 1}}) {
        auto engine = stereoEngine(0, period, depth, marks);
        // The fixed time fixes the seed, so the comparison can be exact. One draw too many or too
        // few would upset the rest of the picture.
        const Planes out = third_picture::runFilter(*engine, in, third_picture::atTime(1234567));
        const Planes want = stereoReference(in, 0, period, depth, marks, 1234567);
        EXPECT_EQ(out.p, want.p) << period << " " << depth;
    }
}

TEST(StereoviewEngine, BlackPictureRepeatsEveryPeriodAndTimeChangesTheDots) {
    const Planes black(120, 6, 0);
    auto run = [&](int64_t time) {
        auto engine = stereoEngine(0, 30, 5, 0);
        return third_picture::runFilter(*engine, black, third_picture::atTime(time));
    };
    // Each run builds its own engine, so equal pictures for time 100 show that the dots depend on
    // the time and not on state left by an earlier run. Black has shift 0 everywhere, so each dot
    // is an exact copy of the one 30 columns back.
    const Planes a = run(100), b = run(100), c = run(101);
    EXPECT_EQ(a.p, b.p);
    EXPECT_NE(a.p, c.p);
    for (int32_t y = 0; y < 6; ++y)
        for (int32_t x = 30; x < 120; ++x) ASSERT_EQ(a.at(0, x, y), a.at(0, x - 30, y));
    EXPECT_EQ(a.p[3], black.p[3]);
}

TEST(StereoviewEngine, NarrowAreaGivesPlainDots) {
    // Narrower than period + 1: nothing is shifted, every pixel is one fresh dot.
    const Planes in = third_picture::randomPlanes(50, 3, 8);
    auto engine = stereoEngine(0, 80, 5, 0);
    const Planes out = third_picture::runFilter(*engine, in, third_picture::atTime(9));
    StereoTestRandom random{9};
    for (int k = 0; k < 13; ++k) random.next();
    // The draws are taken in the engine's order, 50 to a row. Only one channel is compared because
    // a pixel uses a single draw for all three.
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 50; ++x) ASSERT_EQ(out.at(1, x, y), random.dot() * 257);
}

TEST(StereoviewEngine, PatternModeMatchesTheReference) {
    // The loader is shared by all engines, so it is set before the runs and cleared at the end to
    // keep it out of other tests.
    setStereoPatternLoader(&stereoTestLoader);
    const StereoTestPattern pattern = stereoTestPattern();
    const Planes in = third_picture::randomPlanes(170, 23, 17);
    for (auto [period, depth] : {std::pair{30, 5}, {80, 10}, {7, 3}}) {
        auto engine = stereoEngine(1, period, depth, 1, "pattern.pam");
        const Planes out = third_picture::runFilter(*engine, in, third_picture::atTime(5));
        EXPECT_EQ(out.p, stereoReference(in, 1, period, depth, true, 5, &pattern).p) << period;
    }
    // A black picture: each period shows the pattern's 10 columns, then black.
    auto engine = stereoEngine(1, 80, 5, 0, "pattern.pam");
    // At x = 85 the pattern column is 5, so row 8 expects 1000 + 500 + 8 % 7 = 1501.
    const Planes out = third_picture::runFilter(*engine, Planes(200, 9, 0));
    for (int32_t y = 0; y < 9; ++y)
        for (int32_t x = 0; x < 200; ++x) {
            const bool inPattern = x % 80 < 10;
            ASSERT_EQ(out.at(0, x, y), inPattern ? 1000 + (x % 80) * 100 + y % 7 : 0) << x;
        }
    // The path reaches the loader as it is held (CP932 bytes).
    auto cp932 = stereoEngine(1, 80, 5, 0, "\x8A\x47.pam");
    third_picture::runFilter(*cp932, Planes(90, 2, 0));
    EXPECT_EQ(stereoLoadedPath, "\x8A\x47.pam");
    setStereoPatternLoader(nullptr);
}

TEST(StereoviewEngine, RunsThatCannotWorkLeaveThePicture) {
    // With a working loader in place, the pattern cases fail for the reason given in each row and
    // not for want of a loader.
    setStereoPatternLoader(&stereoTestLoader);
    const Planes in = third_picture::randomPlanes(100, 20, 3);
    struct Case {
        int32_t mode, period;
        const char* path;
        const char* why;
    } cases[] = {
        {0, 0, "", "period 0 would divide by zero"},
        {0, -40, "", "a negative period would index before the row"},
        {1, 0, "pattern.pam", "period 0 in pattern mode"},
        {1, 80, "", "empty path"},
        {1, 80, "missing.pam", "unreadable picture"},
        {2, 80, "", "an unknown mode keeps the row"},
    };
    for (const Case& c : cases) {
        auto engine = stereoEngine(c.mode, c.period, 5, 0, c.path);
        const Planes out = third_picture::runFilter(*engine, in);
        EXPECT_EQ(out.p, in.p) << c.why;
    }
    // Clearing the loader first turns a path that would load into a run without a pattern source,
    // which must also return the picture unchanged.
    setStereoPatternLoader(nullptr);
    auto unloaded = stereoEngine(1, 80, 5, 0, "pattern.pam");
    EXPECT_EQ(third_picture::runFilter(*unloaded, in).p, in.p) << "no loader installed";
}

TEST(StereoviewEngine, MarksOnFortyRowsOccupyRowsTwentyToThirtyFive) {
    // An unknown mode keeps the colours, so only the marks change the picture.
    const Planes grey(200, 40, 0x4000);
    // The marks start at row 40 * 50 / 100 = 20. Both white and black differ from 0x4000, so each
    // marked row changes 2 x 16 = 32 pixels, borders and insides alike.
    auto engine = stereoEngine(5, 80, 5, 1);
    const Planes out = third_picture::runFilter(*engine, grey);
    for (int32_t y = 0; y < 40; ++y) {
        int32_t changed = 0;
        for (int32_t x = 0; x < 200; ++x) changed += out.at(0, x, y) != 0x4000;
        EXPECT_EQ(changed, (y == 20 || y == 35) ? 32 : (y > 20 && y < 35 ? 32 : 0)) << y;
    }
    EXPECT_EQ(out.at(0, 60, 20), 0xFFFF);  // d = 100 - 40
    EXPECT_EQ(out.at(0, 61, 21), 0);
    EXPECT_EQ(out.at(0, 75, 21), 0xFFFF);
    EXPECT_EQ(out.at(0, 140, 35), 0xFFFF);  // d + P
}
