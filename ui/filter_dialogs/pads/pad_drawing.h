#pragma once
// Back buffers of the dials, pads and picture panes: drawn with QPainter in the system colours
// (no antialiasing, so grabs compare pixel for pixel) and copied into the dialog at paint.
// Angles here are degrees clockwise from straight up; centres are side / 2.

#include <QImage>
#include <QPointF>
#include <QRect>

class QPainter;

// A side x side buffer in the 3D-face colour.
QImage padBuffer(int side);
// The point at `radius` and `degrees` from (centre, centre).
QPointF dialPoint(double centre, double radius, double degrees);
// The dial's face: the 3D-face colour, a disc over the whole square in the window colour with
// a button-shadow outline.
void drawDialFace(QImage& buffer);
// `count` tick marks, 3 x 3 squares in the window-text colour at radius 0.47 x side, evenly
// spaced from `firstDegrees` (straight up unless given).
void drawDialTicks(QImage& buffer, int count, double firstDegrees = 0.0);
// The needle: a 2-pixel window-text line from the centre to radius 0.45 x side.
void drawDialNeedle(QImage& buffer, double degrees);
// The sunken border of a picture frame around `inner` (2 pixels each side).
void drawPaneFrame(QPainter& painter, const QRect& outer);
// Copies the buffer to the square through the ellipse inscribed in it.
void paintThroughEllipse(QPainter& painter, const QRect& square, const QImage& buffer);
