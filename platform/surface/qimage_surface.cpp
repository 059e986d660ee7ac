/*
 * Draws GDI-style calls onto a QImage through one QPainter. Lines, polylines and rectangle frames
 * are worked out as lists of single pixels and sent through plot, while filled shapes, curves and
 * ellipse outlines go to QPainter with the pen or brush set just before. The raster mode acts
 * through the painter's composition mode, so these calls follow it; setPixel, text and bitmaps
 * switch to a mode of their own between a save and a restore. Position and raster mode are stored
 * beside the painter's state and must be saved and restored together with it.
 */
#include "platform/surface/qimage_surface.h"

#include <QFontMetrics>
#include <QPainterPath>
#include <cstdlib>

#include "platform/host/cp932_text.h"

namespace JQ {

namespace {

// Red is the lowest byte: 0x0000FF is red and 0xFF0000 is blue. The top byte is ignored.
QColor fromColorRef(ColorRef c) {
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// A bottom-up 24-bit DIB (blue, green, red) as a top-down image.
QImage imageOfDib(int32_t width, int32_t height, int32_t stride, std::span<const uint8_t> bits) {
    QImage image(width, height, QImage::Format_RGB32);
    // The check counts full strides, padding of the last row included. Input that is too short
    // gives a null image, which stretchDibBits tests for.
    if (width <= 0 || height <= 0 || bits.size() < size_t(stride) * size_t(height)) return {};
    for (int32_t y = 0; y < height; ++y) {
        // With height 3, image row 0 reads stored row 2 and image row 2 reads stored row 0.
        const uint8_t* row = &bits[size_t(height - 1 - y) * size_t(stride)];
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int32_t x = 0; x < width; ++x)
            out[x] = qRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
    }
    return image;
}

QString textOf(std::string_view bytes) {
    const std::string utf8 = isUtf8(bytes) ? std::string(bytes) : utf8FromCp932(bytes);
    return QString::fromStdString(utf8);
}

// Right and bottom are exclusive, so 0 to 10 is 10 pixels wide; a shrink of 1 makes it 9.
QRect innerRect(const BoundRect& r, int shrink) {
    BoundRect n;
    n.assign(r, true);
    return QRect(n.left, n.top, n.right - n.left - shrink, n.bottom - n.top - shrink);
}

}  // namespace

QImageSurface::QImageSurface(QImage& image) : painter(&image) {
    painter.setRenderHint(QPainter::Antialiasing, false);
    setRasterMode(RasterMode::copyPen);
}

int32_t QImageSurface::saveState() {
    // The painter saves its composition mode but knows nothing of these two members. The number
    // returned is the new depth, 1 for the first save.
    painter.save();
    saved.push_back({position, mode});
    return int32_t(saved.size());
}

// Returns to the state before the save with this number and drops later saves too: after three
// saves, restoring 2 pops the third and the second. A number outside 1 to the current depth
// changes nothing.
void QImageSurface::restoreState(int32_t number) {
    if (number < 1 || number > int32_t(saved.size())) return;
    while (int32_t(saved.size()) >= number) {
        painter.restore();
        position = saved.back().position;
        mode = saved.back().mode;
        saved.pop_back();
    }
}

void QImageSurface::intersectClip(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    // A QRect made from two points includes both, hence the minus one: 0 to 10 clips to pixels 0
    // through 9.
    painter.setClipRect(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)), Qt::IntersectClip);
}

void QImageSurface::setRasterMode(RasterMode m) {
    mode = m;
    // The inverting operation takes no account of the source, so colours passed to the drawing
    // calls have no effect in that mode.
    painter.setCompositionMode(m == RasterMode::invert ? QPainter::RasterOp_NotDestination
                                                       : QPainter::CompositionMode_SourceOver);
}

void QImageSurface::moveTo(IntPoint p) {
    position = p;
}

void QImageSurface::lineTo(IntPoint p, ColorRef colour) {
    plotLine(position, p, colour);
    position = p;
}

void QImageSurface::setPixel(IntPoint p, ColorRef colour) {
    // SetPixel ignores the raster operation.
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    plot({QPoint(p.x, p.y)}, colour);
    painter.restore();
}

void QImageSurface::rectangle(const BoundRect& r, ColorRef colour, bool filled) {
    if (filled) {
        // Without a pen the filled rectangle is one pixel narrower and lower.
        useBrush(colour);
        painter.drawRect(innerRect(r, 1));
        return;
    }
    // The frame's pixels, each once, so that inverting twice restores them.
    const QRect q = innerRect(r, 0);
    if (q.width() <= 0 || q.height() <= 0) return;
    const int x0 = q.left(), y0 = q.top(), x1 = q.left() + q.width() - 1,
              y1 = q.top() + q.height() - 1;
    std::vector<QPoint> pixels;
    for (int x = x0; x <= x1; ++x) {
        pixels.emplace_back(x, y0);
        // A frame one pixel high has the same top and bottom row, which would otherwise be listed
        // twice and inverted back.
        if (y1 != y0) pixels.emplace_back(x, y1);
    }
    // The corners already belong to the two rows, so the sides leave them out. A 4 by 3 frame
    // gives 8 + 2 = 10 pixels.
    for (int y = y0 + 1; y < y1; ++y) {
        pixels.emplace_back(x0, y);
        if (x1 != x0) pixels.emplace_back(x1, y);
    }
    plot(pixels, colour);
}

void QImageSurface::ellipse(const BoundRect& r, ColorRef colour, bool filled) {
    if (filled) {
        useBrush(colour);
        painter.drawEllipse(innerRect(r, 2));
        return;
    }
    usePen(colour);
    painter.setBrush(Qt::NoBrush);
    // The pen adds a pixel at the right and bottom, which the shrink of 1 takes back.
    painter.drawEllipse(innerRect(r, 1));
}

void QImageSurface::polyline(std::span<const IntPoint> points, ColorRef colour) {
    // Each segment omits its end and the next one starts there, so a joint is painted by one
    // segment only.
    for (size_t i = 1; i < points.size(); ++i) plotLine(points[i - 1], points[i], colour);
}

void QImageSurface::polygon(std::span<const IntPoint> points, ColorRef colour) {
    QPolygon poly;
    for (const IntPoint& p : points) poly << QPoint(p.x, p.y);
    useBrush(colour);
    painter.drawPolygon(poly, Qt::OddEvenFill);
}

void QImageSurface::polyBezier(std::span<const IntPoint> points, ColorRef colour) {
    if (points.size() < 4) return;
    QPainterPath path(QPointF(points[0].x, points[0].y));
    // One start point, then three points for each curve: 7 points give two curves, the second
    // starting at points[3]. Points left over after the last full triple are not drawn.
    for (size_t i = 1; i + 2 < points.size(); i += 3)
        path.cubicTo(points[i].x, points[i].y, points[i + 1].x, points[i + 1].y, points[i + 2].x,
                     points[i + 2].y);
    usePen(colour);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
}

void QImageSurface::polyPolygon(std::span<const IntPoint> points, std::span<const int32_t> counts,
                                ColorRef colour) {
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    // The polygons share one path, so the odd-even rule works across them and one lying inside
    // another cuts a hole.
    forEachPolygon(points, counts, [&](std::span<const IntPoint> p) {
        QPolygonF poly;
        for (const IntPoint& q : p) poly << QPointF(q.x, q.y);
        path.addPolygon(poly);
        path.closeSubpath();
    });
    useBrush(colour);
    painter.drawPath(path);
}

IntPoint QImageSurface::textExtent(std::string_view text) {
    const QFontMetrics metrics(painter.font());
    return {metrics.horizontalAdvance(textOf(text)), metrics.height()};
}

void QImageSurface::invertText(IntPoint at, std::string_view text, int32_t destWidth,
                               int32_t destHeight) {
    const IntPoint size = textExtent(text);
    if (size.x <= 0 || size.y <= 0 || destWidth <= 0 || destHeight <= 0) return;
    // White glyphs on black, xor-ed onto the target: white inverts, black leaves it.
    QImage glyphs(size.x, size.y, QImage::Format_RGB32);
    glyphs.fill(Qt::black);
    {
        QPainter p(&glyphs);
        // Grey edge pixels would xor to in-between colours, so smoothing is off in both the hint
        // and the font. Scaling below uses the fast transformation for the same reason.
        p.setRenderHint(QPainter::TextAntialiasing, false);
        QFont font = painter.font();
        font.setStyleStrategy(QFont::NoAntialias);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(QRect(0, 0, size.x, size.y), Qt::AlignLeft | Qt::AlignTop, textOf(text));
    }
    if (destWidth != size.x || destHeight != size.y)
        glyphs =
            glyphs.scaled(destWidth, destHeight, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    painter.save();
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.drawImage(QPoint(at.x, at.y), glyphs);
    painter.restore();
}

void QImageSurface::setDibBits(IntPoint at, int32_t width, int32_t height, int32_t stride,
                               std::span<const uint8_t> bits) {
    stretchDibBits(at, width, height, width, height, stride, bits);
}

void QImageSurface::stretchDibBits(IntPoint at, int32_t destWidth, int32_t destHeight,
                                   int32_t width, int32_t height, int32_t stride,
                                   std::span<const uint8_t> bits) {
    QImage image = imageOfDib(width, height, stride, bits);
    if (image.isNull() || destWidth <= 0 || destHeight <= 0) return;
    if (destWidth != width || destHeight != height)
        image = image.scaled(destWidth, destHeight, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    painter.save();
    // Source mode copies the bitmap's colours even while the surface is set to invert.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPoint(at.x, at.y), image);
    painter.restore();
}

// Steps along both axes by an error term. From (0,0) to (3,1), err starts at 3 - 1 = 2 and the
// pixels are (0,0), (1,0) and (2,1). Equal end points paint nothing.
void QImageSurface::plotLine(IntPoint a, IntPoint b, ColorRef colour) {
    std::vector<QPoint> pixels;
    const int dx = std::abs(b.x - a.x), dy = -std::abs(b.y - a.y);
    const int sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
    int err = dx + dy;
    IntPoint p = a;
    while (p.x != b.x || p.y != b.y) {
        pixels.emplace_back(p.x, p.y);
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            p.x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            p.y += sy;
        }
    }
    plot(pixels, colour);
}

void QImageSurface::plot(const std::vector<QPoint>& pixels, ColorRef colour) {
    if (pixels.empty()) return;
    usePen(colour);
    painter.drawPoints(pixels.data(), int(pixels.size()));
}

// Width 0 and cosmetic keep the line one pixel wide. The brush is left as it was, so outline
// callers clear it themselves.
void QImageSurface::usePen(ColorRef colour) {
    QPen pen(fromColorRef(colour));
    pen.setCosmetic(true);
    pen.setWidth(0);
    painter.setPen(pen);
}

void QImageSurface::useBrush(ColorRef colour) {
    // An outline pen would widen the filled shape at the right and bottom.
    painter.setPen(Qt::NoPen);
    painter.setBrush(fromColorRef(colour));
}

}  // namespace JQ
