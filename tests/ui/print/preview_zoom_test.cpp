// The preview's arithmetic: the zoom list's ratios, the zoomed-out ratio, the 16-bit scroll rule,
// the status-bar texts and the bands the image is drawn in.
#include "ui/print/preview_zoom.h"

#include <gtest/gtest.h>

namespace {

using preview_zoom::Rect;
using preview_zoom::Size;

TEST(PreviewZoom, ListRowsGiveTheirRatios) {
    const Size display{400, 300};
    const Size unscaled{800, 1000};
    struct Case {
        int row;
        preview_zoom::Ratio want;
    };
    const Case cases[] = {
        {0, {2, 1}},
        {1, {3, 2}},
        {2, {1, 1}},
        {3, {3, 4}},
        {4, {1, 2}},
        {5, {1, 4}},
        {6, {1, 10}},
        {7, {400, 800}},
        {8, {300, 1000}},
        // Zoomed out: the height ratio puts 800 wide at 240, within the display.
        {9, {300, 1000}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(preview_zoom::choiceRatio(c.row, display, unscaled), c.want) << c.row;
}

TEST(PreviewZoom, ZoomedOutTakesTheWidthRatioWhenTheHeightOneOverflows) {
    EXPECT_EQ(preview_zoom::zoomedOutRatio({400, 300}, {2000, 500}),
              (preview_zoom::Ratio{400, 2000}));
    // An empty sheet's zero extent is never a divisor.
    const preview_zoom::Ratio empty = preview_zoom::zoomedOutRatio({400, 300}, {0, 0});
    EXPECT_GE(empty.denominator, 1);
    EXPECT_EQ(preview_zoom::setScaledSize(2, {400, 300}, {0, 0}).scaled, (Size{0, 0}));
}

TEST(PreviewZoom, DisplaySizeLeavesTheMarginAndTheScrollBar) {
    EXPECT_EQ(preview_zoom::displaySize({500, 400}, 17, false), (Size{481, 381}));
    EXPECT_EQ(preview_zoom::displaySize({500, 400}, 17, true), (Size{464, 381}));
    EXPECT_EQ(preview_zoom::displaySize({10, 5}, 17, true), (Size{1, 1}));
}

TEST(PreviewZoom, PageRectangleAndScrollArea) {
    // 100 %: the page runs from (8, 8) to the size + 11; the scroll area adds 16.
    const auto p = preview_zoom::setScaledSize(2, {400, 300}, {600, 900});
    EXPECT_EQ(p.page, (Rect{8, 8, 611, 911}));
    EXPECT_EQ(p.scrollArea, (Size{619, 919}));
    EXPECT_EQ(p.scrollPage, (Size{400, 300}));
    EXPECT_FALSE(p.reduced);
    // The whole page is moved from (8, 8) by ((display - page) / 2 - 1), the page 3 wider than
    // scaled: in a client of 419 x 319 (display + 19) it stays inside, outline and shadow.
    const auto whole = preview_zoom::setScaledSize(9, {400, 300}, {600, 900});
    EXPECT_EQ(whole.scaled, (Size{200, 300}));
    EXPECT_EQ(whole.page.left, 8 + (400 - 203) / 2 - 1);
    EXPECT_EQ(whole.page.top, 8 + (300 - 303) / 2 - 1);
    EXPECT_GE(whole.page.top, 0);
    EXPECT_LE(whole.page.bottom, 300 + 19);
    EXPECT_EQ(whole.scrollArea, (Size{}));
}

TEST(PreviewZoom, ScrollAreaBeyond32767LowersTheZoomWithItsMessage) {
    // 200 % of 20000 rows: 40019 > 32767; 2 * 32767 / 40019 rounds to 2, which must still fall.
    const auto p = preview_zoom::setScaledSize(0, {400, 300}, {1000, 20000});
    EXPECT_TRUE(p.reduced);
    EXPECT_EQ(p.ratio, (preview_zoom::Ratio{1, 1}));
    EXPECT_LE(std::max(p.scrollArea.width, p.scrollArea.height), 32767);
    EXPECT_EQ(preview_zoom::reducedZoomMessage(p.ratio),
              QStringLiteral("表示ｻｲｽﾞが大きため\n倍率[ 100% ]で表示します"));
    // A page too long even at 100 % ends the loop at a zero numerator.
    const auto huge = preview_zoom::setScaledSize(2, {400, 300}, {100, 40000});
    EXPECT_TRUE(huge.reduced);
    EXPECT_LE(huge.scrollArea.height, 32767);
}

TEST(PreviewZoom, StatusTexts) {
    struct Case {
        int32_t tile;
        Size tiles;
        bool single;
        const char* want;
    };
    const Case cases[] = {
        {0, {2, 2}, true, "横[2] × 縦[2] : 1ﾍﾟｰｼﾞ目 / 4ﾍﾟｰｼﾞ中"},
        {3, {2, 2}, true, "横[2] × 縦[2] : 4ﾍﾟｰｼﾞ目 / 4ﾍﾟｰｼﾞ中"},
        {0, {2, 2}, false, "横[2] × 縦[2] : 全体表示"},
        {0, {1, 1}, true, "1ﾍﾟｰｼﾞ"},
        // 999 x 999 sheets count past 16 bits.
        {998000, {999, 999}, true, "横[999] × 縦[999] : 998001ﾍﾟｰｼﾞ目 / 998001ﾍﾟｰｼﾞ中"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(preview_zoom::pageNumberText(c.tile, c.tiles, c.single),
                  QString::fromUtf8(c.want));
}

// The bands' sources in order cover the visible source with no row or column left out.
void expectBandsCover(const std::vector<preview_zoom::Band>& bands, const Rect& visibleSource) {
    ASSERT_FALSE(bands.empty());
    int32_t lowestTop = INT32_MAX, highestBottom = 0, rowEnd = -1, columnEnd = -1, rowTop = -1;
    for (const auto& b : bands) {
        if (b.source.top != rowTop) {
            // A new band row starts no lower than the previous row ended.
            if (rowEnd >= 0) {
                EXPECT_LE(b.source.top, rowEnd);
            }
            rowTop = b.source.top;
            columnEnd = -1;
            EXPECT_EQ(b.source.left, visibleSource.left);
        } else {
            EXPECT_LE(b.source.left, columnEnd);
        }
        columnEnd = b.source.right;
        rowEnd = std::max(rowEnd, b.source.bottom);
        lowestTop = std::min(lowestTop, b.source.top);
        highestBottom = std::max(highestBottom, b.source.bottom);
        EXPECT_EQ(b.source.right <= visibleSource.right, true);
    }
    EXPECT_EQ(lowestTop, visibleSource.top);
    EXPECT_EQ(highestBottom, visibleSource.bottom);
}

TEST(PreviewZoom, BandsCoverTheSourceAtEveryScale) {
    struct Case {
        Rect image;
        Rect source;
        size_t minBands;
        const char* why;
    };
    const Case cases[] = {
        {{0, 0, 300, 200}, {0, 0, 3000, 2000}, 3 * 2, "a large source: 1024-pixel bands"},
        {{0, 0, 900, 700}, {0, 0, 10, 7}, 11 * 12, "a magnified source: 8-pixel steps"},
        {{5, 5, 105, 85}, {0, 0, 100, 80}, 1, "one to one: one band"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Rect vd, vs;
        ASSERT_TRUE(print_layout::clipScaledRect(c.image, c.image, c.source, vd, vs));
        const auto bands = preview_zoom::previewImageBands(c.image, c.image, c.source, vd, vs);
        EXPECT_GE(bands.size(), c.minBands);
        expectBandsCover(bands, vs);
    }
}

}  // namespace
