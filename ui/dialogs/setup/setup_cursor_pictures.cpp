#include "ui/dialogs/setup/setup_cursor_pictures.h"

#include <QPainter>

namespace {

constexpr int kCursorSide = 48;

// A cross through the centre: a bold arrow-like cross for the standard form, a one-pixel
// crosshair with a gap for the fine one.
void drawCursorCross(QPainter& p, bool fine) {
    const int c = kCursorSide / 2;
    p.setPen(QPen(Qt::black, fine ? 1 : 3));
    if (fine) {
        p.drawLine(c, 8, c, c - 3);
        p.drawLine(c, c + 3, c, kCursorSide - 9);
        p.drawLine(8, c, c - 3, c);
        p.drawLine(c + 3, c, kCursorSide - 9, c);
    } else {
        p.drawLine(c, 12, c, kCursorSide - 13);
        p.drawLine(12, c, kCursorSide - 13, c);
    }
}

}  // namespace

QImage setupCursorPicture(int id) {
    bool fine = false, size = false;
    switch (id) {
        case 665:
            size = true;
            break;
        case 667:
            fine = size = true;
            break;
        case 666:
            break;
        case 2962:
            fine = true;
            break;
        case 2963:
            break;
        default:
            return {};
    }
    QImage image(kCursorSide, kCursorSide, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    drawCursorCross(p, fine);
    if (size) {
        // The brush's outline around the cross.
        p.setPen(QPen(Qt::black, 1));
        p.drawEllipse(QPoint(kCursorSide / 2, kCursorSide / 2), 18, 18);
    }
    return image;
}
