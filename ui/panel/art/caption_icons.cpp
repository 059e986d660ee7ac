#include "ui/panel/art/caption_icons.h"

#include <QPainter>
#include <QPixmap>
#include <QPolygon>

QIcon panelCaptionIcon(int32_t id) {
    if (id < 407 || id > 410) return {};
    QPixmap pixmap(kCaptionIconSize, kCaptionIconSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::black);
    switch (id) {
        case 407:  // a bar at the left edge and an arrow toward it
            painter.drawLine(1, 1, 1, 8);
            painter.drawPolygon(QPolygon({QPoint(3, 5), QPoint(8, 1), QPoint(8, 9)}));
            break;
        case 408:  // a free-standing window
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(1, 1, 7, 7);
            painter.drawLine(1, 2, 8, 2);
            break;
        case 409:  // a bar at the right edge and an arrow toward it
            painter.drawLine(8, 1, 8, 8);
            painter.drawPolygon(QPolygon({QPoint(6, 5), QPoint(1, 1), QPoint(1, 9)}));
            break;
        default:  // 410: a cross
            painter.drawLine(1, 1, 8, 8);
            painter.drawLine(8, 1, 1, 8);
            break;
    }
    painter.end();
    return QIcon(pixmap);
}
