/*
 * Draws the document icon with QPainter and keeps it for the rest of the run. The picture is laid
 * out once on a 32 by 32 grid and painted separately for each size, so the small one is not a
 * shrunken bitmap.
 */
#include "ui/frame/document_icon.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

QPixmap documentPicture(int side) {
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // At side 16 the factor is 0.5, so the sheet's left edge at 6.5 lands at 3.25.
    p.scale(side / 32.0, side / 32.0);
    // The sheet, its top right corner turned down.
    QPainterPath sheet;
    sheet.moveTo(6.5, 2.5);
    sheet.lineTo(20.5, 2.5);
    sheet.lineTo(26.5, 8.5);
    sheet.lineTo(26.5, 29.5);
    sheet.lineTo(6.5, 29.5);
    sheet.closeSubpath();
    p.setPen(QPen(QColor(90, 90, 110), 1));
    p.setBrush(Qt::white);
    p.drawPath(sheet);
    QPainterPath corner;
    corner.moveTo(20.5, 2.5);
    corner.lineTo(20.5, 8.5);
    // The path stays open: the fill closes it along the diagonal, while the pen draws just the two
    // legs.
    corner.lineTo(26.5, 8.5);
    p.setBrush(QColor(214, 214, 224));
    p.drawPath(corner);
    p.setPen(Qt::NoPen);
    const QColor discs[] = {QColor(220, 60, 70, 210), QColor(70, 180, 90, 210),
                            QColor(60, 110, 220, 210)};
    const QPointF centres[] = {{13.5, 15.5}, {19.5, 15.5}, {16.5, 21}};
    for (int i = 0; i < 3; ++i) {
        p.setBrush(discs[i]);
        p.drawEllipse(centres[i], 5, 5);
    }
    p.end();
    return QPixmap::fromImage(image);
}

}  // namespace

QIcon documentIcon() {
    // Built on the first call, which must come after the QGuiApplication exists because QPixmap
    // needs it.
    static const QIcon icon = [] {
        QIcon made;
        for (int side : {16, 32}) made.addPixmap(documentPicture(side));
        return made;
    }();
    return icon;
}
