/*
 * Prepares a dialog's preview label by framing it and then shrinking it to a centred square.
 */
#include "ui/filter_dialogs/base/filter_preview_square.h"

#include <QFrame>
#include <QLabel>
#include <algorithm>

#include "ui/dialogs/dialog_item.h"

QLabel* framePreviewSquare(QWidget& dialog, int id) {
    auto* frame = qobject_cast<QLabel*>(dialogItem(dialog, id));
    if (!frame) return nullptr;
    frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    frame->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return frame;
}

// A 75 by 60 frame at x 10 becomes 60 by 60 at x 17, the odd pixel staying on the right.
int centerPreviewSquare(QWidget& frame) {
    const QRect r = frame.geometry();
    const int side = std::min(r.width(), r.height());
    frame.setGeometry(r.x() + (r.width() - side) / 2, r.y() + (r.height() - side) / 2, side, side);
    return side;
}
