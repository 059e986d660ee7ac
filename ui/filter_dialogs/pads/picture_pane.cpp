/*
 * Works out where a picture sits inside a square pane and converts pointer positions into
 * percentages. place must run before fit, because fit measures the buffer that place sets up, and
 * place resets the picture to the whole buffer. The percent functions then read those rectangles.
 */
#include "ui/filter_dialogs/pads/picture_pane.h"

#include <algorithm>

#include "ui/filter_dialogs/pads/pointer_angle.h"

QRect fitPictureInSquare(int side, int32_t width, int32_t height) {
    const int64_t d = std::max(1, side);
    const int64_t w = std::max(1, width), h = std::max(1, height);
    // A 1 x 5000 picture would give a rectangle 0 wide, and the pointer mapping divides by it.
    if (w > h) {
        // The products are 64-bit so that side x height cannot overflow; 640 x 480 in side 200
        // gives a height of 150 at y 25.
        const int ph = int(std::max<int64_t>(1, d * h / w));
        return {0, int(d - ph) / 2, int(d), ph};
    }
    const int pw = int(std::max<int64_t>(1, d * w / h));
    return {int(d - pw) / 2, 0, pw, int(d)};
}

void PicturePane::place(const QRect& controlGeometry) {
    control = padSquareIn(controlGeometry);
    drawing = control.adjusted(2, 2, -2, -2);
    if (drawing.width() < 1) drawing = QRect(control.topLeft(), QSize(1, 1));
    picture = QRect(0, 0, drawing.width(), drawing.height());
}

void PicturePane::fit(int32_t width, int32_t height) {
    sourceWidth = std::max(1, width);
    sourceHeight = std::max(1, height);
    picture = fitPictureInSquare(side(), width, height);
}

namespace {
int paneShare(int at, int from, int length) {
    // The clamp includes from + length, so 100 is reached one pixel past the last; 50 pixels into
    // 200 give 25.
    const int64_t n = std::clamp(at, from, from + length) - from;
    return int(n * 100 / std::max(1, length));
}
}  // namespace

QPoint PicturePane::percentInPicture(QPoint at) const {
    return {paneShare(at.x(), control.left() + picture.x(), picture.width()),
            paneShare(at.y(), control.top() + picture.y(), picture.height())};
}

QPoint PicturePane::percentInControl(QPoint at) const {
    return {paneShare(at.x(), control.left(), control.width()),
            paneShare(at.y(), control.top(), control.height())};
}
