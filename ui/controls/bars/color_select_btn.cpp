/*
 * Paints a colour button from nested one-pixel frames around a filled swatch. The stored colour
 * reaches the screen only through the repaint that setColor requests, and painting works from the
 * outside in, each step covering part of the one before.
 */
#include "ui/controls/bars/color_select_btn.h"

#include <QPainter>
#include <algorithm>

#include "platform/controls/system_colors.h"

using platform::sysColor;

void draw3dFrame(QPainter& painter, const QRect& rect, const QColor& topLeft,
                 const QColor& bottomRight) {
    const int x = rect.x(), y = rect.y(), w = rect.width(), h = rect.height();
    if (w <= 0 || h <= 0) return;
    // The two strips stop one pixel short, so the top-right and bottom-left corners belong to
    // bottomRight. A 1 x 1 rectangle gets bottomRight alone.
    painter.fillRect(QRect(x, y, w - 1, 1), topLeft);
    painter.fillRect(QRect(x, y, 1, h - 1), topLeft);
    painter.fillRect(QRect(x + w - 1, y, 1, h), bottomRight);
    painter.fillRect(QRect(x, y + h - 1, w, 1), bottomRight);
}

bool CcColorSelectBtn::setColor(JQ::ColorSpec color) {
    color_ = color;
    update();
    return true;
}

QRect CcColorSelectBtn::swatchRect(const QRect& client, bool pressed) {
    // Two frames of one pixel, then four pixels of face around the swatch.
    const QRect swatch = client.adjusted(6, 6, -6, -6);
    return pressed ? swatch.translated(1, 1) : swatch;
}

void CcColorSelectBtn::paintEvent(QPaintEvent*) {
    const bool pressed = isDown();
    const QRect client = rect();
    QPainter painter(this);
    painter.fillRect(client, sysColor(platform::COLOR_BTNFACE));
    const QColor highlight = sysColor(platform::COLOR_BTNHIGHLIGHT);
    const QColor darkShadow = sysColor(platform::COLOR_3DDKSHADOW);
    const QColor light = sysColor(platform::COLOR_3DLIGHT);
    const QColor shadow = sysColor(platform::COLOR_BTNSHADOW);
    const QRect inner = client.adjusted(1, 1, -1, -1);
    if (pressed) {
        draw3dFrame(painter, client, darkShadow, highlight);
        draw3dFrame(painter, inner, shadow, light);
    } else {
        draw3dFrame(painter, client, highlight, darkShadow);
        draw3dFrame(painter, inner, light, shadow);
    }
    const QRect swatch = swatchRect(client, pressed);
    if (swatch.width() <= 0 || swatch.height() <= 0) return;
    draw3dFrame(painter, swatch, shadow, highlight);
    JQ::ColorSpec colour = color_;  // the getters convert on demand
    // Channels are 16-bit and QColor takes 8, so 0xD900 becomes 0xD9 (217); the clamp keeps the
    // result within 0 to 255.
    const auto highByte = [](int32_t channel) { return std::clamp(channel, 0, 0xFFFF) >> 8; };
    const QColor fill(highByte(colour.red()), highByte(colour.green()), highByte(colour.blue()));
    painter.fillRect(swatch.adjusted(1, 1, -1, -1), fill);
}
