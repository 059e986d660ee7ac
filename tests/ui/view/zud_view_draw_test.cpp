// What the view shows after a complete redraw: the PNG's own pixels inside a one-pixel black
// frame on grey 192 at 100 %, and at 200 % without correction what netpbm's pamenlarge makes.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include "app/prefs/zud_regist.h"
#include "document/zud_doc.h"
#include "tests/ui/view/view_test_support.h"

namespace {

// A picture with every kind of neighbour: random pixels, seeded.
QImage noisePicture(int w, int h) {
    QImage img(w, h, QImage::Format_RGB888);
    // The fixed seed gives the same pixels on every run for a given size, so a failing pixel can
    // be looked at again.
    QRandomGenerator rng(26);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.setPixel(x, y, rng.generate() | 0xFF000000u);
    return img;
}

// The top-left corner of the black frame: the first black pixel whose right and lower
// neighbours are black too.
QPoint frameCorner(const QImage& grab) {
    // The scan goes row by row, so the frame's top edge is met before any black pixel inside the
    // picture. Both loops stop one short of the edge because the right and lower neighbours are
    // read too.
    for (int y = 0; y + 1 < grab.height(); ++y)
        for (int x = 0; x + 1 < grab.width(); ++x)
            if (grab.pixel(x, y) == qRgb(0, 0, 0) && grab.pixel(x + 1, y) == qRgb(0, 0, 0) &&
                grab.pixel(x, y + 1) == qRgb(0, 0, 0))
                return {x, y};
    // No frame found: the callers compare the corner with a computed position, so this value fails
    // their check.
    return {-1, -1};
}

// Checks the picture inside its frame at corner + 1, the frame, and grey everywhere else in the
// client area.
void expectFramedPicture(const QImage& grab, const QImage& picture, QPoint inside, QSize client) {
    const int w = picture.width(), h = picture.height();
    int wrong = 0;
    for (int y = 0; y < client.height(); ++y) {
        for (int x = 0; x < client.width(); ++x) {
            // Position relative to the picture's first pixel; negative to the left of it or above
            // it.
            const int ix = x - inside.x(), iy = y - inside.y();
            // Grey unless one of the two tests below claims the pixel. The picture is tested
            // first, so the wider second test is left with just the ring at -1 and at w or h: for
            // a 97 pixel wide picture, columns -1 and 97.
            QRgb want = qRgb(192, 192, 192);
            if (ix >= 0 && iy >= 0 && ix < w && iy < h)
                want = picture.pixel(ix, iy);
            else if (ix >= -1 && iy >= -1 && ix <= w && iy <= h)
                want = qRgb(0, 0, 0);
            // The counter rises only on a mismatch, through the short-circuit. The first five are
            // reported one by one, and the total is checked at the end.
            if (grab.pixel(x, y) != want && ++wrong <= 5)
                ADD_FAILURE() << "pixel " << x << "," << y << " is " << std::hex << grab.pixel(x, y)
                              << " want " << want;
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST(ZudViewDraw, FullRedrawAt100PercentShowsThePngsPixelsFramedOnGrey) {
    QTemporaryDir dir;
    const QString png = dir.filePath("picture.png");
    ASSERT_TRUE(noisePicture(97, 61).save(png));
    // Read back from the file, so the expected pixels are those the document is given to open.
    const QImage picture = QImage(png).convertToFormat(QImage::Format_RGB888);
    // Opened as the program opens it: the document reads the file through the image library.
    CZudDoc opened;
    ASSERT_TRUE(opened.OnOpenDocument(png.toLocal8Bit().constData()));
    // A widget needs a QApplication, so this comes before the view is constructed.
    viewtest::app();
    JQ::setDisplayColorMode(JQ::displayModeNone);
    CZudView view;
    view.setDocumentLink(CZudView::linkOf(opened));
    view.resize(300, 200);
    view.show();
    view.initialUpdate(0, 0);
    // The grab paints and thereby marks the missing tiles; the loop then draws until none is left,
    // and the second grab shows the result.
    view.grab();
    while (view.drawProgressive(1000, false) > 0) {
    }
    const QImage grab = view.grab().toImage().convertToFormat(QImage::Format_RGB888);
    const QPoint corner = frameCorner(grab);
    // (300 - 97) / 2 is 101 and (200 - 61) / 2 is 69 in integers; the frame lies one pixel further
    // out, at (100, 68).
    EXPECT_EQ(corner, QPoint((300 - 97) / 2 - 1, (200 - 61) / 2 - 1)) << "centred";
    expectFramedPicture(grab, picture, corner + QPoint(1, 1), QSize(300, 200));
}

TEST(ZudViewDraw, At200PercentWithoutCorrectionEqualsPamenlarge) {
    QTemporaryDir dir;
    const QString png = dir.filePath("picture.png");
    ASSERT_TRUE(noisePicture(71, 45).save(png));
    QProcess shell;
    shell.setWorkingDirectory(dir.path());
    // The pipe and the redirection need a shell; the bare file names resolve in the working
    // directory set above.
    shell.start("sh", {"-c", "pngtopnm picture.png | pamenlarge 2 > big.ppm"});
    ASSERT_TRUE(shell.waitForFinished(20000));
    ASSERT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().toStdString();
    const QImage enlarged = QImage(dir.filePath("big.ppm")).convertToFormat(QImage::Format_RGB888);
    // Twice 71 x 45. An output that could not be read gives a null image of size 0 x 0 and stops
    // here too.
    ASSERT_EQ(enlarged.size(), QSize(142, 90));

    // Set before the view exists and is zoomed; the assertion on the cache below confirms that it
    // took effect.
    getRegist().displayCorrectEnlar = 0;
    JQ::testing::ViewDocument doc =
        viewtest::documentOf(QImage(png).convertToFormat(QImage::Format_RGB888));
    viewtest::ShownView shown(doc, 300, 200);
    shown.view->applyZoom(2.0);
    // pamenlarge repeats each pixel as a 2 x 2 block, so the comparison holds only with correction
    // off.
    ASSERT_FALSE(shown.view->cache.enlargeCorrection());
    const QImage grab = shown.settle();
    const QPoint corner = frameCorner(grab);
    EXPECT_EQ(corner, QPoint((300 - 142) / 2 - 1, (200 - 90) / 2 - 1));
    expectFramedPicture(grab, enlarged, corner + QPoint(1, 1), QSize(300, 200));
}

TEST(ZudViewDraw, PaintAloneDrawsNoTilesAndScrolledContentIsRedrawnFromTheCache) {
    // Larger than the 300 x 200 view in both directions, so both bars appear and there is room to
    // scroll each way.
    const QImage picture = noisePicture(700, 500);
    JQ::testing::ViewDocument doc = viewtest::documentOf(picture);
    viewtest::ShownView shown(doc, 300, 200);
    shown.view->grab();
    const QImage painted = shown.view->backBuffer();
    EXPECT_EQ(painted.pixel(10, 10), qRgb(255, 255, 255)) << "the paint handler renders no tile";
    shown.settle();
    ASSERT_TRUE(shown.view->horizontalBarShown());
    ASSERT_TRUE(shown.view->verticalBarShown());
    shown.view->onHScroll(3, 0);
    shown.view->onVScroll(3, 0);
    // Read back from the view, so the comparison below doesn't depend on how far one scroll
    // command moves.
    const ViewPoint origin = shown.view->scrollOrigin();
    EXPECT_GT(origin.x, 0);
    EXPECT_GT(origin.y, 0);
    const QImage grab = shown.settle();
    // Limited to the client area, since the grab covers the whole widget.
    const int cw = shown.view->clientWidth(), ch = shown.view->clientHeight();
    int wrong = 0;
    for (int y = 0; y < ch; ++y)
        for (int x = 0; x < cw; ++x)
            if (grab.pixel(x, y) != picture.pixel(x + origin.x, y + origin.y)) ++wrong;
    EXPECT_EQ(wrong, 0);
}

TEST(ZudViewDraw, DrawImageToDeviceRendersTheSourceRectangleOntoTheTarget) {
    const QImage picture = noisePicture(90, 70);
    JQ::testing::ViewDocument doc = viewtest::documentOf(picture);
    viewtest::ShownView shown(doc, 200, 200);
    // Sized like the source rectangle, 90 - 50 by 60 - 30, so pixels map one to one. The grey fill
    // makes parts left undrawn show up as mismatches.
    QImage target(40, 30, QImage::Format_RGB888);
    target.fill(Qt::gray);
    QPainter painter(&target);
    ASSERT_TRUE(shown.view->drawImageToDevice(painter, {0, 0, 40, 30}, {50, 30, 90, 60}, true));
    // Painting on the image has to end before its pixels are read.
    painter.end();
    int wrong = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            if (target.pixel(x, y) != picture.pixel(50 + x, 30 + y)) ++wrong;
    EXPECT_EQ(wrong, 0);
}

}  // namespace
