/*
 * Drives a spin control with mouse events and a hand-advanced clock, then checks its value, its
 * buddy edit, its notifications and its pixels. A press steps the value and starts the repeat,
 * which moves on only when a test advances the clock, so timing is exact and nothing waits. The
 * parent keeps a list of codes with values plus the latest full record. Painting is compared with
 * an image drawn here from the same geometry.
 */
#include "ui/controls/spin_custom.h"

#include "platform/controls/control_clock.h"
#include "platform/controls/system_colors.h"
#include "ui/controls/spin_cursor.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>

#include <limits>
#include <vector>

namespace {

struct SpinEvent {
    uint32_t code;
    int32_t value;
    // Lets whole event lists be compared at once, so a missing, extra or misplaced notification
    // fails the test.
    bool operator==(const SpinEvent&) const = default;
};

class SpinRecordingParent : public QWidget, public platform::NotifyReceiver {
  public:
    void onNotify(uint32_t id, const platform::NotifyHeader& hdr) override {
        // Returns before the cast if the record is of another kind.
        ASSERT_EQ(hdr.kind, platform::NotifyKind::Spin);
        const auto& record = platform::notifyRecord<platform::SpinNotify>(hdr);
        EXPECT_EQ(id, 3778u);
        EXPECT_EQ(hdr.controlId, 3778u);
        events.push_back({hdr.code, record.value});
        last = record;
    }
    std::vector<SpinEvent> events;
    // Meaningful only after a first notification; tests read it once they have caused one.
    platform::SpinNotify last;
};

// A spin of 16 x 20 pixels: up rows 0..7, grip rows 9..12, down rows 12..19.
struct SpinFixture {
    SpinFixture() {
        parent.resize(80, 40);
        spin.setGeometry(60, 0, 16, 20);
        edit.setGeometry(0, 0, 60, 20);
        spin.setBuddy(&edit);
    }
    // Declared first, so the clock exists before the spin is built and is still there when the
    // spin is destroyed.
    platform::ManualControlClock clock;
    SpinRecordingParent parent;
    QLineEdit edit{&parent};
    FCustomSpin spin{&parent, 3778};
};

// Rows well inside each part of the 20-pixel spin. Row 12 is avoided because the grip and the down
// button share it.
constexpr int kUpY = 3;
constexpr int kGripY = 10;
constexpr int kDownY = 16;

// These events carry their own modifiers and leave the application's keyboard state alone. QTest
// events update that state, so the tests that hold Shift through a repeat press with QTest
// instead.
void spinMouse(QWidget& w, QEvent::Type type, int y, Qt::KeyboardModifiers mods = {}) {
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(8, y), w.mapToGlobal(QPointF(8, y)), button, held, mods);
    QApplication::sendEvent(&w, &event);
}

TEST(CustomSpin, PartRowsFollowTheHeight) {
    struct Case {
        int height, upEnd, gripTop, gripBottom, downTop;
    };
    // a = (h - ceil(h / 5)) / 2 worked by hand.
    for (const Case c : {Case{20, 8, 9, 12, 12}, Case{16, 6, 7, 10, 10}, Case{10, 4, 5, 6, 6},
                         Case{7, 2, 3, 5, 5}, Case{23, 9, 10, 14, 14}}) {
        const FCustomSpin::Rows rows = FCustomSpin::rowsFor(c.height);
        EXPECT_EQ(rows.upEnd, c.upEnd) << c.height;
        EXPECT_EQ(rows.gripTop, c.gripTop) << c.height;
        EXPECT_EQ(rows.gripBottom, c.gripBottom) << c.height;
        EXPECT_EQ(rows.downTop, c.downTop) << c.height;
    }

    SpinFixture f;
    for (int y = 0; y < 20; ++y) {
        // On a press the shared row 12 goes to the grip, and row 8, the dividing line, belongs to
        // nothing.
        const int32_t pressPart = y <= 7    ? FCustomSpin::kPartUp
                                  : y == 8  ? FCustomSpin::kPartNone
                                  : y <= 12 ? FCustomSpin::kPartGrip
                                            : FCustomSpin::kPartDown;
        // During a move the grip does not count as a part, so rows 8 to 11 give none and row 12
        // falls to the down button.
        const int32_t movePart = y <= 7    ? FCustomSpin::kPartUp
                                 : y <= 11 ? FCustomSpin::kPartNone
                                           : FCustomSpin::kPartDown;
        EXPECT_EQ(f.spin.partAt(8, y, true), pressPart) << y;
        EXPECT_EQ(f.spin.partAt(8, y, false), movePart) << y;
    }
    // Columns run from 0 to 15, so x = 16 is the first one outside.
    EXPECT_EQ(f.spin.partAt(16, 3, true), FCustomSpin::kPartNone);
}

TEST(CustomSpin, ShiftClickStopsAtTheMaximumAndHoldingRepeatsFrom500Ms) {
    SpinFixture f;
    f.spin.value = 250;
    QTest::mousePress(&f.spin, Qt::LeftButton, Qt::ShiftModifier, QPoint(8, kUpY));
    EXPECT_EQ(f.spin.value, 255);
    EXPECT_EQ(f.edit.text(), QStringLiteral("255"));
    // 250 + 10 is cut to 255. The parent is told even when the limit cuts the step, and the
    // repeats below notify although the value no longer changes.
    EXPECT_EQ(f.parent.events, (std::vector<SpinEvent>{{1, 255}}));
    EXPECT_EQ(f.parent.last.minimum, 0);
    EXPECT_EQ(f.parent.last.maximum, 255);
    EXPECT_EQ(f.parent.last.step, 1);
    EXPECT_EQ(f.parent.last.shiftStep, 10);
    EXPECT_EQ(f.parent.last.hdr.window, &f.spin);
    EXPECT_EQ(f.spin.pressedPart, FCustomSpin::kPartUp);

    f.clock.advance(499);
    EXPECT_EQ(f.parent.events.size(), 1u) << "nothing repeats before 500 ms";
    f.clock.advance(1);
    // The first repeat came at 500 ms and later ones come every 50 ms, so this adds two, at 550
    // and 600.
    f.clock.advance(100);
    EXPECT_EQ(f.parent.events, (std::vector<SpinEvent>{{1, 255}, {1, 255}, {1, 255}, {1, 255}}));

    QTest::mouseRelease(&f.spin, Qt::LeftButton, Qt::NoModifier, QPoint(8, kUpY));
    EXPECT_EQ(f.parent.events.back(), (SpinEvent{4, 255}));
    EXPECT_EQ(f.spin.pressedPart, FCustomSpin::kPartNone);
    EXPECT_FALSE(f.spin.repeatTimerActive());
    f.clock.advance(1000);
    // Four steps and one release make five; a timer left running would add more.
    EXPECT_EQ(f.parent.events.size(), 5u);
}

TEST(CustomSpin, ClicksAndRepeatsStepEachWay) {
    struct Case {
        const char* what;
        int y;
        bool doubleClick;
        int32_t start;
        std::vector<int32_t> afterPressThen500Then600;
        uint32_t code;
    };
    const Case cases[] = {
        {"up", kUpY, false, 100, {101, 102, 104}, 1},
        {"down", kDownY, false, 100, {99, 98, 96}, 5},
        {"double click up", kUpY, true, 100, {101, 102, 104}, 1},
        {"down stops at the minimum", kDownY, false, 1, {0, 0, 0}, 5},
    };
    for (const Case& c : cases) {
        SpinFixture f;
        f.spin.value = c.start;
        // Qt delivers the second press of a quick pair as a double click, so the spin has to treat
        // it as a press or fast clicking would lose every other step.
        if (c.doubleClick)
            spinMouse(f.spin, QEvent::MouseButtonDblClick, c.y);
        else
            spinMouse(f.spin, QEvent::MouseButtonPress, c.y);
        EXPECT_EQ(f.spin.value, c.afterPressThen500Then600[0]) << c.what;
        f.clock.advance(500);
        EXPECT_EQ(f.spin.value, c.afterPressThen500Then600[1]) << c.what;
        f.clock.advance(100);
        EXPECT_EQ(f.spin.value, c.afterPressThen500Then600[2]) << c.what;
        EXPECT_EQ(f.edit.text(), QString::number(c.afterPressThen500Then600[2])) << c.what;
        for (const SpinEvent& e : f.parent.events) EXPECT_EQ(e.code, c.code) << c.what;
        // One press and three repeats. This is checked before the release, which would add its own
        // code 4.
        EXPECT_EQ(f.parent.events.size(), 4u) << c.what;
        spinMouse(f.spin, QEvent::MouseButtonRelease, c.y);
    }
}

TEST(CustomSpin, RepeatReadsShiftFromTheKeyboardAtEachTick) {
    SpinFixture f;
    f.spin.value = 100;
    QTest::mousePress(&f.spin, Qt::LeftButton, Qt::ShiftModifier, QPoint(8, kUpY));
    EXPECT_EQ(f.spin.value, 110);
    f.clock.advance(500);
    EXPECT_EQ(f.spin.value, 120) << "Shift still held";
    // The mouse stays down and only the key changes. The next tick adds 1 instead of 10, so the
    // step size is not fixed at the press.
    QTest::keyRelease(&f.spin, Qt::Key_Shift);
    f.clock.advance(50);
    EXPECT_EQ(f.spin.value, 121) << "Shift let go";
    QTest::mouseRelease(&f.spin, Qt::LeftButton, Qt::NoModifier, QPoint(8, kUpY));
}

TEST(CustomSpin, RepeatPausesOffTheButtonAndResumesOnIt) {
    SpinFixture f;
    f.spin.value = 10;
    QTest::mousePress(&f.spin, Qt::LeftButton, Qt::NoModifier, QPoint(8, kUpY));
    QTest::mouseMove(&f.spin, QPoint(8, kGripY));  // held: the grip is no button
    EXPECT_EQ(f.spin.pressedPart, FCustomSpin::kPartNone);
    f.clock.advance(1000);
    // Only the step from the press has happened, since ticks off the buttons do nothing.
    EXPECT_EQ(f.spin.value, 11);
    QTest::mouseMove(&f.spin, QPoint(8, kUpY));
    EXPECT_EQ(f.spin.pressedPart, FCustomSpin::kPartUp);
    // Coming back needs no new 500 ms wait: one 50 ms tick gives exactly one step, and the move
    // itself gives none.
    f.clock.advance(50);
    EXPECT_EQ(f.spin.value, 12);
    QTest::mouseMove(&f.spin, QPoint(8, kDownY));  // over the other button it steps down
    f.clock.advance(50);
    EXPECT_EQ(f.spin.value, 11);
    QTest::mouseRelease(&f.spin, Qt::LeftButton, Qt::NoModifier, QPoint(8, kDownY));
}

TEST(CustomSpin, GripDragMovesOneStepPerPixelWithinTheLimits) {
    SpinFixture f;
    f.spin.value = 40;
    f.spin.step = 2;
    QTest::mousePress(&f.spin, Qt::LeftButton, Qt::NoModifier, QPoint(8, kGripY));
    EXPECT_EQ(f.spin.pressedPart, FCustomSpin::kPartGrip);
    EXPECT_FALSE(f.spin.repeatTimerActive());
    QTest::mouseMove(&f.spin, QPoint(8, kGripY - 3));
    EXPECT_EQ(f.spin.value, 46);
    EXPECT_EQ(f.edit.text(), QStringLiteral("46"));
    // A drag counts from the press row and the value held then, not from the previous move: 40 -
    // 30 * 2 = -20, cut to 0. The pointer is below the widget here, and the drag goes on.
    QTest::mouseMove(&f.spin, QPoint(8, kGripY + 30));
    EXPECT_EQ(f.spin.value, 0);
    EXPECT_EQ(f.spin.lastDragY, kGripY + 30);
    // Again from the press, 40 + 2 * 10 = 60. Counting from the last row would give 0 + 32 * 10,
    // cut to 255. spinMouse is needed because QTest::mouseMove takes no modifiers.
    spinMouse(f.spin, QEvent::MouseMove, kGripY - 2, Qt::ShiftModifier);  // 2 x Shift step 10
    EXPECT_EQ(f.spin.value, 60);
    QTest::mouseRelease(&f.spin, Qt::LeftButton, Qt::NoModifier, QPoint(8, kGripY - 2));
    EXPECT_EQ(f.parent.events,
              (std::vector<SpinEvent>{{2, 40}, {3, 46}, {3, 0}, {3, 60}, {4, 60}}));
    EXPECT_EQ(f.spin.pressedPart, FCustomSpin::kPartNone);
}

TEST(CustomSpin, StepsAndDragsNearTheIntLimitsClampInsteadOfWrapping) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    struct Case {
        const char* what;
        int32_t value, step;
        // A negative row marks a case without a drag, so a drag in this table cannot end above row
        // 0; the highest used is 10 - 9 = 1.
        int pressY, moveY;  // moveY < 0: no drag
        int32_t expected;
    };
    // Sums and products both have to be formed in more than 32 bits before clamping. Four pixels
    // times 2^30 is 2^32, which would wrap to 0 in 32 bits and leave the value unmoved.
    const Case cases[] = {
        {"up past the int maximum", kMax - 1, 10, kUpY, -1, kMax},
        {"down past the int minimum", kMin + 1, 10, kDownY, -1, kMin},
        {"drag up by a product past 32 bits", 0, 1 << 30, kGripY, kGripY - 4, kMax},
        {"drag down by a product past 32 bits", 0, 1 << 30, kGripY, kGripY + 9, kMin},
        {"drag from the maximum", kMax, kMax, kGripY, kGripY - 9, kMax},
    };
    for (const Case& c : cases) {
        SpinFixture f;
        f.spin.minimum = kMin;
        f.spin.maximum = kMax;
        f.spin.value = c.value;
        f.spin.step = c.step;
        QTest::mousePress(&f.spin, Qt::LeftButton, Qt::NoModifier, QPoint(8, c.pressY));
        if (c.moveY >= 0) QTest::mouseMove(&f.spin, QPoint(8, c.moveY));
        EXPECT_EQ(f.spin.value, c.expected) << c.what;
        QTest::mouseRelease(&f.spin, Qt::LeftButton, Qt::NoModifier, QPoint(8, c.pressY));
    }
}

TEST(CustomSpin, GripShowsTheVerticalDragCursor) {
    SpinFixture f;
    spinMouse(f.spin, QEvent::MouseMove, kGripY);  // no button: hover
    EXPECT_EQ(f.spin.cursor().shape(), Qt::BitmapCursor);
    // Bitmap cursors all share one shape value, so the hot spot is compared as well.
    EXPECT_EQ(f.spin.cursor().hotSpot(), cursorResource(kVerticalDragCursorId).hotSpot());
    spinMouse(f.spin, QEvent::MouseMove, kUpY);
    EXPECT_EQ(f.spin.cursor().shape(), Qt::ArrowCursor);
    EXPECT_TRUE(f.parent.events.empty());
}

// The spin drawn from its geometry at 16 x 20: shadow top and left edges, black right and bottom
// edges, a black line on row 8, the grip rows 9..12, the up button on rows 1..6 and the down
// button on rows 13..18, columns 1..14, each with a three-row arrow centred on column 7.
QImage spinReference(int32_t pressed) {
    const QColor face = platform::sysColor(platform::COLOR_BTNFACE);
    const QColor light = platform::sysColor(platform::COLOR_BTNHIGHLIGHT);
    const QColor shadow = platform::sysColor(platform::COLOR_BTNSHADOW);
    QImage image(16, 20, QImage::Format_RGB32);
    const auto put = [&](int x, int y, const QColor& c) { image.setPixel(x, y, c.rgb()); };
    image.fill(face);
    for (int x = 0; x < 16; ++x) put(x, 0, shadow);
    for (int y = 0; y < 20; ++y) put(0, y, shadow);
    // Order decides the corners: the black right and bottom edges come after the shadow edges and
    // take the top right and bottom left pixels.
    for (int y = 0; y < 20; ++y) put(15, y, Qt::black);
    for (int x = 0; x < 16; ++x) put(x, 19, Qt::black);
    for (int x = 1; x <= 14; ++x) put(x, 8, Qt::black);
    for (int y = 9; y <= 12; ++y)
        for (int x = 1; x <= 14; ++x) put(x, y, pressed == FCustomSpin::kPartGrip ? shadow : face);
    const auto button = [&](int top, int bottom, bool sunken, bool up) {
        for (int x = 1; x <= 14; ++x) {
            put(x, top, sunken ? shadow : light);
            if (!sunken) put(x, bottom, shadow);
        }
        for (int y = top; y <= bottom; ++y) {
            put(1, y, sunken ? shadow : light);
            if (!sunken) put(14, y, shadow);
        }
        // The left column has just painted this corner light, so it is set back to shadow. A
        // sunken button has no bottom or right edge and does not need it.
        if (!sunken) put(1, bottom, shadow);
        // A pressed button moves its arrow one pixel right and down. For the up button the centre
        // goes from (7, 3) to (8, 4), with (1 + 6) / 2 = 3.
        const int cx = 7 + (sunken ? 1 : 0);
        const int cy = (top + bottom) / 2 + (sunken ? 1 : 0);
        // Row widths from top to bottom: 1, 3, 5 points up and 5, 3, 1 points down. Halving
        // truncates, so width 5 covers -2 to 2 and width 1 just the centre.
        const int widths[3] = {up ? 1 : 5, 3, up ? 5 : 1};
        for (int row = 0; row < 3; ++row)
            for (int dx = -widths[row] / 2; dx <= widths[row] / 2; ++dx)
                put(cx + dx, cy - 1 + row, Qt::black);
    };
    button(1, 6, pressed == FCustomSpin::kPartUp, true);
    button(13, 18, pressed == FCustomSpin::kPartDown, false);
    return image;
}

TEST(CustomSpin, PaintsItsPartsInEachState) {
    // One spin goes through all the states, so a mark left over from the state before would show
    // as a difference.
    SpinFixture f;
    for (const int32_t part : {FCustomSpin::kPartNone, FCustomSpin::kPartUp, FCustomSpin::kPartGrip,
                               FCustomSpin::kPartDown}) {
        f.spin.setPressedPart(part);
        // QImage equality also compares the pixel format, so the grab is converted to that of the
        // reference.
        const QImage grabbed = f.spin.grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(grabbed, spinReference(part)) << "pressed part " << part;
    }
}

}  // namespace
