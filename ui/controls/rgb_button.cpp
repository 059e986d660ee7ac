/*
 * Paints a push button with a colour well from the system colours and the stored channels. The
 * setters change the state and schedule a repaint; paintEvent draws from the outside in: face, two
 * nested edges, the well's edge, then the colour or the crossed white field.
 */
#include "ui/controls/rgb_button.h"

#include "platform/controls/line_dda.h"
#include "platform/controls/system_colors.h"
#include "ui/controls/button_edges.h"

#include <QPainter>

using platform::sysColor;

CRGBButton::CRGBButton(QWidget* parent) : QAbstractButton(parent) {}

void CRGBButton::setColor(uint16_t r, uint16_t g, uint16_t b) {
    red = r;
    green = g;
    blue = b;
    hasColor = 1;
    update();
}

// Leaves the channels alone, so setting the flag again brings back the last colour.
void CRGBButton::setHasColor(uint8_t flag) {
    hasColor = flag;
    update();
}

void CRGBButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor face = sysColor(platform::COLOR_BTNFACE);
    const QColor light = sysColor(platform::COLOR_BTNHIGHLIGHT);
    const QColor light3d = sysColor(platform::COLOR_3DLIGHT);
    const QColor shadow = sysColor(platform::COLOR_BTNSHADOW);
    const QColor dark = sysColor(platform::COLOR_3DDKSHADOW);
    const bool selected = isDown();
    painter.fillRect(rect(), face);
    const QRect inner = rect().adjusted(1, 1, -1, -1);
    // Pressing swaps the light and dark sides of both edges, which turns the raised frame into a
    // sunken one.
    if (selected) {
        drawEdgePair(painter, rect(), dark, light);
        drawEdgePair(painter, inner, shadow, light3d);
    } else {
        drawEdgePair(painter, rect(), light, dark);
        drawEdgePair(painter, inner, light3d, shadow);
    }
    QRect well = rect().adjusted(4, 4, -4, -4);
    if (selected) well.translate(1, 1);
    drawEdgePair(painter, well, shadow, light);
    const QRect inside = well.adjusted(1, 1, -1, -1);
    // The well's interior starts 5 pixels in from the edge, so a button 10 pixels wide or high has
    // nothing left to fill.
    if (inside.width() <= 0 || inside.height() <= 0) return;
    if (hasColor != 0) {
        painter.fillRect(inside, QColor(red >> 8, green >> 8, blue >> 8));
        return;
    }
    painter.fillRect(inside, Qt::white);
    painter.setPen(Qt::black);
    const int l = inside.left();
    const int t = inside.top();
    // These lie one past the last column and row, unlike QRect::right() and bottom(). The second
    // diagonal mirrors this: it starts in the last column, r - 1, and aims one before the first, l
    // - 1.
    const int r = l + inside.width();
    const int b = t + inside.height();
    const auto plot = [&](int x, int y) { painter.drawPoint(x, y); };
    platform::LineDDA(l, t, r, b, plot);
    platform::LineDDA(r - 1, t, l - 1, b, plot);
}
