/*
 * Implements a slider with up to three thumbs that reports to its parent through notifications.
 * getRects turns the client area into track, band and thumb rectangles; painting, hit testing and
 * partial redraws start from it, so an override changes them together. Mouse and key handlers
 * convert input to a value, store it, redraw and then notify. A drag lives in holdsCapture_ and
 * activePart between press and release, with lastValue, lastX, lastY and snapped serving the snap
 * logic.
 */
#include "ui/controls/slider_custom_simple.h"

#include "platform/controls/control_id.h"
#include "platform/controls/mul_div.h"
#include "platform/controls/system_colors.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QScopedValueRollback>
#include <algorithm>
#include <cstdlib>

using platform::MulDiv;
using platform::sysColor;

FCustomSimpleSlider::FCustomSimpleSlider(QWidget* parent, uint32_t controlId, bool vertical)
    : QWidget(parent), controlId_(controlId), vertical_(vertical) {
    platform::setControlId(*this, static_cast<int>(controlId));
    setFocusPolicy(Qt::StrongFocus);
}

bool FCustomSimpleSlider::rangeUsable(const SliderRect& band) const {
    const int span = vertical_ ? band.bottom - band.top : band.right - band.left;
    // Both conditions guard divisions: positionOf divides by maximum - minimum, valueAt by the
    // span less 1.
    return maximum > minimum && span >= 2;
}

// Maps the minimum to the band's first pixel and the maximum to its last. With a band from 6 to 93
// and a range of 0 to 100, value 50 lands at 6 + 86 * 50 / 100 = 49. A vertical slider counts from
// the bottom up, so its maximum is at the top. An unusable range puts the thumb at the minimum's
// end.
int FCustomSimpleSlider::positionOf(int32_t v, const SliderRect& band) const {
    if (!vertical_) {
        if (!rangeUsable(band)) return band.left;
        return band.left + MulDiv(band.right - band.left - 1, v - minimum, maximum - minimum);
    }
    if (!rangeUsable(band)) return band.bottom - 1;
    return band.bottom - MulDiv(band.bottom - band.top - 1, v - minimum, maximum - minimum) - 1;
}

// The inverse of positionOf: in the same band, x = 49 gives 100 * 43 / 86 = 50. The result is not
// limited to the range, since a pointer left of the band yields less than the minimum; drag and
// grab code clamps it.
int32_t FCustomSimpleSlider::valueAt(int x, int y, const SliderRect& band) const {
    if (!rangeUsable(band)) return minimum;
    if (!vertical_)
        return minimum + MulDiv(maximum - minimum, x - band.left, band.right - band.left - 1);
    return minimum + MulDiv(maximum - minimum, band.bottom - y - 1, band.bottom - band.top - 1);
}

int32_t FCustomSimpleSlider::clampValue(int64_t v) const {
    // The 64-bit argument lets callers add a step to a value without overflow. The inner max keeps
    // the upper bound from falling below the lower one, which std::clamp does not allow; a
    // reversed range then gives the minimum.
    return static_cast<int32_t>(std::clamp<int64_t>(v, minimum, std::max(minimum, maximum)));
}

void FCustomSimpleSlider::getRects(SliderRect& track, SliderRect& band, SliderRect thumbs[3],
                                   const SliderRect& client) const {
    track = client;
    if (!vertical_) {
        // The margins make room for the thumbs, which reach past the band. In a 100-pixel client
        // the band runs from 6 to 93, so a thumb at the minimum covers 0 to 14 and one at the
        // maximum, p = 92, covers 86 to 100.
        track.left += 5;
        track.right -= 5;
        if (ticks == 1) track.top += 6;
        track.bottom = track.top + 4;
        band = SliderRect{track.left + 1, track.top + 1, track.right - 2, track.top + 9};
    } else {
        if (ticks == 1) track.left += 6;
        track.right = track.left + 4;
        track.top += 5;
        track.bottom -= 5;
        band = SliderRect{track.left + 1, track.top + 1, track.left + 9, track.bottom - 2};
    }
    // Entries beyond the used count are not written, so callers must not read them.
    for (int i = 0; i < usedThumbCount(); ++i) {
        const int p = positionOf(value[i], band);
        thumbs[i] = vertical_ ? SliderRect{band.left, p - 6, band.left + 8, p + 8}
                              : SliderRect{p - 6, band.top, p + 8, band.top + 8};
    }
}

// Fills a new record from the current state for each notification, so a handler must store the new
// value before calling this.
void FCustomSimpleSlider::sendNotify(uint32_t code, void* extra, const QRect* extraRect) {
    platform::SliderNotify record;
    record.hdr.window = this;
    record.hdr.controlId = controlId_;
    record.hdr.code = code;
    record.thumbCount = thumbCount;
    std::copy(std::begin(value), std::end(value), std::begin(record.value));
    record.minimum = minimum;
    record.maximum = maximum;
    record.lineStep = lineStep;
    record.pageStep = pageStep;
    if (extra != nullptr) record.extra = extra;
    if (extraRect != nullptr) record.extraRect = *extraRect;
    platform::sendNotifyToParent(this, record.hdr);
}

// Part codes: 1 to 3 repaint one thumb at once, 5 to 7 schedule the same thumbs for later, 8
// schedules the whole control, and other non-zero codes such as 4 repaint the whole control at
// once. Thumb areas come from the current values, so a moving thumb needs a call before the change
// for its old place and one after it for the new place.
void FCustomSimpleSlider::redrawPart(int part) {
    if (part == 0) return;
    SliderRect track, band, thumbs[3];
    getRects(track, band, thumbs, clientRect());
    QRect area = rect();
    bool immediate = true;
    if (part >= 1 && part <= 3) {
        // A thumb number beyond the used count falls back to thumb 0, whose rectangle is filled
        // in.
        area = thumbs[part - 1 < usedThumbCount() ? part - 1 : 0].toQRect();
    } else if (part >= 5 && part <= 7) {
        area = thumbs[part - 5 < usedThumbCount() ? part - 5 : 0].toQRect();
        immediate = false;
    } else if (part == 8) {
        immediate = false;
    }
    if (immediate) {
        repaint(area.intersected(rect()));
    } else {
        update(area.intersected(rect()));
    }
}

void FCustomSimpleSlider::setActivePart(int part) {
    activePart = part;
    redrawPart(part);
}

// Starts a drag when a thumb is hit, otherwise treats a press in the band as a jump to that place.
// Thumbs are tested first because they lie over the band.
void FCustomSimpleSlider::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    holdsCapture_ = true;
    const int x = event->position().toPoint().x();
    const int y = event->position().toPoint().y();
    SliderRect track, band, thumbs[3];
    getRects(track, band, thumbs, clientRect());
    const int count = usedThumbCount();
    int mask = 0;
    for (int i = 0; i < count; ++i) {
        // One bit per thumb under the pointer: 1, 2 and 4 mean a single thumb, 3 means thumbs 0
        // and 1 overlap there.
        if (thumbs[i].contains(x, y)) mask |= 1 << i;
    }
    if (mask != 0) {
        // Decides between overlapping thumbs by the side of thumb 0's centre on which the press
        // falls, so thumbs lying on one spot can be pulled apart.
        const bool pastThumb0 = vertical_ ? y > (thumbs[0].top + thumbs[0].bottom) / 2
                                          : x > (thumbs[0].left + thumbs[0].right) / 2;
        int i = 0;
        if (mask == 1)
            i = 0;
        else if (mask == 2)
            i = 1;
        else if (mask == 4)
            i = 2;
        else if (mask == 3)
            i = pastThumb0 ? 1 : 0;
        else
            i = pastThumb0 ? 2 : 0;
        // Schedules the thumb's old place; after the assignment below its rectangle would already
        // be the new one.
        redrawPart(5 + i);
        value[i] = clampValue(valueAt(x, y, band));
        setActivePart(1 + i);
        sendNotify(kThumbGrabbed0 + i);
        sendNotify(kGrabbed);
        snapped = 0;
        // The starting side for the snap test of the first move.
        lastValue = value[i];
        return;
    }
    if (!band.contains(x, y)) return;
    clickTrack(std::min(valueAt(x, y, band), maximum));
}

// Moves a thumb straight to v and reports a finished change. With one thumb, the redraw and the
// raised or lowered code depend on a real change, while the closing notifications are sent
// regardless. With more, the nearest thumb moves.
void FCustomSimpleSlider::clickTrack(int32_t v) {
    const int count = usedThumbCount();
    if (count == 1) {
        if (v != value[0]) {
            const bool raised = v > value[0];
            redrawPart(5);
            value[0] = v;
            // Part 4 repaints the whole control and lies outside the thumb parts 1 to 3, so
            // mouseMoveEvent ignores the rest of this press and the release sends no second kEnd.
            setActivePart(4);
            sendNotify(raised ? kTrackRaised : kTrackLowered);
        }
        sendNotify(kValueSet0);
        sendNotify(kThumbFinal0);
    } else {
        // Widened first, as the difference of two 32-bit values may not fit in 32 bits.
        const int64_t d0 = std::llabs(int64_t{v} - value[0]);
        const int64_t d1 = std::llabs(int64_t{v} - value[1]);
        const int64_t d2 = std::llabs(int64_t{v} - value[2]);
        // On a tie the higher thumb goes to a click above thumb 0: with both at 20, a click at 30
        // moves thumb 1 and a click at 10 moves thumb 0.
        const auto nearerOf01 = [&] { return d0 < d1 ? 0 : d0 > d1 ? 1 : (v > value[0] ? 1 : 0); };
        int i = 0;
        if (count == 2) {
            i = nearerOf01();
        } else if (d0 < d2) {
            i = nearerOf01();
        } else if (d0 > d2) {
            // Thumb 0 is out, so thumb 1 competes with thumb 2. For thumbs at 10, 50 and 90 and v
            // = 60 the distances are 50, 10 and 30, and thumb 1 moves.
            i = d1 < d2 ? 1 : d1 > d2 ? 2 : (v > value[1] ? 2 : 1);
        } else {
            i = v > value[0] ? 2 : 0;
        }
        redrawPart(5 + i);
        value[i] = v;
        sendNotify(kValueSet0 + i);
        sendNotify(kThumbFinal0 + i);
        setActivePart(4);
    }
    sendNotify(kValueChanged);
    sendNotify(kEnd);
}

// Drags the grabbed thumb. The pointer's value is clamped to the range, then to the neighbouring
// thumbs, then possibly held at the snap value, before it is stored and announced.
void FCustomSimpleSlider::mouseMoveEvent(QMouseEvent* event) {
    if (!holdsCapture_ || activePart < 1 || activePart > 3) return;
    const int i = activePart - 1;
    const int count = usedThumbCount();
    if (i >= count) return;
    const int x = event->position().toPoint().x();
    const int y = event->position().toPoint().y();
    SliderRect track, band, thumbs[3];
    getRects(track, band, thumbs, clientRect());
    int32_t v = clampValue(valueAt(x, y, band));
    // Thumbs may meet but not pass one another; thumb 1 has an upper neighbour just when three are
    // in use.
    if (keepOrdered != 0 && count >= 2) {
        if (i == 0) v = std::min(v, value[1]);
        if (i == 1) {
            v = std::max(v, value[0]);
            if (count == 3) v = std::min(v, value[2]);
        }
        if (i == 2) v = std::max(v, value[1]);
    }
    const int along = vertical_ ? y : x;
    if (snapped == 1) {
        // lastX and lastY stay at the pointer position of the snap while this returns. Snapped at
        // x = 51, the thumb holds from 46 to 56 and follows again at 57.
        if (std::abs(along - (vertical_ ? lastY : lastX)) <= 5) return;
        snapped = 0;
    } else if (snap != 0) {
        // The move has to start off the snap value and reach or pass it: from 45 to 52 crosses 50.
        // A thumb resting exactly on it does not cross, so it can leave without being caught
        // again.
        const bool crosses =
            (lastValue < snapValue && snapValue <= v) || (lastValue > snapValue && snapValue >= v);
        // A fast move that ends more than 5 pixels beyond the snap position goes through.
        if (crosses && std::abs(along - positionOf(snapValue, band)) <= 5) {
            v = snapValue;
            snapped = 1;
        }
    }
    lastX = x;
    lastY = y;
    // Old place first, then the value, then the new place; the notifications follow once the
    // stored value is current.
    redrawPart(5 + i);
    value[i] = v;
    lastValue = v;
    redrawPart(1 + i);
    sendNotify(kValueSet0 + i);
    sendNotify(kThumbMoved0 + i);
    sendNotify(kValueChanged);
    sendNotify(kDragStep);
}

void FCustomSimpleSlider::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !holdsCapture_) return;
    holdsCapture_ = false;
    // Kept because setActivePart(0) clears it before the final notifications go out.
    const int part = activePart;
    if (part != 0) {
        setActivePart(0);
        if (part >= 1 && part <= 3) {
            sendNotify(kThumbFinal0 + (part - 1));
            sendNotify(kEnd);
        }
    }
    snapped = 0;
}

void FCustomSimpleSlider::keyPressEvent(QKeyEvent* event) {
    // A key the slider does not use goes on to the dialog (Return to its default button, Esc to
    // its cancel).
    if (usedThumbCount() != 1) {
        QWidget::keyPressEvent(event);
        return;
    }
    // In 64 bits, so a large step near the end of the 32-bit range cannot wrap before clampValue
    // limits it.
    int64_t next = value[0];
    switch (event->key()) {
        case Qt::Key_PageUp:
            next += pageStep;
            break;
        case Qt::Key_PageDown:
            next -= pageStep;
            break;
        case Qt::Key_End:
            next = maximum;
            break;
        case Qt::Key_Home:
            next = minimum;
            break;
        case Qt::Key_Left:
        case Qt::Key_Down:
            next -= lineStep;
            break;
        case Qt::Key_Up:
        case Qt::Key_Right:
            next += lineStep;
            break;
        default:
            QWidget::keyPressEvent(event);
            return;
    }
    const int32_t result = clampValue(next);
    // At an end of the range the key is used up without a redraw or a notification.
    if (result == value[0]) return;
    redrawPart(5);
    value[0] = result;
    redrawPart(1);
    // steppingByKey_ is true during both notifications and returns to its former value when the
    // function leaves.
    const QScopedValueRollback<bool> stepping(steppingByKey_, true);
    sendNotify(kValueSet0);
    sendNotify(kValueChanged);
}

void FCustomSimpleSlider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    drawSlider(painter, clientRect());
    // Comes last so that it dims what drawSlider has painted.
    if (!isEnabled()) drawDisabledOverlay(painter);
}

void FCustomSimpleSlider::fillBandStrip(QPainter& painter, const SliderRect& client,
                                        const SliderRect& band) {
    // Spans the client's full length, not just the band's, because thumbs at either end reach past
    // the band and their old pixels must be covered.
    const SliderRect strip = vertical_
                                 ? SliderRect{band.left, client.top, band.right, client.bottom}
                                 : SliderRect{client.left, band.top, client.right, band.bottom};
    painter.fillRect(strip.toQRect(), sysColor(platform::COLOR_BTNFACE));
}

void FCustomSimpleSlider::drawFocus(QPainter& painter, const SliderRect& client,
                                    const SliderRect& band) {
    if (!hasFocus()) return;
    // In the base layout the band starts one pixel into the 4-pixel groove, so 3 further on is the
    // first row or column beyond the groove.
    SliderRect r = vertical_ ? SliderRect{band.left + 3, client.top, band.right, client.bottom}
                             : SliderRect{client.left, band.top + 3, client.right, band.bottom};
    painter.save();
    painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    // drawRect with a one-pixel pen covers one pixel more than the rectangle's size, hence the - 1
    // to stay inside r.
    painter.drawRect(QRect(r.left, r.top, r.right - r.left - 1, r.bottom - r.top - 1));
    painter.restore();
}

void FCustomSimpleSlider::drawTicks(QPainter& painter, const SliderRect& band) {
    if (ticks != 1) return;
    painter.save();
    painter.setPen(QPen(Qt::black, 1, isEnabled() ? Qt::SolidLine : Qt::DotLine));
    const auto tick = [&](int at) {
        if (vertical_) {
            // The marks sit on the side away from the thumbs. With ticks on, the band starts at 7
            // in the base layout, so they cover pixels 0 to 3.
            painter.drawLine(band.left - 7, at, band.left - 4, at);
        } else {
            painter.drawLine(at, band.top - 7, at, band.top - 4);
        }
    };
    // The same end pixels at which positionOf puts the minimum and maximum.
    const int first = vertical_ ? band.top : band.left;
    const int last = vertical_ ? band.bottom - 1 : band.right - 1;
    tick(first);
    tick(last);
    if (middleTick != 0)
        tick(vertical_ ? (band.top + band.bottom) / 2 : (band.left + band.right) / 2);
    painter.restore();
}

namespace {

void sliderFill(QPainter& painter, const SliderRect& r, const QColor& colour) {
    if (r.right > r.left && r.bottom > r.top) painter.fillRect(r.toQRect(), colour);
}

}  // namespace

// Builds the sunken edge from four fills, each leaving a one-pixel line of the one before on two
// sides: highlight at the right and bottom, shadow at the left and top, then light inside the
// highlight. The black core of a 4-pixel groove is one pixel high. The rectangle is a copy, so the
// caller's track is unchanged.
void FCustomSimpleSlider::drawGroove(QPainter& painter, SliderRect t) {
    sliderFill(painter, t, sysColor(platform::COLOR_BTNHIGHLIGHT));
    t.right -= 1;
    t.bottom -= 1;
    sliderFill(painter, t, sysColor(platform::COLOR_BTNSHADOW));
    t.left += 1;
    t.top += 1;
    sliderFill(painter, t, sysColor(platform::COLOR_3DLIGHT));
    t.right -= 1;
    t.bottom -= 1;
    sliderFill(painter, t, Qt::black);
}

namespace {

// One arrowhead with its point at p on the band edge a; drawn horizontally and transposed for a
// vertical slider.
void sliderDrawArrow(QPainter& painter, bool vertical, int p, int a, const QColor& body) {
    // Depth counts away from the band edge, so one set of offsets draws both orientations. The
    // outline spans p - 6 to p + 7 and depth 0 to 7, which fills the 14 x 8 thumb rectangle.
    const auto pt = [&](int along, int depth) {
        return vertical ? QPoint(a + depth, along) : QPoint(along, a + depth);
    };
    painter.setPen(Qt::NoPen);
    painter.setBrush(body);
    painter.drawPolygon(QPolygon({pt(p, 1), pt(p - 5, 6), pt(p + 6, 6), pt(p + 1, 1)}));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(sysColor(platform::COLOR_BTNHIGHLIGHT));
    painter.drawLine(pt(p, 0), pt(p - 6, 6));
    painter.setPen(sysColor(platform::COLOR_BTNSHADOW));
    painter.drawLine(pt(p + 1, 1), pt(p + 6, 6));
    painter.drawLine(pt(p - 5, 6), pt(p + 6, 6));
    painter.setPen(Qt::black);
    painter.drawLine(pt(p + 1, 0), pt(p + 7, 6));
    painter.drawLine(pt(p - 5, 7), pt(p + 7, 7));
}

}  // namespace

void FCustomSimpleSlider::drawThumbs(QPainter& painter, const SliderRect thumbs[3],
                                     const SliderRect& band) {
    const int count = usedThumbCount();
    static const int kOne[] = {platform::COLOR_BTNFACE};
    static const int kTwo[] = {platform::COLOR_BTNSHADOW, platform::COLOR_BTNHIGHLIGHT};
    static const int kThree[] = {platform::COLOR_BTNSHADOW, platform::COLOR_BTNFACE,
                                 platform::COLOR_BTNHIGHLIGHT};
    const int* colours = count == 1 ? kOne : count == 2 ? kTwo : kThree;
    painter.save();
    // Drawn from the highest down, so thumb 0 ends up on top where thumbs overlap.
    for (int i = count - 1; i >= 0; --i) {
        // Undoes the p - 6 with which getRects places a thumb rectangle, giving the arrow's point.
        const int p = vertical_ ? thumbs[i].top + 6 : thumbs[i].left + 6;
        sliderDrawArrow(painter, vertical_, p, vertical_ ? band.left : band.top,
                        sysColor(colours[i]));
    }
    painter.restore();
}

void FCustomSimpleSlider::drawDisabledOverlay(QPainter& painter) {
    SliderRect r = clientRect();
    // The tick strip is left out; drawTicks shows the disabled state there with dotted lines.
    if (ticks == 1) {
        if (vertical_)
            r.left += 6;
        else
            r.top += 6;
    }
    painter.save();
    painter.setBrushOrigin(0, 0);
    // The pattern covers part of the pixels and leaves the others as painted, so the slider shows
    // through greyed.
    painter.fillRect(r.toQRect(), QBrush(sysColor(platform::COLOR_BTNFACE), Qt::Dense4Pattern));
    painter.restore();
}

void FCustomSimpleSlider::drawSlider(QPainter& painter, const SliderRect& client) {
    SliderRect track, band, thumbs[3];
    getRects(track, band, thumbs, client);
    // Must precede the groove, because the band overlaps it and the fill would wipe it out. Thumbs
    // go last to lie over both groove and focus frame.
    fillBandStrip(painter, client, band);
    drawFocus(painter, client, band);
    drawTicks(painter, band);
    drawGroove(painter, track);
    drawThumbs(painter, thumbs, band);
}
