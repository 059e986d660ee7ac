/*
 * Paints the program's icon at run time instead of loading an image.
 */
#include "ui/dialogs/doc_prop/program_icon.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>

QIcon programIcon() {
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QColor discs[] = {QColor(220, 60, 70, 200), QColor(70, 180, 90, 200),
                            QColor(60, 110, 220, 200)};
    // With a radius of 9 the discs reach from 3 to 29, inside the 32 pixels.
    const QPointF centres[] = {{12, 12}, {20, 12}, {16, 20}};
    for (int i = 0; i < 3; ++i) {
        p.setBrush(discs[i]);
        p.drawEllipse(centres[i], 9, 9);
    }
    // Painting has to end before the image is converted.
    p.end();
    return QIcon(QPixmap::fromImage(image));
}
