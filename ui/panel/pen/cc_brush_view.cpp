/*
 * Paints an enlarged picture of one brush record with its diameter, and in CcAirView lets the user
 * drag handles for flatness and angle. A normal paint renders the tip, keeps a copy in tip_ and
 * then adds the overlay. During a drag the handles move over that copy, and the record is written
 * just on release, before the parent is notified. Left drags that miss the handles are passed on
 * to the parent as notifications.
 */
#include "ui/panel/pen/cc_brush_view.h"

#include <QMouseEvent>
#include <QPainter>

#include "platform/controls/control_id.h"
#include "platform/controls/control_notify.h"
#include "tools/params/brush/data_brush_para_base.h"
#include "ui/panel/pen/pen_panel_font.h"
#include "ui/panel/pen/pen_tip_pictures.h"

CcTipView::CcTipView(QWidget* parent, int controlId) : QWidget(parent), controlId_(controlId) {
    platform::setControlId(*this, controlId, QString());
    resize(71, 71);
}

void CcTipView::setRecord(JQ::DataBrushParaBase* record) {
    record_ = record;
    // Values are read from the record while painting, so a later change to them shows up at the
    // next repaint.
    update();
}

QImage CcTipView::renderClient() {
    // The null image makes paintEvent draw nothing.
    if (!record_) return {};
    QImage client(width(), height(), QImage::Format_RGB32);
    client.fill(Qt::white);
    {
        // The inner scope ends this painter before the image is copied and handed to drawOverlay,
        // which draws on it again.
        QPainter painter(&client);
        const QImage picture = tipPicture(*record_, std::min(width(), height()));
        if (!picture.isNull()) painter.drawImage(0, 0, picture);
        painter.setFont(penNumberFont());
        painter.setPen(Qt::black);
        const QFontMetrics metrics(painter.font());
        painter.drawText(QPoint(width() - 16, height() - 10 + metrics.ascent()),
                         QString::asprintf("%3d", record_->diameter()));
    }
    // Kept before the overlay is drawn, so that dragFrame can put moved handles on a picture
    // without the old ones.
    tip_ = client;
    drawOverlay(client);
    return client;
}

void CcTipView::paintEvent(QPaintEvent*) {
    const QImage client = renderClient();
    if (client.isNull()) return;
    QPainter(this).drawImage(0, 0, client);
}

QImage CcHardView::tipPicture(const JQ::DataBrushParaBase& record, int side) const {
    return renderHardTip(record, side);
}

QImage CcLineView::tipPicture(const JQ::DataBrushParaBase& record, int side) const {
    return renderLineTip(record, side);
}

QImage CcAirView::tipPicture(const JQ::DataBrushParaBase& record, int side) const {
    return renderSoftTip(record, side);
}

void CcAirView::setShowHandles(bool shown) {
    showHandles_ = shown;
    update();
}

void CcAirView::drawOverlay(QImage& target) {
    if (!showHandles_ || !record()) return;
    // Each full paint takes the handles from the record again, so positions not yet stored there
    // are lost.
    handles_.setFromRecord(width(), height(), record()->flatness(), record()->angle());
    handles_.draw(target);
}

QImage CcAirView::dragFrame() const {
    // Until a tip has been rendered, a white image stands in. Drawing goes to a copy, so tip_
    // stays free of handles.
    QImage frame = tip_.isNull() ? QImage(width(), height(), QImage::Format_RGB32) : tip_;
    if (tip_.isNull()) frame.fill(Qt::white);
    handles_.draw(frame);
    return frame;
}

void CcAirView::paintEvent(QPaintEvent* event) {
    // A drag step shows the stored tip under the moved handles; the tip is not rendered again.
    if (dragging_ && !dragImage_.isNull()) {
        QPainter(this).drawImage(0, 0, dragImage_);
        return;
    }
    CcTipView::paintEvent(event);
}

void CcAirView::notifyParent(uint32_t code) {
    platform::NotifyHeader hdr;
    hdr.window = this;
    hdr.controlId = static_cast<uint32_t>(controlId());
    hdr.code = code;
    platform::sendNotifyToParent(this, hdr);
}

void CcAirView::mousePressEvent(QMouseEvent* event) {
    // With the handles hidden no drag begins, so the parent gets no pass notifications either.
    if (event->button() != Qt::LeftButton || !showHandles_) return;
    const QPoint p = event->position().toPoint();
    if (record())
        handles_.setFromRecord(width(), height(), record()->flatness(), record()->angle());
    dragging_ = true;
    passing_ = false;
    // The angle handle is tested first and wins where both would be hit.
    if (record() && handles_.hitsAngle(p))
        dragMode_ = kDragAngle;
    else if (record() && handles_.hitsFlatness(p))
        dragMode_ = kDragFlatness;
    else
        passing_ = true;
}

void CcAirView::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_) return;
    if (passing_) {
        notifyParent(kPassMove);
        return;
    }
    const QPoint p = event->position().toPoint();
    if (dragMode_ == kDragAngle)
        handles_.dragAngle(p);
    else
        handles_.dragFlatness(p);
    dragImage_ = dragFrame();
    // Painted at once from dragImage_, which must therefore be set first.
    repaint();
}

void CcAirView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !dragging_) return;
    dragging_ = false;
    // Dropped with the drag flag, so that the next paint renders the tip from the record again.
    dragImage_ = QImage();
    if (passing_) {
        passing_ = false;
        notifyParent(kPassRelease);
        return;
    }
    // The record is looked up again because it may have been changed or cleared during the drag. A
    // click on a handle without a move also stores and notifies.
    if (JQ::DataBrushParaBase* r = record()) {
        r->setFlatness(handles_.storedFlatness());
        r->setAngle(handles_.storedAngle());
    }
    update();
    notifyParent(kHandlesReleased);
}
