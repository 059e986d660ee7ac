#include "ui/controls/button_edges.h"

#include <QPainter>

void drawEdgePair(QPainter& painter, const QRect& r, const QColor& topLeft,
                  const QColor& bottomRight) {
    // Edges of an empty rectangle would still be filled one pixel thick, hence the early return.
    if (r.width() <= 0 || r.height() <= 0) return;
    if (topLeft.isValid()) {
        painter.fillRect(r.left(), r.top(), r.width(), 1, topLeft);
        painter.fillRect(r.left(), r.top(), 1, r.height(), topLeft);
    }
    // Painted second so that it takes the top-right and bottom-left corners; when it is invalid,
    // topLeft keeps them.
    if (bottomRight.isValid()) {
        painter.fillRect(r.right(), r.top(), 1, r.height(), bottomRight);
        painter.fillRect(r.left(), r.bottom(), r.width(), 1, bottomRight);
    }
}
