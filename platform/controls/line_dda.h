#pragma once
// The points of a line from (x1, y1) towards (x2, y2), the end point excluded, one per step along
// the longer axis.

#include <functional>

namespace platform {

void LineDDA(int x1, int y1, int x2, int y2, const std::function<void(int x, int y)>& visit);

}  // namespace platform
