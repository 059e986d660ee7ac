#include "ui/panel/pen/cc_image_view.h"

#include <QMouseEvent>
#include <QPainter>

#include "engine/bitmap/node/fbitmap.h"
#include "platform/controls/control_id.h"
#include "tools/params/brush/brush_values.h"
#include "ui/frame/restore_main_focus.h"
#include "ui/panel/pen/image_hose_frames.h"
#include "ui/view/zud_view.h"

namespace {

QRgb imageViewPixel(JQ::FBitmap& image, int x, int y) {
    const IntPoint p{x, y};
    if (image.isMultiPlane() && image.planeCount() >= 3) {
        int c[3];
        for (int i = 0; i < 3; ++i) {
            JQ::FBitmap* plane = image.plane(i);
            c[i] = plane ? plane->getPixel(p) >> 8 : 0;
        }
        return qRgb(c[0], c[1], c[2]);
    }
    const int v = image.getPixel(p) >> 8;
    return qRgb(v, v, v);
}

}  // namespace

CcImageView::CcImageView(QWidget* parent, int controlId) : QWidget(parent) {
    platform::setControlId(*this, controlId, QString());
    resize(87, 86);
}

void CcImageView::setFrame(JQ::FBitmap* frame) {
    frame_ = frame;
    update();
}

QImage CcImageView::renderClient() const {
    QImage client(width(), height(), QImage::Format_RGB32);
    client.fill(Qt::white);
    if (!frame_ || frame_->width <= 0 || frame_->height <= 0) return client;
    const QSize size = imageViewPictureSize(frame_->width, frame_->height, width(), height());
    const int left = (width() - size.width()) / 2, top = (height() - size.height()) / 2;
    // Nearest samples of the frame: only the view's pixels are read.
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            client.setPixel(
                left + x, top + y,
                imageViewPixel(*frame_, static_cast<int>(int64_t{x} * frame_->width / size.width()),
                               static_cast<int>(int64_t{y} * frame_->height / size.height())));
    return client;
}

void CcImageView::paintEvent(QPaintEvent*) {
    QPainter(this).drawImage(0, 0, renderClient());
}

void CcImageView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && frame_) dragging_ = true;
}

void CcImageView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    restoreMainFocus();
    if (!dragging_) return;
    dragging_ = false;
    if (std::unique_ptr<JQ::FBitmap> copy = JQ::copyBrushImage(frame_))
        CZudView::dropImageAtPoint(event->globalPosition().toPoint(), std::move(copy));
}
