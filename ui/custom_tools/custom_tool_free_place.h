#pragma once
// Where a custom tool panel goes that has no place of the user's (the default set, a new
// panel): the free end of the main window's menu and tool bar rows, right of their last item,
// where no document window ever lies.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>
#include <vector>

class QMainWindow;

// That free band in screen pixels, ending where another tool window of the main window (the
// command panel) lies over it; empty when the window is hidden or shows neither row.
QRect customToolFreeBand(const QMainWindow& frame);
// The first place in the band for a panel of the size, its bottom on the band's bottom, right
// of the screen rectangles already taken there; none when the band has no room left.
std::optional<QPoint> customToolFreePlace(const QRect& band, QSize size,
                                          const std::vector<QRect>& taken);
