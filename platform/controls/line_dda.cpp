/*
 * Walks a line with integer steps, calling visit before each move, so equal end points give no
 * call.
 */
#include "platform/controls/line_dda.h"

#include <cstdlib>

namespace platform {

void LineDDA(int x1, int y1, int x2, int y2, const std::function<void(int x, int y)>& visit) {
    const int dx = std::abs(x2 - x1);
    const int dy = std::abs(y2 - y1);
    const int sx = x2 >= x1 ? 1 : -1;
    const int sy = y2 >= y1 ? 1 : -1;
    const int steps = dx > dy ? dx : dy;
    int err = 0;
    int x = x1;
    int y = y1;
    for (int i = 0; i < steps; ++i) {
        visit(x, y);
        if (dx >= dy) {
            x += sx;
            err += 2 * dy;
            // A tie keeps the current row: (0,0) to (4,2) visits (0,0), (1,0), (2,1) and (3,1).
            if (err > dx) {
                y += sy;
                err -= 2 * dx;
            }
        } else {
            y += sy;
            err += 2 * dx;
            if (err > dy) {
                x += sx;
                err -= 2 * dy;
            }
        }
    }
}

}  // namespace platform
