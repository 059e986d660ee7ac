// Area growth, grid alignment and buffer planning of the buffered filters.
#include <gtest/gtest.h>

#include "engine/bitmap/runtime/jq_err.h"
#include "engine/filter/buffered/filter_buff_geometry.h"

namespace JQ::Pinsel {
namespace {

BoundRect rect(int32_t l, int32_t t, int32_t r, int32_t b) {
    BoundRect out;
    out.set(l, t, r, b, false);
    return out;
}

TEST(FilterBuffGeometry, GrowAreaByGridAndMargins) {
    struct Row {
        const char* why;
        BoundRect in;
        FilterMargins m;
        FilterGrid g;
        BoundRect want;
    };
    const Row rows[] = {
        {"margins only", rect(10, 20, 30, 40), {2, 3, 4, 5, 1, 1}, {}, rect(6, 18, 35, 43)},
        {"reversed edges are put in order",
         rect(30, 40, 10, 20),
         {1, 1, 1, 1, 1, 1},
         {},
         rect(9, 19, 31, 41)},
        // right = 10 + 3 x ((20 + 3) / 3) + 1 - 1 = 31, then + 2; left = 3 x (10 / 3) - 1 = 8
        {"step grid", rect(10, 10, 30, 30), {1, 2, 1, 2, 1, 1}, {3, 3, 1, 1}, rect(8, 8, 33, 33)},
        // truncation toward zero: -5 / 4 = -1, so left = -4; right = -5 + 4 x (14 / 4) - 1 = 6
        {"negative left truncates toward zero",
         rect(-5, 0, 5, 0),
         {},
         {4, 1, 0, 0},
         rect(-4, 0, 6, 0)},
    };
    for (const Row& row : rows) {
        BoundRect r = row.in;
        r.setValid(true);
        growAreaByMargins(r, row.m, row.g);
        EXPECT_EQ(r.left, row.want.left) << row.why;
        EXPECT_EQ(r.top, row.want.top) << row.why;
        EXPECT_EQ(r.right, row.want.right) << row.why;
        EXPECT_EQ(r.bottom, row.want.bottom) << row.why;
    }
    BoundRect invalid = rect(1, 2, 3, 4);
    invalid.setValid(false);
    growAreaByMargins(invalid, {9, 9, 9, 9, 1, 1}, {});
    EXPECT_EQ(invalid.left, 1);
    EXPECT_EQ(invalid.bottom, 4);
}

TEST(FilterBuffGeometry, MarginTilesRoundUp) {
    EXPECT_EQ(marginTiles(0), 0);
    EXPECT_EQ(marginTiles(1), 1);
    EXPECT_EQ(marginTiles(64), 1);
    EXPECT_EQ(marginTiles(65), 2);
    EXPECT_EQ(marginTiles(0x7FFFFFFF), 0x2000000);  // no 32-bit wrap
}

TEST(FilterBuffGeometry, BufferPlansUseWideSizesAndRefuseTheImpossible) {
    // Band mode: one tile row plus the margin rows; 10 + 1 + 2 tiles wide.
    const FilterBuffLayout band = planFilterBuffers(10, 50, {65, 1, 1, 100, 1, 1}, 3, false);
    EXPECT_EQ(band.widthTiles, 13);
    EXPECT_EQ(band.heightTiles, 2 + 1 + 1);
    EXPECT_EQ(band.rowStride, 13 * 64);
    EXPECT_EQ(band.planeSamples, 13 * 64 * 4 * 64);
    const FilterBuffLayout whole = planFilterBuffers(10, 50, {}, 3, true);
    EXPECT_EQ(whole.heightTiles, 50);

    // Margins whose buffers pass 32 bits of samples are computed, not wrapped ...
    const FilterBuffLayout large = planFilterBuffers(4, 4, {0, 0, 40000, 40000, 1, 1}, 1, false);
    EXPECT_EQ(large.widthTiles, 4 + 2 * 625);
    // ... and a run that cannot be had raises the out-of-memory code.
    const int32_t huge = 0x7FFFFFFF;
    for (const FilterMargins m :
         {FilterMargins{huge, huge, huge, huge, 1, 1}, FilterMargins{0, 0, huge, huge, 1, 1}}) {
        try {
            (void)planFilterBuffers(100, 100, m, 4, false);
            ADD_FAILURE() << "no error";
        } catch (JQ::Err e) {
            EXPECT_EQ(e, errMemory);
        }
    }
}

}  // namespace
}  // namespace JQ::Pinsel
