// Path thumbnails: fitting the page, clearing, drawing chains a few at a time, restarting.

#include <gtest/gtest.h>

#include <cmath>

#include "../path_fixture.h"
#include "engine/stroke/view/view_icon.h"

namespace {

using namespace path_test;

// The picture as the panel sees it: byte of plane c at (x, y).
uint8_t iconByte(ViewIcon& icon, int32_t c, int32_t x, int32_t y) {
    // pixels() fills in w and h, and the index below depends on them, so the call has to come
    // first.
    int32_t w = 0, h = 0;
    const uint8_t* planes = icon.pixels(w, h, 0);
    // The planes lie one after another, each w * h bytes in rows. In a 32 by 32 picture, plane 1
    // at (3, 2) is byte 1024 + 64 + 3 = 1091.
    return planes[static_cast<size_t>(c) * w * h + static_cast<size_t>(y) * w + x];
}

// The scale is the smaller of the two ratios, so the whole page fits: 32 / 640 = 0.05 beats 32 /
// 480, the page is 32 by 24, and the 8 spare rows are halved to give pageY 4. In the 5 by 3 case
// the 2 spare columns give pageX 1.
TEST(ViewIcon, SetupFitsThePageAndClearsThePicture) {
    struct Case {
        int32_t width, height, docWidth, docHeight;
        double scale;
        int32_t pageWidth, pageHeight, pageX, pageY;
        const char* why;
    };
    const Case cases[] = {
        {32, 32, 640, 480, 0.05, 32, 24, 0, 4, "landscape"},
        {32, 32, 100, 400, 0.08, 8, 32, 12, 0, "portrait"},
        {32, 32, 0, 480, 0, 0, 0, 16, 16, "no width: no page"},
        {32, 32, 0, 0, 0, 0, 0, 16, 16, "no area at all"},
        {0, 0, 640, 480, 0, 0, 0, 0, 0, "no picture"},
        {5, 3, 10, 10, 0.3, 3, 3, 1, 0, "odd margins truncate"},
    };
    for (const Case& c : cases) {
        Basis path;
        ViewIcon icon(&path, c.width, c.height, c.docWidth, c.docHeight);
        EXPECT_DOUBLE_EQ(icon.scale, c.scale) << c.why;
        // A document side of 0 must not let a division leave NaN in the scale; such cases expect
        // exactly 0.
        EXPECT_FALSE(std::isnan(icon.scale)) << c.why;
        EXPECT_EQ(icon.pageWidth, c.pageWidth) << c.why;
        EXPECT_EQ(icon.pageHeight, c.pageHeight) << c.why;
        EXPECT_EQ(icon.pageX, c.pageX) << c.why;
        EXPECT_EQ(icon.pageY, c.pageY) << c.why;
        ASSERT_EQ(icon.picture.bytes(), static_cast<size_t>(c.width * c.height * 3)) << c.why;
        for (int32_t plane = 0; plane < 3; ++plane)
            for (int32_t y = 0; y < c.height; ++y)
                for (int32_t x = 0; x < c.width; ++x) {
                    // Both upper bounds are exclusive, so a page of width 0 has no page pixels and
                    // the whole picture is margin grey.
                    const bool page = x >= c.pageX && x < c.pageX + c.pageWidth && y >= c.pageY &&
                                      y < c.pageY + c.pageHeight;
                    ASSERT_EQ(iconByte(icon, plane, x, y), page ? 0xFF : 0x80)
                        << c.why << " at " << x << "," << y;
                }
    }
}

TEST(ViewIcon, ChainsAreDrawnAFewAtATime) {
    Basis path;
    for (int i = 0; i < 12; ++i) addLine(path, {0, float(i * 10)}, {100, float(i * 10)});
    ViewIcon icon(&path, 32, 32, 640, 480);
    // A call that draws returns one more than the chains it drew. The 12 chains go as 5, 5 and 2,
    // giving 6, 6 and 3, and a call with nothing to do returns 0.
    EXPECT_EQ(icon.render(5), 6);
    EXPECT_EQ(icon.render(5), 6);
    EXPECT_EQ(icon.render(5), 3);
    EXPECT_EQ(icon.render(5), 0);
    // Finishing resets the position and clears the pending area, so a later change starts again at
    // the first chain.
    EXPECT_EQ(icon.nextChain, 0);
    EXPECT_FALSE(icon.pending.valid());

    // A change restarts the whole picture.
    icon.unitChanged(nullptr);
    EXPECT_EQ(icon.render(5), 0) << "no redraw was in progress and no segment was named";
    UnitBez* first = nullptr;
    // The path holds objects of several kinds, so the kind is checked before the cast.
    path.forEach([&first](Base* o) {
        if (!first && o->kind() == kindUnitBez) first = static_cast<UnitBez*>(o);
    });
    icon.unitChanged(first);
    // The limit of 20 exceeds the 12 chains, so one call does the whole redraw: 12 + 1 = 13.
    EXPECT_EQ(icon.render(20), 13);
    icon.render(5);
    EXPECT_EQ(icon.render(2), 0);
    icon.unitChanged(first);
    EXPECT_EQ(icon.render(2), 3);
    icon.unitChanged(nullptr);  // mid-way: the redraw in progress starts again
    EXPECT_EQ(icon.nextChain, 0);
    // The two chains already drawn are drawn again. Carrying on from the old position would have
    // given 10 + 1 = 11.
    EXPECT_EQ(icon.render(20), 13);
}

TEST(ViewIcon, DotsLandOnThePageOnly) {
    Basis path;
    // At scale 0.05: y 100 -> row 5 of the page (9 of the picture); x 0 .. 600 -> 0 .. 30.
    addLine(path, {0, 100}, {600, 100});
    // Off the page: negative, and exactly at the page's width and height.
    addLine(path, {-200, 200}, {-20, 200});
    // 640 * 0.05 = 32 is the page width and 480 * 0.05 = 24 its height, one past the last column
    // and row, so neither line may leave a dot.
    addLine(path, {640, 0}, {640, 400});
    addLine(path, {0, 480}, {600, 480});
    ViewIcon icon(&path, 32, 32, 640, 480);
    // Chains that lie off the page still count as drawn: 4 + 1 = 5.
    EXPECT_EQ(icon.render(10), 5);
    int32_t w = 0, h = 0;
    const uint8_t* planes = icon.pixels(w, h, 0);
    int32_t black = 0;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const size_t i = static_cast<size_t>(y) * w + x;
            const bool dark = planes[i] == 0;
            // Dots are black, so the three planes must agree at each pixel.
            EXPECT_EQ(planes[w * h + i], planes[i]);
            EXPECT_EQ(planes[2 * w * h + i], planes[i]);
            if (!dark) continue;
            ++black;
            EXPECT_EQ(y, 9) << x;
            // 600 * 0.05 = 30 is the column of the end point itself, which the flattened points
            // stop short of.
            EXPECT_LT(x, 30);
        }
    // The flattened line reaches close to its end: most of its columns are dotted.
    EXPECT_GE(black, 25);
    EXPECT_EQ(planes[9 * w + 0], 0);
}

TEST(ViewIcon, OutlivesItsPathAndLeavesItsViews) {
    auto path = std::make_unique<Basis>();
    auto icon = std::make_unique<ViewIcon>(path.get(), 8, 8, 8, 8);
    // The icon adds itself to the path's views when built and takes itself out when destroyed, as
    // the inner scope shows.
    ASSERT_EQ(path->views.count, 1);
    {
        ViewIcon second(path.get(), 8, 8, 8, 8);
        EXPECT_EQ(path->views.count, 2);
    }
    EXPECT_EQ(path->views.count, 1);
    // The path goes first here. It has to clear the icon's pointer, or the icon's later calls and
    // destructor would reach freed memory.
    path.reset();
    EXPECT_EQ(icon->path, nullptr);
    EXPECT_EQ(icon->render(5), 0);
    int32_t w = 0, h = 0;
    // The picture belongs to the icon, so it can still be read after the path is gone.
    EXPECT_NE(icon->pixels(w, h, 5), nullptr);
    EXPECT_EQ(w, 8);
}

}  // namespace
