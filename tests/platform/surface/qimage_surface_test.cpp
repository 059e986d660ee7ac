/*
 * Draws through a WDC onto a QImageSurface that wraps a QImage, then compares single pixels or the
 * whole image with known values. Apart from the per-shape loop of the invert test, the surface and
 * the WDC live in an inner scope that ends before the image is read. Draw mode 1 copies the pen
 * colour and mode 2 inverts what is there, so many checks rest on which mode is current. The last
 * test swaps plain drawing for a fake tile cache, which carries the state between two redraws.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <random>

#include "engine/display/wdc/outline_shapes.h"
#include "engine/display/wdc/wdc.h"
#include "platform/surface/qimage_surface.h"
#include "tests/engine/display/wdc/fake_region_cache.h"

namespace JQ {
namespace {

// RGB32 pixels read back with alpha 0xFF, so whole values can be compared with qRgb() and with
// black().
QImage whiteImage(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// On noise, a pixel that was overwritten instead of inverted will hardly return to its old value
// by chance.
QImage noiseImage(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    // The fixed seed gives the same image on each run, so a failure can be repeated.
    std::mt19937 random(15);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image.setPixel(x, y, 0xFF000000u | (random() & 0xFFFFFF));
    return image;
}

bool black(const QImage& image, int x, int y) {
    return image.pixel(x, y) == 0xFF000000u;
}

TEST(QImageSurface, DrawsLinesAndRectanglesAsGdiDoes) {
    struct Case {
        const char* why;
        // A plain function pointer: the lambdas in the table must not capture anything.
        void (*draw)(WDC&);
        // Painted points must be exactly black and untouched ones must not be; points in neither
        // list go unchecked.
        std::vector<QPoint> painted, untouched;
    };
    // The same corners 2, 2, 6, 7 give different extents: the outline covers columns 2..5 and rows
    // 2..6, the fill only columns 2..4 and rows 2..5.
    const Case cases[] = {
        {"a line leaves its end point",
         [](WDC& dc) { dc.drawLine(1, 1, 5, 1, 0); },
         {{1, 1}, {4, 1}},
         {{5, 1}, {0, 1}}},
        {"a steep line leaves its end point",
         [](WDC& dc) { dc.drawLine(2, 8, 4, 2, 0); },
         {{2, 8}, {3, 5}},
         {{4, 2}}},
        {"an outline rectangle frames left..right-1",
         [](WDC& dc) { dc.drawRect(2, 2, 6, 7, 0); },
         {{2, 2}, {5, 2}, {2, 6}, {5, 6}, {5, 4}},
         {{3, 3}, {4, 5}, {6, 2}, {2, 7}}},
        {"a filled rectangle, without a pen, leaves its right and bottom edge",
         [](WDC& dc) { dc.fillRect(2, 2, 6, 7, 0); },
         {{2, 2}, {4, 5}, {3, 3}},
         {{5, 2}, {2, 6}, {6, 6}, {1, 1}}},
        {"a filled ellipse stays inside its corners",
         [](WDC& dc) { dc.fillEllipse(0, 0, 9, 9, 0); },
         {{4, 4}},
         {{0, 0}, {8, 8}, {9, 4}, {4, 9}}},
    };
    for (const Case& c : cases) {
        QImage image = whiteImage(12, 12);
        {
            QImageSurface surface(image);
            WDC dc(surface);
            dc.setDrawMode(1);
            c.draw(dc);
        }
        for (QPoint p : c.painted)
            EXPECT_TRUE(black(image, p.x(), p.y())) << c.why << " " << p.x() << "," << p.y();
        for (QPoint p : c.untouched)
            EXPECT_FALSE(black(image, p.x(), p.y())) << c.why << " " << p.x() << "," << p.y();
    }
}

TEST(QImageSurface, InvertModeFlipsTheDestinationAndTwiceRestoresIt) {
    const QImage original = noiseImage(40, 40);
    auto rect = std::make_unique<GStrokeRect>();
    rect->corners = {1, 1, 9, 7};
    // Copied while still an outline, then given its own fill flag and corners; rect itself stays
    // unfilled.
    auto filled = std::make_unique<GStrokeRect>(*rect);
    filled->filled = 1;
    filled->corners = {20, 3, 30, 13};
    auto oval = std::make_unique<GStrokeOval>();
    oval->corners = {2, 20, 18, 30};
    auto filledOval = std::make_unique<GStrokeOval>(*oval);
    filledOval->filled = 1;
    filledOval->corners = {22, 22, 35, 33};
    auto line = std::make_unique<GStrokeLine>();
    line->from = {0, 39};
    line->to = {39, 15};
    auto poly = std::make_unique<GStrokePolygon>();
    poly->points = TmpPolygon(1);
    for (TmpPoint p : {TmpPoint{5, 5}, TmpPoint{15, 8}, TmpPoint{8, 15}}) poly->points.add(p);
    // Keeps the outline's points, so both polygons overlap in the combined pass. Inverting is its
    // own undo, so a second identical pass still restores the overlap.
    auto filledPoly = std::make_unique<GStrokePolygon>(*poly);
    filledPoly->filled = 1;
    auto bezier = std::make_unique<GStrokeBezier>();
    for (TmpPoint p : {TmpPoint{0, 0}, TmpPoint{30, 0}, TmpPoint{0, 30}, TmpPoint{30, 30}})
        bezier->points.add(p);
    // Holds raw pointers; the unique_ptrs above own the shapes and must outlive both passes over
    // this array.
    Array<GStroke*> shapes;
    for (GStroke* g :
         std::initializer_list<GStroke*>{rect.get(), filled.get(), oval.get(), filledOval.get(),
                                         line.get(), poly.get(), filledPoly.get(), bezier.get()}) {
        shapes.add(g);
        Array<GStroke*> one;
        one.add(g);
        // QImage shares its pixels until one copy is written, so original remains the reference
        // for each shape.
        QImage image = original;
        QImageSurface surface(image);
        WDC dc(surface);
        dc.setDrawMode(2);
        dc.drawShape(one, {0, 0}, 1.0f, 0xFFFFFF);
        // Without this, a shape that drew nothing would pass the restore check below.
        EXPECT_NE(image, original) << "kind " << g->kind();
        // The second call must hit the same pixels the same number of times; one pixel more or
        // less leaves a difference.
        dc.drawShape(one, {0, 0}, 1.0f, 0xFFFFFF);
        EXPECT_EQ(image, original) << "kind " << g->kind();
    }
    QImage image = original;
    {
        QImageSurface surface(image);
        WDC dc(surface);
        // This pass uses mode 0 with pen 0, the next mode 2 with a green pen. The image comes back
        // only if neither the mode nor the colour changes how shapes are inverted.
        dc.setDrawMode(0);
        dc.drawShape(shapes, {0, 0}, 1.0f, 0);
    }
    // The frame's corner is inverted whatever the pen colour.
    EXPECT_EQ(image.pixel(1, 1) & 0xFFFFFF, ~original.pixel(1, 1) & 0xFFFFFF);
    {
        QImageSurface surface(image);
        WDC dc(surface);
        dc.setDrawMode(2);
        dc.drawShape(shapes, {0, 0}, 1.0f, 0x00FF00);
    }
    EXPECT_EQ(image, original);
}

TEST(QImageSurface, ClipAndModeComeBackWithTheSavedState) {
    QImage image = whiteImage(10, 10);
    {
        QImageSurface surface(image);
        WDC dc(surface);
        dc.setDrawMode(1);
        // Taken in mode 1 and before the clip is set, so restoring must bring back both.
        const int32_t saved = dc.saveState();
        BoundRect clip;
        clip.set(0, 0, 3, 3, false);
        dc.setClip(clip);
        dc.setDrawMode(2);
        dc.fillRect(0, 0, 10, 10, 0);  // inverts 0..2 only
        dc.restoreState(saved);
        // Colours carry red in the low byte, so 0x0000FF reads back as qRgb(255, 0, 0). The point
        // lies outside the old clip.
        dc.setPixel(9, 9, 0x0000FF);
        // Were mode 2 still on, the white row would turn black instead of green.
        dc.drawLine(0, 8, 9, 8, 0x00FF00);  // copied again, unclipped
    }
    EXPECT_TRUE(black(image, 2, 2));
    EXPECT_FALSE(black(image, 3, 3));
    EXPECT_EQ(image.pixel(9, 9), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(7, 8), qRgb(0, 255, 0));
}

TEST(QImageSurface, PlanarBlitAndStretchPutPixelsInPlace) {
    // Three 2 x 2 planes in a row: red, green, blue. Pixel i takes bytes i, 4 + i and 8 + i, so i
    // = 3 gives 40, 80, 120.
    const uint8_t planes[12] = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120};
    QImage image = whiteImage(8, 8);
    {
        QImageSurface surface(image);
        WDC dc(surface);
        dc.setDrawMode(2);  // blits copy whatever the line mode
        dc.drawPlanes({3, 4}, planes, 2, 2);
    }
    EXPECT_EQ(image.pixel(3, 4), qRgb(10, 50, 90));
    EXPECT_EQ(image.pixel(4, 4), qRgb(20, 60, 100));
    EXPECT_EQ(image.pixel(3, 5), qRgb(30, 70, 110));
    EXPECT_EQ(image.pixel(4, 5), qRgb(40, 80, 120));
    EXPECT_EQ(image.pixel(2, 4), qRgb(255, 255, 255));

    // A 2 x 1 DIB stretched to 4 x 2: each source pixel covers 2 x 2.
    const uint8_t bits[8] = {1, 2, 3, 4, 5, 6, 0, 0};
    QImage big = whiteImage(6, 4);
    {
        QImageSurface surface(big);
        WDC dc(surface);
        dc.blitDib({1, 1}, {0, 0}, 2, 1, 4, 2, 8, bits, nullptr);
    }
    // DIB pixels are stored blue, green, red: bytes 1, 2, 3 become qRgb(3, 2, 1).
    EXPECT_EQ(big.pixel(1, 1), qRgb(3, 2, 1));
    EXPECT_EQ(big.pixel(2, 2), qRgb(3, 2, 1));
    EXPECT_EQ(big.pixel(3, 1), qRgb(6, 5, 4));
    EXPECT_EQ(big.pixel(4, 2), qRgb(6, 5, 4));
    // The stretch starts at column 1 and is 4 wide, so column 5 is the first one left alone.
    EXPECT_EQ(big.pixel(5, 1), qRgb(255, 255, 255));
}

TEST(QImageSurface, CacheRedrawCompositesOnceAndAnUnchangedRedrawLeavesTheImage) {
    testing::FakeRegionCache cache(100, 70);
    GStrokeRect handle;
    // With the view at (10, 5) this corner lands on (20, 15), where the tile colour (0, 0, 0x40)
    // inverts to (255, 255, 0xBF).
    handle.corners = {10, 10, 20, 20};
    cache.attachments.add(&handle);
    QImage image = whiteImage(120, 90);
    {
        QImageSurface surface(image);
        WDC dc(surface);
        EXPECT_EQ(dc.drawCacheRegion({10, 5}, cache, 1000), 4);
    }
    EXPECT_EQ(image.pixel(10, 5), qRgb(0, 0, 0x40));            // tile (0, 0)
    EXPECT_EQ(image.pixel(10 + 99, 5 + 69), qRgb(1, 1, 0x40));  // tile (1, 1)
    EXPECT_EQ(image.pixel(110, 75), qRgb(255, 255, 255));       // outside the view
    // The handle's frame is inverted over the tiles.
    EXPECT_EQ(image.pixel(20, 15), qRgb(255, 255, 0xBF));
    const QImage drawn = image;
    {
        // A new surface and WDC: what is already rendered must be remembered by the cache, not by
        // them.
        QImageSurface surface(image);
        WDC dc(surface);
        EXPECT_EQ(dc.drawCacheRegion({10, 5}, cache, 1000), 0);
    }
    EXPECT_EQ(cache.renders, 4);
    // Inverting the handle a second time would erase its frame, and this comparison would show it.
    EXPECT_EQ(image, drawn);
}

}  // namespace
}  // namespace JQ
