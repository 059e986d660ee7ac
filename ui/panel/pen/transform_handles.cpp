/*
 * Keeps the geometry of the handles and redraws it from a few inputs. setFromRecord must come
 * first, since it places the centre; it and both drags then call layout, which rebuilds the
 * ellipse, axes and arrow from the centre, flatness handle and angle. Hit tests and drawing read
 * only those results, so a field changed by hand shows up only after another layout.
 */
#include "ui/panel/pen/transform_handles.h"

#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <algorithm>
#include <cmath>

namespace {

constexpr double kHandleDegreesToRadians = 0.01745329277777778;

// The integer part of v + 0.5, toward zero.
int32_t roundHalfUp(double v) {
    return static_cast<int32_t>(v + 0.5);
}

}  // namespace

// atan2 with these arguments measures from straight above and grows to the left; adding 90 then
// gives 90 above, 180 left, 270 below and 360 right.
float handleAngleOf(int32_t centreX, int32_t centreY, QPoint pointer) {
    // Single precision, as the stored angle: a pointer straight right then gives exactly 360.
    const float radians = static_cast<float>(std::atan2(
        static_cast<double>(centreX - pointer.x()), static_cast<double>(centreY - pointer.y())));
    // A zero angle, from a pointer straight above or on the centre itself, must skip the division.
    double degrees = radians == 0.0f ? 0.0 : 180.0 / (3.1415927410125732 / radians);
    if (degrees < 0) degrees += 360.0;
    degrees += 90.0;
    if (degrees > 360.0) degrees -= 360.0;
    return static_cast<float>(degrees);
}

void TransformHandles::setFromRecord(int width, int height, int32_t flatness, int32_t angleDeg) {
    centreX = width / 2;
    centreY = height / 2 - 1;
    radius = kRadius;
    major = radius;
    flatX = centreX;
    // Flatness 100 puts the handle 25 pixels above the centre, 50 puts it 12 above; storedFlatness
    // would return that 12 as 48.
    flatY = centreY - flatness * 25 / 100;
    angle = static_cast<float>(angleDeg);
    layout();
}

void TransformHandles::layout() {
    const double dx = flatX - centreX, dy = flatY - centreY;
    // The cap at the radius keeps the stored flatness at 100 or less, however far the pointer is
    // dragged.
    minor = std::min(static_cast<int32_t>(std::sqrt(dx * dx + dy * dy) + 0.5), radius);
    const int32_t cx = centreX, cy = centreY, a = major, b = minor;
    // Distance of the control points, as a share of the semi-axis, that makes a cubic quarter arc
    // follow an ellipse closely.
    const float k = 0.5523f;
    const auto t = [](float v) { return static_cast<int32_t>(v); };
    const float ak = static_cast<float>(a) * k, bk = static_cast<float>(b) * k;
    // Points 0, 3, 6, 9 and 12 are arc ends and the others control points; 12 repeats 0 to close
    // the curve.
    const QPoint plain[13] = {
        {cx, cy - b},
        {t(static_cast<float>(cx) + ak), cy - b},
        {cx + a, t(static_cast<float>(cy) - bk)},
        {cx + a, cy},
        {cx + a, t(static_cast<float>(cy) + bk) + 1},
        {t(static_cast<float>(cx) + ak), cy + b},
        {cx, cy + b},
        {t(static_cast<float>(cx) - ak - 1.0f), cy + b},
        {cx - a - 1, t(static_cast<float>(cy) + bk)},
        {cx - a - 1, cy},
        {cx - a - 1, t(static_cast<float>(cy) - bk)},
        {t(static_cast<float>(cx) - ak), cy - b},
        {cx, cy - b},
    };
    const double theta = static_cast<double>(angle) * kHandleDegreesToRadians;
    const double c = std::cos(theta), s = std::sin(theta);
    // Takes an offset from the centre and gives a screen position. With y growing downward, (r, 0)
    // at 90 degrees lands r above the centre, which agrees with handleAngleOf.
    const auto turn = [&](int32_t ox, int32_t oy) {
        return QPoint(cx + roundHalfUp(c * ox + s * oy), cy + roundHalfUp(c * oy - s * ox));
    };
    for (size_t i = 0; i < ellipse.size(); ++i) {
        const QPoint p = turn(plain[i].x() - cx, plain[i].y() - cy);
        // The fraction bits let forEachEllipseDot halve the arcs repeatedly without losing
        // precision to whole pixels.
        ellipse[i] = QPoint(p.x() * 65536, p.y() * 65536);
    }
    const int32_t r = radius;
    axes = {turn(2 * r, 0), turn(-2 * r, 0), turn(0, 2 * r), turn(0, -2 * r)};
    // The arrow lies on the long axis just outside the ellipse, 28 to 34 pixels from the centre at
    // radius 25.
    arrow = {turn(r + 3, -3), turn(r + 3, 3), turn(r + 9, 0)};
}

void TransformHandles::dragFlatness(QPoint pointer) {
    flatX = pointer.x();
    flatY = pointer.y();
    layout();
}

void TransformHandles::dragAngle(QPoint pointer) {
    angleX = pointer.x();
    angleY = pointer.y();
    angle = handleAngleOf(centreX, centreY, pointer);
    layout();
}

namespace {

bool inHandleSquare(QPoint centre, QPoint p) {
    // The far edges are excluded, so the square covers 6 x 6 pixels.
    return p.x() >= centre.x() - 3 && p.x() < centre.x() + 3 && p.y() >= centre.y() - 3 &&
           p.y() < centre.y() + 3;
}

}  // namespace

bool TransformHandles::hitsAngle(QPoint p) const {
    const QPoint g((arrow[0].x() + arrow[1].x() + arrow[2].x()) / 3,
                   (arrow[0].y() + arrow[1].y() + arrow[2].y()) / 3);
    return inHandleSquare(g, p);
}

bool TransformHandles::hitsFlatness(QPoint p) const {
    // Point 0 is the turned end of the minor axis, where draw puts the square, and not flatX and
    // flatY, which may lie elsewhere after a drag.
    return inHandleSquare(QPoint(ellipse[0].x() >> 16, ellipse[0].y() >> 16), p);
}

void TransformHandles::draw(QImage& target) const {
    const QRgb black = qRgb(0, 0, 0);
    forEachEllipseDot([&](int x, int y) {
        // The ellipse can reach outside a small image, and setPixel needs a valid position.
        if (target.valid(x, y)) target.setPixel(x, y, black);
    });
    QPainter painter(&target);
    painter.setPen(QPen(Qt::black, 0));
    painter.drawLine(axes[0], axes[1]);
    painter.drawLine(axes[2], axes[3]);
    const QPoint f(ellipse[0].x() >> 16, ellipse[0].y() >> 16);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(f.x() - 2, f.y() - 2, 4, 4);
    painter.setBrush(Qt::black);
    painter.drawPolygon(QPolygon({arrow[0], arrow[1], arrow[2]}));
}
