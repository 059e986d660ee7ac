#include "ui/panel/colour/pages/cc_texture_view.h"

#include <QPainter>

#include "engine/bitmap/node/fbitmap.h"
#include "ui/panel/colour/pages/sample_draw.h"

namespace {
const QColor kMidGrey(0x80, 0x80, 0x80);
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
