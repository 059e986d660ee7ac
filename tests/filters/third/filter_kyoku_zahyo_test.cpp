// The polar coordinates engine: the mapping's landmarks, a reference written here from the
// mapping and the engine's sampler, one-pixel areas, and the unwrapping against ImageMagick.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <algorithm>
#include "filters/filter_factory.h"
#include "filters/filter_makers.h"
#include "filters/third/commands/filter_kyoku_zahyo_command.h"
#include "tests/filters/third/third_picture_reference.h"

using third_picture::Planes;

namespace {

// The whole-region sampler: clamp, step 0 at the last column or row, weights on the 1/16384
// scale; four non-transparent neighbours blend by weight alone, otherwise by weight and opacity.
// limitW, limitH: the sampler's right and bottom limits (the area's right edge + 1).
third_picture::Pixel polarSample(const Planes& in, float x, float y, int32_t limitW = 0,
                                 int32_t limitH = 0) {
    if (limitW == 0) limitW = in.w;
    if (limitH == 0) limitH = in.h;
    // Clamping comes before the cast, so the truncation below acts as a floor and ix never passes
    // limitW - 1; points that the mapping sends beyond the area repeat its edge pixels.
    x = std::fmin(std::fmax(x, 0.0f), float(limitW - 1));
    y = std::fmin(std::fmax(y, 0.0f), float(limitH - 1));
    const int32_t ix = int32_t(x), iy = int32_t(y);
    // At the last column or row the neighbour is the pixel itself, so nothing beyond the limit is
    // read: with limitW 57, x = 56 gives ix = 56 and sx = 0.
    const int32_t sx = ix + 1 == limitW ? 0 : 1, sy = iy + 1 == limitH ? 0 : 1;
    const third_picture::Pixel px[4] = {
        third_picture::pixelAt(in, ix, iy), third_picture::pixelAt(in, ix + sx, iy),
        third_picture::pixelAt(in, ix, iy + sy), third_picture::pixelAt(in, ix + sx, iy + sy)};
    if (!px[0][3] && !px[1][3] && !px[2][3] && !px[3][3]) return {0, 0, 0, 0};
    const int64_t gx = int64_t(16384.0f - (x - float(ix)) * 16384.0f);
    const int64_t gy = int64_t(16384.0f - (y - float(iy)) * 16384.0f);
    // gx and gy are the shares of the left column and the upper row. Only w0 is multiplied and
    // truncated; the others come from it by subtraction, so the four add up to exactly 16384. With
    // gx = 12288 and gy = 8192 they are 6144, 2048, 6144 and 2048.
    const int64_t w0 = gx * gy >> 14;
    const int64_t w[4] = {w0, gy - w0, gx - w0, 16384 - gx - gy + w0};
    int64_t opacity = 0;
    for (int k = 0; k < 4; ++k) opacity += px[k][3] * w[k];
    // Weights that leave every opaque pixel out (opacity 0) blend the colours plainly.
    const bool plain = (px[0][3] && px[1][3] && px[2][3] && px[3][3]) || opacity == 0;
    third_picture::Pixel out{};
    for (int c = 0; c < 3; ++c) {
        double v = 0;
        for (int k = 0; k < 4; ++k) v += double(px[k][c]) * w[k] * (plain ? 1 : px[k][3]);
        // The weighted branch never divides by zero, because an opacity sum of 0 has already made
        // plain true.
        out[c] = uint16_t(std::clamp(plain ? v / 16384 : v / double(opacity), 0.0, 65535.0));
    }
    out[3] = uint16_t(opacity >> 14);
    return out;
}

// The mapping written from the two modes' formulas, in single precision as they are given.
void polarReferencePoint(int32_t mode, int32_t w, int32_t h, int32_t j, int32_t i, float& sx,
                         float& sy) {
    const float fw = float(w), fh = float(h);
    // Half the longer side counts as the full radius, 44.5 for a 90 x 50 area; the shorter axis is
    // rescaled to it in both modes.
    const float radius = float(std::max(w - 1, h - 1)) * 0.5f;
    if (mode == 1) {
        // The last column stands for 359 degrees, not 360, so the first direction is not repeated:
        // with w = 101, column 50 is 179.5 degrees. The divisions here and in rho need w and h
        // above 1.
        const float angle = float(j) * 359.0f / float(w - 1) * 0.01745329277777778f;
        const float rho = float(i) * radius / float(h - 1);
        float dx = rho * std::sin(angle), dy = rho * std::cos(angle);
        // The shorter axis is squeezed, which turns the circle into an ellipse that fits the area:
        // at 90 x 50, dy shrinks by 50/90. On a square the else branch multiplies by 1.
        if (w > h)
            dy = dy * fh / fw;
        else
            dx = dx * fw / fh;
        sx = fw * 0.5f - dx;
        sy = fh * 0.5f - dy;
        return;
    }
    // The centre here uses integer halves, 50 for a side of 101, while the other mode uses 50.5.
    // The offsets point from the pixel to the centre, so they are positive for pixels to its left
    // and above it.
    float wx = float(w / 2 - j), wy = float(h / 2 - i);
    if (w > h)
        wy = wy * fw / fh;
    else
        wx = wx * fh / fw;
    // The angle runs anticlockwise from the right. The centre pixel is set apart because atan2(0,
    // -0) would give 180 degrees instead of 0.
    float t = (wx == 0 && wy == 0) ? 0.0f : std::atan2(wy, -wx) * (180.0f / 3.1415927f);
    if (t < 0) t += 360.0f;
    // Turning by 270 puts the zero direction straight up: above the centre 90 + 270 wraps to 0,
    // and to the left 180 + 270 wraps to 90, a quarter of the width.
    float a = t + 270.0f;
    if (a >= 360.0f) a -= 360.0f;
    a = a * 0.9972222447395325f;
    sx = float(w - 1) * a * 0.0027777778f;
    // Corners lie beyond the radius, so sy can exceed the last row: on a 101 square, pixel (0, 0)
    // gives 100 * 70.7 / 50, about 141, which the sampler clamps to 100.
    sy = float(h - 1) * std::sqrt(wx * wx + wy * wy) / radius;
}

std::unique_ptr<FilterKyokuZahyoWithData> polarEngine(int32_t mode) {
    return CFilterKyokuZahyo::apply({{3770, mode}});
}

}  // namespace

TEST(KyokuZahyoCommand, RecordAndModes) {
    registerFilterCommandMakers();
    EXPECT_TRUE(createFilter(CFilterKyokuZahyo::kCommandId));
    CFilterKyokuZahyo command;
    EXPECT_EQ(command.macroId(), 572);
    EXPECT_EQ(command.paramSize(), 8);
    // A record whose first field is 3771 instead of 3770 must yield no engine; below, the mode
    // values 2 and -1 must fall back to 0.
    EXPECT_FALSE(CFilterKyokuZahyo::apply({{3771, 0}}));
    for (auto [mode, want] : {std::pair{0, 0}, {1, 1}, {2, 0}, {-1, 0}})
        EXPECT_EQ(polarEngine(mode)->mode, want) << mode;
    EXPECT_STREQ(polarEngine(0)->displayName(), "極座標");
}

TEST(KyokuZahyoEngine, LandmarksOfTheMapping) {
    // To polar on a square: straight above the centre takes column 0, its left a quarter of the
    // width, below half, right three quarters; the centre row 0.
    const int32_t n = 101;
    const auto above = polarSourcePoint(0, n, n, 50, 10);
    EXPECT_NEAR(above.x, 0.0f, 1e-3);
    EXPECT_NEAR(polarSourcePoint(0, n, n, 10, 50).x, 25.0f * 359 / 360, 0.1);
    EXPECT_NEAR(polarSourcePoint(0, n, n, 50, 90).x, 50.0f * 359 / 360, 0.1);
    EXPECT_NEAR(polarSourcePoint(0, n, n, 90, 50).x, 75.0f * 359 / 360, 0.1);
    EXPECT_EQ(polarSourcePoint(0, n, n, 50, 50).y, 0.0f);
    // From polar: row 0 is the centre in every column; the last column is 359 degrees.
    for (int32_t j : {0, 37, 100}) {
        EXPECT_FLOAT_EQ(polarSourcePoint(1, n, n, j, 0).x, 50.5f);
        EXPECT_FLOAT_EQ(polarSourcePoint(1, n, n, j, 0).y, 50.5f);
    }
    const auto last = polarSourcePoint(1, n, n, 100, 100);
    EXPECT_NEAR(last.x, 50.5 - 50 * std::sin(359 * M_PI / 180), 1e-3);
    EXPECT_NEAR(last.y, 50.5 - 50 * std::cos(359 * M_PI / 180), 1e-3);
}

TEST(KyokuZahyoEngine, BothModesMatchTheReferenceOnWideTallAndSquareAreas) {
    for (auto [w, h] : {std::pair{64, 64}, {90, 50}, {45, 80}}) {
        const Planes in = third_picture::randomPlanes(w, h, uint32_t(w * h));
        for (int32_t mode : {0, 1}) {
            auto engine = polarEngine(mode);
            const Planes out = third_picture::runFilter(*engine, in);
            Planes want(w, h);
            for (int32_t i = 0; i < h; ++i)
                for (int32_t j = 0; j < w; ++j) {
                    float sx, sy;
                    polarReferencePoint(mode, w, h, j, i, sx, sy);
                    const auto p = polarSample(in, sx, sy);
                    for (int c = 0; c < 4; ++c) want.at(c, j, i) = p[size_t(c)];
                }
            // Colours of fully transparent samples carry no meaning.
            for (int32_t i = 0; i < h; ++i)
                for (int32_t j = 0; j < w; ++j)
                    if (want.at(3, j, i) == 0)
                        for (int c = 0; c < 3; ++c) want.at(c, j, i) = out.at(c, j, i);
            EXPECT_LE(third_picture::shareBeyond(out, want, 1), 0.001)
                << w << "x" << h << " " << mode;
        }
    }
}

TEST(KyokuZahyoEngine, ASelectionIsTheArea) {
    // The area is the selection's rectangle; everything outside it stays. A smooth picture with
    // transparent blocks, so the check is about the area, not the last bits of the trigonometry.
    Planes in(80, 60);
    for (int32_t y = 0; y < 60; ++y)
        for (int32_t x = 0; x < 80; ++x) {
            // Within the selection the largest value is 56 * 700 + 45 * 300 + 10000 = 62700, so
            // the ramp does not wrap there; further out it can, which does not matter as those
            // pixels only have to stay unchanged.
            for (int c = 0; c < 3; ++c) in.at(c, x, y) = uint16_t(x * 700 + y * 300 + c * 5000);
            in.at(3, x, y) = ((x / 9 + y / 7) % 5 == 0) ? 0 : uint16_t(40000 + x * 300);
        }
    in.at(3, 0, 0) = in.at(3, 79, 59) = 0xFFFF;
    const int32_t left = 7, top = 5, w = 50, h = 41;
    std::vector<uint16_t> cover(size_t(in.w) * size_t(in.h), 0);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            cover[size_t(top + y) * size_t(in.w) + size_t(left + x)] = 0xFFFF;
        }
    for (int32_t mode : {0, 1}) {
        third_picture::RunOptions options;
        options.selection = &cover;
        auto engine = polarEngine(mode);
        const Planes out = third_picture::runFilter(*engine, in, options);
        Planes want = in;
        for (int32_t i = 0; i < h; ++i)
            for (int32_t j = 0; j < w; ++j) {
                float sx, sy;
                polarReferencePoint(mode, w, h, j, i, sx, sy);
                // The sample point is taken in the picture's coordinates, as the engine does.
                const auto p =
                    polarSample(in, sx + float(left), sy + float(top), left + w, top + h);
                for (int c = 0; c < 4; ++c) want.at(c, left + j, top + i) = p[size_t(c)];
                if (p[3] == 0)
                    for (int c = 0; c < 3; ++c)
                        want.at(c, left + j, top + i) = out.at(c, left + j, top + i);
            }
        EXPECT_LE(third_picture::shareBeyond(out, want, 1), 0.001) << mode;
    }
}

// With a side of 1 the reference would divide by w - 1 or h - 1 = 0, so it cannot serve here; the
// test asks only for finite source points and a run that keeps the width.
TEST(KyokuZahyoEngine, OnePixelAreasRun) {
    for (auto [w, h] : {std::pair{1, 1}, {1, 30}, {30, 1}})
        for (int32_t mode : {0, 1}) {
            for (int32_t j = 0; j < w; ++j)
                for (int32_t i = 0; i < h; ++i) {
                    const auto p = polarSourcePoint(mode, w, h, j, i);
                    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << w << "x" << h;
                }
            const Planes in = third_picture::randomPlanes(w, h, 3, 0);
            auto engine = polarEngine(mode);
            const Planes out = third_picture::runFilter(*engine, in);
            EXPECT_EQ(out.w, w);
        }
}

TEST(KyokuZahyoEngine, UnwrapsARadialPictureLikeImageMagickDePolar) {
    if (std::system("convert -version > /dev/null 2>&1") != 0) GTEST_SKIP() << "no ImageMagick";
    const int32_t n = 101;
    const double radius = (n - 1) / 2.0;
    Planes in(n, n);
    for (int32_t y = 0; y < n; ++y)
        for (int32_t x = 0; x < n; ++x) {
            // The distance is taken from 50.5, the point that mode 1 maps row 0 to, so each
            // unwrapped row should have one nearly constant grey.
            const double d = std::hypot(x - n * 0.5, y - n * 0.5);
            // One cosine period spans the radius: 65535 at the centre, 0 at distance 25 and 65535
            // again at 50.
            const auto v = uint16_t(32767.5 * (1 + std::cos(2 * M_PI * d / radius)));
            for (int c = 0; c < 3; ++c) in.at(c, x, y) = v;
        }
    const auto dir =
        std::filesystem::temp_directory_path() / ("kyoku_zahyo_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    {
        // The inner block closes the stream, so the file is complete before the external command
        // reads it; samples go out high byte first, as PAM requires.
        std::ofstream f(dir / "in.pam", std::ios::binary);
        f << "P7\nWIDTH " << n << "\nHEIGHT " << n
          << "\nDEPTH 3\nMAXVAL 65535\nTUPLTYPE RGB\nENDHDR\n";
        for (int32_t y = 0; y < n; ++y)
            for (int32_t x = 0; x < n; ++x)
                for (int c = 0; c < 3; ++c)
                    f.put(char(in.at(c, x, y) >> 8)).put(char(in.at(c, x, y)));
    }
    const std::string command = "convert " + (dir / "in.pam").string() + " -distort DePolar " +
                                std::to_string(radius) + " -depth 16 " + (dir / "out.pam").string();
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream f(dir / "out.pam", std::ios::binary);
    std::string line, header;
    while (std::getline(f, line) && line != "ENDHDR") header += line + "\n";
    ASSERT_NE(header.find("WIDTH 101"), std::string::npos);
    // The result may carry an opacity channel, so the pixel stride is taken from the header: 6
    // bytes for three channels, 8 for four.
    const int depth = header.find("DEPTH 4") != std::string::npos ? 4 : 3;
    std::vector<uint8_t> bytes(size_t(n) * n * depth * 2);
    f.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
    ASSERT_TRUE(f);
    std::filesystem::remove_all(dir);

    auto engine = polarEngine(1);
    const Planes out = third_picture::runFilter(*engine, in);
    for (int32_t y = 5; y < n - 1; ++y) {
        double mean = 0;
        int32_t lo = 65535, hi = 0;
        for (int32_t x = 0; x < n; ++x) {
            const size_t at = (size_t(y) * n + x) * depth * 2;
            mean += bytes[at] << 8 | bytes[at + 1];
            lo = std::min<int32_t>(lo, out.at(0, x, y));
            hi = std::max<int32_t>(hi, out.at(0, x, y));
        }
        mean /= n;
        // A tolerance of 1311 is about 2 percent of the range, applied to the spread within the
        // row and then to its middle against the other program's mean.
        EXPECT_LE(hi - lo, 1311) << "row " << y << " is not constant";
        EXPECT_NEAR((lo + hi) / 2.0, mean, 1311) << "row " << y;
    }
}
