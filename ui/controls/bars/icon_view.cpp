/*
 * Draws a borrowed chip into an off-screen image and copies that to the widget, while left-button
 * releases go to the parent as notifications. A click changes neither the chip nor the pressed
 * state; the owner does that through the setters, which request a repaint.
 */
#include "ui/controls/bars/icon_view.h"

#include <QMouseEvent>
#include <QPainter>

#include "engine/display/wdc/wdc.h"
#include "platform/controls/control_id.h"
#include "platform/controls/control_notify.h"
#include "platform/surface/qimage_surface.h"

CcIconView::CcIconView(QWidget* parent, uint32_t controlId)
    : QWidget(parent), controlId_(controlId) {
    platform::setControlId(*this, static_cast<int>(controlId));
}

void CcIconView::setChip(IconViewChip* chip) {
    chip_ = chip;
    update();
}

void CcIconView::setPressed(bool pressed) {
    pressed_ = pressed;
    update();
}

void CcIconView::paintEvent(QPaintEvent*) {
    QImage image(size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    // The block ends the device context and its surface before the image is drawn on the widget.
    if (chip_) {
        JQ::QImageSurface surface(image);  // paints on the image until it goes
        JQ::WDC dc(surface);
        chip_->draw(dc, pressed_, false);
    }
    QPainter(this).drawImage(QPoint(0, 0), image);
}

void CcIconView::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton) return;
    platform::NotifyHeader header;
    header.window = this;
    header.controlId = controlId_;
    header.code = 0;
    platform::sendNotifyToParent(this, header);
}
