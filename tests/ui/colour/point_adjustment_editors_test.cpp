// The colour-balance editor's conversions between a "colb" layer's filter and the dialog: what
// the dialog opens with, and what its record writes back. Expected values are worked by hand
// from the integer rules (C division truncates toward zero).

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <vector>

#include "engine/filter/point/point_filters.h"
#include "ui/colour/adjust/point_adjustment_editors.h"

namespace {

struct BalanceOpeningCase {
    int32_t mode;
    std::vector<int32_t> stored;
    int32_t range;
    std::array<int32_t, 9> values;
    const char* why;
};

struct BalanceRecordCase {
    int32_t mode;
    std::vector<int32_t> stored;
    std::array<int32_t, 5> record;
    int32_t wantMode;
    std::vector<int32_t> want;
    const char* why;
};

}  // namespace

TEST(ColourBalanceEditor, OpensWithTheStoredRangeOnly) {
    const BalanceOpeningCase cases[] = {
        {1, {256, -128, 0}, 1, {0, 0, 0, 100, -50, 0, 0, 0, 0}, "midtones, the example"},
        {0, {255, -255, 1}, 0, {99, -99, 0, 0, 0, 0, 0, 0, 0}, "truncated toward zero"},
        {2,
         {INT32_MAX, INT32_MIN, 0},
         2,
         {0, 0, 0, 0, 0, 0, 838860799, -838860800, 0},
         "products in 64 bits"},
        {3, {256, 256, 256}, 1, {}, "a range past 2 opens as zeros in range 1"},
        {-1, {256, 256, 256}, 1, {}, "a negative range likewise"},
        {2, {256, 256}, 1, {}, "fewer than three values likewise"},
    };
    for (const BalanceOpeningCase& c : cases) {
        JQ::Pinsel::FilterColorBrance3 filter;
        filter.mode = c.mode;
        filter.strengths = c.stored;
        const ColourBalanceOpening opening = colourBalanceOpeningOf(filter);
        EXPECT_EQ(opening.range, c.range) << c.why;
        EXPECT_EQ(opening.values, c.values) << c.why;
    }
}

TEST(ColourBalanceEditor, RecordWritesRangeAndScaledValues) {
    const BalanceRecordCase cases[] = {
        {1, {0, 0, 0}, {3264, 2, 100, -50, 1}, 2, {256, -128, 2}, "percent x 256 / 100"},
        {1, {0, 0, 0}, {3264, 0, -1, 99, -99}, 0, {-2, 253, -253}, "truncated toward zero"},
        {2, {7, 7, 7}, {3264, 3, 10, 0, 0}, 2, {25, 0, 0}, "a range past 2 keeps the filter's"},
        {0, {7, 7, 7}, {3264, -1, 0, 0, 10}, 0, {0, 0, 25}, "a negative range likewise"},
        {1, {}, {3264, 1, 1, 2, 3}, 1, {2, 5, 7}, "a filter without values gets three"},
    };
    for (const BalanceRecordCase& c : cases) {
        JQ::Pinsel::FilterColorBrance3 filter;
        filter.mode = c.mode;
        filter.strengths = c.stored;
        applyColourBalanceRecord(filter, c.record);
        EXPECT_EQ(filter.mode, c.wantMode) << c.why;
        EXPECT_EQ(filter.strengths, c.want) << c.why;
    }
}
