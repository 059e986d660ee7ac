#pragma once
// A mouse event at a document point of a view shown at 100 %, as a user's hand gives it: the
// button held from its press to its release.

#include <QApplication>
#include <QMouseEvent>
#include <cstdint>

#include "ui/view/zud_view.h"

namespace appuitest {

inline void sendDocumentMouse(CZudView& view, QEvent::Type type, int32_t x, int32_t y,
                              Qt::MouseButton button = Qt::LeftButton) {
    const ViewPoint o = view.centringOffset();
    const ViewPoint s = view.scrollOrigin();
    const QPointF at(x - o.x - s.x, y - o.y - s.y);
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : button;
    QMouseEvent e(type, at, view.mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(&view, &e);
}

}  // namespace appuitest
