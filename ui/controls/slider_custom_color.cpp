/*
 * Lays out and paints the slider variant with a wide ramp. getRects replaces the base layout, so
 * the inherited hit testing and redrawing follow it without further changes. drawSlider paints the
 * groove, lets the parent fill the ramp inside it through a notification, and puts the thumbs on
 * last.
 */
#include "ui/controls/slider_custom_color.h"

#include <QPainter>

void FCustomColorSlider::getRects(SliderRect& track, SliderRect& band, SliderRect thumbs[3],
                                  const SliderRect& client) const {
    // The track takes what the margins and the 8-pixel thumb band leave. A 100 x 30 horizontal
    // client without ticks gives a track from (5, 0) to (95, 22) and a band from (6, 22) to (93,
    // 30).
    track = client;
    if (!isVertical()) {
        track.left += 5;
        track.right -= 5;
        if (ticks == 1) track.top += 6;
        track.bottom -= 8;
        band = SliderRect{track.left + 1, track.bottom, track.right - 2, track.bottom + 8};
    } else {
        if (ticks == 1) track.left += 6;
        track.right -= 8;
        track.top += 5;
        track.bottom -= 5;
        band = SliderRect{track.right, track.top + 1, track.right + 8, track.bottom - 2};
    }
    for (int i = 0; i < usedThumbCount(); ++i) {
        const int p = positionOf(value[i], band);
        thumbs[i] = isVertical() ? SliderRect{band.left, p - 6, band.left + 8, p + 8}
                                 : SliderRect{p - 6, band.top, p + 8, band.top + 8};
    }
}

SliderRect FCustomColorSlider::rampRect() const {
    SliderRect track, band, thumbs[3];
    getRects(track, band, thumbs, clientRect());
    return SliderRect{track.left + 2, track.top + 2, track.right - 2, track.bottom - 2};
}

void FCustomColorSlider::drawSlider(QPainter& painter, const SliderRect& client) {
    SliderRect track, band, thumbs[3];
    getRects(track, band, thumbs, client);
    fillBandStrip(painter, client, band);
    drawFocus(painter, client, band);
    drawGroove(painter, track);
    // Same inset as rampRect(); the two must stay equal.
    const SliderRect ramp{track.left + 2, track.top + 2, track.right - 2, track.bottom - 2};
    const QRect rampArea = ramp.toQRect();
    if (!rampArea.isEmpty() && rampArea.intersects(client.toQRect())) {
        // The parent draws with this painter, so its pen, brush or clip changes are undone before
        // the thumbs are drawn.
        painter.save();
        sendNotify(kPaintRamp, &painter, &rampArea);
        painter.restore();
    }
    drawThumbs(painter, thumbs, band);
}
