/*
 * Checks that the font box is filled from the list of scalable families and that fitItemHeight
 * derives the row height from the box's font, for the list and the selection field alike.
 */
#include "ui/controls/combos/font_combo_box.h"

#include <gtest/gtest.h>
#include <QFontDatabase>

namespace {

TEST(FontComboBox, ListsTheScalableFamilies) {
    const QStringList families = scalableFontFamilies();
    ASSERT_FALSE(families.isEmpty());
    // The test machine has the DejaVu outline fonts.
    EXPECT_TRUE(families.contains(QStringLiteral("DejaVu Sans")));
    for (const QString& family : families) {
        // On Windows a leading '@' marks the vertical-writing variant of a family.
        EXPECT_FALSE(family.startsWith(u'@')) << family.toStdString();
        EXPECT_TRUE(QFontDatabase::isScalable(family)) << family.toStdString();
    }
    CFontComboBox box(nullptr, 3689);
    box.addScalableFamilies();
    EXPECT_EQ(box.count(), families.size());
    EXPECT_EQ(box.itemText(0), families.front());
}

TEST(FontComboBox, FitItemHeightFollowsTheFont) {
    struct Case {
        int pixelSize;
        int want;
    };
    for (const Case c : {Case{11, 13}, Case{12, 14}, Case{20, 22}}) {
        CFontComboBox box(nullptr, 3689);
        box.resize(150, 24);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(c.pixelSize);
        box.setFont(font);
        // Has to follow setFont, whose size it measures. The 24 pixels given to resize do not
        // matter: an 11 pixel font gives 13.
        box.fitItemHeight();
        EXPECT_EQ(box.itemHeight(), c.want) << c.pixelSize;
        EXPECT_EQ(box.selectionFieldRect().height(), c.want) << c.pixelSize;
    }
}

}  // namespace
