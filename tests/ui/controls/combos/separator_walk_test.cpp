/*
 * Checks how a choice that lands on a separator is moved on to a real item, first in
 * walkPastSeparators alone, then in boxes driven by key and mouse events. The direction comes from
 * comparing the new choice with the last one, and if no item is left that way the last one is
 * restored. The correction is made before anyone is told, so the parent's notices and the owner's
 * own connections find the final index in the box.
 */
#include "ui/controls/combos/color_range_combo_box.h"
#include "ui/controls/combos/custom_combo_box.h"
#include "ui/controls/combos/separator_combo_box.h"
#include "ui/controls/combos/tool_combo_box.h"

#include "tests/ui/controls/combos/combo_test_support.h"

#include <gtest/gtest.h>
#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWindow>
#include <string>

namespace {

TEST(SeparatorWalk, MovesInTheDirectionOfTravel) {
    // Items: 0 a, 1 -, 2 b, 3 -, 4 -, 5 c, 6 -
    const std::string layout = "a-b--c-";
    // Indexes the string without a range check, so the walk must not ask about a choice of -1.
    const auto separator = [&](int i) { return layout[size_t(i)] == '-'; };
    struct Case {
        int choice, last, want;
        const char* why;
    };
    // For choice 6 after 5 the walk goes down, finds nothing past item 6 and returns 5. After -1 a
    // choice of 1 is greater, so it counts as down and ends at 2.
    const Case cases[] = {
        {2, 0, 2, "a real item stays"},
        {-1, 2, -1, "no selection stays none"},
        {1, 0, 2, "down onto a separator goes on down"},
        {1, 2, 0, "up onto a separator goes on up"},
        {3, 2, 5, "down over two separators"},
        {4, 5, 2, "up over two separators"},
        {6, 5, 5, "down past the end falls back"},
        {1, 1, 0, "a choice equal to the last counts as up"},
        {1, -1, 2, "first choice after construction goes down"},
        {6, -1, -1, "nothing below and no earlier choice"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(walkPastSeparators(c.choice, c.last, int(layout.size()), separator), c.want)
            << c.why;
    }
    const auto allSeparators = [](int) { return true; };
    // Items 1 and 0 are both separators, so the walk runs out at the top and gives back 3,
    // although 3 is a separator as well: the last choice is not tested again.
    EXPECT_EQ(walkPastSeparators(1, 3, 4, allSeparators), 3) << "up past the start falls back";
}

// Lets the offscreen platform expose the window, as a shown window is before the user acts.
bool comboWaitExposed(QWidget& w) {
    for (int i = 0; i < 50; ++i) {
        // The window handle is null until the native window exists, so it is tested first.
        if (w.windowHandle() != nullptr && w.windowHandle()->isExposed()) return true;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    // Giving up after 50 rounds lets the caller's ASSERT_TRUE fail instead of hanging the test.
    return false;
}

// Sends a press and a release straight to the widget. The held buttons describe the state after
// each event: left is down after the press and no button after the release.
void comboClick(QWidget& w, QPoint at) {
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
        QMouseEvent event(type, QPointF(at), w.mapToGlobal(QPointF(at)), Qt::LeftButton, held,
                          Qt::NoModifier);
        QApplication::sendEvent(&w, &event);
    }
}

// sendEvent delivers before it returns, so the box's index can be checked right after the call. No
// release is sent; the selection moves on the press.
void comboKey(QWidget& w, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&w, &press);
}

TEST(SeparatorWalk, ColourRangeArrowKeysSkipTheSeparators) {
    ComboRecordingParent parent;
    FCATSColorComboBox box(&parent, 3102);
    box.addRows();
    box.setCurrentIndex(0);
    comboKey(box, Qt::Key_Down);  // onto the separator after "ｽﾎﾟｲﾄ指定"
    EXPECT_EQ(box.currentIndex(), 2);
    EXPECT_EQ(box.itemText(2), QString::fromUtf8("赤色系"));
    EXPECT_EQ(box.lastSelection(), 2);

    box.setCurrentIndex(7);       // set by the owner: the box does not hear of it
    // The last selection is still 2. The key lands on 8, which is greater, so the walk goes down
    // to 9.
    comboKey(box, Qt::Key_Down);  // onto the separator before "ハイライト"
    EXPECT_EQ(box.currentIndex(), 9);
    // The last selection is 9 by now, so landing on 8 counts as up and ends at 7.
    comboKey(box, Qt::Key_Up);  // from "ハイライト" back over it
    EXPECT_EQ(box.currentIndex(), 7);
    EXPECT_EQ(box.itemText(7), QString::fromUtf8("マゼンタ系"));

    // The parent heard once per key, with the corrected selection already in place.
    ASSERT_EQ(parent.notices.size(), 3u);
    for (const ComboNotice& n : parent.notices) {
        EXPECT_EQ(n.controlId, 3102u);
        EXPECT_EQ(n.code, OwnerDrawComboBox::kSelChangeCode);
    }
    EXPECT_EQ(parent.notices[0].selection, 2);
    EXPECT_EQ(parent.notices[1].selection, 9);
    EXPECT_EQ(parent.notices[2].selection, 7);
}

TEST(SeparatorWalk, OwnersHearOfTheCorrectedChoiceOnly) {
    ComboRecordingParent parent;
    FCATSColorComboBox box(&parent, 3102);
    box.addRows();
    box.setCurrentIndex(7);
    std::vector<int> seen;  // what an owner's own connection finds in the box
    // The handler ignores the signal's argument and reads the box, which must already stand at 9
    // and not on separator 8. A single entry also shows that the correction does not emit
    // activated a second time.
    QObject::connect(&box, &QComboBox::activated, &box,
                     [&](int) { seen.push_back(box.currentIndex()); });
    comboKey(box, Qt::Key_Down);
    EXPECT_EQ(seen, std::vector<int>{9});
    ASSERT_EQ(parent.notices.size(), 1u);
    EXPECT_EQ(parent.notices[0].selection, 9);
}

TEST(SeparatorWalk, BoxesWithoutSeparatorsTellTheParentToo) {
    ComboRecordingParent parent;
    CCustomComboBox box(&parent, 1895);
    // "0011" is level 1 and type '1' with an empty label; only its label is empty, not its text.
    box.addItems({"0000Folder", "0011Layer", "0011"});
    box.setCurrentIndex(0);
    comboKey(box, Qt::Key_Down);
    comboKey(box, Qt::Key_Down);  // an entry with an empty label is an ordinary item here
    ASSERT_EQ(parent.notices.size(), 2u);
    EXPECT_EQ(parent.notices[0].controlId, 1895u);
    EXPECT_EQ(parent.notices[0].code, OwnerDrawComboBox::kSelChangeCode);
    EXPECT_EQ(parent.notices[0].selection, 1);
    EXPECT_EQ(parent.notices[1].selection, 2);
}

TEST(SeparatorWalk, ToolListClickOnATrailingSeparatorKeepsThePreviousChoice) {
    ComboRecordingParent parent;
    parent.resize(200, 100);
    CcToolComboBox box(&parent, 2030);
    box.setGeometry(0, 0, 138, 20);
    box.addItems({"Round", "", "Square", ""});
    parent.show();
    ASSERT_TRUE(comboWaitExposed(parent));

    // The popup must be exposed before the row's rectangle is taken, as the click goes to its
    // centre. A failed ASSERT leaves only this lambda, not the test, so the checks after it still
    // run.
    const auto clickRow = [&](int row) {
        box.showPopup();
        QAbstractItemView* view = box.view();
        ASSERT_TRUE(comboWaitExposed(*view->window()));
        const QRect r = view->visualRect(box.model()->index(row, 0));
        ASSERT_FALSE(r.isEmpty());
        comboClick(*view->viewport(), r.center());
    };
    clickRow(2);
    EXPECT_EQ(box.currentIndex(), 2);
    // Row 3 lies below row 2 and nothing follows it, so the walk falls back to 2.
    clickRow(3);
    EXPECT_EQ(box.currentIndex(), 2);
    EXPECT_EQ(box.lastSelection(), 2);
    clickRow(1);  // up from "Square" onto the separator in between
    EXPECT_EQ(box.currentIndex(), 0);
    // The click that fell back to the same item is reported too: three clicks, three notices.
    ASSERT_EQ(parent.notices.size(), 3u);
    EXPECT_EQ(parent.notices[1].selection, 2);
    EXPECT_EQ(parent.notices[2].selection, 0);
}

}  // namespace
