#pragma once
// The one rule every dial and pad turns a pointer into an angle with. Rectangles exclude their
// right and bottom edges, so a centre is left + width / 2 (integer halves), which is not
// QRect::center() for an even width.

#include <QPoint>
#include <QRect>
#include <cstdint>

// The centre the dials measure from.
QPoint padCentre(const QRect& rect);
// The square of side min(width, height) centred in the rectangle.
QRect padSquareIn(const QRect& rect);

// atan2(y, x) in degrees (pi taken as 3.1415927), plus 360 when negative: 0 <= result <= 360.
double pointerDegrees(double y, double x);
// Halves go up: 10.5 -> 11, -10.5 -> -10.
int32_t roundHalfUp(double value);
// The dials' pointer angle: atan2(cy - y, cx - x) in whole degrees, halves up, 0..360 (360 left
// to each dial's own reduction). 0 is the pointer left of the centre, 90 above it, 180 right.
int32_t pointerWholeDegrees(QPoint centre, QPoint pointer);
