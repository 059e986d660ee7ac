/*
 * Paints the slider back to front: face, focus and ticks, then the groove, then the thumbs on top.
 */
#include "ui/controls/slider_custom_simple2.h"

#include "platform/controls/system_colors.h"

#include <QPainter>

void FCustomSimpleSlider2::drawSlider(QPainter& painter, const SliderRect& client) {
    SliderRect track, band, thumbs[3];
    getRects(track, band, thumbs, client);
    painter.fillRect(client.toQRect(), platform::sysColor(platform::COLOR_BTNFACE));
    drawFocus(painter, client, band);
    drawTicks(painter, band);
    // Each fill leaves a one-pixel edge of the one before: highlight at the right and bottom,
    // shadow at the left and top.
    SliderRect r = track;
    r.bottom -= 1;
    painter.fillRect(r.toQRect(), platform::sysColor(platform::COLOR_BTNHIGHLIGHT));
    r.right -= 1;
    r.bottom -= 1;
    painter.fillRect(r.toQRect(), platform::sysColor(platform::COLOR_BTNSHADOW));
    r.left += 1;
    r.top += 1;
    painter.fillRect(r.toQRect(), Qt::black);
    drawThumbs(painter, thumbs, band);
}
