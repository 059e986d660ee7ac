/*
 * Draws a push button from a two-state picture and settles on mouse release whether it latches or
 * drops its tool. In drag mode a left release over a grid slot copies the picture there and
 * notifies the parent, and the button does not latch itself. Otherwise a left release over a
 * latching button keeps it pressed until its owner calls setPressed.
 */
#include "ui/panel/buttons/cc_cmd_button.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

#include "platform/controls/control_id.h"
#include "platform/controls/control_notify.h"
#include "ui/controls/bars/button_bitmaps.h"
#include "ui/frame/restore_main_focus.h"

CcCmdButton::CcCmdButton(QWidget* parent, int32_t controlId)
    : QAbstractButton(parent), controlId_(controlId) {
    platform::setControlId(*this, controlId);
    setFocusPolicy(Qt::NoFocus);
}

void CcCmdButton::setBitmap(int32_t id) {
    if (id == bitmapId_) return;
    bitmapId_ = id;
    update();
}

void CcCmdButton::setPressed(bool pressed) {
    if (pressed == pressed_) return;
    pressed_ = pressed;
    update();
}

CcCmdButton* CcCmdButton::dropTargetAt(const QPoint& globalPos) const {
    QWidget* under = QApplication::widgetAt(globalPos);
    auto* target = dynamic_cast<CcCmdButton*>(under);
    if (!target || target->parentWidget() != parentWidget()) return nullptr;
    const int32_t id = target->controlId();
    return id >= kFirstDropSlotId && id <= kLastDropSlotId ? target : nullptr;
}

void CcCmdButton::paintEvent(QPaintEvent*) {
    // Loaded for every paint, so a change of the system colours shows at once.
    const QImage picture = loadMappedButtonBitmap(bitmapId_);
    if (picture.isNull()) return;
    // A 22 pixel wide button takes its pressed half from x 22; isDown shows that half while the
    // mouse is still held.
    const int sourceX = (isDown() || pressed_) ? width() : 0;
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), picture, QRect(sourceX, 0, width(), height()));
}

void CcCmdButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // Qt sends the release to the button that took the press, wherever the pointer is now, so
        // the target is looked up by screen position.
        const QPoint global = event->globalPosition().toPoint();
        if (dragMode_) {
            if (CcCmdButton* target = dropTargetAt(global)) {
                target->setBitmap(bitmapId_);
                platform::NotifyHeader record;
                record.window = this;
                record.controlId = static_cast<uint32_t>(controlId_);
                record.code = static_cast<uint32_t>(target->controlId());
                platform::sendNotifyToParent(this, record);
            }
        } else if (latching_ && QApplication::widgetAt(global) == this) {
            // Set before the base class emits clicked, so click handlers already see the button
            // latched.
            pressed_ = true;
        }
    }
    QAbstractButton::mouseReleaseEvent(event);
    update();
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton) restoreMainFocus();
}

void CcCmdButton::mouseDoubleClickEvent(QMouseEvent* event) {
    QAbstractButton::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton && doubleClick_) doubleClick_();
}
