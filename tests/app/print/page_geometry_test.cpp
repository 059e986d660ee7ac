// The page geometry against numbers worked by hand from the layout rules (1/100 mm unless a
// printer resolution is given).
#include <gtest/gtest.h>

#include "app/print/page_geometry.h"

namespace {

using namespace page_geometry;

constexpr Size kA4{21000, 29700};
constexpr Image kVga{640, 480, 72};

TEST(PageGeometry, SheetAreaAndTileEdges) {
    EXPECT_EQ(sheetArea(kA4, 1, 1, {2000, 2000}), kA4) << "one tile is the paper";
    // 3 x 2 tiles lose two margins per inner edge.
    EXPECT_EQ(sheetArea(kA4, 3, 2, {2000, 2000}), (Size{55000, 55400}));
    // Margins over half the paper leave nothing once there are enough tiles (999 is the most).
    EXPECT_EQ(sheetArea(kA4, 999, 1, {11000, 0}), (Size{0, 29700}));
    EXPECT_EQ(sheetArea(kA4, 2, 1, {11000, 0}), (Size{20000, 29700}));
    // Tile 0 covers [0, 21000], tile 1 [17000, 38000]: each content ends mid-overlap.
    EXPECT_EQ(tileStart(0, 21000, 2000), 0);
    EXPECT_EQ(tileContentEnd(0, 21000, 2000), 19000);
    EXPECT_EQ(tileStart(1, 21000, 2000), 17000);
    EXPECT_EQ(tileContentEnd(1, 21000, 2000), 36000);
    EXPECT_EQ(tileStart(2, 21000, 2000), 34000);
}

TEST(PageGeometry, PrintedSizePerFitType) {
    struct Case {
        int32_t fit;
        Image image;
        Size unprintable;
        int32_t unitsPerInch;
        Size expected;
    };
    const Case cases[] = {
        {kSameSize, kVga, {}, 2540, {22578, 16933}},  // 640 x 2540 / 72 = 22577.8
        {kSameSize, kVga, {}, 600, {5333, 4000}},     // in printer pixels
        // A landscape image on portrait paper: fit height would be too wide, so fit width.
        {kAutoFit, kVga, {}, 2540, {21000, 15750}},
        {kAutoFit, {100, 1000, 72}, {}, 2540, {2970, 29700}},
        {kFitHeight, kVga, {}, 2540, {39600, 29700}},
        {kFitWidth, {100, 1000, 72}, {}, 2540, {21000, 210000}},
        // The unprintable offsets count on both sides.
        {kFitWidth, kVga, {500, 400}, 2540, {20000, 15000}},
        {kFreeSize, kVga, {}, 600, {600, 1200}},  // 1 inch by 2 inches
        {kFreeSize, kVga, {}, 2540, {2540, 5080}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(printedSize(c.fit, c.image, kA4, c.unprintable, c.unitsPerInch, {2540, 5080}),
                  c.expected)
            << "fit " << c.fit << " at " << c.unitsPerInch;
}

TEST(PageGeometry, PositionPresetsAndTheirInverse) {
    const Size off{500, 400}, printed{10000, 5000};
    const Point typed{123, 456};
    struct Case {
        int32_t preset;
        Point expected;
    };
    const Case cases[] = {
        {kTopLeft, {500, 400}},
        {kTopRight, {10500, 400}},
        {kBottomLeft, {500, 24300}},
        {kBottomRight, {10500, 24300}},
        {kCentredVertically, {123, 12350}},  // keeps the typed left edge
        {kCentredHorizontally, {5500, 456}},
        {kPaperCentre, {5500, 12350}},
        {kFreePosition, {123, 456}},
    };
    for (const Case& c : cases) {
        const Point place = positionFor(c.preset, kA4, off, printed, typed);
        EXPECT_EQ(place, c.expected) << "preset " << c.preset;
        EXPECT_EQ(presetForPosition(place, kA4, off, printed), c.preset) << "preset " << c.preset;
    }
    // Centring truncates toward zero: an image 1 wider than the area sits at 0.
    EXPECT_EQ(positionFor(kPaperCentre, {1000, 1000}, {}, {1001, 1003}, {}), (Point{0, -1}));
}

TEST(PageGeometry, FitTypeOfATypedSize) {
    const Size none{};
    EXPECT_EQ(fitTypeForSize({22578, 16933}, kVga, kA4, none, 2540), kSameSize);
    EXPECT_EQ(fitTypeForSize({21000, 29700}, kVga, kA4, none, 2540), kAutoFit);
    EXPECT_EQ(fitTypeForSize({21000, 15750}, kVga, kA4, none, 2540), kFitWidth);
    EXPECT_EQ(fitTypeForSize({5000, 29700}, kVga, kA4, none, 2540), kFitHeight);
    EXPECT_EQ(fitTypeForSize({5000, 5000}, kVga, kA4, none, 2540), kFreeSize);
    EXPECT_EQ(fitTypeForSize({20000, 5000}, kVga, kA4, {500, 0}, 2540), kFitWidth);
}

TEST(PageGeometry, ScalePercentAndLimits) {
    EXPECT_EQ(scalePercent({45156, 33866}, kVga), 200) << "wider: by the widths";
    EXPECT_EQ(scalePercent({100, 16933}, kVga), 100) << "taller: by the heights";
    // 640 x 2540 / 7200 = 225.8 -> 226 per percent; 480 -> 169.3 -> 169.
    EXPECT_EQ(sizeForPercent(100, kVga), (Size{22600, 16900}));
    EXPECT_EQ(sizeForPercent(50, kVga), (Size{11300, 8450}));
    EXPECT_EQ(printedSizeLimit(kVga), (Size{999999, 749999}));
    EXPECT_EQ(printedSizeLimit({480, 640, 72}), (Size{749999, 999999}));
    // 999999 x 7200 / (640 x 2540) = 4429.1; at 300 dpi it would pass 9999.
    EXPECT_EQ(percentLimit(kVga), 4429);
    EXPECT_EQ(percentLimit({640, 480, 300}), 9999);
}

}  // namespace
