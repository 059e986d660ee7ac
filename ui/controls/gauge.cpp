/*
 * Builds a bar that hosts a ruler control and lays a one-pixel black marker over it. Orientation
 * decides the geometry: the constructor fixes the bar's thickness, resizeEvent refits the ruler to
 * the bar's length, and trackCursor moves the marker along the ruler's axis. Scale values pass
 * straight through to the ruler. The two derived classes differ in the orientation, id and ruler
 * they hand to the base.
 */
#include "ui/controls/gauge.h"

#include <QCursor>
#include <QFrame>

#include "platform/controls/control_id.h"
#include "platform/controls/system_colors.h"

namespace {

constexpr uint32_t kGaugeVerticalId = 112, kGaugeHorizontalId = 114;

QWidget* gaugeMarker(QWidget* parent) {
    auto* marker = new QWidget(parent);
    marker->setAutoFillBackground(true);
    QPalette palette = marker->palette();
    palette.setColor(QPalette::Window, Qt::black);
    marker->setPalette(palette);
    // The marker covers part of the ruler, so mouse events have to fall through it.
    marker->setAttribute(Qt::WA_TransparentForMouseEvents);
    return marker;
}

}  // namespace

CGauge::CGauge(Qt::Orientation orientation, uint32_t id, Cmeter* meter, QWidget* parent)
    : QWidget(parent), orientation_(orientation), id_(id), meter_(meter) {
    platform::setControlId(*this, static_cast<int>(id));
    // The ruler arrives without a parent; from here on the bar owns it. The marker in turn is the
    // ruler's child, so its geometry is in ruler coordinates.
    meter_->setParent(this);
    marker_ = gaugeMarker(meter_);
    if (orientation == Qt::Horizontal) {
        setFixedHeight(kGaugeThickness);
        marker_->setGeometry(0, 2, 1, 10);
    } else {
        setFixedWidth(kGaugeThickness);
        marker_->setGeometry(2, 0, 10, 1);
        auto* corner = new QFrame(this);
        corner->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        corner->setAutoFillBackground(true);
        QPalette palette = corner->palette();
        palette.setColor(QPalette::Window, Qt::white);
        corner->setPalette(palette);
        corner_ = corner;
    }
}

void CGauge::resizeEvent(QResizeEvent*) {
    if (orientation_ == Qt::Horizontal) {
        // Two pixels stay free above and below: a 20-pixel bar leaves a ruler 16 pixels thick.
        meter_->setGeometry(0, 2, width(), height() - 4);
    } else {
        // The bar stands beside the view alone, level with its top: the ruler's first pixel is
        // the view's first row.
        meter_->setGeometry(2, 0, width() - 4, height());
        corner_->setGeometry(20, 2, 23, 16);
    }
}

void CGauge::setScale(int32_t unit, float origin, float zoom, int32_t resolution) {
    meter_->setScale(unit, origin, zoom, resolution);
}

void CGauge::trackCursor() {
    // Mapped through the ruler rather than the bar, because the marker is positioned inside the
    // ruler.
    const QPoint at = meter_->mapFromGlobal(QCursor::pos());
    if (orientation_ == Qt::Horizontal)
        marker_->setGeometry(at.x(), 2, 1, 10);
    else
        marker_->setGeometry(2, at.y(), 10, 1);
    meter_->repaint();
}

CGaugeH::CGaugeH(QWidget* parent)
    : CGauge(Qt::Horizontal, kGaugeHorizontalId, new CmeterH, parent) {}

CGaugeV::CGaugeV(QWidget* parent) : CGauge(Qt::Vertical, kGaugeVerticalId, new CmeterV, parent) {}
