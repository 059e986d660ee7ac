/*
 * Keeps a tone on/off flag and a paintable source built from the panel's record, and redraws the
 * swatch from these two. setFromRecord fills both, while a left release flips the flag alone and
 * notifies the parent, so the record is not written here. A right press opens the pop-up and grabs
 * the mouse; the right release undoes both.
 */
#include "ui/panel/colour/frames/tone_frame.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include "engine/display/wdc/wdc.h"
#include "platform/controls/control_id.h"
#include "platform/controls/control_notify.h"
#include "platform/surface/qimage_surface.h"
#include "tools/params/data_tone_para_base.h"
#include "ui/panel/colour/frames/popup_color_dlg.h"
#include "ui/panel/colour/frames/record_sources.h"

CcToneFrame::CcToneFrame(QWidget* parent) : QWidget(parent) {
    platform::setControlId(*this, kControlId);
}

CcToneFrame::~CcToneFrame() {
    closeTexturePopup();
}

void CcToneFrame::setFromRecord(const JQ::DataToneParaBase* record) {
    // The old source goes before the null test, so a null record can't leave a stale tone behind.
    source_.reset();
    record_ = record;
    if (!record) return;
    toneOn_ = static_cast<const JQ::ToneParaBase&>(record->block()).toneOn != 0;
    source_ = sourceFromToneRecord(*record);
    update();
}

void CcToneFrame::paintEvent(QPaintEvent*) {
    QImage image(size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    // With the tone on but no source the swatch stays plain white.
    if (toneOn_ && source_) source_->paint(image, image.rect());
    if (!toneOn_) {
        // Drawn as the wrapper draws lines: one pixel wide, without the end point.
        JQ::QImageSurface surface(image);
        JQ::WDC dc(surface);
        const int w = width(), h = height();
        dc.drawLine(0, 0, w, h, 0);
        dc.drawLine(0, h, w, 0, 0);
    }
    QPainter(this).drawImage(QPoint(0, 0), image);
}

void CcToneFrame::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() == Qt::RightButton && toneOn_) {
        showTexturePopup(event->globalPosition().toPoint());
        // The grab is taken only when a pop-up exists, since showTexturePopup refuses tones that
        // are not textures. It brings the release here even when the cursor has left the swatch.
        if (popup_) grabMouse();
    }
}

void CcToneFrame::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() == Qt::RightButton) {
        if (popup_) {
            closeTexturePopup();
            releaseMouse();
        }
        return;
    }
    if (event->button() != Qt::LeftButton) return;
    toneOn_ = !toneOn_;
    // Paints at once rather than queuing, so the new state is drawn before the parent handles the
    // notification.
    repaint();
    platform::NotifyHeader header;
    header.window = this;
    header.controlId = kControlId;
    platform::sendNotifyToParent(this, header);
}

void CcToneFrame::showTexturePopup(QPoint globalPos) {
    if (popup_ || !record_ || record_->block().kind != JQ::colorKindTexture) return;
    popup_ = new CPopupColorDlg(this);
    popup_->popupAt(globalPos.x(), globalPos.y(), *record_);
}

void CcToneFrame::closeTexturePopup() {
    if (!popup_) return;
    delete popup_.data();
    popup_ = nullptr;
}
