// The metallic engine: its ramp and blur taps against the values worked out by hand, uniform
// pictures, and a random layer with a selection and transparent pixels against a reference
// written here from the formulas.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "filters/third/commands/filter_metallic_command.h"
#include "filters/third/engines/filter_metallic_blur.h"
#include "tests/filters/third/twopass_run_support.h"

using namespace twopasstest;

namespace {

// The ramp as the formulas give it: (position, grey) pairs.
std::vector<std::pair<int32_t, uint16_t>> metallicRampReference(int32_t n, int32_t b) {
    std::vector<std::pair<int32_t, uint16_t>> ramp;
    // The index is the number of entries so far, so the grey, black, white cycle runs on from the
    // lower half into the upper one.
    const uint16_t cycle[3] = {0x8888, 0, 0xFFFF};
    const int32_t base = b * 10;
    // Each half is cut into n + 1 parts and positions are truncated: n = 10, b = 50 gives steps of
    // 45.45, hence 0, 45, 90, 136 and so on.
    const float below = float(base) / float(n + 1), above = float(1000 - base) / float(n + 1);
    for (int32_t i = 0; i <= n; ++i)
        ramp.push_back({int32_t(float(i) * below), cycle[ramp.size() % 3]});
    // The lower loop stops one step short of base and this one starts one step past it, so base
    // gets no entry of its own; with the closing entry the total is 2n + 2.
    for (int32_t j = 0; j < n; ++j)
        ramp.push_back({int32_t(float(j + 1) * above + float(base)), cycle[ramp.size() % 3]});
    // The closing colour must differ from the entry before it: after a grey one it is white,
    // otherwise grey. For n = 10 entry 20 is white, so this one is grey.
    ramp.push_back({1000, ramp.size() % 3 == 1 ? uint16_t(0xFFFF) : uint16_t(0x8888)});
    return ramp;
}

uint16_t metallicGreyReference(const std::vector<std::pair<int32_t, uint16_t>>& ramp, int32_t l) {
    // The search finds the first entry at or above l. At l = 0 that is entry 0, and past the end
    // there is none, so in both cases the two neighbours are the same entry and t is 1.
    size_t i = 0;
    while (i < ramp.size() && ramp[i].first * 65535 / 1000 < l) ++i;
    const auto& lo = ramp[i == 0 ? 0 : i - 1];
    const auto& up = ramp[std::min(i, ramp.size() - 1)];
    const int32_t pl = lo.first * 65535 / 1000, pu = up.first * 65535 / 1000;
    const float t = pu == pl ? 1.0f : 1.0f - float(std::abs(l - pl)) / float(pu - pl);
    return uint16_t(t * float(lo.second) + (1.0f - t) * float(up.second));
}

// The 13-tap blur straight from its definition: every tap over a picture padded with 255.
std::vector<uint8_t> metallicBlurReference(const std::vector<uint8_t>& in, int32_t w,
                                           int32_t rows) {
    // The taps add up to 40, the divisor below, and the outer two on each side are 0, so the blur
    // reaches 4 pixels, not 6.
    static const int32_t taps[13] = {0, 0, 1, 3, 5, 7, 8, 7, 5, 3, 1, 0, 0};
    auto get = [&](const std::vector<uint8_t>& p, int32_t x, int32_t y) -> int32_t {
        return x < 0 || y < 0 || x >= w || y >= rows ? 255 : p[size_t(y) * w + x];
    };
    std::vector<uint8_t> across(in.size()), out(in.size());
    for (int32_t y = 0; y < rows; ++y)
        for (int32_t x = 0; x < w; ++x) {
            int32_t s = 0;
            for (int32_t t = 0; t < 13; ++t) s += get(in, x + t - 6, y) * taps[t];
            // The first pass is truncated to bytes before the second reads it, and both see 255
            // outside: in a black picture the pixel in column 0 becomes 255 * 16 / 40 = 102 here.
            across[size_t(y) * w + x] = uint8_t(s / 40);
        }
    for (int32_t y = 0; y < rows; ++y)
        for (int32_t x = 0; x < w; ++x) {
            int32_t s = 0;
            for (int32_t t = 0; t < 13; ++t) s += get(across, x, y + t - 6) * taps[t];
            out[size_t(y) * w + x] = uint8_t(s / 40);
        }
    return out;
}

std::unique_ptr<FilterMetallicWithData> metallicEngine(int32_t degree, int32_t base) {
    return CFilterMetallic::apply(CFilterMetallic::Record{{CFilterMetallic::kTag, degree, base}});
}

}  // namespace

TEST(FilterMetallic, RampPositionsAndColours) {
    auto engine = metallicEngine(10, 50);
    std::vector<int32_t> positions;
    for (const auto& e : engine->bands()) positions.push_back(e.position);
    EXPECT_EQ(positions,
              (std::vector<int32_t>{0,   45,  90,  136, 181, 227, 272, 318, 363, 409, 454,
                                    545, 590, 636, 681, 727, 772, 818, 863, 909, 954, 1000}));
    struct Case {
        int32_t degree, base;
    };
    for (Case c : {Case{10, 50}, Case{1, 0}, Case{1, 100}, Case{20, 37}, Case{7, 3}}) {
        const auto ref = metallicRampReference(c.degree, c.base);
        const auto engine = metallicEngine(c.degree, c.base);
        const auto& got = engine->bands();
        ASSERT_EQ(got.size(), ref.size()) << c.degree << " " << c.base;
        for (size_t k = 0; k < ref.size(); ++k) {
            EXPECT_EQ(got[k].position, ref[k].first) << c.degree << " " << c.base << " " << k;
            EXPECT_EQ(got[k].colour, JQ::FColor16(ref[k].second)) << k;
        }
    }
    // Degree 1, base 0: two entries at 0; base 100: the upper half sits at 1000.
    EXPECT_EQ(metallicEngine(1, 0)->bands().at(1).position, 0);
    EXPECT_EQ(metallicEngine(1, 100)->bands().at(2).position, 1000);
}

TEST(FilterMetallic, OutsideFieldsAreHeldToTheDialogRanges) {
    struct Case {
        int32_t degree, base, wantDegree, wantBase;
    };
    // Fields out of range are pulled to the nearest bound, while a wrong tag, checked last, yields
    // no engine at all.
    for (Case c : {Case{-5, 50, 1, 50}, Case{0, 50, 1, 50}, Case{21, 50, 20, 50},
                   Case{INT32_MIN, -1, 1, 0}, Case{INT32_MAX, 101, 20, 100}}) {
        auto engine = metallicEngine(c.degree, c.base);
        EXPECT_EQ(engine->degree(), c.wantDegree);
        EXPECT_EQ(engine->basePoint(), c.wantBase);
        EXPECT_EQ(engine->bands().size(), size_t(2 * (c.wantDegree + 1)));
    }
    EXPECT_EQ(CFilterMetallic::apply(CFilterMetallic::Record{{3851, 10, 50}}), nullptr);
}

TEST(FilterMetallic, BlurTapsOfRadiusSix) {
    EXPECT_EQ(metallicBlurTaps(6), (std::vector<int32_t>{0, 0, 1, 3, 5, 7, 8, 7, 5, 3, 1, 0, 0}));
    EXPECT_TRUE(metallicBlurTaps(0).empty());
    EXPECT_TRUE(metallicBlurTaps(101).empty());
    std::vector<uint8_t> bytes{1, 2, 3, 4};
    gaussianBlurBytes(bytes.data(), 4, 1, 4, 0);  // out-of-range radius: untouched
    EXPECT_EQ(bytes, (std::vector<uint8_t>{1, 2, 3, 4}));
}

TEST(FilterMetallic, BlurEqualsTheTapDefinitionWithPaddedRows) {
    std::mt19937 rng(3);
    for (auto [w, rows] :
         {std::pair{1, 1}, std::pair{5, 3}, std::pair{17, 30}, std::pair{53, 41}}) {
        // Rows are rounded up to 4 bytes, 5 to 8 and 17 to 20. The spare bytes hold 77, so a blur
        // that read or wrote them would show.
        const int32_t rowBytes = (w + 3) / 4 * 4;
        std::vector<uint8_t> plain(size_t(w) * rows), padded(size_t(rowBytes) * rows, 77);
        for (int32_t y = 0; y < rows; ++y)
            for (int32_t x = 0; x < w; ++x)
                padded[size_t(y) * rowBytes + x] = plain[size_t(y) * w + x] = uint8_t(rng());
        gaussianBlurBytes(padded.data(), w, rows, rowBytes, 6);
        const auto want = metallicBlurReference(plain, w, rows);
        for (int32_t y = 0; y < rows; ++y)
            for (int32_t x = 0; x < rowBytes; ++x)
                EXPECT_EQ(padded[size_t(y) * rowBytes + x], x < w ? want[size_t(y) * w + x] : 77)
                    << w << "x" << rows << " at " << x << "," << y;
    }
}

TEST(FilterMetallic, UniformWhiteAndBlackPictures) {
    // White: L = 65280 between the entries at 954 (white) and 1000 (grey).
    const auto white =
        runScene(uniformScene(40, 30, {0xFFFF, 0xFFFF, 0xFFFF}), *metallicEngine(10, 50));
    // All blurred bytes are 255 and the channel weights add up to 256, so L = 65280. The two
    // entries scale to 62520 and 65535, t = 1 - 2760 / 3015 is about 0.0846, and mixing 65535 and
    // 34952 by it gives 37538.
    for (const Rgba& p : white) EXPECT_EQ(p, (Rgba{37538, 37538, 37538, 0xFFFF}));
    // Black maps to the first entry's grey away from the white border of the blur.
    const auto black = runScene(uniformScene(40, 30, {0, 0, 0}), *metallicEngine(10, 50));
    // The blur reaches 4 pixels, so a margin of 5 keeps clear of the padding.
    for (int32_t y = 5; y < 25; ++y)
        for (int32_t x = 5; x < 35; ++x)
            EXPECT_EQ(black[size_t(y) * 40 + x], (Rgba{34952, 34952, 34952, 0xFFFF}))
                << x << "," << y;
}

TEST(FilterMetallic, RandomLayerEqualsReferenceUnderSelection) {
    struct Case {
        int32_t w, h, degree, base;
        std::array<int32_t, 4> box;
    };
    // The second picture is one row high and the last box one column wide, so most taps of one
    // blur pass fall on the padding there.
    for (const Case& c : {Case{90, 70, 10, 50, {3, 5, 80, 66}}, Case{30, 1, 4, 20, {0, 0, 29, 0}},
                          Case{70, 40, 20, 90, {10, 2, 10, 37}}}) {
        const Scene s = randomScene(c.w, c.h, c.box, uint32_t(c.w * 7 + c.degree));
        const auto got = runScene(s, *metallicEngine(c.degree, c.base));
        const int32_t aw = s.areaWidth(), ah = s.areaHeight();
        // The three channels are stacked into one image of 3 * ah rows and blurred as one, so the
        // last red rows mix with the first green ones, and only the top of red and the bottom of
        // blue meet the white padding above and below.
        std::vector<uint8_t> planes(size_t(aw) * ah * 3);
        for (int32_t y = 0; y < ah; ++y)
            for (int32_t x = 0; x < aw; ++x) {
                const Rgba& p = s.pixel(s.left + x, s.top + y);
                planes[size_t(y) * aw + x] = uint8_t(p.r >> 8);
                planes[size_t(ah + y) * aw + x] = uint8_t(p.g >> 8);
                planes[size_t(2 * ah + y) * aw + x] = uint8_t(p.b >> 8);
            }
        const auto blurred = metallicBlurReference(planes, aw, 3 * ah);
        const auto ramp = metallicRampReference(c.degree, c.base);
        for (int32_t y = 0; y < c.h; ++y)
            for (int32_t x = 0; x < c.w; ++x) {
                const Rgba& in = s.pixel(x, y);
                const Rgba& out = got[s.at(x, y)];
                // Opacity must survive for selected and unselected pixels alike, so it is checked
                // before the transparent ones are skipped.
                ASSERT_EQ(out.a, in.a);
                if (in.a == 0) continue;  // no colour to see
                if (!s.selected(x, y)) {
                    EXPECT_EQ(out, in) << x << "," << y;
                    continue;
                }
                const size_t i = size_t(y - s.top) * aw + (x - s.left);
                // The weights add up to 256, so l stays within 256 * 65280, which fits 32 bits,
                // and l / 256 is on the scale of the ramp lookup, 65280 at most.
                const int32_t l = 76 * (blurred[i] << 8) +
                                  151 * (blurred[size_t(ah) * aw + i] << 8) +
                                  29 * (blurred[size_t(2 * ah) * aw + i] << 8);
                const uint16_t grey = metallicGreyReference(ramp, l / 256);
                EXPECT_EQ(out, (Rgba{grey, grey, grey, in.a})) << x << "," << y;
            }
    }
}
