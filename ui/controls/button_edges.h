#pragma once
// The one-pixel edges the owner-drawn controls are built from.

#include <QColor>
#include <QRect>

class QPainter;

// An edge around r: topLeft along the top row and the left column, then bottomRight along the
// right column and the bottom row, which therefore own the two shared corners. An invalid colour
// leaves its sides undrawn.
void drawEdgePair(QPainter& painter, const QRect& r, const QColor& topLeft,
                  const QColor& bottomRight);
