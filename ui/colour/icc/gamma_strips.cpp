/*
 * Paints the two strips in 17 columns, one as plain greys through the gamma, the other as black
 * and white dots. Only the grey strip uses gamma_; setGamma stores it and asks for a repaint.
 */
#include "ui/colour/icc/gamma_strips.h"

#include <QImage>
#include <QPainter>

#include "engine/display/display_settings.h"
#include "filters/hue/hls_colour.h"

namespace {

constexpr int kIccDitherThresholds[4][4] = {
    {0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

}  // namespace

GammaStrip::GammaStrip(QWidget* parent, bool dither) : QWidget(parent), dither_(dither) {}

void GammaStrip::setGamma(float gamma) {
    gamma_ = gamma;
    update();
}

int32_t GammaStrip::greyOf(int column, float gamma) {
    // Column 4 gives 63.75, rounded to 64; column 16 gives 255, the most a byte holds.
    const int32_t v = mulDivRounded(255, column, 16);
    return JQ::displayGammaValue(gamma, static_cast<uint8_t>(v));
}

bool GammaStrip::ditherBlack(int column, int x, int y) {
    // Column 0 is all black, column 4 has 4 white dots in 16, and column 16 is all white, as the
    // highest threshold is 15.
    return kIccDitherThresholds[y & 3][x & 3] >= column;
}

void GammaStrip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const int w = width();
    for (int n = 0; n < kColumns; ++n) {
        // Widths are differences of rounded edges, so no gaps arise: at width 100 the first
        // columns are 5 and 6 wide.
        const QRect column(n * w / kColumns, 0, (n + 1) * w / kColumns - n * w / kColumns,
                           height());
        if (column.width() <= 0) continue;
        if (dither_) {
            QImage pattern(8, 8, QImage::Format_RGB32);
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x)
                    pattern.setPixel(x, y, ditherBlack(n, x, y) ? 0xFF000000u : 0xFFFFFFFFu);
            QBrush brush(pattern);
            painter.setBrushOrigin(0, 0);
            painter.fillRect(column, brush);
        } else {
            const int g = greyOf(n, gamma_);
            painter.fillRect(column, QColor(g, g, g));
        }
    }
}
