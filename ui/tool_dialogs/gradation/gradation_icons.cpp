#include "ui/tool_dialogs/gradation/gradation_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

constexpr int kIconSide = 32;

// An arrow from a to b with a head at b.
void iconArrow(QPainter& p, QPointF a, QPointF b) {
    p.drawLine(a, b);
    const QPointF d = b - a;
    const double len = std::hypot(d.x(), d.y());
    if (len <= 0) return;
    const QPointF u = d / len, n(-u.y(), u.x());
    QPainterPath head;
    head.moveTo(b);
    head.lineTo(b - u * 7 + n * 5);
    head.lineTo(b - u * 7 - n * 5);
    head.closeSubpath();
    p.fillPath(head, p.pen().color());
}

void iconTurn(QPainter& p, bool left) {
    p.drawArc(QRectF(7, 7, 18, 18), left ? 30 * 16 : 150 * 16, left ? 270 * 16 : -270 * 16);
    iconArrow(p, left ? QPointF(20, 6) : QPointF(12, 6), left ? QPointF(14, 7) : QPointF(18, 7));
}

}  // namespace

QIcon gradationIcon(int resourceId) {
    QPixmap picture(kIconSide, kIconSide);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 2));
    switch (resourceId) {
        case 286:  // top and bottom exchanged
            iconArrow(p, {10, 16}, {10, 4});
            iconArrow(p, {22, 16}, {22, 28});
            break;
        case 287:  // left and right exchanged, or colours reversed
            iconArrow(p, {16, 10}, {4, 10});
            iconArrow(p, {16, 22}, {28, 22});
            break;
        case 288:  // diagonals exchanged
            iconArrow(p, {6, 6}, {26, 26});
            iconArrow(p, {26, 6}, {6, 26});
            break;
        case 289:
        case 290:  // the two of a side exchanged, horizontally
            iconArrow(p, {10, 16}, {4, 16});
            iconArrow(p, {22, 16}, {28, 16});
            p.drawLine(10, 16, 22, 16);
            break;
        case 291:
        case 292:  // vertically
            iconArrow(p, {16, 10}, {16, 4});
            iconArrow(p, {16, 22}, {16, 28});
            p.drawLine(16, 10, 16, 22);
            break;
        case 293:  // turn left, shift towards the start
            iconTurn(p, true);
            break;
        case 294:  // turn right, shift towards the end
            iconTurn(p, false);
            break;
        case 297:  // stops spaced evenly
            for (int x : {5, 12, 19, 26}) p.drawLine(x, 8, x, 24);
            p.drawLine(4, 16, 28, 16);
            break;
        case 298:  // register: a cell with a plus
            p.drawRect(5, 5, 22, 22);
            p.drawLine(16, 10, 16, 22);
            p.drawLine(10, 16, 22, 16);
            break;
        default:
            p.drawEllipse(8, 8, 16, 16);
            break;
    }
    return QIcon(picture);
}
