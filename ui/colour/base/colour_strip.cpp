/*
 * Paints a row of coloured columns, asking a callback for the colours. paintEvent() draws a fresh
 * render(), or for a fixed strip the cached picture, which a resize drops.
 */
#include "ui/colour/base/colour_strip.h"

#include <QPainter>
#include <algorithm>

ColourStrip::ColourStrip(QWidget* parent, int columns, int maxColumns, bool fixed,
                         ColumnColour colour)
    : QWidget(parent),
      columns_(columns),
      maxColumns_(maxColumns),
      fixed_(fixed),
      colour_(std::move(colour)) {}

int ColourStrip::columnCount() const {
    if (columns_ > 0) return columns_;
    // The inner max keeps the clamp's bounds in order; at least 1 column keeps render() from
    // dividing by zero.
    return std::clamp(width(), 1, std::max(1, maxColumns_));
}

QImage ColourStrip::render() const {
    QImage image(size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    if (image.isNull()) return image;
    QPainter painter(&image);
    const int n = columnCount();
    const int w = width();
    for (int k = 0; k < n; ++k) {
        // Neighbours share an edge, so rounding leaves no gaps: 10 pixels in 4 columns start at 0,
        // 2, 5 and 7.
        const int x0 = k * w / n, x1 = (k + 1) * w / n;
        // With more columns than pixels some are empty, and their colour is not asked for.
        if (x1 <= x0) continue;
        const uint32_t rgb = colour_(k, n);
        painter.fillRect(QRect(x0, 0, x1 - x0, height()),
                         QColor(int(rgb & 0xFF), int(rgb >> 8 & 0xFF), int(rgb >> 16 & 0xFF)));
    }
    return image;
}

void ColourStrip::resizeEvent(QResizeEvent* event) {
    cached_ = QImage();
    QWidget::resizeEvent(event);
}

void ColourStrip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (fixed_) {
        if (cached_.size() != size()) cached_ = render();
        painter.drawImage(0, 0, cached_);
    } else {
        painter.drawImage(0, 0, render());
    }
}
