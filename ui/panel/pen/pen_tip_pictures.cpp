/*
 * Draws the preset pictures pixel by pixel. The soft and hard tips share renderFalloffTip, which
 * measures each pixel's distance from the centre and has softBrushFalloff turn it into ink; the
 * line tip fills its rows directly. These three round the side with penTipPictureSide and limit
 * the diameter with fittedDiameter, while renderBitmapThumb keeps the requested side and samples
 * the record's brush image.
 */
#include "ui/panel/pen/pen_tip_pictures.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/bitmap/node/fbitmap.h"
#include "engine/tree/tip/soft_brush_falloff.h"
#include "tools/params/brush/data_brush_para_base.h"

namespace {

constexpr double kPenTipDegreesToRadians = 0.01745329277777778;

QImage whitePicture(int n) {
    QImage picture(n, n, QImage::Format_RGB888);
    picture.fill(Qt::white);
    return picture;
}

// The tip's diameter for a picture of side n: what fits with a 4-pixel margin.
float fittedDiameter(const JQ::DataBrushParaBase& record, int n) {
    float d = static_cast<float>(record.diameter());
    // Diameter 50 in a picture of side 40 becomes 32. At side 8 a positive diameter becomes 0, so
    // callers test the result and leave the picture white.
    if (static_cast<float>(n) < d + 8.0f) d = static_cast<float>(n - 8);
    return d;
}

// Ink runs from 0 (white) to 255 (black); j counts from the bottom, so the row is flipped here.
// The caller keeps i and j inside the picture.
void setGrey(QImage& picture, int i, int j, int ink) {
    uchar* row = picture.scanLine(picture.height() - 1 - j);
    const auto v = static_cast<uchar>(255 - ink);
    row[i * 3] = row[i * 3 + 1] = row[i * 3 + 2] = v;
}

// Flatness 0 squeezes to a line: a quiet infinity off the axis and a quiet NaN on it, made
// without dividing so that no floating-point exception is raised.
double squeezed(double across, int32_t flatness) {
    if (flatness != 0) return across * 100.0 / flatness;
    if (across == 0.0) return std::numeric_limits<double>::quiet_NaN();
    return std::numeric_limits<double>::infinity();
}

QImage renderFalloffTip(const JQ::DataBrushParaBase& record, int side, int32_t angle,
                        int32_t flatness, int32_t hardness, bool squeeze) {
    const int n = penTipPictureSide(side);
    if (n <= 0) return {};
    QImage picture = whitePicture(n);
    const double r = static_cast<double>(fittedDiameter(record, n)) * 0.5;
    if (r <= 0) return picture;
    const double theta = angle * kPenTipDegreesToRadians;
    const double s = std::sin(theta), c = std::cos(theta);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const double x = i - n / 2, y = j - n / 2;
            // Turns the offset into the tip's own axes. Without squeeze the caller passes angle 0,
            // so this is x and d is the plain distance from the centre.
            const double along = x * c + y * s;
            // Flatness 50 doubles the distance across the long axis, so the ink ends at half the
            // radius in that direction.
            const double across = squeeze ? squeezed(y * c - x * s, flatness) : y;
            const double d = std::sqrt(along * along + across * across);
            setGrey(picture, i, j, JQ::softBrushFalloff(d, r, hardness, 255));
        }
    return picture;
}

}  // namespace

// Integer division drops the remainder: 47 gives 40.
int penTipPictureSide(int side) {
    return side < 8 ? 0 : side / 8 * 8;
}

QImage renderSoftTip(const JQ::DataBrushParaBase& record, int side) {
    return renderFalloffTip(record, side, record.angle(), record.flatness(), record.density(),
                            true);
}

QImage renderHardTip(const JQ::DataBrushParaBase& record, int side) {
    // The record's angle, flatness and density are ignored; only its diameter counts.
    return renderFalloffTip(record, side, 0, 100, 100, false);
}

QImage renderLineTip(const JQ::DataBrushParaBase& record, int side) {
    const int n = penTipPictureSide(side);
    if (n <= 0) return {};
    QImage picture = whitePicture(n);
    const int d = static_cast<int>(fittedDiameter(record, n));
    if (d <= 0) return picture;
    const int e = (n - d) / 2;
    // Side 40 and diameter 20 fill rows 10 to 29. The columns include n - 3, which leaves three
    // white pixels on the left and two on the right.
    for (int j = e; j < e + d; ++j)
        for (int i = 3; i <= n - 3; ++i) setGrey(picture, i, j, 255);
    return picture;
}

namespace {

// The 8-bit grey or colour of a brush image's pixel: its first three planes, or its one plane.
QRgb brushImagePixel(JQ::FBitmap& image, int x, int y) {
    const IntPoint p{x, y};
    if (image.isMultiPlane() && image.planeCount() >= 3) {
        int c[3];
        for (int i = 0; i < 3; ++i) {
            JQ::FBitmap* plane = image.plane(i);
            c[i] = plane ? plane->getPixel(p) >> 8 : 0;
        }
        return qRgb(c[0], c[1], c[2]);
    }
    const int v = image.getPixel(p) >> 8;
    return qRgb(v, v, v);
}

}  // namespace

QImage renderBitmapThumb(const JQ::DataBrushParaBase& record, int side) {
    JQ::FBitmap* image = record.image();
    if (!image || side <= 0 || image->width <= 0 || image->height <= 0) return {};
    const int w = image->width, h = image->height;
    QImage canvas(side, side, QImage::Format_RGB888);
    canvas.fill(Qt::white);
    int tw = w, th = h;
    if (w > side || h > side) {
        // The ratios are compared as whole numbers: 150 x 190 on side 100 ties at 1 and takes the
        // width branch, giving 100 x 126 with 13 rows clipped at the top and at the bottom.
        if (w / side < h / side) {
            th = side;
            tw = std::max(w * side / h, 1);
        } else {
            tw = side;
            th = std::max(side * h / w, 1);
        }
    }
    const int left = (side - tw) / 2, top = (side - th) / 2;
    // Only the canvas's pixels are sampled, so a huge brush image costs no more than a small one.
    for (int y = std::max(top, 0); y < std::min(top + th, side); ++y)
        for (int x = std::max(left, 0); x < std::min(left + tw, side); ++x) {
            // The product is formed in 64 bits so that a large image does not overflow it; x -
            // left stays below tw, which keeps sx below w.
            const int sx = static_cast<int>(static_cast<int64_t>(x - left) * w / tw);
            const int sy = static_cast<int>(static_cast<int64_t>(y - top) * h / th);
            const QRgb c = brushImagePixel(*image, sx, sy);
            canvas.setPixel(x, y, qRgb(255 - qRed(c), 255 - qGreen(c), 255 - qBlue(c)));
        }
    return canvas;
}
