/*
 * Stores a ruler's scale and paints the ticks computed from it. setScale filters out unusable and
 * unchanged values before scheduling a repaint; paintEvent then asks ticks() for the positions,
 * which depend on the control's length and the label font. Length and thickness swap width and
 * height by orientation, so one painting loop serves both rulers.
 */
#include "ui/controls/meter.h"

#include <cstdlib>

#include <QFontMetrics>
#include <QPainter>

#include "platform/controls/system_colors.h"
#include "platform/host/glyph_outline.h"

QFont meterLabelFont(int thickness) {
    QFont font(QString::fromUtf8(JQ::substituteFaceName("ＭＳ Ｐゴシック")));
    // A ruler 16 pixels thick gets a 12-pixel font. The lower bound of 1 covers a control with no
    // thickness yet, as a pixel size must be above 0.
    font.setPixelSize(std::max(1, 3 * thickness / 4));
    font.setWeight(QFont::Normal);
    return font;
}

Cmeter::Cmeter(Qt::Orientation orientation, QWidget* parent)
    : QWidget(parent), orientation_(orientation) {}

void Cmeter::setScale(int32_t unit, float origin, float zoom, int32_t resolution) {
    // A refused zoom leaves the previous scale in place, including the other three values.
    if (!rulerZoomUsable(zoom)) return;
    const RulerUnit u = unit == 1 ? RulerUnit::millimetres : RulerUnit::pixels;
    if (u == scale_.unit && origin == scale_.origin && zoom == scale_.zoom &&
        resolution == scale_.resolution)
        return;
    scale_ = {u, origin, zoom, resolution};
    update();
}

int Cmeter::length() const {
    return orientation_ == Qt::Horizontal ? width() : height();
}
int Cmeter::thickness() const {
    return orientation_ == Qt::Horizontal ? height() : width();
}

std::vector<RulerTick> Cmeter::ticks() const {
    const QFontMetrics metrics(meterLabelFont(thickness()));
    // The width of a wide label is the lead-in: ticks up to that far before the ruler are returned
    // too, so the tail of their label still shows.
    return rulerTicks(scale_, length(), metrics.horizontalAdvance(QStringLiteral("-99999")),
                      orientation_ == Qt::Horizontal);
}

void Cmeter::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setClipRect(rect());
    const QColor face = platform::sysColor(platform::COLOR_SCROLLBAR);
    painter.fillRect(rect(), face);
    painter.setPen(Qt::black);
    const QFont font = meterLabelFont(thickness());
    painter.setFont(font);
    painter.setBackground(face);
    const QFontMetrics metrics(font);
    const int t = thickness();
    const bool horizontal = orientation_ == Qt::Horizontal;
    for (const RulerTick& tick : ticks()) {
        // Ticks grow from the far edge, t - 1, towards the near one.
        const int len = rulerTickLength(tick.kind, t);
        const int p = tick.position;
        if (horizontal)
            painter.drawLine(p, t - len, p, t - 1);
        else
            painter.drawLine(t - len, p, t - 1, p);
        if (tick.kind != RulerTickKind::longTick) continue;
        const QString text = QString::number(std::abs(tick.label));
        if (horizontal) {
            painter.drawText(p + 3, metrics.ascent(), text);
        } else {
            // Text running upward, its start at (0, p + w + 1).
            painter.save();
            // After the turn, glyph tops point left, so a baseline at x = ascent puts them at the
            // left edge. With p = 50 and an 18-pixel label the text starts at y = 69 and runs up
            // to just below its tick.
            painter.translate(metrics.ascent(), p + metrics.horizontalAdvance(text) + 1);
            painter.rotate(-90);
            painter.drawText(0, 0, text);
            painter.restore();
        }
    }
}
