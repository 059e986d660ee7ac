/*
 * Drives a CEditTextChip and compares what it paints, how far it scrolls, where its caret stands
 * and what the mouse selects with values worked out beforehand. Every test makes its HalfWidthEnv
 * before the box, because the box measures its characters through the environment in force. At the
 * default size of 30 a single-byte character is 15 pixels wide, and all x values follow from that.
 * Expected colours come from the two formulas written out below, and pixels are read from a
 * grabbed image. The caret and mouse tests show and activate a window first, since a widget has
 * the keyboard focus only in an active window.
 */
#include <gtest/gtest.h>
#include <QGuiApplication>
#include <QScrollBar>
#include <QStyleHints>
#include <QTest>

#include "../../frame/window_activation.h"
#include "edit_text_chip_test_support.h"
#include "platform/controls/control_clock.h"
#include "platform/controls/system_colors.h"

namespace {

using chip_test::load;
using JQ::FStroke::CharStyle;

// The box's colour rules written out again: c' = g + ((a' (c - g)) >> 16) with a' = opacity +
// (opacity >> 15); selected, c'' = c' + ((0xC0003FFF - 0xC001 c') >> 16) in 32 bits.
int blendRef(int c, int g, int opacity) {
    // Adding the top bit stretches 0xFFFF to 0x10000, so full opacity gives exactly c and zero
    // opacity exactly g. 0x8000 becomes 0x8001, a hair over one half.
    const int a = opacity + (opacity >> 15);
    return g + static_cast<int>((static_cast<int64_t>(a) * (c - g)) >> 16);
}
int lightenRef(int c) {
    // For dark colours the difference does not fit in a signed 32-bit number and wraps; the mask
    // in the return takes the wrap out again. For c = 0 the shifted value is -0x4000, which masks
    // to 0xC000. For c = 0xFFFF the difference is 0, so white stays white.
    const int64_t d = static_cast<int64_t>(0xC0003FFFLL) - 0xC001LL * c;
    const auto d32 = static_cast<int32_t>(static_cast<uint32_t>(d));
    return (c + (d32 >> 16)) & 0xFFFF;
}
QRgb high(int r, int g, int b) {
    return qRgb(r >> 8, g >> 8, b >> 8);
}

// Whether a pixel of the colour appears in the columns, and whether every pixel there lies
// between the background and that colour channel by channel.
struct InkScan {
    bool found = false;
    // One pixel outside the range clears it for good. Columns without any ink leave it true, so it
    // says something about the text only together with found.
    bool between = true;
};
InkScan scanInk(const QImage& img, int x0, int x1, int h, QRgb bg, QRgb ink) {
    InkScan s;
    for (int y = 0; y < h; ++y) {
        for (int x = x0; x < x1; ++x) {
            const QRgb p = img.pixel(x, y);
            if (p == ink) s.found = true;
            auto inside = [](int v, int a, int b) {
                return v >= std::min(a, b) && v <= std::max(a, b);
            };
            if (!inside(qRed(p), qRed(bg), qRed(ink)) ||
                !inside(qGreen(p), qGreen(bg), qGreen(ink)) ||
                !inside(qBlue(p), qBlue(bg), qBlue(ink)))
                s.between = false;
        }
    }
    return s;
}

TEST(EditTextChipDraw, HalfOpaqueRedOnWhiteAndItsSelection) {
    chip_test::HalfWidthEnv env;
    CEditTextChip box;
    box.resize(200, 60);
    load(box, "MM");
    CharStyle red;
    red.colour = {0xFFFF, 0, 0, 0xFFFF};
    red.opacity = 0x8000;
    red.sameMask = JQ::FStroke::styleColour | JQ::FStroke::styleOpacity;
    box.applyStyle(0, 2, red);
    // Blending 0 over 0xFFFF at 0x8000 gives 0x7FFE: the product shifts down to -32769, as the
    // shift rounds towards minus infinity. The ink expected on white is therefore (255, 127, 127).
    const int g = blendRef(0, 0xFFFF, 0x8000);
    const QRgb white = qRgb(255, 255, 255);
    const QRgb ink = high(0xFFFF, g, g);
    ASSERT_NE(ink, white);
    // Advances of 15 from the environment: character 0 spans x 0..15, character 1 15..30.
    QImage img = chip_test::grabbed(box);
    InkScan plain = scanInk(img, 0, 15, 45, white, ink);
    EXPECT_TRUE(plain.found);
    EXPECT_TRUE(plain.between);

    box.setSelection(1, 2, false);
    img = chip_test::grabbed(box);
    const QColor hl = platform::sysColor(platform::COLOR_HIGHLIGHT);
    // Green and blue go from 0x7FFE to 0xDFFF, three quarters of the way to 0xFFFF, so the
    // selected ink is (255, 223, 223).
    const QRgb lit = high(lightenRef(0xFFFF), lightenRef(g), lightenRef(g));
    EXPECT_EQ(img.pixel(16, 0), hl.rgb()) << "the highlight starts at character 1's x";
    EXPECT_EQ(img.pixel(29, 0), hl.rgb());
    EXPECT_EQ(img.pixel(30, 0), white) << "and ends at the total advance";
    EXPECT_EQ(img.pixel(14, 0), white);
    const InkScan selected = scanInk(img, 15, 30, 30, hl.rgb(), lit);
    EXPECT_TRUE(selected.found) << "selected ink is lightened three quarters to white";
    EXPECT_EQ(lightenRef(0), 0xC000);
    EXPECT_EQ(lightenRef(0xFFFF), 0xFFFF);

    box.setBackground(0x000000);
    box.setSelection(0, 0, false);
    img = chip_test::grabbed(box);
    const int onBlack = blendRef(0xFFFF, 0, 0x8000);
    EXPECT_TRUE(scanInk(img, 0, 15, 45, qRgb(0, 0, 0), high(onBlack, 0, 0)).found);
    EXPECT_EQ(img.pixel(199, 59), qRgb(0, 0, 0));
}

TEST(EditTextChipDraw, DisabledIsButtonFaceAndFlagsZeroDrawTheDefaults) {
    chip_test::HalfWidthEnv env;
    CEditTextChip box;
    box.resize(120, 50);
    load(box, "Ag");
    CharStyle odd;
    odd.colour = {0xFFFF, 0, 0xFFFF, 0xFFFF};
    odd.size = 20;
    odd.italic = 1;
    odd.spacing = 9;
    odd.face = "IPAGothic";
    odd.sameMask = -1;
    box.applyStyle(0, 2, odd);
    box.setLayoutFlags(0);

    CEditTextChip reference;  // the same codes in the default style
    reference.resize(120, 50);
    load(reference, "Ag");
    EXPECT_EQ(chip_test::grabbed(box), chip_test::grabbed(reference));
    box.setLayoutFlags(-1);
    // With all flags set the styles show again: flags of 0 change only the drawing, and the
    // characters keep their stored styles.
    EXPECT_NE(chip_test::grabbed(box), chip_test::grabbed(reference));

    box.setEnabled(false);
    QImage face(120, 50, QImage::Format_RGB32);
    face.fill(platform::sysColor(platform::COLOR_BTNFACE));
    EXPECT_EQ(chip_test::grabbed(box), face);
}

TEST(EditTextChipScroll, FollowsTheCaretWithAMarginOfFifty) {
    chip_test::HalfWidthEnv env;
    CEditTextChip box;
    box.resize(200, 60);
    load(box, std::string(40, 'n'));  // 40 x 15 = 600 pixels
    EXPECT_FALSE(box.scrollBar()->isHidden());
    EXPECT_EQ(box.scrollBar()->maximum(), 400);
    struct {
        int caret;
        int want;
        const char* why;
    } const steps[] = {
        {20, 150, "300 beyond 0 + 200: 300 + 50 - 200"},
        {12, 150, "180 inside 150..350: stays"},
        {5, 25, "75 before 150: 75 - 50"},
        {2, 25, "30 inside: stays"},
        {1, 0, "15 before 25: 15 - 50 is not positive"},
        {40, 400, "600 + 50 - 200 is limited to 400"},
    };
    // The order of the rows matters, since each one starts from the scroll position the row before
    // it left. The first counts on position 0, where the caret at 0 set by load leaves the view.
    for (const auto& s : steps) {
        box.setSelection(s.caret, s.caret, false);
        EXPECT_EQ(box.scrollPosition(), s.want) << s.why;
    }
    // The bar's own steps: a line is 16 pixels, a page half the width.
    box.scrollBar()->setValue(100);
    box.scrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(box.scrollPosition(), 116);
    box.scrollBar()->triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(box.scrollPosition(), 16);
    box.scrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(box.scrollPosition(), 400);

    // The bar stands at 400 here, so removing all the text also has to bring the view back to 0.
    box.setSelection(0, 40, false);
    box.deleteSelection();
    EXPECT_EQ(box.scrollPosition(), 0);
    EXPECT_TRUE(box.scrollBar()->isHidden()) << "a text that fits hides the bar";
}

TEST(EditTextChipCaret, BlinksOnTheControlClockAndAnswersTheInputMethod) {
    chip_test::HalfWidthEnv env;
    platform::ManualControlClock clock;
    QWidget window;
    window.resize(240, 80);
    auto* box = new CEditTextChip(&window);
    box->setGeometry(0, 0, 200, 60);
    window.show();
    ASSERT_TRUE(frame_test::activateForTest(window));
    EXPECT_EQ(box->caretRect(), QRect(0, 0, 1, 30)) << "an empty box: the typing size at x 0";
    load(*box, "ABCD", 3);
    CharStyle tall;
    tall.size = 40;
    tall.sameMask = JQ::FStroke::styleSize;
    box->applyStyle(0, 1, tall);
    box->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(box->hasFocus());
    // Advances 20, 15, 15: the caret at 3 stands at x 50, as tall as the tallest character.
    EXPECT_EQ(box->caretRect(), QRect(50, 0, 1, 40));
    EXPECT_EQ(box->inputMethodQuery(Qt::ImCursorRectangle).toRect(), QRect(50, 0, 1, 40));
    QTest::keyClick(box, Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(box->caretRect().x(), 35) << "shift+left from 3 draws the caret at 2";

    const QImage on = chip_test::grabbed(*box);
    EXPECT_TRUE(box->caretShown());
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    // The flash time is a whole cycle of on and off, so half of it hides the caret and the other
    // half shows it again. A platform that does not blink reports 0 or less, and then there is
    // nothing to compare.
    if (flash > 0) {
        clock.advance(flash / 2);
        const QImage off = chip_test::grabbed(*box);
        EXPECT_NE(on.pixel(35, 20), off.pixel(35, 20)) << "the caret column is inverted";
        EXPECT_EQ(on.pixel(36, 20), off.pixel(36, 20));
        clock.advance(flash / 2);
        EXPECT_EQ(chip_test::grabbed(*box), on);
    }
}

TEST(EditTextChipMouse, APressFocusesFirstThenPlacesTheCaret) {
    chip_test::HalfWidthEnv env;
    QWidget window;
    window.resize(240, 80);
    auto* other = new QWidget(&window);
    other->setFocusPolicy(Qt::StrongFocus);
    other->setGeometry(0, 70, 10, 10);
    auto* box = new CEditTextChip(&window);
    box->setGeometry(0, 0, 200, 60);
    load(*box, "ABCD", 0);
    window.show();
    ASSERT_TRUE(frame_test::activateForTest(window));
    // The focus is put elsewhere first, so that the click below finds the box without it and only
    // its focusing effect is seen.
    other->setFocus();
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(40, 10));
    EXPECT_TRUE(box->hasFocus());
    EXPECT_EQ(box->selectionEnd(), 0) << "the first press only gives the focus";
    // x 40: characters at 0, 15, 30; 40 < 30 + 7 fails, 40 < 45 + 7 holds: index 3.
    QTest::mousePress(box, Qt::LeftButton, {}, QPoint(40, 10));
    EXPECT_EQ(box->selectionEnd(), 3);
    // By the same rule x 5 is left of 0 + 7 and gives index 0. The start stays at 3 as the anchor,
    // so a selection made backwards has its start above its end.
    QTest::mouseMove(box, QPoint(5, 10));
    QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(5, 10));
    EXPECT_EQ(box->selectionStart(), 3);
    EXPECT_EQ(box->selectionEnd(), 0) << "a drag moves the end";
}

}  // namespace
