/*
 * Switches the path and stroke overlays of the application's views by the current tool's id,
 * finding the views among all widgets.
 */
#include "ui/books/path_overlays.h"

#include <QApplication>

#include "ui/view/zud_view.h"

bool toolShowsPaths(int32_t toolId) {
    return toolId == 2616 || (toolId >= 2628 && toolId <= 2636) ||
           (toolId >= 2741 && toolId <= 2744);
}

void setPathOverlaysForAllViews(bool on) {
    for (QWidget* widget : QApplication::allWidgets())
        if (auto* view = dynamic_cast<CZudView*>(widget)) view->setPathOverlay(on);
}

void showToolOverlaysForAllViews(int32_t toolId) {
    const bool textPath = toolId >= 2741 && toolId <= 2744;
    for (QWidget* widget : QApplication::allWidgets())
        if (auto* view = dynamic_cast<CZudView*>(widget)) {
            view->setStrokeOverlay(textPath);
            // For 2741 to 2744 this loop leaves the path overlay alone and turns on only the
            // stroke overlay.
            if (!textPath) view->setPathOverlay(toolShowsPaths(toolId));
        }
}
