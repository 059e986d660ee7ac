// Poly-polygons and text outlines on the QImage surface: inverted twice they leave the image,
// a filled poly-polygon leaves the holes of the even-odd rule, text stays in its rectangle.
#include <gtest/gtest.h>

#include <QImage>
#include <memory>
#include <random>

#include "engine/display/wdc/outline_shapes.h"
#include "engine/display/wdc/wdc.h"
#include "platform/surface/qimage_surface.h"

namespace JQ {
namespace {

// The fixed seed gives the same noise on each run. Alpha is set to FF, so that whole images can be
// compared for equality.
QImage randomImage(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    std::mt19937 random(7);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image.setPixel(x, y, 0xFF000000u | (random() & 0xFFFFFF));
    return image;
}

TmpPolygon squareOf(float x0, float y0, float x1, float y1, bool closed) {
    TmpPolygon p(closed ? 1 : 0);
    for (TmpPoint q : {TmpPoint{x0, y0}, TmpPoint{x1, y0}, TmpPoint{x1, y1}, TmpPoint{x0, y1}})
        p.add(q);
    return p;
}

// Draw mode 2 with white inverts what it covers, so a second call undoes the first. The surface
// and the device context end with the call, before a test looks at the image.
void drawOnce(QImage& image, GStroke& shape, float scale) {
    Array<GStroke*> one;
    one.add(&shape);
    QImageSurface surface(image);
    WDC dc(surface);
    dc.setDrawMode(2);
    dc.drawShape(one, {0, 0}, scale, 0xFFFFFF);
}

TEST(QImageSurfaceShapes, PolyPolygonsAndTextDrawnTwiceLeaveTheImage) {
    const QImage original = randomImage(120, 60);
    auto outline = std::make_unique<GStrokePolyPolygon>();
    outline->polygons.add(squareOf(2, 2, 30, 30, true));
    // Left open, so that the outline case covers a closed and an open polygon together.
    outline->polygons.add(squareOf(10, 10, 20, 20, false));
    // Copies the polygons first; setting the fill then leaves the outline shape as it was.
    auto filled = std::make_unique<GStrokePolyPolygon>(*outline);
    filled->filled = 1;
    auto text = std::make_unique<GStrokeString>("Lumi", TmpPoint{40, 5});
    auto anchoredText = std::make_unique<GStrokeString>("ab", TmpPoint{0, 0});
    anchoredText->anchored = 1;
    anchoredText->dx = 30;
    anchoredText->dy = 20;
    for (GStroke* g : std::initializer_list<GStroke*>{outline.get(), filled.get(), text.get(),
                                                      anchoredText.get()}) {
        for (float scale : {1.0f, 2.0f}) {
            QImage image = original;
            drawOnce(image, *g, scale);
            // Without this check a shape that draws nothing would pass the comparison below.
            EXPECT_NE(image, original) << "kind " << g->kind() << " at " << scale;
            drawOnce(image, *g, scale);
            EXPECT_EQ(image, original) << "kind " << g->kind() << " at " << scale;
        }
    }
}

TEST(QImageSurfaceShapes, FilledPolyPolygonLeavesItsHole) {
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    GStrokePolyPolygon set;
    set.polygons.add(squareOf(2, 2, 30, 30, true));
    set.polygons.add(squareOf(10, 10, 20, 20, true));
    set.filled = 1;
    {
        QImageSurface surface(image);
        WDC dc(surface);
        // Mode 1 paints the colour itself, here black, instead of inverting.
        dc.setDrawMode(1);
        Array<GStroke*> one;
        one.add(&set);
        dc.drawShape(one, {0, 0}, 1.0f, 0);
    }
    EXPECT_EQ(image.pixel(5, 5), 0xFF000000u);    // between the squares
    EXPECT_EQ(image.pixel(25, 15), 0xFF000000u);  // between the squares
    // A ray from here crosses both squares' edges, an even number, so the even-odd rule leaves it
    // unpainted.
    EXPECT_EQ(image.pixel(15, 15), 0xFFFFFFFFu);  // inside both: the hole
    EXPECT_EQ(image.pixel(35, 35), 0xFFFFFFFFu);  // outside
}

TEST(QImageSurfaceShapes, TextInvertsInsideItsStretchedRectangleOnly) {
    // One pixel is enough, as this surface only measures text.
    QImage measure(1, 1, QImage::Format_RGB32);
    IntPoint size;
    {
        QImageSurface surface(measure);
        size = surface.textExtent("Hg");
    }
    ASSERT_GT(size.x, 0);
    ASSERT_GT(size.y, 0);
    for (float scale : {1.0f, 2.0f}) {
        const int w = int(scale * float(size.x)), h = int(scale * float(size.y));
        // At scale 2 the text starts at 20, so the extra 40 pixels leave 20 free beyond the
        // rectangle, where a stray pixel would be seen.
        QImage image(w + 40, h + 40, QImage::Format_RGB32);
        image.fill(Qt::white);
        GStrokeString text("Hg", TmpPoint{10, 10});
        drawOnce(image, text, scale);
        const int x0 = int(scale * 10), y0 = int(scale * 10);
        int changed = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixel(x, y) == 0xFFFFFFFFu) continue;
                ++changed;
                // Grey is refused too, so smoothed edges would fail. The assertion stops at the
                // first bad pixel instead of reporting thousands.
                ASSERT_EQ(image.pixel(x, y), 0xFF000000u) << "inverted white is black";
                ASSERT_TRUE(x >= x0 && x < x0 + w && y >= y0 && y < y0 + h) << x << "," << y;
            }
        // An image left white would skip the checks in the loop, so some pixels must have changed.
        EXPECT_GT(changed, 0) << scale;
    }
}

}  // namespace
}  // namespace JQ
