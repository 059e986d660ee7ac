/*
 * Paints a ruler whose tick spacing adapts to zoom and resolution, with a red line at the cursor.
 * New values and cursor moves are just stored and schedule a repaint; painting derives the scale,
 * the label step and the ticks afresh each time. Both orientations share this arithmetic and
 * differ in the axis they draw along.
 */
#include "ui/frame/gauge.h"

#include <cmath>

#include <QCursor>
#include <QPainter>

namespace {

constexpr double kGaugeMinLabelSpacing = 50.0;

}  // namespace

double gaugeLabelStep(double pixelsPerUnit, double minSpacing) {
    // Written as a negated comparison so that NaN is caught too.
    if (!(pixelsPerUnit > 0.0) || !std::isfinite(pixelsPerUnit)) return 1.0;
    for (double power = 1.0; power < 1e9; power *= 10.0)
        for (double factor : {1.0, 2.0, 5.0})
            if (factor * power * pixelsPerUnit >= minSpacing) return factor * power;
    return 1e9;
}

CGauge::CGauge(Qt::Orientation orientation, uint32_t id, QWidget* parent)
    : QWidget(parent), orientation_(orientation), id_(id) {
    setObjectName(QString::number(id));
    if (orientation == Qt::Horizontal)
        setFixedHeight(kGaugeThickness);
    else
        setFixedWidth(kGaugeThickness);
}

void CGauge::setValues(bool millimetres, float origin, float zoom, int32_t dpi) {
    millimetres_ = millimetres;
    origin_ = origin;
    // Painting divides by values derived from zoom and dpi, so neither may be zero or negative.
    zoom_ = zoom > 0.0f ? zoom : 1.0f;
    dpi_ = dpi > 0 ? dpi : 72;
    update();
}

void CGauge::trackCursor() {
    const QPoint at = mapFromGlobal(QCursor::pos());
    const int position = orientation_ == Qt::Horizontal ? at.x() : at.y();
    // Skips the repaint when the cursor moved only across the ruler's other axis.
    if (position == marker_) return;
    marker_ = position;
    update();
}

void CGauge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(236, 236, 236));
    painter.setPen(Qt::black);
    QFont font = painter.font();
    font.setPixelSize(9);
    painter.setFont(font);

    const double unitsPerPixel = millimetres_ ? 25.4 / dpi_ : 1.0;  // document pixels per unit
    // For millimetres at 72 dpi and zoom 1 this is 1 / (25.4 / 72), about 2.83, which makes the
    // label step 20, about 57 pixels.
    const double pixelsPerUnit = zoom_ / unitsPerPixel;
    const double step = gaugeLabelStep(pixelsPerUnit, kGaugeMinLabelSpacing);
    // Steps from 10 up get ten divisions, 2 and 5 are divided into single units, and 1 is not
    // divided: step 20 gives 2, step 5 gives 1.
    const double minor = step / (step >= 10.0 ? 10.0 : step >= 2.0 ? step : 1.0);
    const double first = origin_ * (millimetres_ ? 25.4 / dpi_ : 1.0);
    const int length = orientation_ == Qt::Horizontal ? width() : height();
    const double lastUnit = first + length / pixelsPerUnit;
    // Rounding down starts at or just before the edge, so a label whose tick is slightly outside
    // can still show in part.
    for (double unit = std::floor(first / minor) * minor; unit <= lastUnit; unit += minor) {
        const int at = static_cast<int>(std::lround((unit - first) * pixelsPerUnit));
        // Measures the distance to the nearest multiple of step, with half a minor step as
        // tolerance for rounding.
        const bool labelled = std::fabs(std::remainder(unit, step)) < minor * 0.5;
        const int tick = labelled ? kGaugeThickness : kGaugeThickness / 4;
        if (orientation_ == Qt::Horizontal) {
            painter.drawLine(at, kGaugeThickness - tick, at, kGaugeThickness);
            if (labelled) painter.drawText(at + 2, 9, QString::number(std::lround(unit)));
        } else {
            painter.drawLine(kGaugeThickness - tick, at, kGaugeThickness, at);
            if (labelled) {
                painter.save();
                painter.translate(9, at + 2);
                // Turned clockwise, the number runs down the ruler; save and restore keep the turn
                // from affecting later ticks.
                painter.rotate(90);
                painter.drawText(0, 0, QString::number(std::lround(unit)));
                painter.restore();
            }
        }
    }
    // Negative means no cursor position yet, or a cursor before the ruler's start.
    if (marker_ >= 0) {
        painter.setPen(Qt::red);
        if (orientation_ == Qt::Horizontal)
            painter.drawLine(marker_, 0, marker_, kGaugeThickness);
        else
            painter.drawLine(0, marker_, kGaugeThickness, marker_);
    }
}
