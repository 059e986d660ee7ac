/*
 * Runs a flat button through two flags: a mouse move makes it hot, a press on a hot button turns
 * hot into pressed, and the release clears pressed. A timer runs while the button is hot and cools
 * it once the cursor is outside. Painting takes the sunken look from the base class's down state
 * and the raised look from hot.
 */
#include "ui/controls/menu_button.h"

#include "platform/controls/system_colors.h"
#include "ui/controls/button_edges.h"
#include "ui/frame/restore_main_focus.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>

using platform::sysColor;

namespace {

// One restorer shared by the buttons of this class, created on first use so that the setter can
// run before a button exists.
std::function<void()>& menuButtonFocusRestorer() {
    static std::function<void()> restorer = &restoreMainFocus;
    return restorer;
}

}  // namespace

void CMenuButton::setMainFocusRestorer(std::function<void()> restorer) {
    menuButtonFocusRestorer() = std::move(restorer);
}

CMenuButton::CMenuButton(QWidget* parent)
    : QAbstractButton(parent), hoverTimer_([this] { onHoverTick(); }) {
    setMouseTracking(true);  // hover without a button held
    setFocusPolicy(Qt::NoFocus);
}

void CMenuButton::mouseMoveEvent(QMouseEvent* event) {
    // While pressed, the base class follows the pointer and hot stays 0, so the hover timer is not
    // restarted.
    if (pressed != 0) {
        QAbstractButton::mouseMoveEvent(event);
        return;
    }
    if (hot == 0) {
        hot = 1;
        repaint();  // the raised edge shows at once
        hoverTimer_.start(kHoverPeriodMs);
    }
}

void CMenuButton::onHoverTick() {
    // Polls the cursor's global position, so the edge goes away at the next tick after the cursor
    // leaves, up to about 100 ms later.
    if (!rect().contains(mapFromGlobal(QCursor::pos()))) {
        hot = 0;
        update();
        hoverTimer_.stop();
    }
}

void CMenuButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractButton::mousePressEvent(event);
        return;
    }
    // The base class does not see this press, so the button does not go down and no click follows.
    if (hot == 0) return;  // a press without a hover first is dropped
    hot = 0;
    hoverTimer_.stop();
    pressed = 1;
    QAbstractButton::mousePressEvent(event);
}

void CMenuButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractButton::mouseReleaseEvent(event);
        return;
    }
    pressed = 0;
    QAbstractButton::mouseReleaseEvent(event);
    // Tested after the base class has handled the release, since that is where clicked is emitted
    // and a handler may have moved the focus. An empty restorer is skipped.
    if (QApplication::focusWidget() == window() && menuButtonFocusRestorer())
        menuButtonFocusRestorer()();
}

void CMenuButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), sysColor(platform::COLOR_BTNFACE));
    const bool selected = isDown();
    // The text moves one pixel right and down while the button is down.
    const int offset = selected ? 4 : 3;
    painter.setPen(sysColor(platform::COLOR_WINDOWTEXT));
    painter.setFont(font());
    painter.drawText(QRect(offset, offset, width(), height()), Qt::AlignLeft | Qt::AlignTop,
                     text());
    if (selected) {
        drawEdgePair(painter, rect(), sysColor(platform::COLOR_BTNSHADOW),
                     sysColor(platform::COLOR_BTNHIGHLIGHT));
    } else if (hot != 0) {
        drawEdgePair(painter, rect(), sysColor(platform::COLOR_BTNHIGHLIGHT),
                     sysColor(platform::COLOR_BTNSHADOW));
    }
}
