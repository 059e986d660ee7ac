/*
 * Builds the small button pictures of the print preview bar in code. One function maps a button
 * number to a few calls of two helpers, a filled arrow and an outlined sheet, painting on a
 * transparent pixmap; a number without a picture gives a fully transparent icon.
 */
#include "ui/print/preview_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

void previewIconArrow(QPainter& p, bool pointsRight) {
    QPainterPath path;
    const qreal tip = pointsRight ? 14 : 4, back = pointsRight ? 6 : 12;
    path.moveTo(tip, 9);
    path.lineTo(back, 3);
    path.lineTo(back, 15);
    path.closeSubpath();
    p.fillPath(path, Qt::black);
}

void previewIconSheet(QPainter& p, const QRect& r) {
    p.fillRect(r, Qt::white);
    p.setPen(Qt::black);
    // A one-pixel pen draws the right and bottom edges one pixel past the rectangle, so the size
    // shrinks by one to keep the outline on the white fill.
    p.drawRect(r.adjusted(0, 0, -1, -1));
}

}  // namespace

QIcon previewIcon(int id) {
    QPixmap pixmap(kPreviewIconSide, kPreviewIconSide);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    switch (id) {
        case 404:
            previewIconArrow(p, true);
            break;
        case 406:
            previewIconArrow(p, false);
            break;
        case 405:
            previewIconSheet(p, QRect(4, 2, 10, 14));
            break;
        case 412:
            // Sheets 7 wide at 2 and 9 cover 2..8 and 9..15, so the four tiles touch without
            // overlapping.
            for (int y : {2, 9})
                for (int x : {2, 9}) previewIconSheet(p, QRect(x, y, 7, 7));
            break;
        case 411:
            // A printer: its body, the paper going in and the tray.
            previewIconSheet(p, QRect(5, 1, 8, 6));
            p.fillRect(QRect(1, 7, 16, 7), Qt::darkGray);
            // Drawn after the body, whose rows 12 and 13 it covers.
            previewIconSheet(p, QRect(4, 12, 10, 5));
            break;
        default:
            break;
    }
    return QIcon(pixmap);
}
