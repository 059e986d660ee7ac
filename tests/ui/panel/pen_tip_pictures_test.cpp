// Tip pictures of the preset grids and previews against a reference written here from the
// falloff formula (max at the core, exp(-4.5 t^2) bell to the radius) and the picture loops.
#include "ui/panel/pen/pen_tip_pictures.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <vector>

#include "tools/params/brush/data_brush_para_base.h"

namespace {

using JQ::DataBrushParaBase;

// Builds the expected grey pictures of soft, hard and line tips and compares them pixel by pixel
// with the rendered ones. The falloff gives the ink at one distance from the centre, referenceSoft
// makes a whole picture of it, and greyOf brings a rendered image into the same row order so that
// the vectors compare directly; hard and line references are built inside their test. For radius
// 10, hardness 50 and max 255, ink is 255 up to distance 5, falls to 3 at distance 10 and is 0
// beyond.
int32_t referenceFalloff(double d, double r, int32_t hardness, int32_t max) {
    // std::isgreater is false for NaN and raises no exception. A NaN distance thus passes this
    // test and the next and gets max, while an infinite one gets 0.
    if (std::isgreater(d, r)) return 0;
    const double f = hardness * r * 0.01;
    if (!std::isgreater(d, f)) return max;
    // At hardness 100 the core reaches the radius and the tests above have returned, so the
    // divisor is not zero here.
    const double t2 = (d - f) * (d - f) / ((r - f) * (r - f));
    // The 1 added after truncation keeps ink inside the radius at 1 or more, and brings the start
    // of the bell back to max.
    return static_cast<int32_t>(std::trunc(std::exp(-4.5 * t2) * (max - 1) + 0.001)) + 1;
}

// Grey values top row first, as the widget draws them.
std::vector<uint8_t> referenceSoft(int side, int diameter, int flatness, int angle, int density) {
    // The picture side is cut down to a multiple of 8: 71 gives 64.
    const int n = side / 8 * 8;
    std::vector<uint8_t> grey(static_cast<size_t>(n * n), 255);
    float dia = static_cast<float>(diameter);
    // Leaves 4 pixels free on either side: diameter 100 in a 32 cell becomes 24, while 24 itself
    // just fits.
    if (static_cast<float>(n) < dia + 8) dia = static_cast<float>(n - 8);
    const double r = dia * 0.5;
    // Diameter 0 has no tip at all, not even a centre pixel, so the picture stays white.
    if (r <= 0) return grey;
    const double th = angle * 3.1415927 / 180.0;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const double x = i - n / 2, y = j - n / 2;
            const double along = x * std::cos(th) + y * std::sin(th);
            const double rawAcross = y * std::cos(th) - x * std::sin(th);
            double across;
            // Flatness stretches the distance across the long axis: at 50, a pixel 5 away counts
            // as 10. At 0 the division is replaced by its limits: NaN on the axis, which the
            // falloff turns into full ink, and infinity elsewhere, which becomes white.
            if (flatness != 0)
                across = rawAcross * 100 / flatness;
            else
                across = rawAcross == 0 ? NAN : INFINITY;
            const double d = std::sqrt(along * along + across * across);
            // j counts rows from the bottom, hence the flip, and ink is subtracted from 255
            // because full ink is black.
            grey[static_cast<size_t>((n - 1 - j) * n + i)] =
                static_cast<uint8_t>(255 - referenceFalloff(d, r, density, 255));
        }
    return grey;
}

std::vector<uint8_t> greyOf(const QImage& picture) {
    std::vector<uint8_t> grey;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb c = picture.pixel(x, y);
            // Once the three channels are known to be equal, red alone can stand for the grey
            // value.
            EXPECT_TRUE(qRed(c) == qGreen(c) && qGreen(c) == qBlue(c)) << x << "," << y;
            grey.push_back(static_cast<uint8_t>(qRed(c)));
        }
    return grey;
}

std::unique_ptr<DataBrushParaBase> softRecord(int kind, int diameter, int flatness, int angle,
                                              int density) {
    auto r = DataBrushParaBase::create(kind);
    r->setDiameter(diameter);
    r->setFlatness(flatness);
    r->setAngle(angle);
    r->setDensity(density);
    return r;
}

struct SoftCase {
    int side, diameter, flatness, angle, density;
};

TEST(PenTipPictures, SoftAndAirTipsMatchTheFalloffReference) {
    const SoftCase cases[] = {
        {32, 10, 100, 0, 50}, {32, 100, 100, 0, 0},  {32, 20, 40, 30, 60}, {32, 24, 0, 0, 100},
        {64, 40, 50, 45, 20}, {64, 56, 100, 0, 100}, {64, 30, 0, 120, 0},  {71, 100, 70, 300, 80},
        {32, 1, 100, 0, 50},  {32, 0, 100, 0, 50},   {64, 9, 25, 359, 10},
    };
    for (const SoftCase& c : cases) {
        // Both kinds are held to the same reference, so they must draw the same picture.
        for (int kind : {1, 2}) {
            const auto r = softRecord(kind, c.diameter, c.flatness, c.angle, c.density);
            const QImage picture = renderSoftTip(*r, c.side);
            ASSERT_EQ(picture.format(), QImage::Format_RGB888);
            ASSERT_EQ(picture.width(), c.side / 8 * 8);
            EXPECT_EQ(greyOf(picture),
                      referenceSoft(c.side, c.diameter, c.flatness, c.angle, c.density))
                << "side " << c.side << " d " << c.diameter << " F " << c.flatness << " a "
                << c.angle << " H " << c.density;
        }
    }
}

TEST(PenTipPictures, FlatnessZeroRaisesNoFloatingPointException) {
    const auto r = softRecord(1, 20, 0, 30, 50);
    // Flags left by earlier code are cleared, or the fetestexcept below would count them.
    std::feclearexcept(FE_ALL_EXCEPT);
    // Turns these exceptions into SIGFPE, so an offending operation stops the run where it
    // happens. FE_INEXACT is left out because ordinary rounding raises it. The traps are switched
    // off again before other code runs.
    feenableexcept(FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW);
    const QImage picture = renderSoftTip(*r, 64);
    fedisableexcept(FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW);
    EXPECT_FALSE(std::fetestexcept(FE_DIVBYZERO | FE_INVALID));
    // The long axis is full ink; everything off it is white.
    EXPECT_EQ(greyOf(picture), referenceSoft(64, 20, 0, 30, 50));
    // The centre i = j = 32 lies in row 31 from the top because of the flip.
    EXPECT_EQ(qRed(picture.pixel(32, 64 - 1 - 32)), 0);
}

TEST(PenTipPictures, HardTipIsADiscAndLineTipABar) {
    const struct {
        int side, diameter;
    } cases[] = {{32, 10}, {32, 100}, {64, 7}, {64, 56}, {32, 0}, {71, 3}};
    for (const auto& c : cases) {
        auto hard = DataBrushParaBase::create(4);
        hard->setDiameter(c.diameter);
        auto line = DataBrushParaBase::create(5);
        line->setDiameter(c.diameter);
        const int n = c.side / 8 * 8;
        int dia = c.diameter;
        if (n < dia + 8) dia = n - 8;
        std::vector<uint8_t> disc(static_cast<size_t>(n * n), 255), bar(disc);
        const double r = dia * 0.5;
        // Margin below the bar: for side 64 and diameter 7 it is 28, so the bar fills rows 28 to
        // 34.
        const int e = (n - dia) / 2;
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                const double x = i - n / 2, y = j - n / 2;
                const size_t at = static_cast<size_t>((n - 1 - j) * n + i);
                if (r > 0 && std::sqrt(x * x + y * y) <= r) disc[at] = 0;
                // The diameter sets only the bar's thickness. Its length runs from column 3 to n -
                // 3 inclusive, 59 pixels when n is 64.
                if (dia > 0 && j >= e && j < e + dia && i >= 3 && i <= n - 3) bar[at] = 0;
            }
        EXPECT_EQ(greyOf(renderHardTip(*hard, c.side)), disc) << c.side << " " << c.diameter;
        EXPECT_EQ(greyOf(renderLineTip(*line, c.side)), bar) << c.side << " " << c.diameter;
    }
}

TEST(PenTipPictures, LargeDiameterShrinksToTheMargin) {
    // Diameter 100 is drawn 24 across in a 32 cell and 56 across in the 64 preview.
    const auto r = softRecord(1, 100, 100, 0, 100);
    for (const auto& [side, across] : {std::pair{32, 24}, std::pair{64, 56}}) {
        const QImage picture = renderSoftTip(*r, side);
        // Hardness 100 leaves no bell, so counting pure black pixels measures the width: columns 4
        // to 28 in the 32 cell, 25 pixels.
        int inked = 0;
        const int row = side - 1 - side / 2;
        for (int x = 0; x < picture.width(); ++x)
            if (qRed(picture.pixel(x, row)) == 0) ++inked;
        EXPECT_EQ(inked, across + 1) << side;  // both rim pixels lie on the radius
    }
}

}  // namespace
