/*
 * Finds room for a panel in the strip right of the menu and tool bar items. customToolFreeBand
 * measures that strip from the visible widgets in frame coordinates, converts it to screen pixels
 * and cuts it at tool windows lying over it. customToolFreePlace takes such a band and slides a
 * rectangle rightwards past those already taken. An empty band simply gives no place.
 */
#include "ui/custom_tools/custom_tool_free_place.h"

#include <QAction>
#include <QMainWindow>
#include <QMenuBar>
#include <QToolBar>
#include <algorithm>

#include "ui/custom_tools/custom_tool_frame.h"

namespace {

constexpr int kFreePlaceGap = 8;  // between the rows' last item or another panel and a panel

QRect rectIn(const QWidget& frame, const QWidget& child) {
    return {child.mapTo(&frame, QPoint(0, 0)), child.size()};
}

}  // namespace

QRect customToolFreeBand(const QMainWindow& frame) {
    if (!frame.isVisible()) return {};
    QRect rows;
    int used = 0;  // the right end of the rows' items, in the frame's coordinates
    if (QWidget* menu = frame.menuWidget(); menu && menu->isVisible()) {
        rows |= rectIn(frame, *menu);
        if (auto* bar = qobject_cast<QMenuBar*>(menu))
            for (QAction* action : bar->actions())
                if (action->isVisible() && !bar->actionGeometry(action).isEmpty())
                    used = std::max(
                        used, bar->mapTo(&frame, bar->actionGeometry(action).topRight()).x() + 1);
    }
    for (QToolBar* bar : frame.findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!bar->isVisible() || bar->isFloating() || frame.toolBarArea(bar) != Qt::TopToolBarArea)
            continue;
        rows |= rectIn(frame, *bar);
        for (QAction* action : bar->actions())
            if (QWidget* item = bar->widgetForAction(action); item && item->isVisible())
                used = std::max(used, rectIn(frame, *item).right() + 1);
    }
    if (rows.isEmpty()) return {};
    QRect band(QPoint(used + kFreePlaceGap, rows.top()), rows.bottomRight());
    band &= frame.rect();
    band.moveTopLeft(frame.mapToGlobal(band.topLeft()));
    for (const QWidget* window :
         frame.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!window->isWindow() || !window->isVisible() ||
            dynamic_cast<const CCustomToolFrame*>(window))
            continue;
        // Custom tool panels are passed over above because customToolFreePlace avoids them through
        // `taken`. With a band from x 500 to 1199, a window starting at 900 cuts the right edge to
        // 899.
        const QRect over = window->frameGeometry();
        if (over.intersects(band) && over.left() > band.left())
            band.setRight(std::min(band.right(), over.left() - 1));
    }
    return band.isValid() ? band : QRect();
}

std::optional<QPoint> customToolFreePlace(const QRect& band, QSize size,
                                          const std::vector<QRect>& taken) {
    if (!band.isValid() || size.isEmpty() || size.height() > band.height()) return std::nullopt;
    // QRect::bottom() is the last row inside: a bottom of 59 and a height of 34 give top 26.
    QRect here(QPoint(band.left(), band.bottom() + 1 - size.height()), size);
    // `taken` has no order, so a move may land on a rectangle already passed; the scan repeats
    // until nothing intersects. Each move goes right, so it ends.
    for (bool moved = true; moved;) {
        moved = false;
        for (const QRect& other : taken) {
            if (!other.intersects(here)) continue;
            here.moveLeft(other.right() + 1 + kFreePlaceGap);
            moved = true;
        }
    }
    if (here.right() > band.right()) return std::nullopt;
    return here.topLeft();
}
