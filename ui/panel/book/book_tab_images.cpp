/*
 * Paints a small picture for each book tab with plain QPainter shapes and hands the pictures out
 * as icons by tab index. The first request paints the whole set; later ones only look it up. Each
 * picture has a painter of its own, so a pen or brush set for one tab does not carry over to the
 * next.
 */
#include "ui/panel/book/book_tab_images.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <array>

#include "ui/panel/book/book_box_pages.h"

namespace {

void drawBookTabPicture(QPainter& p, int tab) {
    const QColor ink(40, 40, 40);
    p.setPen(QPen(ink, 1));
    switch (tab) {
        case kLayerBookTab:  // three sheets, one over the other
            // Counts down so that the blue sheet, i = 0 at (2, 1), is painted last and lies on
            // top; the rear one starts at (8, 7).
            for (int i = 2; i >= 0; --i) {
                p.setBrush(i == 0 ? QColor(120, 160, 230) : QColor(235, 235, 235));
                p.drawRect(2 + 3 * i, 1 + 3 * i, 8, 5);
            }
            break;
        case kChannelBookTab: {  // the three primaries
            const std::array<QColor, 3> colours{QColor(220, 40, 40), QColor(40, 180, 40),
                                                QColor(40, 80, 220)};
            for (int i = 0; i < 3; ++i) {
                p.setBrush(colours[size_t(i)]);
                p.drawEllipse(1 + 5 * i, 3, 6, 6);
            }
            break;
        }
        case kPathBookTab: {  // a curve between two anchors
            QPainterPath curve(QPointF(2, 10));
            curve.cubicTo(QPointF(4, 0), QPointF(12, 13), QPointF(15, 2));
            p.setBrush(Qt::NoBrush);
            p.drawPath(curve);
            p.setBrush(ink);
            p.drawRect(1, 9, 2, 2);
            p.drawRect(14, 1, 2, 2);
            break;
        }
        case kSelectionBookTab:  // marching ants
            p.setPen(QPen(ink, 1, Qt::DashLine));
            p.setBrush(Qt::NoBrush);
            p.drawRect(2, 2, 12, 8);
            break;
        case kScrapBookTab:  // a clipped picture
            p.setBrush(QColor(250, 230, 150));
            p.drawRect(3, 2, 10, 9);
            p.drawLine(5, 5, 11, 5);
            p.drawLine(5, 8, 11, 8);
            break;
        case kUndoBookTab: {  // a turning-back arrow
            QPainterPath arrow(QPointF(14, 10));
            // Qt counts angles anticlockwise from three o'clock: the arc starts at the bottom (9,
            // 10), passes the right side and ends at the top (9, 2), where the arrow head sits.
            // arcTo joins the start point (14, 10) to it with a straight line.
            arrow.arcTo(QRectF(4, 2, 10, 8), 270, 180);
            p.setBrush(Qt::NoBrush);
            p.drawPath(arrow);
            p.setBrush(ink);
            p.drawPolygon(QPolygon({QPoint(9, 0), QPoint(5, 2), QPoint(9, 5)}));
            break;
        }
        case kRecorderBookTab:  // the record button
            p.setBrush(QColor(210, 30, 30));
            p.drawEllipse(4, 2, 8, 8);
            break;
        case kFileBookTab:  // a folder
            p.setBrush(QColor(240, 200, 90));
            p.drawRect(2, 4, 13, 7);
            p.drawRect(2, 2, 5, 2);
            break;
        default:
            break;
    }
}

std::array<QIcon, kBookBoxPageCount> makeBookTabImages() {
    std::array<QIcon, kBookBoxPageCount> images;
    for (int tab = 0; tab < kBookBoxPageCount; ++tab) {
        QPixmap picture(kBookTabImageWidth, kBookTabImageHeight);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        drawBookTabPicture(painter, tab);
        // Painting must end before the icon takes its copy of the pixmap.
        painter.end();
        images[size_t(tab)] = QIcon(picture);
    }
    return images;
}

}  // namespace

const QIcon& bookTabImage(int tab) {
    // Made inside the function because a QPixmap needs the running QGuiApplication, which does not
    // exist yet during static initialisation.
    static const std::array<QIcon, kBookBoxPageCount> images = makeBookTabImages();
    static const QIcon none;
    if (tab < 0 || tab >= kBookBoxPageCount) return none;
    return images[size_t(tab)];
}
