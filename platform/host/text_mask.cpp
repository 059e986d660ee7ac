/*
 * Measures a text in the application's font, paints it into a temporary image of that size and
 * copies the inked pixels to a new plane.
 */
#include "platform/host/text_mask.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "engine/bitmap/node/fbitmap.h"

namespace JQ {

namespace {
constexpr uint8_t kMaskTag = 1;
constexpr int32_t kMaskBits = 8;
}  // namespace

FBitmap* drawTextMask(const QString& text) {
    QFont font = QGuiApplication::font();
    font.setStyleStrategy(QFont::NoAntialias);
    const QFontMetrics metrics(font);
    const int width = std::max(metrics.horizontalAdvance(text), 0);
    const int height = std::max(metrics.height(), 0);
    FBitmap* plane = FBitmap::createPlane(width, height, kMaskTag, kMaskBits, nullptr);
    // An empty text has no width; an image without pixels cannot be painted on, so the empty plane
    // is returned first.
    if (width == 0 || height == 0) return plane;

    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::black);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        painter.setFont(font);
        painter.setPen(Qt::white);
        // drawText takes the baseline, so the ascent puts the line's top at row 0.
        painter.drawText(0, metrics.ascent(), text);
    }
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        // The mask drops the alpha byte, which is set in black pixels too.
        for (int x = 0; x < width; ++x)
            if ((row[x] & 0xFFFFFF) != 0) plane->putPixelChecked({x, y}, 0xFFFF, true);
    }
    return plane;
}

}  // namespace JQ
