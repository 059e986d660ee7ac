/*
 * Checks the strip of blend mode names and the button that shows one of its rows. The strip is
 * tested by itself first, because the button's reference image copies its pixels and could not
 * reveal a blank or repeated name.
 */
#include "ui/controls/rop_button.h"
#include "ui/controls/rop_button_strip.h"

#include "owner_drawn_button_test_support.h"

#include <gtest/gtest.h>

#include <set>

namespace {

namespace odt = owner_drawn_test;

TEST(RopButton, StripHoldsOneDistinctNameRowPerBlendMode) {
    const QImage& strip = blendNameStrip();
    EXPECT_EQ(strip.size(), QSize(57, 16 * 9));
    EXPECT_EQ(blendModeNames().size(), 16);
    std::set<QByteArray> rows;
    for (int row = 0; row < 16; ++row) {
        const QImage cell = strip.copy(0, 9 * row, 57, 9);
        bool inked = false;
        for (int y = 0; y < 9 && !inked; ++y)
            for (int x = 0; x < 57 && !inked; ++x) inked = QColor(cell.pixel(x, y)) != Qt::white;
        EXPECT_TRUE(inked) << "row " << row << " shows its name";
        // Cells with equal bytes collapse into one entry, so the final count of 16 shows that no
        // name row repeats.
        rows.insert(
            QByteArray(reinterpret_cast<const char*>(cell.constBits()), int(cell.sizeInBytes())));
    }
    EXPECT_EQ(rows.size(), 16u);
}

// The button at 90 x 18: face, the white 79 x 14 box with its sunken edge, and the strip's row
// at (3, 2) when the row exists.
QImage ropReference(int row) {
    QImage image(90, 18, QImage::Format_RGB32);
    image.fill(odt::sys(platform::COLOR_BTNFACE));
    for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 79; ++x) image.setPixel(x, y, qRgb(255, 255, 255));
    odt::edge(image, 0, 0, 78, 13, odt::sys(platform::COLOR_BTNSHADOW),
              odt::sys(platform::COLOR_BTNHIGHLIGHT));
    if (row >= 0 && row < 16) {
        const QImage& strip = blendNameStrip();
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 57; ++x) image.setPixel(3 + x, 2 + y, strip.pixel(x, 9 * row + y));
    }
    return image;
}

TEST(RopButton, ShowsTheRowOfItsIndexOrAnEmptyBox) {
    CRopButton button;
    button.resize(90, 18);
    EXPECT_EQ(button.rowIndex, 0);
    // Both neighbours of the valid range are here, and 1 << 30, which times the row height 9 no
    // longer fits a 32-bit int, so the index must be checked before it is multiplied.
    for (const int row : {0, 5, 15, -1, 16, 1 << 30}) {
        button.rowIndex = row;
        EXPECT_EQ(odt::grabbed(button), ropReference(row)) << "row " << row;
    }
}

}  // namespace
