/*
 * Renders dials and pane borders in the system colours, partly into square buffers and partly
 * straight through a painter the caller owns. A dial is built on one buffer in a fixed order:
 * face, ticks, needle. The face refills the whole buffer, so drawing it later would wipe the other
 * two. dialPoint turns angles into buffer positions for the ticks and the needle, and
 * paintThroughEllipse puts the finished buffer on its target.
 */
#include "ui/filter_dialogs/pads/pad_drawing.h"

#include <QPainter>
#include <QRegion>
#include <algorithm>
#include <cmath>

#include "platform/controls/system_colors.h"

namespace {
constexpr double kDrawPi = 3.1415927;
QColor padSys(int index) {
    return platform::sysColor(index);
}
}  // namespace

QImage padBuffer(int side) {
    QImage buffer(std::max(1, side), std::max(1, side), QImage::Format_RGB32);
    buffer.fill(padSys(platform::COLOR_BTNFACE));
    return buffer;
}

// Screen y grows downward, so the cosine is subtracted to make 0 point up; centre 50, radius 40
// and 90 degrees give about (90, 50).
QPointF dialPoint(double centre, double radius, double degrees) {
    const double t = degrees * kDrawPi / 180.0;
    return {centre + radius * std::sin(t), centre - radius * std::cos(t)};
}

void drawDialFace(QImage& buffer) {
    buffer.fill(padSys(platform::COLOR_BTNFACE));
    QPainter p(&buffer);
    p.setPen(QPen(padSys(platform::COLOR_BTNSHADOW), 1));
    p.setBrush(padSys(platform::COLOR_WINDOW));
    // The 1-pixel outline adds a pixel at the right and bottom, so the rectangle is one smaller to
    // stay in the buffer.
    p.drawEllipse(QRect(0, 0, buffer.width() - 1, buffer.height() - 1));
}

void drawDialTicks(QImage& buffer, int count, double firstDegrees) {
    const int side = buffer.width();
    const double centre = side / 2;
    QPainter p(&buffer);
    for (int k = 0; k < count; ++k) {
        const QPointF at = dialPoint(centre, 0.47 * side, firstDegrees + k * 360.0 / count);
        // The truncated point is the middle of the square: at side 100 the tick at 0 degrees is
        // (50, 3) and fills 49..51 by 2..4.
        p.fillRect(QRect(int(at.x()) - 1, int(at.y()) - 1, 3, 3),
                   padSys(platform::COLOR_WINDOWTEXT));
    }
}

void drawDialNeedle(QImage& buffer, double degrees) {
    const int side = buffer.width();
    const double centre = side / 2;
    const QPointF tip = dialPoint(centre, 0.45 * side, degrees);
    QPainter p(&buffer);
    p.setPen(QPen(padSys(platform::COLOR_WINDOWTEXT), 2));
    p.drawLine(QPoint(int(centre), int(centre)), QPoint(int(tip.x()), int(tip.y())));
}

void drawPaneFrame(QPainter& painter, const QRect& outer) {
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(padSys(platform::COLOR_BTNSHADOW));
    painter.drawLine(outer.left(), outer.top(), outer.right(), outer.top());
    painter.drawLine(outer.left(), outer.top(), outer.left(), outer.bottom());
    // Drawn after the shadow lines, so the highlight takes the shared top-right and bottom-left
    // corners.
    painter.setPen(padSys(platform::COLOR_BTNHIGHLIGHT));
    painter.drawLine(outer.left(), outer.bottom(), outer.right(), outer.bottom());
    painter.drawLine(outer.right(), outer.top(), outer.right(), outer.bottom());
    painter.setPen(padSys(platform::COLOR_3DDKSHADOW));
    painter.drawLine(outer.left() + 1, outer.top() + 1, outer.right() - 1, outer.top() + 1);
    painter.drawLine(outer.left() + 1, outer.top() + 1, outer.left() + 1, outer.bottom() - 1);
    painter.setPen(padSys(platform::COLOR_3DLIGHT));
    painter.drawLine(outer.left() + 1, outer.bottom() - 1, outer.right() - 1, outer.bottom() - 1);
    painter.drawLine(outer.right() - 1, outer.top() + 1, outer.right() - 1, outer.bottom() - 1);
    painter.restore();
}

void paintThroughEllipse(QPainter& painter, const QRect& square, const QImage& buffer) {
    painter.save();
    painter.setClipRegion(QRegion(square, QRegion::Ellipse));
    // Copied unscaled, so the buffer must have the square's side.
    painter.drawImage(square.topLeft(), buffer);
    painter.restore();
}
