/*
 * Checks how installed font families become the entries of the face list, first on a made-up set
 * of families and then on a real combo box. The first test fixes the filtering, the order and the
 * item data exactly; the second depends on the fonts of the machine, so it checks only rules that
 * hold with or without them.
 */
#include "ui/dialogs/text/font_list.h"

#include <gtest/gtest.h>
#include <QComboBox>
#include <QFontDatabase>

namespace {

// Dropped are the name starting with "@", the unscalable font, the second "Zeta Sans" and the
// emoji name. Four of the eight families remain, and two of them bring a further entry each.
TEST(FontList, KeepsScalableHorizontalNamesCp932CanHold) {
    const std::vector<FontFamilyInfo> families = {
        {.name = "Zeta Sans"},
        {.name = "@IPAMincho", .japanese = true},
        {.name = "Bitmap Fixed", .scalable = false, .fixedPitch = true},
        {.name = "IPAMincho", .fixedPitch = true, .japanese = true},
        {.name = "Mono Code", .fixedPitch = true},
        {.name = "Zeta Sans"},
        {.name = QString::fromUtf8("Emoji \xF0\x9F\x98\x80")},
        {.name = "IPAPGothic", .japanese = true},
    };
    const auto list = buildFontList(families);
    struct Want {
        const char* name;
        // Pitch (1 fixed, 2 variable) times 256 plus the character set, so fixed Japanese is 384
        // and variable with set 0 is 512.
        int data;
    } const want[] = {
        {"IPAMincho", 1 * 256 + 128},       {"IPAPGothic", 2 * 256 + 128},
        {"Mono Code", 1 * 256 + 0},         {"Zeta Sans", 2 * 256 + 0},
        {"ＭＳ 明朝", 1 * 256 + 128},        // stands for IPAMincho
        {"ＭＳ Ｐゴシック", 2 * 256 + 128},  // stands for IPAPGothic
    };
    // Stops before the loop and list[4] could index past a shorter list.
    ASSERT_EQ(list.size(), std::size(want));
    for (size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(list[i].name, QString::fromUtf8(want[i].name)) << i;
        EXPECT_EQ(list[i].itemData, want[i].data) << want[i].name;
    }
    // The model keeps CP932: "ＭＳ 明朝" is 82 6C 82 72 20 96 BE 92 A9.
    EXPECT_EQ(list[4].cp932, "\x82\x6C\x82\x72 \x96\xBE\x92\xA9");
}

TEST(FontList, FillsTheBoxWithTheDefaultFaceWhenItsFontIsInstalled) {
    QComboBox box;
    // An entry put in beforehand shows that filling replaces the old contents.
    box.addItem("stale");
    fillFontList(box);
    EXPECT_EQ(box.findText("stale"), -1);
    const bool ipaMincho = QFontDatabase::families().contains("IPAMincho");
    const int at = box.findText(QString::fromUtf8("ＭＳ 明朝"));
    EXPECT_EQ(at >= 0, ipaMincho);
    for (int i = 0; i < box.count(); ++i) {
        EXPECT_FALSE(box.itemText(i).startsWith('@'));
        const int data = box.itemData(i).toInt();
        EXPECT_TRUE(data / 256 == 1 || data / 256 == 2) << box.itemText(i).toStdString();
        EXPECT_TRUE(data % 256 == 0 || data % 256 == 128);
    }
}

}  // namespace
