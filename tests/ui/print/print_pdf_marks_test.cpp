// A printed page rendered back by poppler at 150 dpi: the image's box, the frame line and the
// corner and centre crop marks lie where a small reference of the page layout (same size, centred
// on the paper, our PDF printer at 600 dpi without margins) puts them, within one pixel; nothing
// else on the page is dark.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/native/page_setup_defaults.h"
#include "platform/print/app_printer.h"
#include "platform/print/printer_directory.h"
#include "tests/ui/view/view_test_support.h"

namespace {

// Win32's MulDiv for the non-negative values used here: the nearest integer, halves up.
int32_t marksMulDiv(int32_t a, int32_t b, int32_t c) {
    return int32_t((int64_t(a) * b + c / 2) / c);
}

// A box at 150 dpi, right and bottom included.
struct MarksBox {
    int left = 0, top = 0, right = -1, bottom = -1;
    bool empty() const { return right < left || bottom < top; }
    void add(int x, int y) {
        if (empty()) {
            *this = {x, y, x, y};
            return;
        }
        left = std::min(left, x), top = std::min(top, y);
        right = std::max(right, x), bottom = std::max(bottom, y);
    }
    bool holds(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
    MarksBox grown(int by) const { return {left - by, top - by, right + by, bottom + by}; }
};

// A filled area at 600 dpi, [x0, x1) x [y0, y1), as the pixels it covers at 150 dpi.
MarksBox marksAt150(double x0, double y0, double x1, double y1) {
    auto px = [](double v) { return int(std::floor(v / 4.0)); };
    return {px(x0), px(y0), px(x1 - 0.001), px(y1 - 0.001)};
}

void expectNear(const MarksBox& got, const MarksBox& want, const char* what) {
    EXPECT_NEAR(got.left, want.left, 1) << what;
    EXPECT_NEAR(got.top, want.top, 1) << what;
    EXPECT_NEAR(got.right, want.right, 1) << what;
    EXPECT_NEAR(got.bottom, want.bottom, 1) << what;
}

TEST(PrintPdfMarksPoppler, FrameAndCropMarksLieWhereTheLayoutPutsThem) {
    if (std::system("pdftoppm -v > /dev/null 2>&1") != 0) GTEST_SKIP() << "poppler missing";
    viewtest::app();
    constexpr int kW = 360, kH = 240;
    const QRgb imageColour = qRgb(220, 40, 40);
    QImage picture(kW, kH, QImage::Format_RGB888);
    picture.fill(imageColour);
    auto doc = viewtest::documentOf(picture);
    viewtest::ShownView shown(doc, 100, 100);

    const PageSetupData saved = defaultPageSetup();
    PageSetupData record;       // A4, same size at 72 dpi, centred, frame, corner and centre marks
    record.markLineWidth = 50;  // thick enough to show at 150 dpi
    defaultPageSetup() = record;
    QTemporaryDir dir;
    const std::string pdf = dir.filePath("marks.pdf").toStdString();
    platform::setPrinterDirectory(nullptr);
    platform::selectPrinter(
        {platform::kPdfPrinterDriver, platform::kPdfPrinterDevice, pdf, 1, platform::DeviceMode{}});
    const int result = shown.view->printDocument(false);
    defaultPageSetup() = saved;
    platform::resetAppPrinter();
    ASSERT_EQ(result, 1);
    const std::string prefix = dir.filePath("page").toStdString();
    ASSERT_EQ(std::system(
                  ("pdftoppm -r 150 -aa no -aaVector no -singlefile '" + pdf + "' '" + prefix + "'")
                      .c_str()),
              0);
    const QImage page = QImage(QString::fromStdString(prefix + ".ppm"));
    ASSERT_FALSE(page.isNull());

    // The reference layout at 600 dpi: A4's page, the image at its own size, centred.
    const int32_t dpi = 600;
    const int32_t pageW = marksMulDiv(dpi, 21000, 2540), pageH = marksMulDiv(dpi, 29700, 2540);
    const int32_t w = marksMulDiv(kW, dpi, 72), h = marksMulDiv(kH, dpi, 72);
    const int32_t L = pageW / 2 - w / 2, T = pageH / 2 - h / 2, R = L + w, B = T + h;
    auto len = [&](int32_t hundredths) { return marksMulDiv(dpi, hundredths, 2540); };
    const int32_t bleed = len(record.bleedWidth), frame = len(record.frameWidth);
    const int32_t gap = len(record.markGap), distance = len(record.markDistance);
    const int32_t centre = len(record.centreMarkLength), mm = len(100);
    const double lw = len(record.markLineWidth), half = frame / 2.0;
    const int32_t cx = (L + R + 1) / 2, cy = (T + B + 1) / 2;

    // Lines as filled areas: a horizontal line from x1 to x2 at y, a vertical one.
    auto hline = [&](double x1, double x2, double y) {
        return marksAt150(std::min(x1, x2), y - lw / 2, std::max(x1, x2), y + lw / 2);
    };
    auto vline = [&](double x, double y1, double y2) {
        return marksAt150(x - lw / 2, std::min(y1, y2), x + lw / 2, std::max(y1, y2));
    };
    auto both = [](MarksBox a, const MarksBox& b) {
        a.add(b.left, b.top);
        a.add(b.right, b.bottom);
        return a;
    };
    struct Mark {
        MarksBox want;
        const char* what;
    };
    const int32_t len2 = 2 * gap, stem = mm + 2 * gap;
    const std::vector<Mark> marks = {
        {hline(L - distance, L - distance - len2, T + bleed), "corner top left, across"},
        {hline(R + distance, R + distance + len2, T + bleed), "corner top right, across"},
        {hline(L - distance, L - distance - len2, B - bleed), "corner bottom left, across"},
        {hline(R + distance, R + distance + len2, B - bleed), "corner bottom right, across"},
        {vline(L + bleed, T - distance, T - distance - len2), "corner top left, down"},
        {vline(R - bleed, T - distance, T - distance - len2), "corner top right, down"},
        {vline(L + bleed, B + distance, B + distance + len2), "corner bottom left, down"},
        {vline(R - bleed, B + distance, B + distance + len2), "corner bottom right, down"},
        {both(hline(cx - centre, cx + centre, T - distance), vline(cx, T - mm, T - stem)),
         "centre mark above"},
        {both(hline(cx - centre, cx + centre, B + distance), vline(cx, B + mm, B + stem)),
         "centre mark below"},
        {both(vline(L - distance, cy - centre, cy + centre), hline(L - mm, L - stem, cy)),
         "centre mark left"},
        {both(vline(R + distance, cy - centre, cy + centre), hline(R + mm, R + stem, cy)),
         "centre mark right"},
    };
    const MarksBox frameBox = marksAt150(L - half, T - half, R + half, B + half);
    const MarksBox imageBox = marksAt150(L + half, T + half, R - half, B - half);

    auto dark = [&](int x, int y) {
        const QRgb p = page.pixel(x, y);
        return std::max({qRed(p), qGreen(p), qBlue(p)}) < 100;
    };
    auto isImage = [&](int x, int y) {
        const QRgb p = page.pixel(x, y);
        return std::abs(qRed(p) - qRed(imageColour)) < 30 && qGreen(p) < 90 && qBlue(p) < 90;
    };
    const MarksBox frameArea = frameBox.grown(1);
    std::vector<MarksBox> found(marks.size());
    MarksBox image, frameDark;
    int stray = 0;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            if (isImage(x, y)) image.add(x, y);
            if (!dark(x, y)) continue;
            if (frameArea.holds(x, y)) {
                frameDark.add(x, y);
                continue;
            }
            bool inMark = false;
            for (size_t i = 0; i < marks.size() && !inMark; ++i)
                if (marks[i].want.grown(3).holds(x, y)) found[i].add(x, y), inMark = true;
            if (!inMark) ++stray;
        }
    }
    expectNear(image, imageBox, "the image inside the frame");
    expectNear(frameDark, frameBox, "the frame line's outer edge");
    // The frame is a band as wide as its pen on every side.
    for (const auto& [x, y] : {std::pair{(L + R) / 8, T / 4}, std::pair{(L + R) / 8, B / 4},
                               std::pair{L / 4, (T + B) / 8}, std::pair{R / 4, (T + B) / 8}})
        EXPECT_TRUE(dark(x, y)) << "frame at " << x << "," << y;
    for (size_t i = 0; i < marks.size(); ++i) {
        ASSERT_FALSE(found[i].empty()) << marks[i].what;
        // A centre mark's stem meets the frame's outer edge there; its last row may be the
        // frame's.
        MarksBox want = marks[i].want;
        if (want.bottom >= frameArea.top && want.top < frameArea.top && want.left > frameArea.left)
            want.bottom = std::min(want.bottom, frameArea.top - 1);
        if (want.right >= frameArea.left && want.left < frameArea.left && want.top > frameArea.top)
            want.right = std::min(want.right, frameArea.left - 1);
        expectNear(found[i], want, marks[i].what);
    }
    EXPECT_EQ(stray, 0) << "dark pixels away from the image, frame and marks";
}

}  // namespace
