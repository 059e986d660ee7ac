// Decorations on printed pages: the frame line only along the image edges a tile holds, and the
// corner marks where the trim lines and the mark distance put them.
#include <gtest/gtest.h>

#include <QImage>

#include "tests/ui/view/view_test_support.h"
#include "ui/print/page_decorations.h"
#include "ui/print/print_pages.h"

namespace {

bool isBlack(const QImage& page, int x, int y) {
    return qGray(page.pixel(x, y)) < 64;
}

// Two 1-inch sheets side by side at 72 dpi, 14-pixel inner margins: the sheet area is 116 x 72.
// An 80 x 40 image at 72 dpi centred on it lies at sheet (18, 16)..(98, 56); the second sheet
// starts 44 pixels to the right.
PageSetupData decoratedRecord(uint16_t options) {
    PageSetupData r;
    r.paperWidth = r.paperHeight = 2540;
    r.imageWidth = 80;
    r.imageHeight = 40;
    r.imageResolution = 72;
    r.fitType = 0;
    r.positionPreset = 6;
    r.tiling = 1;
    r.tilesAcross = 2;
    r.tileMarginAcross = r.tileMarginDown = 500;
    r.printOptions = options;
    r.frameWidth = 200;  // 6 pixels
    return r;
}

std::vector<QImage> printDecorated(const PageSetupData& record, int pageWidth = 72) {
    ImagePageDevice device({72, 72, pageWidth, 72, 0, 0});
    PrintPageHooks hooks;
    hooks.drawStrips = [](QPainter&, const print_layout::Rect&, const print_layout::Rect&,
                          const print_layout::Rect&, const print_layout::Rect&,
                          const print_layout::Rect&, int32_t&) { return true; };
    EXPECT_EQ(printLayoutPages(device, record, "job", 1, 2, hooks), PrintPagesEnd::kDone);
    return *device.pages;
}

TEST(PageDecorations, FrameOnlyAlongTheImageEdgesOfEachTile) {
    viewtest::app();
    const std::vector<QImage> pages = printDecorated(decoratedRecord(kPrintFrame));
    ASSERT_EQ(pages.size(), 2u);
    struct Case {
        int page, x, y;
        bool black;
        const char* why;
    } cases[] = {
        {0, 18, 30, true, "left edge on the first sheet"},
        {0, 16, 30, true, "half the pen outside the left edge"},
        {0, 40, 16, true, "top edge"},
        {0, 40, 55, true, "bottom edge"},
        {0, 57, 30, false, "no frame where the first sheet's content ends"},
        {0, 40, 30, false, "inside the image"},
        {1, 14, 30, false, "no frame where the second sheet's content starts"},
        {1, 53, 30, true, "right edge: sheet x 98 is 54 on the second sheet"},
        {1, 30, 16, true, "top edge on the second sheet"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isBlack(pages[size_t(c.page)], c.x, c.y), c.black) << c.why;
}

TEST(PageDecorations, CornerMarksOnTheTrimLinesOutsideTheImage) {
    viewtest::app();
    PageSetupData record = decoratedRecord(kPrintCornerMarks);
    record.tilesAcross = 1;
    record.paperWidth = 2 * 2540;  // one 144 x 72 sheet: the image lies at (32, 16)..(112, 56)
    record.markDistance = 254;     // 7 pixels
    record.markGap = 127;          // 4 pixels: marks 8 long
    record.bleedWidth = 254;       // trim lines 7 inside the image
    record.markLineWidth = 36;     // 1 pixel
    const std::vector<QImage> pages = printDecorated(record, 144);
    ASSERT_EQ(pages.size(), 1u);
    const QImage& page = pages[0];
    // The top-left mark: a horizontal line on y = 16 + 7 from x = 32 - 7 leftward over 8, and a
    // vertical one on x = 32 + 7 from y = 16 - 7 upward over 8.
    EXPECT_TRUE(isBlack(page, 22, 23));
    EXPECT_TRUE(isBlack(page, 39, 5));
    EXPECT_FALSE(isBlack(page, 28, 23)) << "the mark keeps its distance from the image";
    EXPECT_FALSE(isBlack(page, 39, 12));
    EXPECT_FALSE(isBlack(page, 22, 16)) << "on the trim line, not the image edge";
}

}  // namespace
