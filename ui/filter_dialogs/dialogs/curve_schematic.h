#pragma once
// The line drawing of how a curved-surface mode bends a grid (sphere, cylinder, ripple and the
// quarter ripple), a cross (swirl, zigzag) or two long lines (raster): white paper, one-pixel
// black lines, a grey wall area for a walled cylinder.

#include <QImage>
#include <QPoint>
#include <vector>

#include "filters/surface/curve_command.h"

// The point buffer's size for a drawing of w x h: enough for the raster's two lines of
// 2 x max(w, h) points and for the 25 x 25 grid.
size_t curveSchematicPoints(int w, int h);

// Draws the record's figure over the whole image (which keeps its size); `points` is the work
// buffer of curveSchematicPoints(w, h) points.
void drawCurveSchematic(QImage& image, const CurveRecord& record, std::vector<QPoint>& points);
