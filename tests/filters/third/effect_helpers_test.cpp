// The shared helpers of the effect engines: the alpha-weighted bilinear sample under its three
// coordinate rules against a reference written here, the height-map blur's kernels and sums, and
// the HSV-to-16-bit step (values worked in single precision outside the program).

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <vector>

#include "filters/third/base/height_map_blur.h"
#include "filters/third/base/hsv_to_rgb.h"
#include "filters/third/base/sample_bilinear.h"

namespace {

// Three colour values and the opacity per pixel, interleaved.
struct HelperPicture {
    int32_t w, h;
    std::vector<uint16_t> values;
    // Every fourth value is an opacity, and about one in five of those is forced to 0 so that
    // blends meet transparent neighbours. The fixed seed keeps the picture the same from run to
    // run.
    HelperPicture(int32_t width, int32_t height, uint32_t seed) : w(width), h(height) {
        std::mt19937 rng(seed);
        values.resize(size_t(w) * h * 4);
        for (size_t i = 0; i < values.size(); ++i) {
            const bool opacity = i % 4 == 3;
            const uint32_t pick = rng() % 5;
            values[i] = opacity && pick == 0 ? 0 : uint16_t(rng());
        }
    }
    // Interleaved layout: w * 4 values from row to row, 4 from pixel to pixel and 1 from channel
    // to channel. The image points into values, so the picture has to outlive it.
    SampleImage image() const { return {values.data(), w, h, 3, int64_t{w} * 4, 4, 1}; }
    const uint16_t* at(int32_t x, int32_t y) const {
        return values.data() + (size_t(y) * w + x) * 4;
    }
};

// The weighting as written out: float weights, opacity-weighted colour mean.
std::array<uint16_t, 4> helperBlend(const HelperPicture& p, int32_t x0, int32_t y0, int32_t x1,
                                    int32_t y1, float fx, float fy) {
    // Order of the neighbours: upper left, upper right, lower left, lower right; the weights in w
    // follow the same order.
    const uint16_t* px[4] = {p.at(x0, y0), p.at(x1, y0), p.at(x0, y1), p.at(x1, y1)};
    if (px[0][3] == 0 && px[1][3] == 0 && px[2][3] == 0 && px[3][3] == 0) return {0, 0, 0, 0};
    const float w[4] = {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
    std::array<uint16_t, 4> out{};
    float a = 0, q[4], total = 0;
    for (int i = 0; i < 4; ++i) a += w[i] * float(px[i][3]);
    // Cut off, not rounded: half of 65535 is 32767.5 and becomes 32767. The tests compare exactly,
    // so the order of the float operations matters in the whole function.
    out[3] = uint16_t(a);
    // Scaling each weight by its pixel's opacity takes the colour of transparent neighbours out of
    // the mean.
    for (int i = 0; i < 4; ++i) q[i] = w[i] * float(px[i][3]) / 65535.0f;
    for (int i = 0; i < 4; ++i) total += q[i];
    for (int c = 0; c < 3; ++c) {
        float s = 0;
        for (int i = 0; i < 4; ++i) s += q[i] * float(px[i][c]);
        // The total can be 0 although one of the four pixels is opaque, namely when that pixel has
        // weight 0; the division would then give a NaN.
        const float v = total > 0 ? s / total : 0;
        out[c] = uint16_t(std::min(65535.0f, std::max(0.0f, v)));
    }
    return out;
}

int32_t helperClamp(int32_t v, int32_t n) {
    return v < 0 ? 0 : (v >= n ? n - 1 : v);
}

// The three samplers share one signature, so a single helper serves them all; each writes three
// colours and then the opacity to the output.
std::array<uint16_t, 4> helperSample(const SampleImage& image, float x, float y,
                                     void (*sample)(const SampleImage&, float, float, uint16_t*)) {
    std::array<uint16_t, 4> out{};
    sample(image, x, y, out.data());
    return out;
}

}  // namespace

// Positions from -9 to 16 reach well past every edge of the 7 x 5 picture. The expected position
// is worked out here for each rule, and the same helperBlend then weighs the pixels.
TEST(EffectSampleBilinear, ThreeCoordinateRulesMatchTheReference) {
    const HelperPicture p(7, 5, 11);
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> along(-9.0f, 16.0f);
    for (int i = 0; i < 3000; ++i) {
        const float x = along(rng), y = along(rng);
        {  // clamped
            // The position is limited before it is split into pixel and fraction, so outside
            // points get fraction 0 on the edge pixel. At the last column x0 + 1 would leave the
            // picture, which helperClamp prevents.
            const float cx = std::min(float(p.w - 1), std::max(0.0f, x));
            const float cy = std::min(float(p.h - 1), std::max(0.0f, y));
            const int32_t x0 = int32_t(std::floor(cx)), y0 = int32_t(std::floor(cy));
            const auto want = helperBlend(p, x0, y0, helperClamp(x0 + 1, p.w),
                                          helperClamp(y0 + 1, p.h), cx - x0, cy - y0);
            ASSERT_EQ(helperSample(p.image(), x, y, sampleBilinear), want) << x << "," << y;
        }
        {  // mirrored
            // Negative positions fold about 0, those from W on fold back from the far edge: with W
            // = 7, 8.5 becomes 7 - 1.5 - 1 = 4.5. At 16 the fold gives -3, which is held at 0.
            // Positions between W - 1 and W do not fold and blend the last column with itself.
            float mx = std::fabs(x), my = std::fabs(y);
            if (mx >= p.w) mx = std::max(0.0f, p.w - (mx - p.w) - 1);
            if (my >= p.h) my = std::max(0.0f, p.h - (my - p.h) - 1);
            const int32_t x0 = int32_t(mx), y0 = int32_t(my);
            const auto want =
                helperBlend(p, helperClamp(x0, p.w), helperClamp(y0, p.h), helperClamp(x0 + 1, p.w),
                            helperClamp(y0 + 1, p.h), mx - x0, my - y0);
            ASSERT_EQ(helperSample(p.image(), x, y, sampleMirrored), want) << x << "," << y;
        }
        {  // wrapped, within one turn of the picture
            // Halving brings the range to -4.5 to 8, so adding or subtracting the size once is
            // enough even for the height of 5: -4.5 becomes 0.5 and 8 becomes 3.
            const float wx = x * 0.5f, wy = y * 0.5f;
            const float ux = wx < 0 ? wx + p.w : (wx >= p.w ? wx - p.w : wx);
            const float uy = wy < 0 ? wy + p.h : (wy >= p.h ? wy - p.h : wy);
            const int32_t x0 = int32_t(std::floor(ux)), y0 = int32_t(std::floor(uy));
            // The remainder makes the last column and row blend with the first ones, where the
            // other two rules repeat the edge pixel.
            const auto want =
                helperBlend(p, x0, y0, (x0 + 1) % p.w, (y0 + 1) % p.h, ux - x0, uy - y0);
            ASSERT_EQ(helperSample(p.image(), wx, wy, sampleWrapped), want) << wx << "," << wy;
        }
    }
}

TEST(EffectSampleBilinear, TransparentNeighboursLendNoColour) {
    // Two pixels: opaque (1000, 2000, 3000) and transparent white.
    const std::vector<uint16_t> v{1000, 2000, 3000, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0};
    const SampleImage image{v.data(), 2, 1, 3, 8, 4, 1};
    // Halfway between the two pixels the opacity is 0.5 * 65535, cut to 32767, while the colour
    // stays that of the opaque pixel, because the white one has colour weight 0.
    EXPECT_EQ(helperSample(image, 0.5f, 0, sampleBilinear),
              (std::array<uint16_t, 4>{1000, 2000, 3000, 32767}));
    // On the transparent pixel itself the weights leave the opaque one out: black, transparent.
    EXPECT_EQ(helperSample(image, 1.0f, 0, sampleBilinear), (std::array<uint16_t, 4>{}));
    const std::vector<uint16_t> clear(8, 0);
    const SampleImage none{clear.data(), 2, 1, 3, 8, 4, 1};
    EXPECT_EQ(helperSample(none, 0.3f, 0, sampleWrapped), (std::array<uint16_t, 4>{}));
}

TEST(EffectSampleBilinear, EdgesAndFarPositions) {
    const HelperPicture p(5, 4, 5);
    // Which pixels each rule picks: whole positions put all the weight on the first one.
    const auto only = [&](int32_t x, int32_t y) { return helperBlend(p, x, y, x, y, 0, 0); };
    // Mirrored: -2 reads column 2, W reads W - 1, W + 1 reads W - 2; beyond 2 W it stays at 0.
    EXPECT_EQ(helperSample(p.image(), -2.0f, 1.0f, sampleMirrored), only(2, 1));
    // With W = 5, position 5 folds to 5 - 0 - 1 = 4, so the edge column is read twice in a row.
    // Position 6 folds to 3, and 12.5 would fold to -3.5 and is held at 0.
    EXPECT_EQ(helperSample(p.image(), 5.0f, 1.0f, sampleMirrored), only(4, 1));
    EXPECT_EQ(helperSample(p.image(), 6.0f, 1.0f, sampleMirrored), only(3, 1));
    EXPECT_EQ(helperSample(p.image(), 12.5f, 1.0f, sampleMirrored), only(0, 1));
    // Wrapped: -1 is column W - 1, W is column 0, and W - 0.5 blends the last and first columns.
    EXPECT_EQ(helperSample(p.image(), -1.0f, 2.0f, sampleWrapped), only(4, 2));
    EXPECT_EQ(helperSample(p.image(), 5.0f, 2.0f, sampleWrapped), only(0, 2));
    // Column 4 is the last one, its right neighbour is (4 + 1) % 5 = 0, and the fraction of 0.5
    // weighs both alike.
    EXPECT_EQ(helperSample(p.image(), 4.5f, 2.0f, sampleWrapped),
              helperBlend(p, 4, 2, 0, 2, 0.5f, 0));
    // Clamped: outside reads the edge pixel.
    EXPECT_EQ(helperSample(p.image(), -3.0f, 7.0f, sampleBilinear), only(0, 3));
    // Positions no picture reaches, and ones that are not numbers, stay inside it.
    for (float far : {1e30f, -1e30f, NAN, INFINITY, -INFINITY})
        for (auto sample : {sampleBilinear, sampleMirrored, sampleWrapped}) {
            // The values are not compared; the calls only have to return. The second call pairs an
            // ordinary x with the odd y, so that the y axis is also tried by itself.
            std::array<uint16_t, 4> out{};
            sample(p.image(), far, far, out.data());
            sample(p.image(), 1.5f, far, out.data());
        }
}

TEST(EffectHeightMapBlur, KernelsOfTheStoneAndPastelEngines) {
    // A kernel has 2 * radius + 1 weights, is symmetric and peaks at the scale in its centre. The
    // second kernel has radius 6 but the same peak of 8, so the two arguments work independently:
    // 13 weights against 17.
    EXPECT_EQ(heightMapKernel(8, 8),
              (std::vector<int32_t>{0, 0, 1, 1, 3, 4, 6, 7, 8, 7, 6, 4, 3, 1, 1, 0, 0}));
    EXPECT_EQ(heightMapKernel(6, 8), (std::vector<int32_t>{0, 0, 1, 3, 5, 7, 8, 7, 5, 3, 1, 0, 0}));
}

TEST(EffectHeightMapBlur, SeparableSumsWithStoneOutside) {
    const int32_t w = 13, h = 7, r = 4;
    std::mt19937 rng(9);
    std::vector<uint8_t> map(size_t(w) * h);
    for (auto& b : map) b = uint8_t(rng());
    // Reference: a padded copy, rows then columns, written out directly.
    const std::vector<int32_t> k = heightMapKernel(r, r);
    int32_t total = 0;
    for (int32_t v : k) total += v;
    // Everything outside the map counts as 255, so the borders are pulled towards 255 and the
    // divisor is the full kernel sum at every pixel.
    const auto get = [&](const std::vector<uint8_t>& m, int32_t x, int32_t y) -> int32_t {
        return x < 0 || y < 0 || x >= w || y >= h ? 255 : m[size_t(y) * w + x];
    };
    std::vector<uint8_t> rows(map.size()), want(map.size());
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            int32_t s = 0;
            for (int32_t d = -r; d <= r; ++d) s += k[size_t(d + r)] * get(map, x + d, y);
            // The row result is cut to a byte before the columns use it. Dividing once at the end
            // by the squared total would round differently and miss the exact comparison.
            rows[size_t(y) * w + x] = uint8_t(s / total);
        }
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            int32_t s = 0;
            // The columns read the row results, not the map; rows and want are separate buffers so
            // that no sum picks up a value already blurred in its own pass.
            for (int32_t d = -r; d <= r; ++d) s += k[size_t(d + r)] * get(rows, x, y + d);
            want[size_t(y) * w + x] = uint8_t(s / total);
        }
    blurHeightMap(map, w, h, r, r);
    EXPECT_EQ(map, want);
}

// Maps taller than the kernel (the blur keeps only the rows the columns still need), one row or
// one column high, and the pastel engine's three planes stacked as one map.
TEST(EffectHeightMapBlur, MapsOfManyShapesMatchADirectBlur) {
    // Besides ordinary maps, the list has a radius of 99 on a 5 x 4 map, where nearly all weights
    // fall outside, and a scale of 1000, where the weights themselves no longer fit a byte.
    const struct {
        int32_t w, h, r, scale;
    } cases[] = {{40, 50, 6, 8}, {17, 90, 3, 3},     {1, 30, 8, 8},    {30, 1, 5, 5},
                 {5, 4, 99, 99}, {64, 64, 20, 1000}, {9, 3 * 11, 6, 8}};
    std::mt19937 rng(91);
    for (const auto& c : cases) {
        std::vector<uint8_t> map(size_t(c.w) * size_t(c.h));
        // About a third of the bytes are forced to 255, the same value that is assumed outside the
        // map.
        for (auto& b : map) b = uint8_t(rng() % 3 == 0 ? 255 : rng());
        const std::vector<int32_t> k = heightMapKernel(c.r, c.scale);
        int64_t total = 0;
        for (int32_t v : k) total += v;
        const auto get = [&](const std::vector<uint8_t>& m, int32_t x, int32_t y) -> int64_t {
            return x < 0 || y < 0 || x >= c.w || y >= c.h ? 255
                                                          : m[size_t(y) * size_t(c.w) + size_t(x)];
        };
        std::vector<uint8_t> rows(map.size()), want(map.size());
        for (int32_t y = 0; y < c.h; ++y)
            for (int32_t x = 0; x < c.w; ++x) {
                int64_t s = 0;
                for (int32_t d = -c.r; d <= c.r; ++d) s += k[size_t(d + c.r)] * get(map, x + d, y);
                rows[size_t(y) * size_t(c.w) + size_t(x)] = uint8_t(s / total);
            }
        for (int32_t y = 0; y < c.h; ++y)
            for (int32_t x = 0; x < c.w; ++x) {
                int64_t s = 0;
                for (int32_t d = -c.r; d <= c.r; ++d) s += k[size_t(d + c.r)] * get(rows, x, y + d);
                want[size_t(y) * size_t(c.w) + size_t(x)] = uint8_t(s / total);
            }
        blurHeightMap(map, c.w, c.h, c.r, c.scale);
        EXPECT_EQ(map, want) << c.w << " x " << c.h << " radius " << c.r;
    }
}

TEST(EffectHeightMapBlur, OutOfRangeRequestsLeaveTheMap) {
    std::vector<uint8_t> map{1, 2, 3, 4, 5, 6};
    const std::vector<uint8_t> before = map;
    // The map holds 6 bytes, so 3 x 2 fits and the first four cases are refused for their radius
    // or scale alone: radius 0, radius 101, a kernel without weights, and scale 0. The last two
    // have a size that is empty or needs 8 bytes.
    const struct {
        int32_t w, h, r, scale;
    } cases[] = {
        {3, 2, 0, 8}, {3, 2, 101, 8}, {3, 2, 1, 1}, {3, 2, 3, 0},
        {0, 2, 3, 3}, {4, 2, 3, 3}};  // radius 1 has no weights; 4 x 2 is larger than the map
    for (const auto& c : cases) {
        blurHeightMap(map, c.w, c.h, c.r, c.scale);
        EXPECT_EQ(map, before) << c.w << " " << c.r << " " << c.scale;
    }
}

TEST(EffectHsvToRgb, SectorsRoundingAndTheTopOfTheHueRange) {
    // Divided by 60 in single precision this hue rounds up to 6.0, one past the last sector
    // number, 5. The expected colours are those of hue 0.
    const float justBelow360 = std::nextafter(360.0f, 0.0f);  // scales to 6.0 exactly
    // Worked example for (200, 30, 80): the value gives 0.8 * 65535 = 52428 for blue and the
    // saturation leaves 0.7 of it, 36700, for red. The hue lies a third into sector 3, so green is
    // 52428 * (1 - 0.3 / 3) = 47185. Results are rounded, not cut: 32767.5 becomes 32768.
    const struct {
        float hue, saturation, value;
        std::array<uint16_t, 3> want;
    } cases[] = {
        {0, 100, 100, {65535, 0, 0}},
        {120, 100, 100, {0, 65535, 0}},
        {60, 50, 100, {65535, 65535, 32768}},
        {0, 0, 50, {32768, 32768, 32768}},
        {200, 30, 80, {36700, 47185, 52428}},
        {300, 100, 40, {26214, 0, 26214}},
        {359.5f, 100, 100, {65535, 0, 546}},
        {justBelow360, 100, 100, {65535, 0, 0}},
        {justBelow360, 60, 70, {45875, 18350, 18350}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hsvToRgb({c.hue, c.saturation, c.value}), c.want) << c.hue;
    // Hues outside 0 to 360 and NaN have no expected colour here; the calls only have to return.
    for (float odd : {-5.0f, 400.0f, NAN}) hsvToRgb({odd, 50, 50});
}
