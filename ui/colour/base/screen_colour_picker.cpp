/*
 * Lets a window take colours from the screen outside itself. A timer runs poll(), which grabs or
 * releases the mouse as the conditions change. While the mouse is held, eventFilter() passes
 * presses and drags to press(), which gets the colour from pickColourAt() and hands it to the
 * owner. Picking needs both a non-zero mode and a running timer, so start() and setMode() may come
 * in either order.
 */
#include "ui/colour/base/screen_colour_picker.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

namespace {

// Our pick cursor: a cross with an open centre, the hot spot in the middle.
const QCursor& pickCursor() {
    static const QCursor cursor = [] {
        QPixmap pixmap(32, 32);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setPen(QPen(Qt::white, 3));
        painter.drawLine(16, 2, 16, 12);
        painter.drawLine(16, 20, 16, 30);
        painter.drawLine(2, 16, 12, 16);
        painter.drawLine(20, 16, 30, 16);
        painter.setPen(QPen(Qt::black, 1));
        painter.drawLine(16, 2, 16, 12);
        painter.drawLine(16, 20, 16, 30);
        painter.drawLine(2, 16, 12, 16);
        painter.drawLine(20, 16, 30, 16);
        painter.drawRect(13, 13, 6, 6);
        return QCursor(pixmap, 16, 16);
    }();
    return cursor;
}

}  // namespace

ScreenColourPicker::ScreenColourPicker(QWidget& window, PickHandler onPick,
                                       std::function<void()> onLeave)
    : window_(window),
      onPick_(std::move(onPick)),
      onLeave_(std::move(onLeave)),
      poll_([this] { poll(); }) {
    window_.installEventFilter(this);
}

// The window is held by reference and must still exist here: the filter is removed and a held
// mouse is given back.
ScreenColourPicker::~ScreenColourPicker() {
    window_.removeEventFilter(this);
    release();
}

void ScreenColourPicker::setMode(int mode) {
    // A non-zero mode grabs nothing yet; the next poll() does that if its conditions hold.
    mode_ = mode;
    if (mode_ == 0) release();
}

void ScreenColourPicker::stop() {
    // The mode is kept, so a later start() would go on with it.
    poll_.stop();
    release();
}

void ScreenColourPicker::release() {
    if (!holding_) return;
    holding_ = false;
    window_.releaseMouse();
}

void ScreenColourPicker::poll() {
    const bool active = QGuiApplication::applicationState() == Qt::ApplicationActive;
    const bool outside = !window_.frameGeometry().contains(QCursor::pos());
    const bool suspended = suspended_ && suspended_();
    if (mode_ != 0 && active && outside && !suspended && window_.isVisible()) {
        if (!holding_) {
            holding_ = true;
            window_.grabMouse(pickCursor());
        }
    } else {
        release();
    }
}

bool ScreenColourPicker::excludedAt(QPoint screen) const {
    for (QWidget* control : excluded_)
        if (control && control->isVisible() &&
            QRect(control->mapToGlobal(QPoint(0, 0)), control->size()).contains(screen))
            return true;
    return false;
}

bool ScreenColourPicker::press(QPoint screen, bool left) {
    if (mode_ == 0) return false;
    if (!left) {
        // The mode ends before the callback runs, so the owner finds mode 0 and a free mouse.
        setMode(0);
        if (onLeave_) onLeave_();
        return true;
    }
    if (excludedAt(screen)) return false;
    const std::optional<PickedColour> picked = pickColourAt(screen);
    // False leaves the event unfiltered, and it goes on to the window as usual.
    if (!picked) return false;
    if (onPick_) onPick_(*picked);
    return true;
}

bool ScreenColourPicker::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &window_ || !holding_) return false;
    if (event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint at = mouse->globalPosition().toPoint();
        if (mouse->button() == Qt::RightButton) return press(at, false);
        // A left press over the window itself does not pick, although the grab can last until the
        // next poll after the cursor came back.
        if (mouse->button() == Qt::LeftButton &&
            !window_.rect().contains(mouse->position().toPoint()))
            return press(at, true);
    } else if (event->type() == QEvent::MouseMove) {
        // A left drag outside repeats the pick with each move, so the owner's colour follows the
        // cursor.
        auto* mouse = static_cast<QMouseEvent*>(event);
        if ((mouse->buttons() & Qt::LeftButton) &&
            !window_.rect().contains(mouse->position().toPoint()))
            return press(mouse->globalPosition().toPoint(), true);
    }
    return false;
}
