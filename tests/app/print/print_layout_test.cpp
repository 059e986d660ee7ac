// Printing's page layout: tiles, clip rectangles, scaled clipping and strips, against numbers
// worked by hand and a walk over every tile that checks each source row and column is printed.
#include <gtest/gtest.h>

#include <random>

#include "app/print/print_layout.h"

namespace {

using namespace print_layout;

// 254 dpi makes 1/100 mm lengths exactly a tenth in pixels.
constexpr Size kDpi{254, 254};
constexpr Size kPage{2100, 2970};

PageSetupData tiledRecord(int32_t across, int32_t down) {
    PageSetupData r;
    r.tilesAcross = across;
    r.tilesDown = down;
    r.tiling = across * down > 1;
    return r;
}

TEST(PrintLayout, SheetAreaInPrinterPixels) {
    Size area;
    ASSERT_TRUE(pageSheetArea(tiledRecord(3, 2), false, kPage, kDpi, area));
    EXPECT_EQ(area, (Size{2100 * 3 - 200 * 2 * 2, 2970 * 2 - 200 * 2}));
    ASSERT_TRUE(pageSheetArea(tiledRecord(3, 2), true, kPage, kDpi, area));
    EXPECT_EQ(area, kPage);
    PageSetupData eaten = tiledRecord(999, 1);
    eaten.tileMarginAcross = 11000;  // 1100 px, over half the page
    EXPECT_FALSE(pageSheetArea(eaten, false, kPage, kDpi, area));
    PageLayout layout;
    EXPECT_FALSE(layoutPrintPage(eaten, true, kPage, kDpi, {}, 0, layout));
    EXPECT_EQ(tileContentEnd(tiledRecord(3, 2), false, kPage, kDpi, {1, 0}),
              (Point{2 * 2100 - 3 * 200, 2970 - 200}));
}

TEST(PrintLayout, TilesRowByRowWithTheirClips) {
    // 3 x 2 tiles, a free-size image over the whole sheet area from its top-left corner.
    PageSetupData r = tiledRecord(3, 2);
    r.fitType = page_geometry::kFreeSize;
    r.printedWidth = 55000;
    r.printedHeight = 55400;
    r.positionPreset = page_geometry::kTopLeft;
    const Size offset{30, 40};
    struct Case {
        int32_t tile;
        Rect image;
        Rect clip;
    };
    const Case cases[] = {
        // Page 1, top left: the image from the printing offset; clip inner edges at the margins.
        {0, {30, 40, 5530, 5580}, {30, 40, 1900, 2770}},
        // Page 3, top right: moved two pages less two margins left; its right edge the offset's.
        {2, {30 - 2 * 1700, 40, 5530 - 2 * 1700, 5580}, {200, 40, 2070, 2770}},
        // Page 4, bottom left.
        {3, {30, 40 - 2570, 5530, 5580 - 2570}, {30, 200, 1900, 2930}},
    };
    for (const Case& c : cases) {
        PageLayout layout;
        ASSERT_TRUE(layoutPrintPage(r, true, kPage, kDpi, offset, c.tile, layout));
        EXPECT_EQ(layout.image, c.image) << "tile " << c.tile;
        EXPECT_EQ(layout.clip, c.clip) << "tile " << c.tile;
    }
    // The whole display clips to the sheet area less the offset.
    PageLayout whole;
    ASSERT_TRUE(layoutPrintPage(r, false, kPage, kDpi, offset, 0, whole));
    EXPECT_EQ(whole.clip, (Rect{30, 40, 5500 - 30, 5540 - 40}));
}

TEST(PrintLayout, CentringHalvesEachExtentByItself) {
    PageSetupData r;
    r.fitType = page_geometry::kFreeSize;
    r.printedWidth = 10010;   // 1001 px
    r.printedHeight = 10030;  // 1003 px
    r.positionPreset = page_geometry::kPaperCentre;
    PageLayout layout;
    ASSERT_TRUE(layoutPrintPage(r, true, {2001, 2001}, kDpi, {}, 0, layout));
    // 2001 / 2 - 1001 / 2 = 1000 - 500; 1000 - 501.
    EXPECT_EQ(layout.image, (Rect{500, 499, 1501, 1502}));
}

TEST(PrintLayout, ClipScaledRect) {
    struct Case {
        Rect clip, destination, source;
        bool visible;
        Rect expectDestination, expectSource;
    };
    const Case cases[] = {
        {{0, 0, 1000, 1000},
         {10, 10, 110, 60},
         {0, 0, 50, 25},
         true,
         {10, 10, 110, 60},
         {0, 0, 50, 25}},
        {{0, 0, 1000, 1000},
         {-100, 0, 100, 100},
         {0, 0, 50, 50},
         true,
         {0, 0, 100, 100},
         {25, 0, 50, 50}},
        {{0, 0, 100, 100}, {100, 0, 200, 100}, {0, 0, 10, 10}, false, {}, {}},
        {{0, 0, 100, 100}, {10, 10, 5, 20}, {0, 0, 10, 10}, false, {}, {}},
        // Far beyond 16-bit coordinates: a 1-column sliver widens to one source column.
        {{0, 0, 100, 10},
         {-1000000, 0, 1000000, 10},
         {0, 0, 2000, 10},
         true,
         {0, 0, 100, 10},
         {1000, 0, 1001, 10}},
        // The clip is kept within +-32767.
        {{-100000, 0, 100000, 10},
         {-50000, 0, 50000, 10},
         {0, 0, 100000, 10},
         true,
         {-32767, 0, 32767, 10},
         {17233, 0, 82767, 10}},
    };
    for (const Case& c : cases) {
        Rect d, s;
        ASSERT_EQ(clipScaledRect(c.clip, c.destination, c.source, d, s), c.visible);
        if (!c.visible) continue;
        EXPECT_EQ(d, c.expectDestination);
        EXPECT_EQ(s, c.expectSource);
    }
}

TEST(PrintLayout, StripCount) {
    EXPECT_EQ(stripCount({0, 0, 10000, 10000}), 36);  // 3e8 bytes / 8 MiB = 35.8
    EXPECT_EQ(stripCount({0, 0, 1024, 2048}), 1);     // 6 MiB
    EXPECT_EQ(stripCount({0, 0, 2048, 2048}), 2);     // 12 MiB
    EXPECT_EQ(stripCount({0, 0, 0, 100}), 0);
    EXPECT_EQ(stripCount({0, 0, 100000, 100000}), 3577) << "beyond 32 bits";
}

// Every source row and column reaches the paper once across the tiles and strips, whatever the
// scale (upscaled slivers may repeat one row, never skip one).
TEST(PrintLayout, TilesAndStripsCoverEverySourceRowAndColumn) {
    std::mt19937 random(7);
    int checked = 0;
    for (int round = 0; round < 300; ++round) {
        PageSetupData r = tiledRecord(1 + int32_t(random() % 4), 1 + int32_t(random() % 4));
        r.imageWidth = 1 + int32_t(random() % 3000);
        r.imageHeight = 1 + int32_t(random() % 3000);
        r.imageResolution = 20 + int32_t(random() % 600);
        r.fitType = int32_t(random() % 5);
        r.printedWidth = 1000 + int32_t(random() % 90000);
        r.printedHeight = 1000 + int32_t(random() % 90000);
        r.positionPreset = int32_t(random() % 8);
        r.left = int32_t(random() % 20000) - 10000;
        r.top = int32_t(random() % 20000) - 10000;
        const Size dpi{100 + int32_t(random() % 600), 100 + int32_t(random() % 600)};
        const Size page{dpi.width * 8, dpi.height * 11};
        const Size offset{int32_t(random() % 50), int32_t(random() % 50)};
        const Rect source{0, 0, r.imageWidth, r.imageHeight};
        const Size tiles = tileCounts(r);
        std::vector<int> rows(size_t(r.imageHeight)), columns(size_t(r.imageWidth));
        std::vector<Rect> drawn;
        for (int32_t tile = 0; tile < tiles.width * tiles.height; ++tile) {
            PageLayout layout;
            if (!layoutPrintPage(r, true, page, dpi, offset, tile, layout)) break;
            Rect d, s;
            if (!clipScaledRect(layout.clip, layout.image, source, d, s)) continue;
            int32_t lastRow = -1;
            for (const Strip& strip :
                 planImageStrips(layout.clip, layout.image, source, d, s, lastRow))
                drawn.push_back(strip.source);
        }
        // The printed part of the image is a block of the sheet: where it starts, every row and
        // column up to its end must be printed.
        if (drawn.empty()) continue;
        ++checked;
        for (const Rect& part : drawn) {
            for (int32_t y = part.top; y < part.bottom; ++y) rows[size_t(y)] = 1;
            for (int32_t x = part.left; x < part.right; ++x) columns[size_t(x)] = 1;
        }
        auto contiguous = [](const std::vector<int>& marks) {
            auto first = std::find(marks.begin(), marks.end(), 1);
            auto last = std::find(marks.rbegin(), marks.rend(), 1).base();
            return std::find(first, last, 0) == last;
        };
        ASSERT_TRUE(contiguous(rows)) << "round " << round;
        ASSERT_TRUE(contiguous(columns)) << "round " << round;
    }
    EXPECT_GT(checked, 200) << "most layouts print part of the image";
}

}  // namespace
