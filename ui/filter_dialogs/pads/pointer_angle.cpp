/*
 * Turns pointer positions into whole-degree angles around a pad's centre, using integer-halved
 * centres and a rounded atan2.
 */
#include "ui/filter_dialogs/pads/pointer_angle.h"

#include <algorithm>
#include <cmath>

namespace {
// The dials' pi: the single-precision value, kept so drawn angles land on the same degrees.
constexpr double kPadPi = 3.1415927;
}  // namespace

QPoint padCentre(const QRect& rect) {
    return {rect.left() + rect.width() / 2, rect.top() + rect.height() / 2};
}

QRect padSquareIn(const QRect& rect) {
    const int side = std::max(0, std::min(rect.width(), rect.height()));
    return {rect.left() + (rect.width() - side) / 2, rect.top() + (rect.height() - side) / 2, side,
            side};
}

double pointerDegrees(double y, double x) {
    const double turn = std::atan2(y, x);
    // Also turns a negative zero into plain 0; a pointer exactly on the centre gives 0 too.
    if (turn == 0.0) return 0.0;
    const double degrees = turn * 180.0 / kPadPi;
    return degrees < 0.0 ? degrees + 360.0 : degrees;
}

int32_t roundHalfUp(double value) {
    return static_cast<int32_t>(std::floor(value + 0.5));
}

int32_t pointerWholeDegrees(QPoint centre, QPoint pointer) {
    // Both differences are centre minus pointer: 10 right of and 10 above the centre is atan2(10,
    // -10), so 135.
    return roundHalfUp(
        pointerDegrees(double(centre.y() - pointer.y()), double(centre.x() - pointer.x())));
}
