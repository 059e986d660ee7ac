// The ruler's tick rules: steps by unit and zoom, tick positions and labels over unit, zoom,
// origin and resolution, and the refused inputs.
#include <cmath>
#include <map>

#include <gtest/gtest.h>

#include "ui/controls/ruler_ticks.h"

namespace {

// One expected result: the short, medium and long tick steps, in that order, counted in document
// units and not in screen pixels.
struct StepCase {
    RulerUnit unit;
    float zoom;
    std::array<int, 3> steps;
};

TEST(RulerTicks, StepsFollowUnitAndZoom) {
    const RulerUnit px = RulerUnit::pixels, mm = RulerUnit::millimetres;
    // The cases sit on and between the switching points. In pixels, zoom 0.9 still uses the steps
    // of 1.0, while 0.5 moves on to 10, 50, 100, which are 5, 25 and 50 pixels apart on the
    // screen.
    const StepCase cases[] = {
        {px, 1.0f, {5, 10, 50}},      {px, 1.4f, {5, 10, 50}},
        {px, 2.0f, {5, 10, 20}},      {px, 3.0f, {2, 10, 20}},
        {px, 4.0f, {2, 10, 20}},      {px, 5.0f, {1, 5, 10}},
        {px, 16.0f, {1, 5, 10}},      {px, 0.9f, {5, 10, 50}},
        {px, 0.5f, {10, 50, 100}},    {px, 0.25f, {20, 100, 200}},
        {px, 0.2f, {50, 100, 200}},   {px, 1.0f / 7, {50, 100, 500}},
        {px, 0.1f, {100, 500, 1000}}, {mm, 1.0f, {2, 10, 20}},
        {mm, 2.0f, {1, 5, 10}},       {mm, 0.9f, {2, 10, 20}},
        {mm, 0.5f, {5, 10, 50}},      {mm, 0.25f, {10, 50, 100}},
        {mm, 0.2f, {10, 50, 100}},    {mm, 1.0f / 8, {50, 100, 200}},
        {mm, 0.1f, {50, 100, 500}},
    };
    for (const StepCase& c : cases)
        EXPECT_EQ(rulerTickSteps(c.unit, c.zoom), c.steps) << int(c.unit) << " zoom " << c.zoom;
}

// Reference for zoom >= 1: the whole document value under each screen pixel, evaluated directly
// (origins and zooms below are exact in float, so no drift separates the two).
std::map<int, RulerTick> referenceTicks(RulerUnit unit, double origin, double zoom, int resolution,
                                        int length, int labelWidth) {
    const std::array<int, 3> steps = rulerTickSteps(unit, float(zoom));
    // Millimetres in one document pixel, about 0.353 at 72 dpi; in pixel units the value is the
    // document pixel itself.
    const double perPixel = unit == RulerUnit::millimetres ? 25.4 / resolution : 1.0;
    std::map<int, RulerTick> ticks;
    // Rounds down on both sides of zero, and the tiny addition keeps a whole value that comes out
    // a hair low from losing one. With origin 13.5 and zoom 2, pixel 0 gives 13 and pixel 1 gives
    // 14.
    auto valueAt = [&](int p) { return int(std::floor(perPixel * (origin + p / zoom) + 1e-9)); };
    for (int p = -labelWidth + 1; p < length; ++p) {
        const int v = valueAt(p);
        // Zoomed in, several screen pixels share one value; only the first of them gets the tick.
        if (v == valueAt(p - 1)) continue;
        // The longest step is tried first, since a multiple of 50 is also one of 10 and 5.
        // Negative multiples leave remainder 0 too, so the same tests work left of zero.
        if (v % steps[2] == 0)
            ticks[p] = {p, RulerTickKind::longTick, v};
        else if (v % steps[1] == 0)
            ticks[p] = {p, RulerTickKind::mediumTick, v};
        else if (v % steps[0] == 0)
            ticks[p] = {p, RulerTickKind::shortTick, v};
    }
    return ticks;
}

TEST(RulerTicks, ZoomedInTicksMatchReference) {
    struct Case {
        RulerUnit unit;
        float origin, zoom;
        int resolution;
    };
    const Case cases[] = {
        {RulerUnit::pixels, 0.0f, 1.0f, 72},         {RulerUnit::pixels, -100.0f, 1.0f, 72},
        {RulerUnit::pixels, 13.5f, 2.0f, 72},        {RulerUnit::pixels, -7.25f, 4.0f, 300},
        {RulerUnit::pixels, 40.0f, 8.0f, 72},        {RulerUnit::millimetres, 0.0f, 1.0f, 72},
        {RulerUnit::millimetres, 250.0f, 2.0f, 300}, {RulerUnit::millimetres, -64.0f, 1.0f, 96},
    };
    for (const Case& c : cases) {
        const std::vector<RulerTick> got =
            rulerTicks({c.unit, c.origin, c.zoom, c.resolution}, 600, 30, true);
        const std::map<int, RulerTick> want =
            referenceTicks(c.unit, c.origin, c.zoom, c.resolution, 600, 30);
        // Catches ticks that are missing from the result, which the loop below cannot see because
        // it only walks the ticks that were returned.
        ASSERT_EQ(got.size(), want.size()) << c.origin << " " << c.zoom;
        for (const RulerTick& tick : got) {
            ASSERT_TRUE(want.count(tick.position)) << tick.position;
            EXPECT_EQ(int(tick.kind), int(want.at(tick.position).kind)) << tick.position;
            EXPECT_EQ(tick.label, want.at(tick.position).label) << tick.position;
        }
    }
}

TEST(RulerTicks, PixelsAtZoomOneEveryFiveTenFifty) {
    // The default scale behaves as pixels at zoom 1 with origin 0, so positions and document
    // values are the same here. The width of 20 makes the ticks begin left of the ruler, at
    // negative positions.
    const std::vector<RulerTick> ticks = rulerTicks({}, 200, 20, true);
    std::map<int, RulerTickKind> at;
    for (const RulerTick& t : ticks) at[t.position] = t.kind;
    EXPECT_EQ(at.at(0), RulerTickKind::longTick);
    EXPECT_EQ(at.at(50), RulerTickKind::longTick);
    EXPECT_EQ(at.at(10), RulerTickKind::mediumTick);
    EXPECT_EQ(at.at(15), RulerTickKind::shortTick);
    EXPECT_EQ(at.count(7), 0u);
    EXPECT_EQ(at.count(-20), 0u);  // the first position only seeds the walk
    EXPECT_EQ(at.at(-15), RulerTickKind::shortTick);
}

TEST(RulerTicks, MillimetresAt72DpiLabelEvery20mm) {
    std::vector<int> longs;
    std::vector<int> labels;
    for (const RulerTick& t : rulerTicks({RulerUnit::millimetres, 0.0f, 1.0f, 72}, 400, 0, true))
        if (t.kind == RulerTickKind::longTick) {
            longs.push_back(t.position);
            labels.push_back(t.label);
        }
    // At 72 dpi 20 mm take 20 / 25.4 * 72 = 56.69 pixels, so 400 pixels hold the labels 0 to 140.
    // Requiring several ticks keeps the loop below from passing with nothing to check.
    ASSERT_GE(longs.size(), 6u);
    for (size_t i = 1; i < longs.size(); ++i) {
        // A tick sits on a whole pixel, hence the tolerance of one: 20 mm belongs at 56.69.
        EXPECT_NEAR(longs[i], 56.69 * labels[i] / 20.0, 1.0);
        EXPECT_EQ(labels[i] - labels[i - 1], 20);
    }
}

TEST(RulerTicks, ZoomedOutPixelsLabelMultiplesAndSkip) {
    // zoom 0.5: steps 10, 50, 100 document pixels; one tick every 5 screen pixels.
    std::map<int, RulerTick> at;
    for (const RulerTick& t : rulerTicks({RulerUnit::pixels, 0.0f, 0.5f, 72}, 120, 10, true))
        at[t.position] = t;
    EXPECT_EQ(at.at(0).kind, RulerTickKind::longTick);
    EXPECT_EQ(at.at(0).label, 0);
    // Screen pixel 50 is document pixel 100 at this zoom, and 25 is document pixel 50, a multiple
    // of the medium step but not of the long one.
    EXPECT_EQ(at.at(50).kind, RulerTickKind::longTick);
    EXPECT_EQ(at.at(50).label, 100);
    EXPECT_EQ(at.at(25).kind, RulerTickKind::mediumTick);
    EXPECT_EQ(at.at(5).kind, RulerTickKind::shortTick);
    EXPECT_EQ(at.count(3), 0u);
    EXPECT_EQ(at.at(-5).label, -100);  // left of 0 the label is the multiple below
}

TEST(RulerTicks, ZoomedOutMillimetres) {
    // zoom 0.5 at 254 dpi: one document pixel is 0.1 mm, a screen pixel 0.2 mm; steps 5, 10, 50.
    // 25.4 / 254 falls a hair below 0.1 in binary, so a whole millimetre may land one pixel late.
    std::map<int, RulerTick> at;
    for (const RulerTick& t : rulerTicks({RulerUnit::millimetres, 0.0f, 0.5f, 254}, 600, 0, true))
        at[t.position] = t;
    const auto near = [&](int p) {
        const auto it = at.lower_bound(p);
        return it != at.end() && it->first <= p + 1 ? it->second
                                                    : RulerTick{-1, RulerTickKind::shortTick, -1};
    };
    // Positions are millimetres divided by 0.2: 50 mm at pixel 250, 10 mm at 50 and 5 mm at 25.
    EXPECT_EQ(near(250).kind, RulerTickKind::longTick);
    EXPECT_EQ(near(250).label, 50);
    EXPECT_EQ(near(500).label, 100);
    EXPECT_EQ(near(50).kind, RulerTickKind::mediumTick);
    EXPECT_EQ(near(50).label, 10);
    EXPECT_EQ(near(25).kind, RulerTickKind::shortTick);
    EXPECT_EQ(near(25).label, 5);
    // One tick per multiple: between 5 mm and 10 mm nothing else.
    for (int p = 27; p < 49; ++p) EXPECT_EQ(at.count(p), 0u) << p;

    // 0 mm is marked only where the coordinate itself truncates to 0, not across the millimetre
    // around it.
    std::map<int, RulerTick> shifted;
    // Document pixel -10 is at the left edge, so zero falls on screen pixel 5. The 20 pixels span
    // about -1 to 2.8 mm, where 0 is the only multiple of 5. Pixels 1 to 9 all lie within a
    // millimetre of zero, yet only one may carry the tick.
    for (const RulerTick& t : rulerTicks({RulerUnit::millimetres, -10.0f, 0.5f, 254}, 20, 0, true))
        shifted[t.position] = t;
    ASSERT_EQ(shifted.size(), 1u);
    EXPECT_EQ(shifted.begin()->first, 5);
    EXPECT_EQ(shifted.begin()->second.kind, RulerTickKind::longTick);
    EXPECT_EQ(shifted.begin()->second.label, 0);
}

TEST(RulerTicks, BadResolutionAndZoom) {
    const auto count = [](RulerScale s) { return rulerTicks(s, 300, 20, true).size(); };
    // A resolution of zero or less gives as many ticks as 72 dpi, whereas an unusable zoom below
    // gives an empty list.
    EXPECT_EQ(count({RulerUnit::millimetres, 0.0f, 1.0f, 0}),
              count({RulerUnit::millimetres, 0.0f, 1.0f, 72}));
    EXPECT_EQ(count({RulerUnit::millimetres, 0.0f, 1.0f, -5}),
              count({RulerUnit::millimetres, 0.0f, 1.0f, 72}));
    EXPECT_EQ(count({RulerUnit::pixels, 0.0f, 0.0f, 72}), 0u);
    EXPECT_EQ(count({RulerUnit::pixels, 0.0f, -1.0f, 72}), 0u);
    EXPECT_EQ(count({RulerUnit::pixels, 0.0f, std::nanf(""), 72}), 0u);
    EXPECT_EQ(count({RulerUnit::pixels, 0.0f, INFINITY, 72}), 0u);
    EXPECT_FALSE(rulerZoomUsable(0.0f));
    EXPECT_TRUE(rulerZoomUsable(0.01f));
}

TEST(RulerTicks, TickLengths) {
    // The shorter lengths are whole-number divisions of the thickness: 16 / 3 = 5 and 16 / 5 = 3.
    EXPECT_EQ(rulerTickLength(RulerTickKind::longTick, 16), 16);
    EXPECT_EQ(rulerTickLength(RulerTickKind::mediumTick, 16), 5);
    EXPECT_EQ(rulerTickLength(RulerTickKind::shortTick, 16), 3);
}

}  // namespace
