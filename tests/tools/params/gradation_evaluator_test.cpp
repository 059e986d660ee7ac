// The gradation evaluator: hand-worked colours per kind, the guards against degenerate sizes and
// parameters, the rendered square and the opacity run writer it uses.
#include <cmath>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "engine/pinsel/pinsel_random.h"
#include "engine/tree/multi/fbitmap_rgb.h"
#include "tools/params/gradation/gradation_render.h"
#include "tools/params/gradation/tool_gradation.h"

namespace {

using JQ::GradationRgb;
using JQ::GradationStop;
using JQ::ToolGradation;

GradationStop gradStop(uint16_t r, uint16_t g, uint16_t b, int32_t position = 0) {
    return GradationStop{r, g, b, position, 0xFFFF};
}

ToolGradation gradationOf(int32_t kind, std::vector<GradationStop> stops, int32_t w, int32_t h,
                          int32_t p1 = 0, int32_t p2 = 0) {
    ToolGradation g;
    g.kind = kind;
    g.stops = std::move(stops);
    g.width = w;
    g.height = h;
    g.param1 = p1;
    g.param2 = p2;
    return g;
}

const std::vector<GradationStop> kCornersRgbw = {gradStop(0, 0, 0), gradStop(65535, 0, 0),
                                                 gradStop(0, 65535, 0), gradStop(0, 0, 65535)};

TEST(GradationEvaluator, FourCornerRgbHitsCornersAndBlendsBilinearly) {
    ToolGradation g = gradationOf(ToolGradation::kindRgb, kCornersRgbw, 3, 3);
    EXPECT_EQ(g.colorAt(0, 0), (GradationRgb{0, 0, 0}));
    EXPECT_EQ(g.colorAt(2, 0), (GradationRgb{65535, 0, 0}));
    EXPECT_EQ(g.colorAt(0, 2), (GradationRgb{0, 65535, 0}));
    EXPECT_EQ(g.colorAt(2, 2), (GradationRgb{0, 0, 65535}));
    // A quarter of 65535 is 16383.75, truncated.
    EXPECT_EQ(g.colorAt(1, 1), (GradationRgb{16383, 16383, 16383}));
    EXPECT_EQ(g.colorAt(1, 0), (GradationRgb{32767, 0, 0}));
}

TEST(GradationEvaluator, TooFewStopsOrUnknownKindIsBlack) {
    const std::vector<GradationStop> three(kCornersRgbw.begin(), kCornersRgbw.begin() + 3);
    const std::vector<GradationStop> one = {gradStop(65535, 65535, 65535)};
    struct Case {
        int32_t kind;
        std::vector<GradationStop> stops;
    };
    const Case cases[] = {{0, three}, {1, three}, {3, three},         {5, three},        {6, one},
                          {9, one},   {10, one},  {11, kCornersRgbw}, {-1, kCornersRgbw}};
    for (const Case& c : cases) {
        ToolGradation g = gradationOf(c.kind, c.stops, 5, 5);
        EXPECT_EQ(g.colorAt(2, 2), (GradationRgb{0, 0, 0})) << "kind " << c.kind;
    }
}

// Hue 350 on the left and 10 on the right (pure red shifted either way, full saturation).
const std::vector<GradationStop> kHue350To10 = {
    gradStop(65535, 0, 10922), gradStop(65535, 10922, 0), gradStop(65535, 0, 10922),
    gradStop(65535, 10922, 0)};

TEST(GradationEvaluator, HsvTakesShorterArcAndReverseTheLongWay) {
    // The middle of the top edge: the short way passes hue 0 (red), the long way hue 180 (cyan).
    ToolGradation shortWay = gradationOf(ToolGradation::kindHsv1, kHue350To10, 3, 3);
    const GradationRgb s = shortWay.colorAt(1, 0);
    EXPECT_GT(s[0], 65000);
    EXPECT_LT(s[1], 3000);
    EXPECT_LT(s[2], 3000);
    ToolGradation longWay = gradationOf(ToolGradation::kindHsv2, kHue350To10, 3, 3);
    const GradationRgb l = longWay.colorAt(1, 0);
    // Vertical part cyan (red 0), horizontal part red: half of 65535.
    EXPECT_NEAR(l[0], 32767, 40);
    EXPECT_GT(l[1], 32000);
}

TEST(GradationEvaluator, GreyCornersStayGreyInHueKinds) {
    const std::vector<GradationStop> greys = {gradStop(0, 0, 0), gradStop(20000, 20000, 20000),
                                              gradStop(40000, 40000, 40000),
                                              gradStop(65535, 65535, 65535)};
    for (int32_t kind = 1; kind <= 4; ++kind) {
        ToolGradation g = gradationOf(kind, greys, 7, 5);
        for (int32_t y = 0; y < 5; ++y)
            for (int32_t x = 0; x < 7; ++x) {
                const GradationRgb c = g.colorAt(x, y);
                EXPECT_NEAR(c[0], c[1], 2) << "kind " << kind << " at " << x << "," << y;
                EXPECT_NEAR(c[1], c[2], 2) << "kind " << kind << " at " << x << "," << y;
            }
    }
}

TEST(GradationEvaluator, LumaChromaConversionsMatchHandNumbers) {
    // Pure red: Y = 76 * 65535 / 256 = 19455; R - Y = 46080, B - Y = -19455.
    const JQ::Lch16 red = JQ::rgbToLch16(65535, 0, 0);
    EXPECT_EQ(red.luma, 19455);
    EXPECT_EQ(red.chroma, static_cast<int32_t>(std::sqrt(46080.0 * 46080 + 19455.0 * 19455)));
    EXPECT_EQ(red.hue,
              static_cast<int32_t>(std::atan2(46080.0, -19455.0) * 180 / 3.141592653589 * 100));
    // A grey has chroma 0 and comes back unchanged.
    EXPECT_EQ(JQ::lchToRgb16(0, 30000, 0), (GradationRgb{30000, 30000, 30000}));
    // Hue 90 degrees: c1 = C, c2 = 0; green = Y - 130 C / 256.
    EXPECT_EQ(JQ::lchToRgb16(9000, 30000, 2560), (GradationRgb{32560, 30000 - 1300, 30000}));
    // Out of range clamps.
    EXPECT_EQ(JQ::lchToRgb16(9000, 65000, 10000)[0], 65535);
}

const std::vector<GradationStop> kRedOverBlack = {gradStop(65535, 0, 0), gradStop(0, 0, 0)};

TEST(GradationEvaluator, TwoColourShapesGiveStopOneAtCentre) {
    for (int32_t kind = 6; kind <= 9; ++kind) {
        ToolGradation g = gradationOf(kind, kRedOverBlack, 11, 9, 45, 3);
        EXPECT_EQ(g.colorAt(5, 4), (GradationRgb{0, 0, 0})) << "kind " << kind;
    }
}

TEST(GradationEvaluator, TwoColourAngleAndRings) {
    // Straight right of the centre: 90 degrees, t = 0.25 when nothing turns the angle.
    ToolGradation swirl = gradationOf(ToolGradation::kindSwirl, kRedOverBlack, 11, 11, 0);
    EXPECT_EQ(swirl.colorAt(10, 5)[0], 16383);
    // Straight below: 180 degrees, t = 0.5.
    EXPECT_EQ(swirl.colorAt(5, 10)[0], 32767);
    // Rings 5 pixels wide turned 180 degrees each: above the centre at distance 3 (ring 0,
    // t = 0) and at distance 7 (ring 1, t = 0.5).
    ToolGradation circle = gradationOf(ToolGradation::kindCircle, kRedOverBlack, 21, 21, 180, 5);
    EXPECT_EQ(circle.colorAt(10, 7)[0], 0);
    EXPECT_EQ(circle.colorAt(10, 3)[0], 32767);
    // Swirl of 90 degrees at the full radius, straight above: s = 90, t = 0.75.
    ToolGradation turned = gradationOf(ToolGradation::kindSwirl, kRedOverBlack, 11, 11, 90);
    EXPECT_EQ(turned.colorAt(5, 0)[0], 49151);
}

TEST(GradationEvaluator, DegenerateParametersDoNotDivideByZero) {
    struct Case {
        int32_t kind, w, h, p1, p2;
    };
    // 1 x 1 for every kind, ring width 0, no reversals, R = 0.
    std::vector<Case> cases;
    for (int32_t kind = 0; kind <= 10; ++kind) cases.push_back({kind, 1, 1, 30, 0});
    cases.push_back({ToolGradation::kindCircle, 9, 9, 30, 0});
    cases.push_back({ToolGradation::kindReversedSwirl, 9, 9, 2, 0});
    cases.push_back({ToolGradation::kindMulti, 1, 9, 30, 0});
    cases.push_back({ToolGradation::kindMulti, 9, 1, 90, 0});
    std::vector<GradationStop> stops = kCornersRgbw;
    stops[0].position = 0;
    stops[3].position = 1000;
    for (const Case& c : cases) {
        ToolGradation g = gradationOf(c.kind, stops, c.w, c.h, c.p1, c.p2);
        for (int32_t y = 0; y < c.h; ++y)
            for (int32_t x = 0; x < c.w; ++x) (void)g.colorAt(x, y);  // UBSan and clamps watch
    }
    // A single pixel is the top-left corner for the corner kinds.
    ToolGradation one = gradationOf(ToolGradation::kindRgb, kCornersRgbw, 1, 1);
    EXPECT_EQ(one.colorAt(0, 0), (GradationRgb{0, 0, 0}));
    // Ring width 0 means ring 0 everywhere: the plain angle.
    ToolGradation ring0 = gradationOf(ToolGradation::kindCircle, kRedOverBlack, 11, 11, 90, 0);
    EXPECT_EQ(ring0.colorAt(10, 5)[0], 16383);
    // No reversals: the swirl is never negated (s = 1 turn at the rim: t unchanged).
    ToolGradation rev0 = gradationOf(ToolGradation::kindReversedSwirl, kRedOverBlack, 11, 11, 1, 0);
    EXPECT_EQ(rev0.colorAt(10, 5)[0], 16383);
}

const std::vector<GradationStop> kBlackToWhite = {gradStop(0, 0, 0, 0),
                                                  gradStop(65535, 65535, 65535, 1000)};

TEST(GradationEvaluator, MultiColourDirections) {
    ToolGradation g = gradationOf(ToolGradation::kindMulti, kBlackToWhite, 5, 5, 0);
    EXPECT_EQ(g.colorAt(0, 3)[0], 0);
    EXPECT_EQ(g.colorAt(2, 0)[0], 32767);
    EXPECT_EQ(g.colorAt(4, 1)[0], 65535);
    // 90 degrees runs from the top edge down (the start line is almost level).
    g.param1 = 90;
    EXPECT_LT(g.colorAt(2, 0)[0], 200);
    EXPECT_NEAR(g.colorAt(0, 2)[0], 32767, 200);
    EXPECT_GT(g.colorAt(4, 4)[0], 65300);
    // 180 and -180 (and angles beyond a turn) run right to left.
    for (int32_t angle : {180, -180, 540, -540}) {
        g.param1 = angle;
        EXPECT_EQ(g.colorAt(0, 2)[0], 65535) << angle;
        EXPECT_EQ(g.colorAt(4, 2)[0], 0) << angle;
        EXPECT_EQ(g.colorAt(1, 2)[0], 49151) << angle;
    }
    // 45 degrees follows the diagonal: the corners are the ends.
    g.param1 = 45;
    EXPECT_EQ(g.colorAt(0, 0)[0], 0);
    EXPECT_EQ(g.colorAt(4, 4)[0], 65535);
    EXPECT_NEAR(g.colorAt(2, 2)[0], 32767, 2);
}

TEST(GradationEvaluator, MultiColourStopsBeforeFirstAndAfterLast) {
    const std::vector<GradationStop> stops = {gradStop(1000, 0, 0, 250), gradStop(3000, 0, 0, 500),
                                              gradStop(5000, 0, 0, 750)};
    ToolGradation g = gradationOf(ToolGradation::kindMulti, stops, 9, 1, 0);
    // L = 8: stops at 2, 4, 6.
    const std::pair<int32_t, uint16_t> cases[] = {{0, 1000}, {1, 1000}, {2, 1000}, {3, 2000},
                                                  {4, 3000}, {5, 4000}, {6, 5000}, {8, 5000}};
    for (auto [x, red] : cases) EXPECT_EQ(g.colorAt(x, 0)[0], red) << x;
}

TEST(GradationEvaluator, NoiseDrawsStopsFromTheSeededGenerator) {
    ToolGradation g = gradationOf(ToolGradation::kindNoise, kCornersRgbw, 4, 4);
    JQ::Pinsel::seedRandom(1234);
    std::vector<GradationRgb> first;
    std::set<GradationRgb> seen;
    for (int i = 0; i < 200; ++i) {
        first.push_back(g.colorAt(0, 0));
        seen.insert(first.back());
    }
    EXPECT_EQ(seen.size(), 4u);
    for (const GradationRgb& c : seen) {
        bool isStop = false;
        for (const GradationStop& s : kCornersRgbw)
            isStop = isStop || c == GradationRgb{s.red, s.green, s.blue};
        EXPECT_TRUE(isStop);
    }
    JQ::Pinsel::seedRandom(1234);
    for (int i = 0; i < 200; ++i) EXPECT_EQ(g.colorAt(3, 3), first[i]);
}

TEST(GradationRender, SquareCoversTargetAndIsCentred) {
    struct Case {
        int32_t w, h, side, ox, oy;
    };
    const Case cases[] = {
        {300, 200, 300, 0, -50}, {200, 300, 300, -50, 0}, {500, 500, 500, 0, 0}, {7, 4, 7, 0, -1}};
    const std::vector<GradationStop> corners = {gradStop(65535, 65535, 65535), gradStop(0, 0, 0),
                                                gradStop(0, 0, 0), gradStop(0, 0, 0)};
    for (const Case& c : cases) {
        ToolGradation g = gradationOf(ToolGradation::kindRgb, corners, 100, 100);
        int32_t rowsDone = 0;
        JQ::GradationSquare sq = JQ::renderGradationSquare(g, c.w, c.h, [&] { ++rowsDone; });
        ASSERT_TRUE(sq.bitmap);
        EXPECT_EQ(sq.bitmap->width, c.side);
        EXPECT_EQ(sq.bitmap->height, c.side);
        EXPECT_EQ(sq.offset.x, c.ox);
        EXPECT_EQ(sq.offset.y, c.oy);
        EXPECT_EQ(rowsDone, c.side);
        EXPECT_EQ(g.width, c.side);
        ASSERT_NE(sq.bitmap->opequePlane, nullptr);
        const int32_t last = c.side - 1;
        for (::IntPoint p : {::IntPoint{0, 0}, ::IntPoint{last, last}, ::IntPoint{last, 0}})
            EXPECT_EQ(sq.bitmap->opequePlane->getPixel(p), 0xFFFF);
        EXPECT_EQ(sq.bitmap->plane(0)->getPixel({0, 0}), 65535);
        EXPECT_EQ(sq.bitmap->plane(2)->getPixel({last, last}), 0);
    }
}

TEST(OpacitySpan, ClipsLikeRowWritesAndNeedsAnOpacityPlane) {
    JQ::FBitmapRGB bare(10, 4, 0, 16, true);
    const uint16_t samples[6] = {1, 2, 3, 4, 5, 6};
    bare.putSpan16({0, 0}, 6, samples, false);  // no opacity plane: nothing, no fault

    JQ::FBitmapRGB bmp(10, 4, 0, 16, true);
    bmp.newOpeque(0, 16);
    JQ::FBitmap& plane = *bmp.opequePlane;
    bmp.putSpan16({-3, 1}, 6, samples, false);  // cut at the left: 4, 5, 6 land at 0..2
    EXPECT_EQ(plane.getPixel({0, 1}), 4);
    EXPECT_EQ(plane.getPixel({2, 1}), 6);
    EXPECT_EQ(plane.getPixel({3, 1}), 0);
    bmp.putSpan16({7, 2}, 6, samples, false);  // cut at the right: 1, 2, 3 at 7..9
    EXPECT_EQ(plane.getPixel({7, 2}), 1);
    EXPECT_EQ(plane.getPixel({9, 2}), 3);
    bmp.putSpan16({0, 4}, 6, samples, false);   // below the last row
    bmp.putSpan16({0, -1}, 6, samples, false);  // above the first
    bmp.putSpan16({-6, 0}, 6, samples, false);  // wholly left
    bmp.putSpan16({10, 0}, 6, samples, false);  // wholly right
    for (int32_t x = 0; x < 10; ++x) EXPECT_EQ(plane.getPixel({x, 0}), 0) << x;
    plane.setEditable(false);
    bmp.putSpan16({0, 3}, 6, samples, false);
    EXPECT_EQ(plane.getPixel({0, 3}), 0);
}

}  // namespace
