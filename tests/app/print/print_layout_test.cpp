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

// The clipping rule written out on its own: each side outside the clip moves onto it and the
// source's side with it by MulDiv(source extent, moved distance, destination extent) of the
// extents as they stand, left, then top, then right, then bottom; MulDiv rounds half away from
// zero.
Rect referenceClippedSource(Rect clip, Rect d, Rect s) {
    auto mulDiv = [](int64_t a, int64_t b, int64_t c) -> int64_t {
        if (c == 0) return 0;
        const long double exact = (long double)a * b / c;
        return int64_t(exact < 0 ? exact - 0.5L : exact + 0.5L);
    };
    if (d.left < clip.left) {
        s.left += int32_t(mulDiv(s.right - s.left, clip.left - d.left, d.right - d.left));
        d.left = clip.left;
    }
    if (d.top < clip.top) {
        s.top += int32_t(mulDiv(s.bottom - s.top, clip.top - d.top, d.bottom - d.top));
        d.top = clip.top;
    }
    if (d.right > clip.right) {
        s.right -= int32_t(mulDiv(s.right - s.left, d.right - clip.right, d.right - d.left));
        d.right = clip.right;
    }
    if (d.bottom > clip.bottom) {
        s.bottom -= int32_t(mulDiv(s.bottom - s.top, d.bottom - clip.bottom, d.bottom - d.top));
        d.bottom = clip.bottom;
    }
    return s;
}

// The source sides follow the destination's sides step by step, each from the extents the
// steps before left: a mapping of both sides from the whole rectangle is one source pixel off
// in about one case in eight.
TEST(PrintLayout, ClipScaledRectRoundsStepByStep) {
    struct Case {
        Rect clip, destination, source, want;
        const char* why;
    } cases[] = {
        {{129, 129, 391, 391},
         {0, 0, 1102, 1102},
         {0, 0, 4663, 4663},
         {546, 546, 1655, 1655},
         "right side from the extents left by the left step (whole mapping: 1654)"},
        {{0, 0, 1000, 1000}, {-100, 0, 100, 100}, {0, 0, 50, 50}, {25, 0, 50, 50}, "left only"},
        {{10, 20, 30, 40}, {0, 0, 7, 9}, {0, 0, 3, 3}, {}, "outside: nothing"},
        // 3 x 1 / 2 = 1.5 goes to 2.
        {{1, 0, 10, 10}, {0, 0, 2, 10}, {0, 0, 3, 10}, {2, 0, 3, 10}, "a half rounds up"},
        {{0, 0, 7, 5}, {-3, -3, 10, 10}, {0, 0, 5, 5}, {1, 1, 4, 3}, "all four sides"},
    };
    for (const Case& c : cases) {
        Rect d, s;
        const bool visible = clipScaledRect(c.clip, c.destination, c.source, d, s);
        if (c.want == Rect{}) {
            EXPECT_FALSE(visible) << c.why;
            continue;
        }
        ASSERT_TRUE(visible) << c.why;
        EXPECT_EQ(s, c.want) << c.why;
        EXPECT_EQ(s, referenceClippedSource(c.clip, c.destination, c.source)) << c.why;
    }
    // Random copies against the rule (slivers widened to one unit are left to the table above).
    std::mt19937 random(11);
    int compared = 0;
    for (int round = 0; round < 20000; ++round) {
        auto coordinate = [&](int32_t span) { return int32_t(random() % uint32_t(span)); };
        const Rect destination{coordinate(2000) - 500, coordinate(2000) - 500, 0, 0};
        Rect dest = destination;
        dest.right = dest.left + 1 + coordinate(3000);
        dest.bottom = dest.top + 1 + coordinate(3000);
        const Rect source{0, 0, 1 + coordinate(6000), 1 + coordinate(6000)};
        Rect clip{coordinate(1500), coordinate(1500), 0, 0};
        clip.right = clip.left + 1 + coordinate(1500);
        clip.bottom = clip.top + 1 + coordinate(1500);
        Rect d, s;
        if (!clipScaledRect(clip, dest, source, d, s)) continue;
        const Rect want = referenceClippedSource(clip, dest, source);
        if (want.width() <= 0 || want.height() <= 0) continue;
        ++compared;
        ASSERT_EQ(s, want) << "round " << round;
    }
    EXPECT_GT(compared, 10000);
}

TEST(PrintLayout, StripCount) {
    EXPECT_EQ(stripCount({0, 0, 10000, 10000}), 36);  // 3e8 bytes / 8 MiB = 35.8
    EXPECT_EQ(stripCount({0, 0, 1024, 2048}), 1);     // 6 MiB
    EXPECT_EQ(stripCount({0, 0, 2048, 2048}), 2);     // 12 MiB
    EXPECT_EQ(stripCount({0, 0, 0, 100}), 0);
    EXPECT_EQ(stripCount({0, 0, 100000, 100000}), 3577) << "beyond 32 bits";
}

// On each sheet the strips print a block of source rows and columns without a gap (the last
// source row is carried from strip to strip). Where two sheets meet, each side's source edge is
// rounded from its own clip, step by step, so at most one source row or column may be missed
// (or printed twice) at the join, never more.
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
        auto contiguous = [](const std::vector<int>& marks) {
            auto first = std::find(marks.begin(), marks.end(), 1);
            auto last = std::find(marks.rbegin(), marks.rend(), 1).base();
            return std::find(first, last, 0) == last;
        };
        // The widest run of unprinted rows (or columns) inside the printed span.
        auto widestGap = [](const std::vector<int>& marks) {
            auto first = std::find(marks.begin(), marks.end(), 1);
            auto last = std::find(marks.rbegin(), marks.rend(), 1).base();
            int widest = 0, run = 0;
            for (auto it = first; it < last; ++it) {
                run = *it ? 0 : run + 1;
                widest = std::max(widest, run);
            }
            return widest;
        };
        bool any = false;
        for (int32_t tile = 0; tile < tiles.width * tiles.height; ++tile) {
            PageLayout layout;
            if (!layoutPrintPage(r, true, page, dpi, offset, tile, layout)) break;
            Rect d, s;
            if (!clipScaledRect(layout.clip, layout.image, source, d, s)) continue;
            int32_t lastRow = -1;
            std::vector<int> sheetRows(rows.size()), sheetColumns(columns.size());
            for (const Strip& strip :
                 planImageStrips(layout.clip, layout.image, source, d, s, lastRow)) {
                any = true;
                for (int32_t y = strip.source.top; y < strip.source.bottom; ++y)
                    rows[size_t(y)] = sheetRows[size_t(y)] = 1;
                for (int32_t x = strip.source.left; x < strip.source.right; ++x)
                    columns[size_t(x)] = sheetColumns[size_t(x)] = 1;
            }
            ASSERT_TRUE(contiguous(sheetRows)) << "round " << round << " tile " << tile;
            ASSERT_TRUE(contiguous(sheetColumns)) << "round " << round << " tile " << tile;
        }
        if (!any) continue;
        ++checked;
        ASSERT_LE(widestGap(rows), 1) << "round " << round;
        ASSERT_LE(widestGap(columns), 1) << "round " << round;
    }
    EXPECT_GT(checked, 200) << "most layouts print part of the image";
}

}  // namespace
