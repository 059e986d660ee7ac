// The path book's arithmetic: rows that fit, the scroll range, the current row after a removal
// and which menu commands apply.
#include <gtest/gtest.h>

#include "ui/books/path/path_book_rules.h"
#include "ui/view/tool_overlays.h"

using pathbook::PathBookState;
using pathbook::PathCommand;

TEST(PathBookRules, RowsAndScrollRange) {
    struct Case {
        int32_t count, height;
        int32_t visible, maximum;
        bool enabled;
        const char* why;
    };
    const Case cases[] = {
        {5, 3 * 37, 3, 3, true, "5 items in 3 rows: top at most 3, one empty row below"},
        {3, 3 * 37, 3, 1, true, "3 items in 3 rows: range 0 .. 1"},
        {3, 4 * 37, 4, 0, false, "4 rows for 3 items disable the bar"},
        {3, 3 * 37 + 1, 4, 0, false, "a partly shown row counts"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const int32_t visible = pathbook::visibleRows(c.height);
        EXPECT_EQ(visible, c.visible);
        const pathbook::Scroll s = pathbook::scrollFor(c.count, visible);
        EXPECT_EQ(s.maximum, c.maximum);
        EXPECT_EQ(s.enabled, c.enabled);
    }
}

TEST(PathBookRules, CurrentAfterRemove) {
    struct Case {
        int32_t removed, current, countLeft, want;
    };
    const Case cases[] = {
        {0, 2, 3, 1},   // below the current: one less
        {2, 2, 3, 2},   // the current itself: the next takes its place
        {3, 3, 3, 2},   // the last: the new last
        {3, 1, 3, 1},   // above: unchanged
        {0, 0, 0, -1},  // none left
    };
    for (const Case& c : cases)
        EXPECT_EQ(pathbook::currentAfterRemove(c.removed, c.current, c.countLeft), c.want)
            << c.removed << " " << c.current << " " << c.countLeft;
}

TEST(PathBookRules, WhichCommandsApply) {
    // Columns in menu order: new, cut, copy, paste, delete, duplicate, first, up, down, last.
    struct Case {
        PathBookState state;
        const char* want;
        const char* why;
    };
    const Case cases[] = {
        {{false, 0, -1, true}, "0000000000", "no document: everything greyed"},
        {{true, 1, 0, false}, "1010010000", "one path: cut and delete greyed"},
        {{true, 0, -1, true}, "1001000000", "no paths: new and paste only"},
        {{true, 4, 0, false}, "1110110011", "first of four: no first or up"},
        {{true, 4, 3, true}, "1111111100", "last of four: no down or last"},
        {{true, 4, 2, false}, "1110111111", "middle of four"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        std::string got;
        for (int32_t i = 0; i < pathbook::kPathCommandCount; ++i)
            got += pathbook::applies(static_cast<PathCommand>(i), c.state) ? '1' : '0';
        EXPECT_EQ(got, c.want);
    }
}

// One rule for the views' path overlays, whichever book answers a tool change last.
TEST(PathOverlays, PathAndTextPathToolsShowThem) {
    for (int32_t tool : {2616, 2628, 2636, 2741, 2744}) EXPECT_TRUE(toolShowsPaths(tool)) << tool;
    for (int32_t tool : {2600, 2627, 2637, 2740, 2745, 0})
        EXPECT_FALSE(toolShowsPaths(tool)) << tool;
}
