// The alignment pictures: three bars that sit as the lines of their layout sit, the first the
// longest; horizontal pictures lie in rows top down, vertical ones in columns right to left.

#include <gtest/gtest.h>

#include <QImage>
#include <QRadioButton>
#include <vector>

#include "ui/dialogs/text/align_icons.h"
#include "ui/dialogs/text/string_prop_dlg.h"

namespace {

// The inked extent of each bar: along the line (start, end exclusive) and its place across,
// found by scanning the picture rather than from the drawing code.
struct Bar {
    int across = 0;  // the row (horizontal) or column (vertical) of the bar's first pixel
    int start = 0;
    int end = 0;
};

std::vector<Bar> barsOf(const QImage& image, bool vertical) {
    std::vector<Bar> bars;
    const int n = image.width();
    bool previousInked = false;
    // Rows top down for lines; columns right to left for columns.
    for (int k = 0; k < n; ++k) {
        const int across = vertical ? n - 1 - k : k;
        int start = -1, end = -1;
        for (int along = 0; along < n; ++along) {
            const int x = vertical ? across : along;
            const int y = vertical ? along : across;
            if (qAlpha(image.pixel(x, y)) == 0) continue;
            if (start < 0) start = along;
            end = along + 1;
        }
        const bool inked = start >= 0;
        if (inked && !previousInked) bars.push_back({across, start, end});
        if (inked) {
            EXPECT_EQ(bars.back().start, start) << "a bar is a rectangle";
            EXPECT_EQ(bars.back().end, end);
        }
        previousInked = inked;
    }
    return bars;
}

}  // namespace

TEST(TextAlignIcons, BarsSitAsTheirLayoutPlacesLines) {
    const struct {
        int alignment;
        int32_t id;
        const char* why;
    } cases[] = {
        {0, 469, "left"}, {1, 470, "centred"}, {2, 413, "right"},
        {3, 468, "top"},  {4, 414, "middle"},  {5, 415, "bottom"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        ASSERT_EQ(textAlignIconId(c.alignment), c.id);
        const QImage image = textAlignPicture(c.id);
        ASSERT_EQ(image.size(), QSize(16, 16));
        const bool vertical = c.alignment >= 3;
        const std::vector<Bar> bars = barsOf(image, vertical);
        ASSERT_EQ(bars.size(), 3u);
        const int longest = bars[0].end - bars[0].start;
        for (const Bar& b : bars) {
            EXPECT_LE(b.end - b.start, longest) << "the first line is the longest";
            EXPECT_GT(b.end - b.start, 2) << "a line, not a dot";
            switch (c.alignment % 3) {
                case 0:
                    EXPECT_EQ(b.start, bars[0].start);
                    break;
                case 1:
                    EXPECT_LE(std::abs((b.start + b.end) - (bars[0].start + bars[0].end)), 1);
                    break;
                default:
                    EXPECT_EQ(b.end, bars[0].end);
                    break;
            }
        }
        // Lines top down; columns from the right.
        if (vertical)
            EXPECT_GT(bars[0].across, bars[2].across);
        else
            EXPECT_LT(bars[0].across, bars[2].across);
        // Nothing touches the picture's edge.
        for (int i = 0; i < 16; ++i)
            for (const QPoint p : {QPoint(i, 0), QPoint(i, 15), QPoint(0, i), QPoint(15, i)})
                EXPECT_EQ(qAlpha(image.pixel(p)), 0);
    }
    EXPECT_EQ(textAlignIconId(6), 0);
    EXPECT_EQ(textAlignIconId(-1), 0);
    EXPECT_TRUE(textAlignPicture(412).isNull());
    EXPECT_TRUE(textAlignIcon(0).isNull());
}

TEST(TextAlignIcons, TheDialogsButtonsShowThem) {
    StringPropDlg dialog;
    for (int i = 0; i < 6; ++i) {
        auto* button = dialog.findChild<QRadioButton*>(QString::number(1693 + i));
        ASSERT_NE(button, nullptr) << i;
        const QImage shown = button->icon().pixmap(16, 16).toImage().convertToFormat(
            QImage::Format_ARGB32_Premultiplied);
        EXPECT_EQ(shown, textAlignPicture(textAlignIconId(i))) << i;
    }
}
