#pragma once
// The square picture pane of the radial gradation, radial mosaic, rotated copy and kaleidoscope 2
// dialogs: the pane control made square where it stood, a back buffer drawn 2 pixels inside it
// and the picture's rectangle fitted into that buffer keeping the picture's aspect. Rectangles
// exclude their right and bottom edges.

#include <QPoint>
#include <QRect>
#include <cstdint>

struct PicturePane {
    // The square the pane control was made into: the area the mouse presses in, in dialog pixels.
    QRect control;
    // Where the back buffer is copied: 2 pixels inside the control, side - 4 each way.
    QRect drawing;
    // The picture fitted into the buffer (buffer coordinates), never under 1 x 1.
    QRect picture;
    // The size of the picture fitted (the schematics that keep the picture's scale read it).
    int32_t sourceWidth = 1, sourceHeight = 1;

    // Squares the control's rectangle and leaves the picture the whole buffer.
    void place(const QRect& controlGeometry);
    // Fits a width x height picture into the buffer: the longer side fills it, the other is
    // scaled (integer division) and centred.
    void fit(int32_t width, int32_t height);
    int side() const { return drawing.width(); }

    // The pointer as percent of the picture's width and height, clamped to its edges; the
    // picture is measured from the control's corner, as the dialogs always have.
    QPoint percentInPicture(QPoint at) const;
    // The pointer as percent of the whole control, clamped to it.
    QPoint percentInControl(QPoint at) const;
};

// The rectangle of a width x height picture fitted into a square of `side` (integer division,
// centred, at least 1 x 1).
QRect fitPictureInSquare(int side, int32_t width, int32_t height);
