#include "ui/books/rowlist/flag_bitmaps.h"

#include <QPainter>

namespace {

// An eye 10 wide: its outline and pupil when open, a lid line with two lashes when closed.
void drawRowFlagEye(QPainter& painter, bool open) {
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    if (open) {
        painter.drawEllipse(QRect(1, 3, 9, 5));
        painter.fillRect(QRect(5, 5, 2, 2), Qt::black);
        return;
    }
    painter.drawLine(1, 6, 10, 6);
    painter.drawLine(3, 7, 3, 8);
    painter.drawLine(8, 7, 8, 8);
}

}  // namespace

QImage rowFlagBitmap(int id) {
    if (id != kRowFlagShownId && id != kRowFlagHiddenId) return {};
    QImage image(kRowFlagBitmapSize, kRowFlagBitmapSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    drawRowFlagEye(painter, id == kRowFlagShownId);
    return image;
}
