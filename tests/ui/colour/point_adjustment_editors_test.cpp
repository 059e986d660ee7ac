// The colour-balance editor's conversions between a "colb" layer's filter and the dialog: what
// the dialog opens with, and what its record writes back. Expected values are worked by hand, or
// taken to the nearest integer in floating point (every product here is exact in a double).

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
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
        {0, {255, -255, 1}, 0, {100, -100, 0, 0, 0, 0, 0, 0, 0}, "to the nearest percent"},
        {0, {32, -32, 96}, 0, {13, -13, 38, 0, 0, 0, 0, 0, 0}, "halves away from zero"},
        {2,
         {INT32_MAX, INT32_MIN, 300},
         2,
         {0, 0, 0, 0, 0, 0, 100, -100, 100},
         "products in 64 bits, held to the dialog's range"},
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
        {1, {0, 0, 0}, {3264, 0, -1, 99, -99}, 0, {-2, 253, -253}, "toward zero"},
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

// Every value the dialog can show, on each axis of each range, is stored as its amount and opens
// again as itself: the amount is truncated and shown to the nearest percent.
TEST(ColourBalanceEditor, EveryPercentComesBackFromItsAmount) {
    for (int32_t range = 0; range <= 2; ++range)
        for (size_t axis = 0; axis < 3; ++axis)
            for (int32_t percent = -100; percent <= 100; ++percent) {
                JQ::Pinsel::FilterColorBrance3 filter;
                filter.mode = 1;
                filter.strengths = {5, 5, 5};
                std::array<int32_t, 5> record{3264, range, 0, 0, 0};
                record[2 + axis] = percent;
                applyColourBalanceRecord(filter, record);
                const int32_t amount = percent * 256 / 100;
                ASSERT_EQ(filter.strengths[axis], amount) << range << " " << axis << " " << percent;
                const ColourBalanceOpening opening = colourBalanceOpeningOf(filter);
                EXPECT_EQ(opening.range, range);
                std::array<int32_t, 9> want{};
                want[size_t(range) * 3 + axis] = percent;
                ASSERT_EQ(opening.values, want) << range << " " << axis << " " << percent;
            }
}

// Any stored amount opens as the nearest percent (halves away from zero), within -100..100.
TEST(ColourBalanceEditor, StoredAmountsOpenAsTheNearestPercent) {
    for (int32_t amount = -300; amount <= 300; ++amount) {
        JQ::Pinsel::FilterColorBrance3 filter;
        filter.mode = 2;
        filter.strengths = {amount, -amount, 0};
        const auto nearest = [](double v) {
            return std::clamp(int32_t(std::lround(v * 100.0 / 256.0)), -100, 100);
        };
        const ColourBalanceOpening opening = colourBalanceOpeningOf(filter);
        EXPECT_EQ(opening.values[6], nearest(amount)) << amount;
        EXPECT_EQ(opening.values[7], nearest(-amount)) << amount;
    }
}
