// Page values from files and recorder blocks held to the sheet's ranges.
#include <gtest/gtest.h>

#include "app/print/page_setup_ranges.h"

namespace {

TEST(PageSetupRanges, OutsideValuesAreHeldToTheSheetsRanges) {
    // The values lie past both ends of their ranges, so one call tries lower and upper limits:
    // tilesAcross goes from 0 up to 1, tilesDown from 5000 down to 999.
    PageSetupData r;
    r.imageResolution = 0;
    r.tilesAcross = 0;
    r.tilesDown = 5000;
    r.fitType = 9;
    r.positionPreset = -3;
    r.printOptions = 0xFFFF;
    r.bleedWidth = 9000;
    r.frameWidth = -1;
    r.printedWidth = 2000000;
    r.printedHeight = -5;
    holdToSheetRanges(r);
    EXPECT_EQ(r.imageResolution, 72) << "a resolution below 1 is taken as 72";
    EXPECT_EQ(r.tilesAcross, 1);
    EXPECT_EQ(r.tilesDown, 999);
    EXPECT_EQ(r.fitType, 4);
    EXPECT_EQ(r.positionPreset, 0);
    // 0x7B is 0111 1011 in binary, so bit 2 and bits 7 to 15 of 0xFFFF do not survive.
    EXPECT_EQ(r.printOptions, 0x7B);
    EXPECT_EQ(r.bleedWidth, 5000);
    EXPECT_EQ(r.frameWidth, 0);
    // 640 x 480: the longer side at most 999999, the other in proportion (749999.25).
    EXPECT_EQ(r.printedWidth, 999999);
    EXPECT_EQ(r.printedHeight, 0);
}

TEST(PageSetupRanges, TheDefaultRecordIsKept) {
    PageSetupData r;
    // Copied first because holdToSheetRanges changes its argument in place.
    const PageSetupData before = r;
    holdToSheetRanges(r);
    EXPECT_EQ(r.fitType, before.fitType);
    EXPECT_EQ(r.printOptions, before.printOptions);
    EXPECT_EQ(r.bleedWidth, before.bleedWidth);
    EXPECT_EQ(r.frameWidth, before.frameWidth);
    // Checked against the number itself, not against the copy.
    EXPECT_EQ(r.tilesAcross, 1);
}

}  // namespace
