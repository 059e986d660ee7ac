/*
 * Turns image numbers into icons painted on the spot, and control numbers into Japanese names,
 * each through one switch with a fallback. Nothing is cached, so each call to macroControlImage
 * paints a new pixmap.
 */
#include "ui/books/macro/macro_images.h"

#include <QPainter>
#include <QPixmap>
#include <QPolygon>

// Plain shapes: a square stops, a circle records (filled red while recording), a triangle plays.
QIcon macroControlImage(int imageId) {
    // The canvas sets the limits for the shapes below: x runs from 0 to 17 and y from 0 to 10, and
    // anything beyond is cut off.
    QPixmap pixmap(18, 11);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Shared by all cases. A case that sets no brush draws outlines only, as a new painter has
    // none.
    p.setPen(Qt::black);
    switch (imageId) {
        case 593:
        case 597:
            p.fillRect(5, 1, 8, 8, Qt::black);
            break;
        case 594:
            p.setBrush(Qt::darkRed);
            p.drawEllipse(5, 1, 8, 8);
            break;
        case 605:
            p.setBrush(Qt::red);
            p.drawEllipse(4, 0, 10, 10);
            break;
        case 595:
        case 596:
            p.setBrush(Qt::darkGreen);
            p.drawPolygon(QPolygon({QPoint(5, 0), QPoint(13, 5), QPoint(5, 10)}));
            // 596 is the same triangle as 595 with an upright bar to its left.
            if (imageId == 596) p.drawLine(3, 0, 3, 10);
            break;
        case 599:
        case 603:
            p.drawRect(3, 1, 12, 7);
            p.drawLine(6, 8, 5, 10);
            break;
        case 600:
            p.drawLine(5, 3, 9, 7);
            p.drawLine(9, 7, 13, 3);
            break;
        case 601:
            p.drawEllipse(2, 2, 6, 6);
            p.drawLine(8, 5, 16, 5);
            p.drawLine(14, 5, 14, 8);
            break;
        case 602:
            p.drawEllipse(5, 1, 8, 8);
            p.drawLine(9, 3, 9, 7);
            p.drawLine(7, 5, 11, 5);
            break;
        // An unlisted number still gets a visible image, an empty box.
        default:
            p.drawRect(2, 1, 14, 8);
            break;
    }
    return QIcon(pixmap);
}

// Two control numbers can share one name, as 510 and 517 do. An unlisted number gives a null
// string, so a caller can tell that there is no name.
QString macroControlText(int controlId) {
    switch (controlId) {
        case 507:
            return QString::fromUtf8("展開");
        case 508:
            return QString::fromUtf8("ｷｰ定義");
        case 510:
        case 517:
            return QString::fromUtf8("記録停止");
        case 511:
        case 518:
            return QString::fromUtf8("記録");
        case 512:
        case 519:
            return QString::fromUtf8("再生");
        case 514:
            return QString::fromUtf8("再設定");
        case 515:
            return QString::fromUtf8("ﾒｯｾｰｼﾞ");
        case 516:
            return QString::fromUtf8("ﾒｯｾｰｼﾞ表示");
        default:
            return QString();
    }
}
