#pragma once
// The pictures of the pen presets: a tip as black ink on white, square, 24-bit. Rows are counted
// from the bottom in the formulas (j = 0 is the bottom row) and stored top row first in memory.
// Pure functions; a picture that cannot be made is a null image.

#include <QImage>

namespace JQ {
class DataBrushParaBase;
}

// The picture's side: the largest multiple of 8 not above side (0 for side below 8).
int penTipPictureSide(int side);
// A soft or air tip: the falloff over the diameter, squeezed to the flatness, turned by the angle.
QImage renderSoftTip(const JQ::DataBrushParaBase& record, int side);
// A black disc of the diameter.
QImage renderHardTip(const JQ::DataBrushParaBase& record, int side);
// A horizontal bar as high as the diameter.
QImage renderLineTip(const JQ::DataBrushParaBase& record, int side);
// The brush image fitted into side x side on white, inverted so that full coverage shows black:
// an image larger than the canvas is stretched to fit its larger ratio (and may be clipped), a
// smaller one copied at its own size, both centred. Null without an image.
QImage renderBitmapThumb(const JQ::DataBrushParaBase& record, int side);
