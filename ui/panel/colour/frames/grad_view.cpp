/*
 * Implements the gradient preview: setGradient collects its arguments in a new gradient object,
 * and painting renders that object through an image of the widget's size.
 */
#include "ui/panel/colour/frames/grad_view.h"

#include <QImage>
#include <QPainter>

#include "platform/controls/control_id.h"
#include "ui/panel/colour/frames/record_sources.h"

CcGradView::CcGradView(QWidget* parent, int controlId) : QWidget(parent) {
    platform::setControlId(*this, controlId);
}

CcGradView::~CcGradView() = default;

void CcGradView::setGradient(JQ::ColorSpec start, JQ::ColorSpec end, uint8_t mirror, float middle,
                             float factor, int32_t repeat, int32_t distortion, int32_t style,
                             int32_t colorSpace) {
    // The new gradient is filled completely before it replaces the old one. Both end colours are
    // taken as red, green and blue, never through the inks.
    auto grad = std::make_unique<CColorGrad>();
    grad->fields.start = JQ::PixVec(swatchColor(start, false));
    grad->fields.end = JQ::PixVec(swatchColor(end, false));
    grad->fields.mirror = mirror;
    grad->fields.middle = middle;
    grad->fields.factor = factor;
    grad->fields.repeat = repeat;
    grad->fields.distortion = distortion;
    grad->fields.style = style;
    grad->fields.colorSpace = colorSpace;
    gradient_ = std::move(grad);
    update();
}

void CcGradView::paintEvent(QPaintEvent*) {
    // Before the first setGradient nothing is drawn, not even the white ground.
    if (!gradient_) return;
    QImage image(size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    gradient_->paint(image, image.rect());
    QPainter(this).drawImage(QPoint(0, 0), image);
}
