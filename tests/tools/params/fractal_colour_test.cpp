// The fractal tool's counts and colours: the kernels at points whose counts follow by hand, the
// colourings through their named points, and the hue wheel at the end of its turn.
#include <gtest/gtest.h>

#include <array>

#include "tools/params/fractal/fractal_colour.h"
#include "tools/params/fractal/fractal_params.h"

namespace {

int32_t fractalCountAt(int32_t kind, double re, double im, int32_t maxIterations = 100) {
    JQ::FractalParams p;
    p.kind = kind;
    p.x = re;
    p.y = im;
    p.maxIterations = maxIterations;
    return p.iterateKind();
}

struct FractalColouring {
    JQ::FractalSettings settings;
    JQ::FractalColors colours;
};

// Step 10 (t = count), 100 iterations, red and blue.
FractalColouring fractalColouring(int32_t coloring) {
    FractalColouring c;
    c.settings.coloring = coloring;
    c.settings.colorStep = 10;
    c.settings.maxIterations = 100;
    c.colours.setColors({65535, 0, 0, 65535}, {0, 0, 65535, 65535});
    return c;
}

std::array<uint16_t, 3> fractalColorOfPoint(const FractalColouring& c, int32_t side, int32_t x,
                                            int32_t y, int32_t count) {
    return JQ::colorOfPoint(c.settings, c.colours, side, x, y, count);
}

using FractalRgb = std::array<uint16_t, 3>;

}  // namespace

TEST(FractalCounts, PointsWorkedByHand) {
    struct Case {
        int32_t kind;
        double re, im;
        int32_t maxIterations, count;
        const char* why;
    };
    const Case cases[] = {
        {0, 2.5, 0, 100, 1, "first step 6.25 > 4"},
        {0, -0.1, 0.1, 100, 0, "inside the main cardioid"},
        {0, 2.1, 0, 1, 1, "4.41 > 4 at the only step"},
        {0, 1.9, 0, 1, 0, "3.61 stays within one step"},
        {5, 0, 0, 100, 0, "the convergence kind at the origin"},
        {5, 3e-6, -3e-6, 100, 0, "both parts below 5e-6"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fractalCountAt(c.kind, c.re, c.im, c.maxIterations), c.count) << c.why;
}

TEST(FractalColour, DrawingColourRamps) {
    // Step 10: t = count. Colouring 3 at count 50: v = 0.5, the midpoint of color2 and color1.
    EXPECT_EQ(fractalColorOfPoint(fractalColouring(3), 100, 0, 0, 50),
              (FractalRgb{32767, 0, 32767}));
    // Colouring 4: a = t x 360 / 100; white at 0 (count 100), color1 at 90, black at 180, color2
    // at 270.
    const FractalColouring four = fractalColouring(4);
    EXPECT_EQ(fractalColorOfPoint(four, 100, 0, 0, 100), (FractalRgb{65535, 65535, 65535}));
    EXPECT_EQ(fractalColorOfPoint(four, 100, 0, 0, 25), (FractalRgb{65535, 0, 0}));
    EXPECT_EQ(fractalColorOfPoint(four, 100, 0, 0, 50), (FractalRgb{0, 0, 0}));
    EXPECT_EQ(fractalColorOfPoint(four, 100, 0, 0, 75), (FractalRgb{0, 0, 65535}));
    // Colouring 2 turns back at the middle: t = 25 and t = 75 give the same colour.
    const FractalColouring two = fractalColouring(2);
    EXPECT_EQ(fractalColorOfPoint(two, 100, 0, 0, 25), fractalColorOfPoint(two, 100, 0, 0, 75));
    // Count 0 is black whatever the colouring.
    for (int32_t coloring = 0; coloring < 10; ++coloring)
        EXPECT_EQ(fractalColorOfPoint(fractalColouring(coloring), 100, 3, 4, 0),
                  (FractalRgb{0, 0, 0}));
}

TEST(FractalColour, HueWheel) {
    struct Case {
        float hue;
        FractalRgb rgb;
    };
    // u = H / 60 through the six sectors; 360 itself (a wrapped hue rounded up) stays in sector 5.
    for (const Case c :
         {Case{0, {65535, 0, 0}}, Case{30, {65535, 32768, 0}}, Case{120, {0, 65535, 0}},
          Case{240, {0, 0, 65535}}, Case{300, {65535, 0, 65535}}, Case{360.0f, {65535, 0, 0}}})
        EXPECT_EQ(JQ::fractalHueWheel(c.hue, 100, 100), c.rgb) << c.hue;
    // Saturation 0 is white, value 0 black.
    EXPECT_EQ(JQ::fractalHueWheel(200, 0, 100), (FractalRgb{65535, 65535, 65535}));
    EXPECT_EQ(JQ::fractalHueWheel(200, 100, 0), (FractalRgb{0, 0, 0}));
    // Colouring 0 starts at color1's hue: red, plus t = 60 degrees, is yellow.
    EXPECT_EQ(fractalColorOfPoint(fractalColouring(0), 100, 0, 0, 60),
              (FractalRgb{65535, 65535, 0}));
}
