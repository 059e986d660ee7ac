/*
 * Draws one bitmap frame fitted and centred on white, and hands a copy of it to the view code when
 * a left press is followed by its release. The frame is a bare pointer from setFrame, and each
 * paint reads it again, so the owner must replace the pointer before it frees the frame.
 */
#include "ui/panel/pen/cc_image_view.h"

#include <QMouseEvent>
#include <QPainter>
#include <memory>

#include "engine/bitmap/node/fbitmap.h"
#include "engine/bitmap/runtime/jq_err.h"
#include "engine/storage/resample/create_resized.h"
#include "platform/controls/control_id.h"
#include "tools/params/brush/brush_values.h"
#include "ui/frame/restore_main_focus.h"
#include "ui/panel/colour/kinds/paint_node.h"
#include "ui/panel/pen/image_hose_frames.h"
#include "ui/view/zud_view.h"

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
    // Integer division: a picture 60 wide in a client 87 wide starts at 13, with the odd pixel on
    // the right.
    const int left = (width() - size.width()) / 2, top = (height() - size.height()) / 2;
    // A nearest-sample copy at the shown size, drawn as a view draws: every plane of the frame
    // (CMYK inks, opacity) through the display's colour conversion.
    std::unique_ptr<JQ::FBitmap> sized;
    try {
        sized.reset(JQ::createResized(*frame_, size.width(), size.height(), true, JQ::resizeNearest,
                                      nullptr));
    } catch (JQ::Err) {
        return client;
    }
    if (sized) paintNodeInto(client, QRect(QPoint(left, top), size), *sized);
    return client;
}

void CcImageView::paintEvent(QPaintEvent*) {
    QPainter(this).drawImage(0, 0, renderClient());
}

// The base handler is not called, so the event stays accepted and does not reach the page; the
// release therefore restores the focus itself.
void CcImageView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && frame_) dragging_ = true;
}

void CcImageView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    restoreMainFocus();
    if (!dragging_) return;
    dragging_ = false;
    // The copy is of the frame shown at the release, not at the press.
    if (std::unique_ptr<JQ::FBitmap> copy = JQ::copyBrushImage(frame_))
        CZudView::dropImageAtPoint(event->globalPosition().toPoint(), std::move(copy));
}
