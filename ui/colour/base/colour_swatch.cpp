/*
 * Shows one colour inside a frame and asks for a repaint when the colour or the painted state
 * really changes.
 */
#include "ui/colour/base/colour_swatch.h"

#include <QPainter>

#include "engine/display/display_settings.h"

ColourSwatch::ColourSwatch(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Box | QFrame::Plain);
}

void ColourSwatch::setColorRef(uint32_t rgb) {
    if (rgb == rgb_) return;
    rgb_ = rgb;
    update();
}

void ColourSwatch::setPainted(bool painted) {
    if (painted == painted_) return;
    painted_ = painted;
    update();
}

void ColourSwatch::paintEvent(QPaintEvent* event) {
    if (painted_) {
        QPainter painter(this);
        // The display correction is applied here and not stored, so colorRef() still returns the
        // value that was set.
        painter.fillRect(contentsRect(), displayColour(rgb_));
    }
    QFrame::paintEvent(event);
}

QColor displayColour(uint32_t rgb) {
    const uint32_t shown = JQ::convertToDisplayRGB(rgb, -1);
    return QColor(int(shown & 0xFF), int(shown >> 8 & 0xFF), int(shown >> 16 & 0xFF));
}
