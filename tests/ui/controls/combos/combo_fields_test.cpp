// The selection field of a closed box: the style's frame and button, with the current item drawn
// into the field. The expected pictures are the empty box with the item drawn here over its field.
#include "platform/controls/system_colors.h"
#include "ui/controls/combos/combo_bitmaps.h"
#include "ui/controls/combos/custom_combo_box.h"
#include "ui/controls/combos/tool_combo_box.h"

#include "tests/ui/controls/combos/combo_test_support.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QWindow>
#include <functional>

namespace {

using platform::sysColor;

// Puts a combo box at a fixed place in a small parent and compares what it paints with a picture
// made from the box itself. It gets the same font the expected text is drawn with, or the glyphs
// would not match.
struct FieldFixture {
    explicit FieldFixture(OwnerDrawComboBox& b) : box(b) {
        parent.resize(220, 60);
        box.setParent(&parent);
        box.setFont(comboTestFont());
        box.setGeometry(10, 10, 160, 22);
    }
    // The box lives on the test's stack: the parent must not delete it.
    ~FieldFixture() { box.setParent(nullptr); }
    // The box with its item drawn as given, over the picture of the box showing no item.
    QImage expected(int index, const std::function<void(QPainter&, const QRect&)>& drawItem) {
        // Takes the frame and button from the box as it is now, focus included, by grabbing it
        // with no item selected. The index is put back before returning, so it makes no difference
        // whether drawn() or expected() is evaluated first in a comparison.
        const int keep = box.currentIndex();
        box.setCurrentIndex(-1);
        QImage image = box.grab().toImage().convertToFormat(QImage::Format_RGB32);
        box.setCurrentIndex(keep);
        EXPECT_EQ(keep, index);
        QPainter painter(&image);
        const QRect field = box.selectionFieldRect();
        // Keeps the drawing inside the field, as an item must not touch the frame or the button.
        // An icon placed one pixel above the field loses its top row here.
        painter.setClipRect(field);
        drawItem(painter, field);
        return image;
    }
    QImage drawn() { return box.grab().toImage(); }
    bool focus() {
        parent.show();
        // Waits until the window is really on screen, in at most 50 rounds, so a platform that
        // never exposes it cannot hang the test. The caller asserts the result.
        for (int i = 0; i < 50 && !parent.windowHandle()->isExposed(); ++i)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        QApplication::setActiveWindow(&parent);
        box.setFocus();
        QApplication::processEvents();
        return box.hasFocus();
    }
    QWidget parent;
    OwnerDrawComboBox& box;
};

TEST(ComboFields, ToolFieldTextStartsOnePixelIn) {
    CcToolComboBox box;
    FieldFixture f(box);
    box.addItems({"Round", "Square"});
    box.setCurrentIndex(1);
    // Returns a drawing function that keeps its own copy of the ink, so it stays valid after this
    // call and serves both the plain and the highlighted picture.
    const auto square = [](QColor ink) {
        return [=](QPainter& p, const QRect& field) {
            comboTestText(p, comboTestFont(), field.left() + 1, field.top() + 2, "Square", ink);
        };
    };
    EXPECT_TRUE(
        sameComboImage(f.drawn(), f.expected(1, square(sysColor(platform::COLOR_WINDOWTEXT)))))
        << "without the focus the field is not filled";
    ASSERT_TRUE(f.focus());
    const QImage focused = f.expected(1, [&](QPainter& p, const QRect& field) {
        // The fill comes before the text, which it would otherwise cover.
        p.fillRect(field, sysColor(platform::COLOR_HIGHLIGHT));
        square(sysColor(platform::COLOR_WINDOW))(p, field);
    });
    EXPECT_TRUE(sameComboImage(f.drawn(), focused)) << "with the focus it is highlighted";
}

TEST(ComboFields, LayerFolderFieldIsNotIndented) {
    CCustomComboBox box;
    FieldFixture f(box);
    // Only "Layer 1" is expected as text: the four leading digits are not shown, and the RGB page
    // icon stands in front of the name.
    box.addItems({"0021Layer 1"});
    box.setCurrentIndex(0);
    const auto entry = [](bool focused) {
        return [=](QPainter& p, const QRect& field) {
            if (focused) {
                p.fillRect(QRect(field.left(), field.top(), 18, field.height()),
                           sysColor(platform::COLOR_WINDOW));
                // Both fills cover the column at left + 17, and the highlight wins because it is
                // drawn second. The icon thus stands on the window colour, and the highlight
                // starts exactly where the text does.
                p.fillRect(
                    QRect(field.left() + 17, field.top(), field.width() - 17, field.height()),
                    sysColor(platform::COLOR_HIGHLIGHT));
            }
            p.drawImage(QPoint(field.left(), field.top() - 1), comboBitmap(kRgbPageIconId));
            comboTestText(p, comboTestFont(), field.left() + 17, field.top() + 2, "Layer 1",
                          sysColor(focused ? platform::COLOR_WINDOW : platform::COLOR_WINDOWTEXT));
        };
    };
    EXPECT_TRUE(sameComboImage(f.drawn(), f.expected(0, entry(false))));
    ASSERT_TRUE(f.focus());
    EXPECT_TRUE(sameComboImage(f.drawn(), f.expected(0, entry(true))));
}

}  // namespace
