#pragma once
// Reference drawing for the owner-drawn button tests: images built pixel by pixel from the
// buttons' geometry.

#include "platform/controls/system_colors.h"

#include <QImage>
#include <QWidget>

namespace owner_drawn_test {

inline QColor sys(int index) {
    return platform::sysColor(index);
}

// One-pixel edge of a rectangle given by its first and last pixels: top-left colour on the top row
// and left column, then bottom-right colour on the right column and bottom row.
inline void edge(QImage& image, int l, int t, int r, int b, const QColor& topLeft,
                 const QColor& bottomRight) {
    for (int x = l; x <= r; ++x) image.setPixel(x, t, topLeft.rgb());
    for (int y = t; y <= b; ++y) image.setPixel(l, y, topLeft.rgb());
    for (int y = t; y <= b; ++y) image.setPixel(r, y, bottomRight.rgb());
    for (int x = l; x <= r; ++x) image.setPixel(x, b, bottomRight.rgb());
}

inline QImage grabbed(QWidget& widget) {
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

}  // namespace owner_drawn_test
