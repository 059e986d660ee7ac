/*
 * Paints a two-half bitmap as a button, choosing the half from Qt's pressed state or the box's own
 * latch, and hands the focus back to the main window after a left click.
 */
#include "ui/panel/options/option_buttons.h"

#include <QMouseEvent>
#include <QPainter>

#include "ui/controls/bars/button_bitmaps.h"
#include "ui/frame/restore_main_focus.h"

namespace options {

OptionPictureButton::OptionPictureButton(int32_t bitmapId, QWidget* parent)
    : QAbstractButton(parent), bitmapId_(bitmapId) {
    setFocusPolicy(Qt::NoFocus);
}

void OptionPictureButton::setLatched(bool latched) {
    if (latched == latched_) return;
    latched_ = latched;
    update();
}

void OptionPictureButton::paintEvent(QPaintEvent*) {
    const QImage picture = loadMappedButtonBitmap(bitmapId_);
    if (picture.isNull()) return;
    const int half = picture.width() / 2;
    // A 44 pixel wide picture has halves of 22, so the down half starts at x 22.
    const int sourceX = (isDown() || latched_) ? half : 0;
    QPainter painter(this);
    if (!isEnabled()) painter.setOpacity(0.5);
    painter.drawImage(rect(), picture, QRect(sourceX, 0, half, picture.height()));
}

void OptionPictureButton::mouseReleaseEvent(QMouseEvent* event) {
    // The base class goes first: it emits the click, and the focus returns only after directly
    // connected slots have run.
    QAbstractButton::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton) restoreMainFocus();
}

}  // namespace options
