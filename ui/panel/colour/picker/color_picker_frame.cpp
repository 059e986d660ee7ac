/*
 * Paints a two-dimensional slice through a colour model and turns mouse presses and drags on it
 * into colour values. A colour enters through setColor, which fills values_ and rebuilds the
 * cached plane_; painting then stretches that image and draws the marker from values_. A pick goes
 * the other way: pickAt changes the two components of the mode, recomputeOthers brings the other
 * two models in line, and the parent is notified.
 */
#include "ui/panel/colour/picker/color_picker_frame.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "engine/bitmap/values/fcolor_convert.h"
#include "engine/display/wdc/wdc.h"
#include "engine/storage/ramp/color_hsv.h"
#include "platform/controls/control_id.h"
#include "platform/controls/control_notify.h"
#include "platform/surface/qimage_surface.h"
#include "ui/frame/restore_main_focus.h"

namespace {

// Stock pens as 0x00BBGGRR.
constexpr uint32_t kBlackPen = 0x000000, kWhitePen = 0xFFFFFF;

// Clamps before narrowing: a bare cast would wrap, turning 70000 into 4464 instead of 65535.
uint16_t channel16(int32_t v) {
    return static_cast<uint16_t>(std::clamp(v, 0, 65535));
}

void hsvFromRgb(PickerComponents& c) {
    const JQ::ColorHSV hsv =
        JQ::rgbToHsvFloat(channel16(c.red), channel16(c.green), channel16(c.blue));
    c.hue = static_cast<int32_t>(hsv.hue);
    c.saturation = static_cast<int32_t>(hsv.saturation);
    c.brightness = static_cast<int32_t>(hsv.value);
}

void cmykFromRgb(PickerComponents& c) {
    uint16_t cy = 0, m = 0, y = 0, k = 0;
    JQ::rgbToCmyk16(channel16(c.red), channel16(c.green), channel16(c.blue), cy, m, y, k);
    c.cyan = cy, c.magenta = m, c.yellow = y, c.black = k;
}

}  // namespace

CcColorPickerFrame::CcColorPickerFrame(QWidget* parent) : QWidget(parent) {
    platform::setControlId(*this, kControlId);
}

void CcColorPickerFrame::setColor(JQ::ColorSpec colour, int32_t model, int32_t component) {
    if (model >= 0 && model <= 2 && component >= 0 && component <= 2)
        mode_ = planeMode(model, component);
    values_.red = colour.red();
    values_.green = colour.green();
    values_.blue = colour.blue();
    values_.hue = static_cast<int32_t>(colour.hue());
    values_.saturation = static_cast<int32_t>(colour.saturation());
    values_.brightness = static_cast<int32_t>(colour.brightness());
    values_.cyan = colour.cyan();
    values_.magenta = colour.magenta();
    values_.yellow = colour.yellow();
    values_.black = colour.black();
    refresh();
}

void CcColorPickerFrame::refresh() {
    rebuild();
    repaint();
}

void CcColorPickerFrame::rebuild() {
    plane_ = makePlane(mode_, values_);
}

// The model of the current mode is the source and is left untouched, so an HSV pick with
// saturation 0 keeps its hue. In the HSV and CMYK branches RGB must come first, because the
// remaining model is derived from it.
void CcColorPickerFrame::recomputeOthers() {
    PickerComponents& c = values_;
    if (mode_ <= 3) {
        hsvFromRgb(c);
        cmykFromRgb(c);
    } else if (mode_ <= 6) {
        const auto rgb =
            hsvToRgbScaled(float(c.hue), float(c.saturation), float(c.brightness), 65535);
        c.red = rgb[0], c.green = rgb[1], c.blue = rgb[2];
        cmykFromRgb(c);
    } else {
        uint16_t r = 0, g = 0, b = 0;
        JQ::cmykToRgb16(channel16(c.cyan), channel16(c.magenta), channel16(c.yellow),
                        channel16(c.black), r, g, b);
        c.red = r, c.green = g, c.blue = b;
        hsvFromRgb(c);
    }
}

// plane_ is not rebuilt: it depends on the components the mode holds fixed, and neither pickAt nor
// recomputeOthers changes those. The models are recomputed before the notify so that a parent
// reading components() finds all ten in step. Repainting is left to the mouse handlers.
void CcColorPickerFrame::pick(QPoint point) {
    values_ = pickAt(mode_, values_, point.x(), point.y(), width(), height());
    recomputeOthers();
    platform::NotifyHeader header;
    header.window = this;
    header.controlId = kControlId;
    platform::sendNotifyToParent(this, header);
}

void CcColorPickerFrame::paintEvent(QPaintEvent*) {
    if (plane_.isNull()) rebuild();
    QImage image(size(), QImage::Format_RGB32);
    {
        // The scope ends this painter, so its drawing is finished before the surface below wraps
        // the same image.
        QPainter stretch(&image);
        stretch.drawImage(image.rect(), plane_);  // no smoothing, as a plain stretch copies
    }
    const QPoint c = markerCentre(mode_, values_, width(), height());
    JQ::QImageSurface surface(image);
    JQ::WDC dc(surface);
    const bool black = markerIsBlack(values_.red >> 8, values_.green >> 8, values_.blue >> 8);
    dc.drawEllipse(c.x() - 4, c.y() - 4, c.x() + 4, c.y() + 4, black ? kBlackPen : kWhitePen);
    QPainter(this).drawImage(QPoint(0, 0), image);
}

void CcColorPickerFrame::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    capturing_ = true;
    // With the mouse grabbed, moves outside the widget still arrive; pickAt clamps them to the
    // edge.
    grabMouse();
    pick(event->position().toPoint());
    repaint();
}

void CcColorPickerFrame::mouseMoveEvent(QMouseEvent* event) {
    if (!capturing_) return;
    pick(event->position().toPoint());
    repaint();
}

void CcColorPickerFrame::mouseReleaseEvent(QMouseEvent* event) {
    if (capturing_) {
        pick(event->position().toPoint());
        capturing_ = false;
        releaseMouse();
        repaint();
    }
    restoreMainFocus();
}
