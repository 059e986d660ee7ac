#pragma once
// What a window shows of a widget, read from the window's backing store (the offscreen platform
// keeps it), to catch a control that changed without repainting the part that changed.

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

namespace appuitest {

inline QImage shownPixels(QWidget& widget) {
    QWidget* window = widget.window();
    const QPoint at = widget.mapTo(window, QPoint(0, 0));
    return window->screen()
        ->grabWindow(window->winId(), at.x(), at.y(), widget.width(), widget.height())
        .toImage();
}

// Whether the widget, once the pending repaints are done, shows what a full repaint of it
// shows: nothing left over from before a change.
inline bool showsItsFullRepaint(QWidget& widget) {
    QApplication::processEvents();
    const QImage shown = shownPixels(widget);
    widget.repaint();
    return !shown.isNull() && shown == shownPixels(widget);
}

}  // namespace appuitest
