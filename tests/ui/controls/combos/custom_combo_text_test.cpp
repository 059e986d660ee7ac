/*
 * Checks how a list text is split into level, type and label, and which icon a type leads to.
 * Three characters give the level, the fourth the type and the rest the label. A text of fewer
 * than four characters yields level 0, type '?' and no label, and '?' in turn leads to the same
 * icon as other unlisted types.
 */
#include "ui/controls/combos/combo_bitmaps.h"
#include "ui/controls/combos/custom_combo_box.h"

#include <gtest/gtest.h>

namespace {

TEST(CustomComboText, LevelTypeAndLabel) {
    struct Case {
        const char* text;
        int level;
        char16_t type;
        const char* label;
        const char* why;
    };
    // A non-digit still holds its place: "a1b" counts as 0, 1, 0 and gives level 10, not 1.
    const Case cases[] = {
        {"0021Layer 1", 2, u'1', "Layer 1", "level 002, RGB page"},
        {"1234Title", 123, u'4', "Title", "three digits"},
        {"0000", 0, u'0', "", "exactly four characters: no label"},
        {"", 0, u'?', "", "empty text"},
        {"12", 0, u'?', "", "too short for a type: nothing is read past the end"},
        {"007", 0, u'?', "", "three characters are still too short"},
        {"a1b3Name", 10, u'3', "Name", "non-digit level characters count as 0"},
        {"   2x", 0, u'2', "x", "spaces count as 0 too"},
    };
    for (const Case& c : cases) {
        const CustomComboEntry e = parseCustomComboText(QString::fromUtf8(c.text));
        EXPECT_EQ(e.level, c.level) << c.why;
        EXPECT_EQ(e.type, QChar(c.type)) << c.why;
        EXPECT_EQ(e.label, QString::fromUtf8(c.label)) << c.why;
    }
}

TEST(CustomComboText, TypeIcons) {
    struct Case {
        char16_t type;
        int id;
    };
    for (const Case c : {Case{u'0', 543}, Case{u'1', 544}, Case{u'3', 2494}, Case{u'4', 2959},
                         Case{u'2', 546}, Case{u'?', 546}, Case{u'x', 546}}) {
        EXPECT_EQ(customComboIconId(QChar(c.type)), c.id) << char(c.type);
        EXPECT_EQ(comboBitmap(c.id).size(), QSize(16, 16)) << c.id;
    }
}

}  // namespace
