/*
 * Drags a docked slider inside small panels and checks where the keyboard focus ends and how often
 * the focus hand-back callback runs. That callback is static state shared by the docked sliders,
 * so the tests install a counting lambda first and put restoreMainFocus back at the end. Mouse
 * events come from QTest, and the parent records the notification codes for comparison with the
 * plain slider.
 */
#include "ui/controls/slider_custom_simple_docked.h"
#include "ui/frame/restore_main_focus.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <vector>

namespace {

class DockedSliderParent : public QWidget, public platform::NotifyReceiver {
  public:
    void onNotify(uint32_t, const platform::NotifyHeader& hdr) override {
        codes.push_back(hdr.code);
    }
    std::vector<uint32_t> codes;
};

// A panel frame with a 140 x 20 docked slider (range 0..100) and an edit field beside it.
struct DockedSliderPanel {
    DockedSliderPanel() {
        // The lambda holds this, so a panel has to stay where it was built. The destructor body
        // swaps the callback out before the members go, which keeps it from counting into a dead
        // object.
        UZudCustomSimpleSlider::setMainFocusRestorer([this] { ++restored; });
        frame.resize(220, 60);
        frame.setFocusPolicy(Qt::TabFocus);
        slider.maximum = 100;
        slider.setGeometry(10, 10, 140, 20);
        edit.setGeometry(160, 10, 40, 20);
        frame.show();
        // Focus is reported only for the active window, so without this call
        // QApplication::focusWidget() would not name the frame or the edit.
        QApplication::setActiveWindow(&frame);
    }
    ~DockedSliderPanel() { UZudCustomSimpleSlider::setMainFocusRestorer(&restoreMainFocus); }
    void drag(Qt::MouseButton button) {
        QTest::mousePress(&slider, button, Qt::NoModifier, QPoint(20, 5));
        QTest::mouseMove(&slider, QPoint(80, 5));
        QTest::mouseRelease(&slider, button, Qt::NoModifier, QPoint(80, 5));
    }
    int restored = 0;
    // The frame comes before its children because members are destroyed in reverse order. The
    // slider and the edit detach themselves first; otherwise the frame would delete members it did
    // not allocate.
    DockedSliderParent frame;
    UZudCustomSimpleSlider slider{&frame, 1811};
    QLineEdit edit{&frame};
};

TEST(DockedSlider, LeftDragEndsLikeThePlainSliderThenHandsTheFocusBack) {
    DockedSliderPanel p;
    p.frame.setFocus();
    ASSERT_EQ(QApplication::focusWidget(), &p.frame);
    p.drag(Qt::LeftButton);
    EXPECT_GT(p.slider.value[0], 0) << "the drag moved the thumb as the plain slider does";
    ASSERT_FALSE(p.frame.codes.empty());
    EXPECT_EQ(p.frame.codes.back(), FCustomSimpleSlider::kEnd);
    EXPECT_EQ(QApplication::focusWidget(), &p.frame) << "a click does not take the focus";
    EXPECT_EQ(p.restored, 1);
}

// The count stays at 0 because the edit, not the frame or the slider, holds the focus when the
// left button comes up.
TEST(DockedSlider, LeftReleaseLeavesTheFocusInAnotherFieldOfThePanel) {
    DockedSliderPanel p;
    p.edit.setFocus();
    ASSERT_EQ(QApplication::focusWidget(), &p.edit);
    p.drag(Qt::LeftButton);
    EXPECT_EQ(p.restored, 0);
    EXPECT_EQ(QApplication::focusWidget(), &p.edit);
}

TEST(DockedSlider, LeftDragHandsTheFocusBackWhereverTheClickPutItInThePanel) {
    // The slider sits on a list that takes the focus by click, as the layer book's rows do: the
    // click gives it the focus, and the release still hands it back.
    int restored = 0;
    // The counter is a local held by reference, so the reset at the end has to run. The checks
    // below are EXPECTs for that reason: an ASSERT would return early and leave the callback
    // pointing at a dead variable.
    UZudCustomSimpleSlider::setMainFocusRestorer([&restored] { ++restored; });
    QWidget panel;
    panel.resize(220, 60);
    QWidget list(&panel);
    list.setFocusPolicy(Qt::StrongFocus);
    list.setGeometry(0, 0, 220, 60);
    UZudCustomSimpleSlider slider(&list, 1811);
    slider.maximum = 100;
    slider.setGeometry(10, 10, 140, 20);
    panel.show();
    QApplication::setActiveWindow(&panel);
    QTest::mousePress(&slider, Qt::LeftButton, Qt::NoModifier, QPoint(20, 5));
    QTest::mouseMove(&slider, QPoint(80, 5));
    QTest::mouseRelease(&slider, Qt::LeftButton, Qt::NoModifier, QPoint(80, 5));
    EXPECT_EQ(restored, 1);
    UZudCustomSimpleSlider::setMainFocusRestorer(&restoreMainFocus);
}

TEST(DockedSlider, RightReleaseAlwaysHandsTheFocusBack) {
    DockedSliderPanel p;
    p.edit.setFocus();
    const int32_t before = p.slider.value[0];
    p.drag(Qt::RightButton);
    // The same edit focus gives 0 after a left drag, so the button alone decides here.
    EXPECT_EQ(p.restored, 1);
    EXPECT_EQ(p.slider.value[0], before) << "the right button does not move the thumb";
}

TEST(DockedSlider, RealRestorerWithoutAMainWindowLeavesTheFocusAlone) {
    // Without an application main window the real hand-back does nothing: no crash, no focus
    // change.
    UZudCustomSimpleSlider::setMainFocusRestorer(&restoreMainFocus);
    QWidget frame;
    frame.setFocusPolicy(Qt::TabFocus);
    UZudCustomSimpleSlider slider(&frame, 1811);
    slider.setGeometry(0, 0, 100, 20);
    frame.show();
    QApplication::setActiveWindow(&frame);
    frame.setFocus();
    // A right click is used because its release calls the hand-back whatever holds the focus.
    QTest::mouseClick(&slider, Qt::RightButton, Qt::NoModifier, QPoint(10, 5));
    EXPECT_EQ(QApplication::focusWidget(), &frame);
}

}  // namespace
