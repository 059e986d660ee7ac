/*
 * Runs the spin as a small state machine around pressedPart. A press chooses the part, moves
 * either drag the value or change which button is held, the timer repeats steps, and the release
 * ends it all. Clicks, repeats and drags each clamp the value, write the buddy's text and then
 * notify the parent, so a listener finds both up to date. Painting reads the same pressedPart to
 * show what is held.
 */
#include "ui/controls/spin_custom.h"

#include "platform/controls/control_id.h"
#include "platform/controls/system_colors.h"
#include "ui/controls/button_edges.h"
#include "ui/controls/spin_cursor.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

using platform::sysColor;

FCustomSpin::FCustomSpin(QWidget* parent, uint32_t controlId)
    : QWidget(parent), controlId_(controlId), repeatTimer_([this] { onRepeatTick(); }) {
    platform::setControlId(*this, static_cast<int>(controlId));
    setMouseTracking(true);  // the cursor changes over the grip without a button held
}

void FCustomSpin::setBuddy(QLineEdit* buddy) {
    buddy_ = buddy;
}

void FCustomSpin::sendNotify(uint32_t code) {
    platform::SpinNotify record;
    record.hdr.window = this;
    record.hdr.controlId = controlId_;
    record.hdr.code = code;
    record.value = value;
    record.minimum = minimum;
    record.maximum = maximum;
    record.step = step;
    record.shiftStep = shiftStep;
    platform::sendNotifyToParent(this, record.hdr);
}

void FCustomSpin::setPressedPart(int32_t part) {
    pressedPart = part;
    repaint();
}

// The QPointer becomes null when the edit field is destroyed, so the spin may outlive its buddy.
void FCustomSpin::updateBuddyText() {
    if (buddy_ != nullptr) buddy_->setText(QString::number(value));
}

// For height 21, a is (21 - 5) / 2 = 8: up takes rows 0 to 7, row 8 is the dividing line, the grip
// takes 9 to 13 and down 13 to 20.
FCustomSpin::Rows FCustomSpin::rowsFor(int height) {
    const int a = (height - (height + 4) / 5) / 2;
    return Rows{a, a + 1, height - a, height - a};
}

int32_t FCustomSpin::partAt(int x, int y, bool gripFirst) const {
    if (x < 0 || x >= width() || y < 0 || y >= height()) return kPartNone;
    const Rows rows = rowsFor(height());
    if (gripFirst && y >= rows.gripTop && y <= rows.gripBottom) return kPartGrip;
    if (y < rows.upEnd) return kPartUp;
    if (y >= rows.downTop) return kPartDown;
    return kPartNone;
}

// A maximum below the minimum would break std::clamp's precondition; the upper bound is raised so
// that the result is then the minimum.
int32_t FCustomSpin::clampValue(int64_t v) const {
    // Near the int limits value + step and the drag product need more than 32 bits.
    return static_cast<int32_t>(std::clamp<int64_t>(v, minimum, std::max(minimum, maximum)));
}

// The notification goes out even when the value already stood at its limit and did not change.
void FCustomSpin::stepValue(bool up, bool shift) {
    const int64_t by = shift ? shiftStep : step;
    value = clampValue(up ? int64_t{value} + by : int64_t{value} - by);
    updateBuddyText();
    sendNotify(up ? kSteppedUp : kSteppedDown);
}

void FCustomSpin::press(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    holdsCapture_ = true;
    const QPoint p = event->position().toPoint();
    const bool shift = event->modifiers().testFlag(Qt::ShiftModifier);
    const int32_t part = partAt(p.x(), p.y(), true);
    if (part == kPartGrip) {
        setPressedPart(kPartGrip);
        dragStartValue = value;
        dragStartY = p.y();
        sendNotify(kGripPressed);
        return;
    }
    if (part == kPartUp || part == kPartDown) {
        setPressedPart(part);
        stepValue(part == kPartUp, shift);
    }
    // The grip returned above, so it never starts the repeat. A press on the dividing row does
    // start it, and stepping begins once the pointer slides onto a button.
    repeatCount = 0;
    repeatTimer_.start(kRepeatPeriodMs);
}

void FCustomSpin::mousePressEvent(QMouseEvent* event) {
    press(event);
}

void FCustomSpin::mouseDoubleClickEvent(QMouseEvent* event) {
    press(event);
}

void FCustomSpin::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    if (!holdsCapture_) {
        setCursorFor(p.x(), p.y());
        return;
    }
    if (pressedPart == kPartGrip) {
        lastDragY = p.y();
        const int64_t by = event->modifiers().testFlag(Qt::ShiftModifier) ? shiftStep : step;
        // Measured from the press, not the last move, so clamping loses no distance. From value
        // 100 at y 50, moving to y 47 gives 103 with step 1, or 130 with a Shift step of 10.
        value = clampValue(int64_t{dragStartValue} + (int64_t{dragStartY} - p.y()) * by);
        updateBuddyText();
        sendNotify(kDragged);
        return;
    }
    const int32_t part = partAt(p.x(), p.y(), false);
    // Leaving the buttons pauses the repeat without stopping the timer; coming back resumes it.
    const int32_t follow = part == kPartUp || part == kPartDown ? part : kPartNone;
    if (follow != pressedPart) setPressedPart(follow);
}

void FCustomSpin::mouseReleaseEvent(QMouseEvent* event) {
    if (!holdsCapture_ || event->button() != Qt::LeftButton) return;
    holdsCapture_ = false;
    const QPoint p = event->position().toPoint();
    // The cursor is left alone while the button is held, so it is brought up to date here.
    setCursorFor(p.x(), p.y());
    // Sent before the part is cleared, so the parent can still read which part was held.
    sendNotify(kReleased);
    setPressedPart(kPartNone);
    repeatTimer_.stop();
}

void FCustomSpin::setCursorFor(int x, int y) {
    if (partAt(x, y, true) == kPartGrip)
        setCursorResource(*this, kVerticalDragCursorId);
    else
        setArrowCursor(*this);
}

void FCustomSpin::onRepeatTick() {
    // Ticks 1 to 9 only wait; from the tenth on, each one steps. Falling back to the delay count
    // keeps the counter bounded without a new pause.
    if (++repeatCount > 10000) repeatCount = kRepeatDelayTicks;
    if (repeatCount < kRepeatDelayTicks) return;
    if (pressedPart != kPartUp && pressedPart != kPartDown) return;
    const bool shift = QGuiApplication::keyboardModifiers().testFlag(Qt::ShiftModifier);
    stepValue(pressedPart == kPartUp, shift);
}

namespace {

// A small button of the spin: face, raised or sunken edges, and a three-row arrow head.
void spinDrawButton(QPainter& painter, QRect r, bool sunken, bool pointsUp) {
    if (r.width() <= 0 || r.height() <= 0) return;
    const QColor face = sysColor(platform::COLOR_BTNFACE);
    const QColor light = sysColor(platform::COLOR_BTNHIGHLIGHT);
    const QColor shadow = sysColor(platform::COLOR_BTNSHADOW);
    painter.fillRect(r, face);
    const int l = r.left();
    const int t = r.top();
    const int w = r.width();
    const int h = r.height();
    if (sunken)
        drawEdgePair(painter, r, shadow, QColor());
    else
        drawEdgePair(painter, r, light, shadow);
    const int shift = sunken ? 1 : 0;
    const int cx = l + (w - 1) / 2 + shift;
    const int cy = t + (h - 1) / 2 + shift;
    for (int row = 0; row < 3; ++row) {
        // Row widths are 1, 3, 5 pointing up and 5, 3, 1 pointing down.
        const int half = pointsUp ? row : 2 - row;
        painter.fillRect(cx - half, cy - 1 + row, 2 * half + 1, 1, Qt::black);
    }
}

}  // namespace

void FCustomSpin::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const int w = width();
    const int h = height();
    const Rows rows = rowsFor(h);
    const QColor face = sysColor(platform::COLOR_BTNFACE);
    const QColor shadow = sysColor(platform::COLOR_BTNSHADOW);
    painter.fillRect(rect(), face);
    drawEdgePair(painter, rect(), shadow, Qt::black);
    painter.fillRect(1, rows.upEnd, w - 2, 1, Qt::black);  // between the up button and the grip
    painter.fillRect(1, rows.gripTop, w - 2, rows.gripBottom - rows.gripTop + 1,
                     pressedPart == kPartGrip ? shadow : face);
    spinDrawButton(painter, QRect(1, 1, w - 2, rows.upEnd - 2), pressedPart == kPartUp, true);
    // Starts one row below downTop, since that shared row is painted as part of the grip.
    spinDrawButton(painter, QRect(1, rows.downTop + 1, w - 2, h - rows.downTop - 2),
                   pressedPart == kPartDown, false);
}
