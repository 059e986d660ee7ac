/*
 * Turns a cursor id into a cursor and puts it on a widget. The vertical drag cursor is drawn here
 * from a text picture, while two other ids go to the curve editor's cursors. The id last set is
 * kept in a property of the widget, so repeated calls from mouse moves cost little.
 */
#include "ui/controls/spin_cursor.h"

#include <QBitmap>
#include <QImage>
#include <QVariant>
#include <QWidget>
#include <array>

#include "ui/controls/curve_cursors.h"

namespace {

// 'X' black; the mask adds a one-pixel white rim around the black so the cursor shows on any
// background.
constexpr int kCursorSide = 32;
constexpr std::array<const char*, 21> kVerticalDragShape = {
    "......XXX......",  //
    "......XXX......",  //
    "......XXX......",  //
    "..XXXXXXXXXXX..",  //
    "...XXXXXXXXX...",  //
    "....XXXXXXX....",  //
    ".....XXXXX.....",  //
    "......XXX......",  //
    ".......X.......",  //
    "...............",  //
    "XXXXXXXXXXXXXXX",  // the bar; the hot spot is its centre
    "...............",  //
    ".......X.......",  //
    "......XXX......",  //
    ".....XXXXX.....",  //
    "....XXXXXXX....",  //
    "...XXXXXXXXX...",  //
    "..XXXXXXXXXXX..",  //
    "......XXX......",  //
    "......XXX......",  //
    "......XXX......",  //
};

QCursor verticalDragCursor() {
    const int shapeW = 15;
    const int shapeH = int(kVerticalDragShape.size());
    // With a 15 by 21 shape the offsets are 8 and 5, which also leaves room for the rim: its
    // writes one pixel outside the shape stay within the image.
    const int ox = (kCursorSide - shapeW) / 2;
    const int oy = (kCursorSide - shapeH) / 2;
    QImage bits(kCursorSide, kCursorSide, QImage::Format_Mono);
    QImage mask(kCursorSide, kCursorSide, QImage::Format_Mono);
    // Index 1 is black, as the bitmap's colour 1 (a new mono image has it white).
    const QList<QRgb> table = {qRgb(255, 255, 255), qRgb(0, 0, 0)};
    bits.setColorTable(table);
    mask.setColorTable(table);
    bits.fill(0);
    mask.fill(0);
    for (int y = 0; y < shapeH; ++y) {
        for (int x = 0; x < shapeW; ++x) {
            if (kVerticalDragShape[y][x] != 'X') continue;
            bits.setPixel(ox + x, oy + y, 1);
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) mask.setPixel(ox + x + dx, oy + y + dy, 1);
        }
    }
    // The bar is row 10 of the shape, so the hot spot is (15, 15).
    return QCursor(QBitmap::fromImage(bits), QBitmap::fromImage(mask), ox + shapeW / 2, oy + 10);
}

constexpr const char* kCursorIdProperty = "lumicraftCursorResource";

}  // namespace

QCursor cursorResource(int id) {
    if (id == kVerticalDragCursorId) {
        // Built on the first call, because a QBitmap needs the running application object.
        static const QCursor cursor = verticalDragCursor();
        return cursor;
    }
    if (id == kFourWayArrowCursorId || id == kThinCrossCursorId) return curveEditorCursor(id);
    return QCursor(Qt::ArrowCursor);
}

void setCursorResource(QWidget& widget, int id) {
    const QVariant current = widget.property(kCursorIdProperty);
    // An unset property would read as 0, hence the validity test.
    if (current.isValid() && current.toInt() == id) return;
    widget.setCursor(cursorResource(id));
    widget.setProperty(kCursorIdProperty, id);
}

void setArrowCursor(QWidget& widget) {
    // Forgetting the id matters: otherwise the next setCursorResource with the same id would
    // return early and leave the arrow.
    widget.setProperty(kCursorIdProperty, QVariant());
    widget.setCursor(Qt::ArrowCursor);
}
