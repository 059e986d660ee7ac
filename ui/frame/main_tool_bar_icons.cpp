/*
 * Builds a tool-bar picture from a command id by drawing simple shapes on a transparent 16 x 16
 * pixmap. The exported function prepares the pixmap and passes its painter to a switch over the
 * command; an id that switch does not list goes on to a second switch for the transformations, and
 * one unknown to both leaves the picture empty. The drawing helpers share the one painter and
 * change its brush as they go, so a shape drawn after a helper needs its own brush set first.
 */
#include "ui/frame/main_tool_bar_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

// A sheet of paper with a folded corner.
void iconPage(QPainter& p, int x, int y) {
    // The slanted edge from (x + 7, y) to (x + 10, y + 3) makes the corner. The outline reaches x
    // + 10 and y + 13, so a page placed at (5, 2) ends at (15, 15), the last pixel of the picture.
    QPolygon page;
    page << QPoint(x, y) << QPoint(x + 7, y) << QPoint(x + 10, y + 3) << QPoint(x + 10, y + 13)
         << QPoint(x, y + 13);
    p.setBrush(Qt::white);
    p.drawPolygon(page);
}

// The two directions are mirror images: each x of one is 15 minus the x of the other, as 12 and 3
// or 4 and 11, so a change to one side needs its mirrored twin. The brush is black on return.
void iconArrow(QPainter& p, bool left) {
    QPainterPath path;
    path.moveTo(left ? 12 : 3, 12);
    path.cubicTo(left ? 14 : 1, 4, left ? 6 : 9, 3, left ? 4 : 11, 6);
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    QPolygon head;
    if (left)
        head << QPoint(1, 4) << QPoint(6, 3) << QPoint(4, 9);
    else
        head << QPoint(14, 4) << QPoint(9, 3) << QPoint(11, 9);
    p.setBrush(Qt::black);
    p.drawPolygon(head);
}

// A square outline with a mark showing the transformation.
void iconTransform(QPainter& p, uint32_t command) {
    p.setBrush(QColor(160, 200, 255));
    switch (command) {
        case 33302:  // flip left-right
            p.drawPolygon(QPolygon({QPoint(1, 2), QPoint(7, 8), QPoint(1, 14)}));
            p.drawPolygon(QPolygon({QPoint(14, 2), QPoint(8, 8), QPoint(14, 14)}));
            break;
        case 33301:  // flip top-bottom
            p.drawPolygon(QPolygon({QPoint(2, 1), QPoint(8, 7), QPoint(14, 1)}));
            p.drawPolygon(QPolygon({QPoint(2, 14), QPoint(8, 8), QPoint(14, 14)}));
            break;
        case 33303:
            p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("180"));
            break;
        case 33304:
            // The square comes before the arrow, while the blue brush is still set and so that the
            // arrow lies on top.
            p.drawRect(3, 3, 9, 9);
            iconArrow(p, false);
            break;
        case 33305:
            p.drawRect(3, 3, 9, 9);
            iconArrow(p, true);
            break;
        case 33306:
            p.drawEllipse(2, 2, 11, 11);
            p.drawLine(8, 8, 13, 3);
            break;
        case 33308:
            p.drawRect(1, 5, 7, 7);
            // Without clearing the brush, the large frame would be filled and cover the small
            // square just drawn inside it.
            p.setBrush(Qt::NoBrush);
            p.drawRect(1, 1, 13, 13);
            break;
        case 33309:
            p.drawPolygon(QPolygon({QPoint(5, 2), QPoint(14, 2), QPoint(10, 13), QPoint(1, 13)}));
            break;
        case 33310:
            p.drawPolygon(QPolygon({QPoint(5, 2), QPoint(10, 2), QPoint(14, 13), QPoint(1, 13)}));
            break;
        case 33311:
            p.drawPolygon(QPolygon({QPoint(3, 1), QPoint(13, 4), QPoint(11, 14), QPoint(1, 11)}));
            break;
        default:
            break;
    }
}

void iconPaint(QPainter& p, uint32_t command) {
    // An outline one pixel wide makes a rectangle one pixel larger than its numbers: width 13 from
    // x = 1 covers pixels 1 to 14.
    p.setPen(QPen(Qt::black, 1));
    switch (command) {
        case 57600:  // new
            iconPage(p, 3, 1);
            break;
        case 57601:  // open: a folder
            p.setBrush(QColor(240, 210, 90));
            p.drawRect(1, 4, 13, 9);
            p.drawRect(1, 2, 5, 2);
            break;
        case 33007:  // scanner
            p.setBrush(QColor(200, 200, 200));
            p.drawRect(1, 7, 14, 6);
            p.setBrush(QColor(120, 200, 120));
            p.drawRect(3, 9, 10, 1);
            p.drawLine(4, 7, 9, 2);
            break;
        case 57603:  // save: a disk
            p.setBrush(QColor(60, 60, 160));
            p.drawRect(1, 1, 13, 13);
            p.setBrush(Qt::white);
            p.drawRect(4, 1, 7, 5);
            break;
        case 57607:  // print
            iconPage(p, 4, 0);
            // The page is drawn first, so the printer's body hides its lower half from row 7 down.
            p.setBrush(QColor(200, 200, 200));
            p.drawRect(1, 7, 14, 6);
            break;
        case 57609:  // preview: page and lens
            iconPage(p, 1, 1);
            // An unfilled lens lets the page's right edge at x = 11 show through it.
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(7, 6, 6, 6);
            p.drawLine(12, 12, 15, 15);
            break;
        case 57635:  // cut: scissors
            p.setBrush(Qt::NoBrush);
            p.drawLine(4, 1, 10, 10);
            p.drawLine(11, 1, 5, 10);
            p.drawEllipse(2, 10, 4, 4);
            p.drawEllipse(9, 10, 4, 4);
            break;
        case 57634:  // copy: two pages
            iconPage(p, 1, 0);
            iconPage(p, 5, 2);
            break;
        case 57637:  // paste: a clipboard with a page
            p.setBrush(QColor(190, 140, 80));
            p.drawRect(1, 2, 10, 12);
            iconPage(p, 6, 4);
            break;
        case 57643:  // undo
            iconArrow(p, true);
            break;
        case 57644:  // redo
            iconArrow(p, false);
            break;
        case 33206: {  // 100 %
            QFont font = p.font();
            // A size in pixels, not points, keeps the text within the 16 pixels at any screen
            // resolution.
            font.setPixelSize(8);
            p.setFont(font);
            p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("1:1"));
            break;
        }
        default:
            iconTransform(p, command);
            break;
    }
}

}  // namespace

QIcon mainToolBarIcon(uint32_t command) {
    QPixmap pixmap(16, 16);
    // A new pixmap's content is undefined until it is filled.
    pixmap.fill(Qt::transparent);
    {
        // The inner block ends the painter before the icon takes its copy of the pixmap.
        QPainter painter(&pixmap);
        iconPaint(painter, command);
    }
    return QIcon(pixmap);
}
