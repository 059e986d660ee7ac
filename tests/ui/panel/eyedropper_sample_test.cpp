// The eyedropper's sample size follows its options: the range list's squares, the free width and
// height typed in, and the nearest ends for values a stored block can hold.

#include <gtest/gtest.h>

#include "option_box_support.h"
#include "tools/params/path/data_cmd_para_helpers.h"
#include "tools/params/path/data_cmd_para_path.h"
#include "ui/panel/options/eyedropper_sample.h"

using optionboxtest::OptionBoxFixture;

TEST(EyedropperSample, TheOptionBoxChoicesReachTheSampleSize) {
    OptionBoxFixture f;
    f.model.selectTool(2613);
    ASSERT_EQ(f.model.currentRecord()->toolId, 2613);
    int32_t w = 0, h = 0;
    ASSERT_TRUE(eyedropperSampleSize(f.model.currentRecord(), w, h));
    EXPECT_EQ(std::pair(w, h), std::pair(1, 1)) << "the first start: one pixel";

    f.choose(2577, 2);  // "3x3"
    ASSERT_TRUE(eyedropperSampleSize(f.model.currentRecord(), w, h));
    EXPECT_EQ(std::pair(w, h), std::pair(3, 3));

    // Typing a width turns the list to "任意": the sample is the 4 x 3 the box shows.
    f.edit(2580)->setText("4");
    ASSERT_EQ(f.combo(2577)->currentIndex(), 5);
    ASSERT_TRUE(eyedropperSampleSize(f.model.currentRecord(), w, h));
    EXPECT_EQ(std::pair(w, h), std::pair(4, 3));
    f.edit(2581)->setText("5");
    ASSERT_TRUE(eyedropperSampleSize(f.model.currentRecord(), w, h));
    EXPECT_EQ(std::pair(w, h), std::pair(4, 5));
    // Back to a listed square.
    f.choose(2577, 1);  // "2x2"
    ASSERT_TRUE(eyedropperSampleSize(f.model.currentRecord(), w, h));
    EXPECT_EQ(std::pair(w, h), std::pair(2, 2));
}

TEST(EyedropperSample, RecordValuesTable) {
    const struct {
        int32_t range, width, height;
        int32_t wantW, wantH;
        const char* why;
    } cases[] = {
        {0, 4, 4, 1, 1, "1x1 ignores the free size"},
        {4, 1, 1, 5, 5, "5x5"},
        {5, 2, 5, 2, 5, "任意: the record's own"},
        {5, 0, 9, 1, 5, "free sizes held to 1..5"},
        {5, INT32_MIN, INT32_MAX, 1, 5, "extremes of a recorded block"},
        {-3, 5, 5, 1, 1, "a range below the list is its first item"},
        {77, 3, 2, 3, 2, "a range past the list is 任意"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        JQ::DataCmdParaSpoit record;
        record.values.range = c.range;
        record.values.width = c.width;
        record.values.height = c.height;
        int32_t w = 0, h = 0;
        ASSERT_TRUE(eyedropperSampleSize(&record, w, h));
        EXPECT_EQ(w, c.wantW);
        EXPECT_EQ(h, c.wantH);
    }
    // Another tool's record, or none: no sample size, the values untouched.
    JQ::DataCmdParaPath path;
    int32_t w = 7, h = 8;
    EXPECT_FALSE(eyedropperSampleSize(&path, w, h));
    EXPECT_FALSE(eyedropperSampleSize(nullptr, w, h));
    EXPECT_EQ(std::pair(w, h), std::pair(7, 8));
}
