#pragma once
// Draws an image-library node into a rectangle of a QImage through the device-context wrapper,
// with the display's colour conversion, as a view would show it.

#include <QRect>

class QImage;

namespace JQ {
class FBitmap;
}

void paintNodeInto(QImage& target, const QRect& rect, JQ::FBitmap& node);
