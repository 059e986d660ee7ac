/*
 * Checks the bar controls by sending them hand-built mouse and key events and reading back their
 * state, signals, notifications and painted pixels. Painted widgets are grabbed as images and
 * compared with pictures built here from geometry and system colours, so the tests follow the
 * colour scheme in force. The last two tests need a live main frame: they put the focus in a
 * control on that frame and check whether it goes back to the document. For that the frame must be
 * activated and each control must hold the focus before the event is sent.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <vector>

#include "engine/display/wdc/wdc.h"
#include "platform/controls/control_notify.h"
#include "platform/controls/system_colors.h"
#include "ui/controls/bars/bitmap_check_box.h"
#include "ui/controls/bars/button_bitmaps.h"
#include "ui/controls/bars/cmd_button.h"
#include "ui/controls/bars/color_select_btn.h"
#include "ui/controls/bars/edit_ctrl.h"
#include "ui/controls/bars/icon_view.h"
#include "ui/frame/frame_test_world.h"
#include "ui/frame/restore_main_focus.h"
#include "ui/frame/window_activation.h"

namespace {

using platform::sysColor;

// Sends one event straight to the widget. The call returns after the widget has handled it, so a
// test can check the result on the next line. The point is in the widget's own coordinates and may
// lie outside it.
void barButtonMouse(QWidget& w, QEvent::Type type, Qt::MouseButton button, QPoint at) {
    // Qt's set of held buttons describes the state after the event: a press includes its own
    // button, a release no longer does.
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? button : Qt::NoButton;
    QMouseEvent event(type, QPointF(at), w.mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(&w, &event);
}

// Both sides of a comparison must have the same format, because QImage counts images of different
// formats as unequal. RGB32 also leaves the alpha byte out of the comparison.
QImage barButtonGrab(QWidget& w) {
    return w.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// --- the picture check box ---

constexpr int32_t kTestBitmapId = 4711;

// Left half: classic face grey with a black, dark grey and white stripe and a red dot; right
// half: all dark grey with a blue dot. 24 x 20 halves.
QImage checkBoxPicture() {
    QImage image(48, 20, QImage::Format_RGB32);
    image.fill(qRgb(0xC0, 0xC0, 0xC0));
    for (int x = 0; x < 24; ++x) {
        image.setPixel(x, 0, qRgb(0, 0, 0));
        image.setPixel(x, 1, qRgb(0x80, 0x80, 0x80));
        image.setPixel(x, 2, qRgb(0xFF, 0xFF, 0xFF));
    }
    // The dots are not grey, so they must come through the colour mapping unchanged. Red sits at x
    // 5 and blue at x 6 of its own half, so a swapped or shifted half cannot match.
    image.setPixel(5, 10, qRgb(255, 0, 0));
    for (int y = 0; y < 20; ++y)
        for (int x = 24; x < 48; ++x) image.setPixel(x, y, qRgb(0x80, 0x80, 0x80));
    // Set after the grey fill, which would otherwise paint over it. Column 30 is 30 - 24 = 6
    // within the right half, the x that expectedHalf tests.
    image.setPixel(30, 10, qRgb(0, 0, 255));
    return image;
}

// The half as the button must show it: the greys taken as the system's button colours.
QImage expectedHalf(bool right) {
    // Each grey stands for one button colour: black for the text, 0x80 for the shadow, 0xFF for
    // the highlight and 0xC0 for the face. In the left half the row picks the colour, so y 1
    // expects the shadow and y 5 the face, apart from the red dot at (5, 10).
    QImage want(24, 20, QImage::Format_RGB32);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 24; ++x) {
            QColor c;
            if (right) {
                c = (x == 6 && y == 10) ? QColor(0, 0, 255) : sysColor(platform::COLOR_BTNSHADOW);
            } else if (y == 0) {
                c = sysColor(platform::COLOR_BTNTEXT);
            } else if (y == 1) {
                c = sysColor(platform::COLOR_BTNSHADOW);
            } else if (y == 2) {
                c = sysColor(platform::COLOR_BTNHIGHLIGHT);
            } else {
                c = (x == 5 && y == 10) ? QColor(255, 0, 0) : sysColor(platform::COLOR_BTNFACE);
            }
            want.setPixel(x, y, c.rgb());
        }
    return want;
}

TEST(BitmapCheckBox, ShowsTheLeftHalfNormalAndTheRightHalfCheckedOrPressed) {
    registerButtonBitmap(kTestBitmapId, checkBoxPicture);
    CcBitmapCheckBox box;
    EXPECT_EQ(box.bitmapId(), -1);
    EXPECT_FALSE(box.isChecked());
    EXPECT_TRUE(box.toggles());
    box.resize(24, 20);
    box.setBitmapId(kTestBitmapId);
    EXPECT_EQ(barButtonGrab(box), expectedHalf(false));
    // Pressed and checked share the right half, so each is tried alone: the button is let up again
    // before it is checked, or the second picture would prove nothing about the checked state.
    box.setDown(true);
    EXPECT_EQ(barButtonGrab(box), expectedHalf(true)) << "pressed";
    box.setDown(false);
    box.setChecked(true);
    EXPECT_EQ(barButtonGrab(box), expectedHalf(true)) << "checked";
    // The registry outlives this test, so the id is taken out again. The checks above are all
    // EXPECTs, which do not leave the test early, so this line is reached even after a wrong
    // picture. Loading the id afterwards must give a null image.
    unregisterButtonBitmap(kTestBitmapId);
    EXPECT_TRUE(loadMappedButtonBitmap(kTestBitmapId).isNull());
}

TEST(BitmapCheckBox, OnlyAReleaseOverTheButtonTogglesAndTheClickFollowsTheToggle) {
    struct Case {
        bool toggles;
        QPoint release;
        bool wantChecked;
        int wantClicks;
        const char* why;
    } cases[] = {
        {true, {10, 10}, true, 1, "released over the button"},
        {true, {40, 10}, false, 0, "released outside"},
        {false, {10, 10}, false, 1, "toggling turned off: a plain click"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        QWidget parent;
        // Declared after its parent, the box is destroyed first and leaves the parent's list of
        // children. In the other order the parent would delete an object on the stack.
        CcBitmapCheckBox box(&parent);
        box.setGeometry(0, 0, 24, 20);
        box.setToggles(c.toggles);
        int clicks = 0;
        bool checkedAtClick = false;
        QObject::connect(&box, &QAbstractButton::clicked, [&] {
            ++clicks;
            // The state is read inside the handler, because after the release it would look the
            // same whichever came first. A box that emitted clicked before toggling would record
            // false here in the first case.
            checkedAtClick = box.isChecked();
        });
        barButtonMouse(box, QEvent::MouseButtonPress, Qt::LeftButton, {10, 10});
        // The box is 24 wide, so x 40 is a release outside it: the press is dropped without a
        // click or a toggle.
        barButtonMouse(box, QEvent::MouseButtonRelease, Qt::LeftButton, c.release);
        EXPECT_EQ(box.isChecked(), c.wantChecked);
        EXPECT_EQ(clicks, c.wantClicks);
        // Without a click the handler never ran and checkedAtClick still holds its initial false,
        // which says nothing about the box.
        if (clicks) {
            EXPECT_EQ(checkedAtClick, c.wantChecked) << "the owner sees the new state";
        }
    }
}

// --- the colour button ---

// The 40 x 20 button drawn from its geometry: two one-pixel 3D frames (top-left colour on the
// top and left edges without their last pixel, bottom-right colour on the whole right and
// bottom edges), then the 28 x 8 swatch 6 pixels in, framed sunken and filled with the colour;
// pressed, the frames turn round and the swatch moves by (1, 1).
QImage expectedColorButton(bool pressed, QColor colour) {
    const QColor face = sysColor(platform::COLOR_BTNFACE);
    const QColor hi = sysColor(platform::COLOR_BTNHIGHLIGHT);
    const QColor dk = sysColor(platform::COLOR_3DDKSHADOW);
    const QColor light = sysColor(platform::COLOR_3DLIGHT);
    const QColor shadow = sysColor(platform::COLOR_BTNSHADOW);
    // Answers whether (x, y) lies on the one-pixel outline of r, and writes `out` only if it does.
    // Right and bottom are tested first, so the top-right and bottom-left corners take the
    // bottom-right colour: in the outer frame (39, 0) and (0, 19) both get br.
    const auto frameColour = [](int x, int y, QRect r, QColor tl, QColor br, QColor& out) {
        if (!r.contains(x, y)) return false;
        const bool right = x == r.right(), bottom = y == r.bottom();
        if (right || bottom) {
            out = br;
            return true;
        }
        if (x == r.left() || y == r.top()) {
            out = tl;
            return true;
        }
        return false;
    };
    QImage want(40, 20, QImage::Format_RGB32);
    const int shift = pressed ? 1 : 0;
    // Unpressed, the swatch covers x 6 to 33 and y 6 to 13; pressed, x 7 to 34 and y 7 to 14. Its
    // own frame takes one pixel on each side, which leaves 26 x 6 for the colour.
    const QRect swatch(6 + shift, 6 + shift, 28, 8);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x) {
            QColor c = face;
            // The chain stops at the first frame that claims the pixel, with c already set by that
            // call. A pixel on no frame gets the colour if it is inside the swatch, and otherwise
            // keeps the face. Unpressed, (0, 0) is highlight, (1, 1) light, (3, 3) face, (6, 6)
            // shadow and (8, 8) the colour.
            if (!frameColour(x, y, QRect(0, 0, 40, 20), pressed ? dk : hi, pressed ? hi : dk, c) &&
                !frameColour(x, y, QRect(1, 1, 38, 18), pressed ? shadow : light,
                             pressed ? light : shadow, c) &&
                !frameColour(x, y, swatch, shadow, hi, c) && swatch.contains(x, y))
                c = colour;
            want.setPixel(x, y, c.rgb());
        }
    return want;
}

TEST(ColorSelectBtn, FortyByTwentyShowsTheSwatchRaisedAndPressed) {
    CcColorSelectBtn button;
    button.resize(40, 20);
    EXPECT_EQ(JQ::ColorSpec(button.color()).red(), 0) << "black after construction";
    EXPECT_EQ(CcColorSelectBtn::swatchRect(button.rect(), false), QRect(6, 6, 28, 8));
    EXPECT_EQ(barButtonGrab(button), expectedColorButton(false, Qt::black));

    JQ::ColorSpec colour;
    colour.setRGB(0x12FF, 0xAB01, 0x7F80);  // the high bytes: 0x12, 0xAB, 0x7F
    EXPECT_TRUE(button.setColor(colour));
    EXPECT_EQ(barButtonGrab(button), expectedColorButton(false, QColor(0x12, 0xAB, 0x7F)));
    button.setDown(true);
    EXPECT_EQ(barButtonGrab(button), expectedColorButton(true, QColor(0x12, 0xAB, 0x7F)));
}

// --- the icon view ---

class IconViewRecordingParent : public QWidget, public platform::NotifyReceiver {
  public:
    // Kind and code are checked as each notification arrives, so only the ids need keeping for the
    // test to compare.
    void onNotify(uint32_t id, const platform::NotifyHeader& hdr) override {
        EXPECT_EQ(hdr.kind, platform::NotifyKind::Bare);
        EXPECT_EQ(hdr.code, 0u);
        ids.push_back(id);
    }
    std::vector<uint32_t> ids;
};

// A chip that fills a corner in a colour telling how it was asked to draw.
class FakeChip : public IconViewChip {
  public:
    void draw(JQ::WDC& dc, bool pressed, bool atOwnPosition) override {
        calls.push_back({pressed, atOwnPosition});
        // The fill covers only 10 x 10 of the 34 x 34 view. The test can therefore read the chip's
        // colour at (0, 0) and the view's own white at (20, 20). With red in the low byte, the
        // pressed value 0x0000FF is red.
        dc.fillRect(0, 0, 10, 10, pressed ? 0x0000FF : 0x00FF00);  // 0x00BBGGRR
    }
    struct Call {
        bool pressed, atOwnPosition;
    };
    std::vector<Call> calls;
};

TEST(IconView, DrawsItsChipAtTheOriginOrWhiteAndReportsReleases) {
    IconViewRecordingParent parent;
    CcIconView view(&parent, 2900);
    view.setGeometry(0, 0, 34, 34);
    QImage white(34, 34, QImage::Format_RGB32);
    white.fill(Qt::white);
    EXPECT_EQ(barButtonGrab(view), white) << "no chip";

    FakeChip chip;
    view.setChip(&chip);
    for (bool pressed : {false, true}) {
        view.setPressed(pressed);
        // Drops the calls of earlier paints, so the entry read below comes from this grab. Reading
        // the last one keeps the test independent of how often a grab paints.
        chip.calls.clear();
        const QImage shown = barButtonGrab(view);
        ASSERT_FALSE(chip.calls.empty());
        EXPECT_EQ(chip.calls.back().pressed, pressed);
        EXPECT_FALSE(chip.calls.back().atOwnPosition);
        EXPECT_EQ(QColor(shown.pixel(0, 0)), pressed ? QColor(255, 0, 0) : QColor(0, 255, 0));
        EXPECT_EQ(QColor(shown.pixel(20, 20)), QColor(Qt::white));
    }

    // Three events, one id: neither the press nor the right button's release may notify the
    // parent, or the list would hold more than the single 2900.
    barButtonMouse(view, QEvent::MouseButtonPress, Qt::LeftButton, {5, 5});
    barButtonMouse(view, QEvent::MouseButtonRelease, Qt::LeftButton, {5, 5});
    barButtonMouse(view, QEvent::MouseButtonRelease, Qt::RightButton, {5, 5});
    EXPECT_EQ(parent.ids, std::vector<uint32_t>{2900});
}

// --- giving the focus back ---

TEST(RestoreMainFocus, TheActiveDocumentWindowOrElseTheMainFrame) {
    frame_test::FrameWorld world;
    // A widget becomes QApplication's focus widget only while its window is active, so without
    // this the checks below would fail for the wrong reason.
    ASSERT_TRUE(frame_test::activateForTest(world.frame));
    CcEditCtrl edit(&world.frame);
    edit.setGeometry(10, 40, 80, 20);
    edit.show();
    edit.setFocus();
    restoreMainFocus();
    EXPECT_EQ(QApplication::focusWidget(), &world.frame) << "no document open";

    world.open();
    QApplication::processEvents();
    CMDIChildWnd* child = world.frame.MDIGetActive();
    ASSERT_NE(child, nullptr);
    // The focus is put back into the edit field, so that the second call has something to move now
    // that a document is open.
    edit.setFocus();
    restoreMainFocus();
    QWidget* focus = QApplication::focusWidget();
    // isAncestorOf is false for the widget itself, so both the document window and a widget inside
    // it have to be accepted.
    EXPECT_TRUE(focus == child || child->isAncestorOf(focus));
}

TEST(RestoreMainFocus, PaletteControlsGiveTheFocusBackWhenDone) {
    frame_test::FrameWorld world;
    world.open();
    QApplication::processEvents();
    ASSERT_TRUE(frame_test::activateForTest(world.frame));
    CMDIChildWnd* child = world.frame.MDIGetActive();
    ASSERT_NE(child, nullptr);
    const auto focusInDocument = [&] {
        QWidget* focus = QApplication::focusWidget();
        return focus && (focus == child || child->isAncestorOf(focus));
    };

    // The controls are declared after the world and so are destroyed before its frame, which would
    // otherwise delete them as its children.
    CcEditCtrl edit(&world.frame);
    CCmdButton button(&world.frame);
    CcBitmapCheckBox check(&world.frame);
    edit.setGeometry(10, 40, 80, 20);
    button.setGeometry(100, 40, 40, 20);
    check.setGeometry(150, 40, 24, 20);
    // The casts give the braced list one element type; three different pointer types would not
    // compile in a range-for.
    for (QWidget* w : {static_cast<QWidget*>(&edit), static_cast<QWidget*>(&button),
                       static_cast<QWidget*>(&check)})
        w->show();

    struct Step {
        const char* why;
        QWidget* control;
        int key;  // 0: a click with `button`
        bool autoRepeat;
        Qt::MouseButton mouse;
        bool wantBack;
    } steps[] = {
        {"Return in the edit field", &edit, Qt::Key_Return, false, Qt::NoButton, true},
        {"keypad Enter in the edit field", &edit, Qt::Key_Enter, false, Qt::NoButton, true},
        {"held Return", &edit, Qt::Key_Return, true, Qt::NoButton, false},
        {"another key", &edit, Qt::Key_A, false, Qt::NoButton, false},
        {"a click on the command button", &button, 0, false, Qt::LeftButton, true},
        {"a click on the check box", &check, 0, false, Qt::LeftButton, true},
        {"a right click on the check box", &check, 0, false, Qt::RightButton, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.why);
        // An earlier step may have left the focus in the document. It is taken back each time and
        // checked, or a control that does nothing would pass the steps that want the focus
        // returned.
        s.control->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(s.control->hasFocus());
        if (s.key) {
            // The edit field inserts the text an event carries, not its key code, so the A key
            // brings its letter along. The Return and Enter events carry no text.
            QKeyEvent key(QEvent::KeyPress, s.key, Qt::NoModifier,
                          s.key == Qt::Key_A ? QStringLiteral("a") : QString(), s.autoRepeat);
            QApplication::sendEvent(s.control, &key);
        } else {
            barButtonMouse(*s.control, QEvent::MouseButtonPress, s.mouse, {5, 5});
            barButtonMouse(*s.control, QEvent::MouseButtonRelease, s.mouse, {5, 5});
        }
        EXPECT_EQ(focusInDocument(), s.wantBack);
    }
    // The field has had Return, Enter, a repeated Return and A by now, and exactly one letter may
    // remain.
    EXPECT_EQ(edit.text(), "a") << "only Return is swallowed";
}

}  // namespace
