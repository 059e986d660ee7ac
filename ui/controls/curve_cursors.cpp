#include "ui/controls/curve_cursors.h"

#include <QBitmap>
#include <QImage>
#include <cstdlib>

namespace {

constexpr int kCurveCursorSide = 32;
constexpr int kCurveCursorHot = 15;

// Black where shape answers true; the mask adds a one-pixel white rim around the black so the
// cursor shows on the dark curve and on the white plot alike.
template <class Shape>
QCursor curveCursorOf(const Shape& shape) {
    QImage bits(kCurveCursorSide, kCurveCursorSide, QImage::Format_Mono);
    QImage mask(kCurveCursorSide, kCurveCursorSide, QImage::Format_Mono);
    // Index 1 is black, as the bitmap's colour 1: ink in the picture, opaque in the mask.
    const QList<QRgb> table = {qRgb(255, 255, 255), qRgb(0, 0, 0)};
    bits.setColorTable(table);
    mask.setColorTable(table);
    bits.fill(0);
    mask.fill(0);
    for (int y = 0; y < kCurveCursorSide; ++y) {
        for (int x = 0; x < kCurveCursorSide; ++x) {
            if (!shape(x - kCurveCursorHot, y - kCurveCursorHot)) continue;
            bits.setPixel(x, y, 1);
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int mx = x + dx, my = y + dy;
                    if (mx >= 0 && my >= 0 && mx < kCurveCursorSide && my < kCurveCursorSide)
                        mask.setPixel(mx, my, 1);
                }
        }
    }
    return QCursor(QBitmap::fromImage(bits), QBitmap::fromImage(mask), kCurveCursorHot,
                   kCurveCursorHot);
}

// Offsets from the hot spot. Two shafts of 21 pixels, each end with a head 7 pixels wide.
bool fourWayArrowPixel(int dx, int dy) {
    constexpr int reach = 10, head = 3;
    const bool horizontal = std::abs(dx) > std::abs(dy);
    const int along = horizontal ? dx : dy;
    const int across = horizontal ? dy : dx;
    if (std::abs(along) > reach) return false;
    if (across == 0) return true;  // the shafts
    // Heads: the tip row is one pixel wide, widening by one on each side per step inwards.
    const int fromTip = reach - std::abs(along);
    return fromTip <= head && std::abs(across) <= fromTip;
}

// One-pixel lines through the hot spot, 25 pixels long, open for a pixel round the centre so
// the point under it stays visible.
bool thinCrossPixel(int dx, int dy) {
    constexpr int reach = 12;
    if (dx != 0 && dy != 0) return false;
    const int along = dx == 0 ? std::abs(dy) : std::abs(dx);
    return along >= 2 && along <= reach;
}

}  // namespace

QCursor curveEditorCursor(int id) {
    if (id == kFourWayArrowCursorId) {
        static const QCursor cursor = curveCursorOf(fourWayArrowPixel);
        return cursor;
    }
    if (id == kThinCrossCursorId) {
        static const QCursor cursor = curveCursorOf(thinCrossPixel);
        return cursor;
    }
    return QCursor(Qt::ArrowCursor);
}
