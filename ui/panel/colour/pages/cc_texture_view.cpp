/*
 * Prepares the preview picture once in setBitmap, scaled and centred on grey, and only copies it
 * when painting. The pop-up takes a separate route: it asks the pattern source for the panel's
 * texture, copies it and shows the copy while the right button is held. The copy must outlive the
 * pop-up, which sets the order of opening and closing.
 */
#include "ui/panel/colour/pages/cc_texture_view.h"

#include <QMouseEvent>
#include <QPainter>

#include "engine/bitmap/node/fbitmap.h"
#include "tools/params/color_tone_block.h"
#include "ui/panel/colour/pages/sample_draw.h"

namespace {
const QColor kMidGrey(0x80, 0x80, 0x80);
}

CcTextureView::CcTextureView(bool tone, QWidget* parent) : QWidget(parent), tone_(tone) {}

CcTextureView::~CcTextureView() {
    // Members are destroyed before QWidget deletes its children, so without this call the copy in
    // shown_ would go before the pop-up that shows it.
    closePatternPopup();
}

QRect CcTextureView::fitRect(QSize texture, QSize view) {
    const int64_t tw = texture.width();
    const int64_t th = texture.height();
    const int64_t w = view.width();
    const int64_t h = view.height();
    if (tw <= 0 || th <= 0 || w <= 0 || h <= 0) return {};
    if (tw <= w && th <= h)
        return QRect(static_cast<int>((w - tw) / 2), static_cast<int>((h - th) / 2),
                     static_cast<int>(tw), static_cast<int>(th));
    // A 200 x 200 texture in a 100 x 50 view gives 200 * 50 < 200 * 100, so the height limits it:
    // the width becomes 50 * 200 / 200 = 50, placed at x 25, y 0.
    int64_t fw = w;
    int64_t fh = h;
    // tw / w < th / h, compared without division.
    if (tw * h < th * w)
        fw = h * tw / th;
    else
        fh = w * th / tw;
    return QRect(static_cast<int>((w - fw) / 2), static_cast<int>((h - fh) / 2),
                 static_cast<int>(fw), static_cast<int>(fh));
}

void CcTextureView::setBitmap(JQ::FBitmap* bitmap) {
    // Cleared first, so a null or unconvertible bitmap leaves plain grey. The picture is made for
    // the view's size at this moment, and the bitmap pointer is not kept.
    display_ = QImage();
    if (bitmap) {
        const QImage texture = textureToImage(*bitmap);
        if (!texture.isNull() && width() > 0 && height() > 0) {
            display_ = QImage(size(), QImage::Format_RGB32);
            display_.fill(kMidGrey);
            QPainter painter(&display_);
            painter.drawImage(fitRect(texture.size(), size()), texture);
        }
    }
    update();
}

void CcTextureView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), kMidGrey);
    if (!display_.isNull()) painter.drawImage(0, 0, display_);
}

void CcTextureView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::RightButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    event->accept();
    showPatternPopup(event->globalPosition().toPoint());
    // Grabbed whether or not a pop-up opened; the right release lets go just as unconditionally,
    // so the two stay paired.
    grabMouse();
}

void CcTextureView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::RightButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    closePatternPopup();
    releaseMouse();
}

void CcTextureView::showPatternPopup(QPoint globalPos) {
    if (popup_ || display_.isNull() || !pattern_) return;
    const JQ::FBitmap* pattern = pattern_();
    if (!pattern) return;
    shown_ = JQ::copyTextureImage(pattern);
    if (!shown_) return;
    popup_ = new CPopupColorDlg(this);
    popup_->popupAt(globalPos.x(), globalPos.y(), *shown_);
}

void CcTextureView::closePatternPopup() {
    // The pop-up goes before its picture. Deleting a null pointer does nothing, so this may be
    // called with none open.
    delete popup_.data();
    popup_ = nullptr;
    shown_.reset();
}
