// A document printed to our PDF printer, read back with poppler: pdfinfo for the pages and their
// size, pdfimages for the pixels each page holds, which must be the document's own, with no
// column lost or doubled where the two tiles meet.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/native/page_setup_defaults.h"
#include "platform/print/app_printer.h"
#include "platform/print/printer_directory.h"
#include "tests/ui/view/commands/view_command_test_support.h"
#include "tests/ui/view/view_test_support.h"
#include "ui/view/commands/view_command_table.h"

namespace {

// The shell's && gives status 0 only when both tools start and report their version, so a machine
// with just one of them skips the tests instead of failing them.
bool pdfHavePoppler() {
    return std::system("pdfinfo -v > /dev/null 2>&1 && pdfimages -v > /dev/null 2>&1") == 0;
}

// A file that cannot be opened comes back as an empty string, so callers notice it when their
// search of the text finds nothing.
std::string pdfReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A P6 picture with maxval 255, as pdfimages writes it.
struct PdfPpm {
    // A width of 0 marks a picture that could not be read; the strips test ends its loop on it.
    int width = 0, height = 0;
    std::string bytes;
    QRgb at(int x, int y) const {
        // Rows follow each other without padding, three bytes a pixel: at width 60, pixel (2, 1)
        // starts at byte (60 + 2) * 3 = 186. There is no range check, so callers compare the sizes
        // first. The uchar casts keep bytes above 127 from turning negative where char is signed.
        const size_t i = (size_t(y) * size_t(width) + size_t(x)) * 3;
        return qRgb(uchar(bytes[i]), uchar(bytes[i + 1]), uchar(bytes[i + 2]));
    }
};

// An absent file leaves magic empty and so returns the empty picture. The pixel buffer is sized
// from the header before reading, so a file cut short keeps zeros at its end and shows up as wrong
// pixels.
PdfPpm readPdfPpm(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxval = 0;
    PdfPpm p;
    in >> magic >> p.width >> p.height >> maxval;
    // Exactly one whitespace byte stands between maxval and the pixels. Skipping whitespace with
    // >> here would also swallow leading pixel bytes such as 10 or 32.
    in.get();
    if (magic != "P6" || maxval != 255) return {};
    p.bytes.resize(size_t(p.width) * size_t(p.height) * 3);
    in.read(p.bytes.data(), std::streamsize(p.bytes.size()));
    return p;
}

// One step in x moves red by 4 and blue by 7, one step in y moves green by 6 and blue by 3, all
// modulo 256. A lost or doubled column or row therefore changes the colours after it; the pattern
// repeats only after 256 columns or 256 rows.
QRgb pdfPatternAt(int x, int y) {
    return qRgb((x * 4) & 255, (y * 6) & 255, (x * 7 + y * 3) & 255);
}

TEST(PrintPdfPoppler, TwoTilesHoldTheDocumentsPixelsExactly) {
    if (!pdfHavePoppler()) GTEST_SKIP() << "poppler-utils missing";
    viewtest::app();
    constexpr int kW = 60, kH = 40;
    QImage picture(kW, kH, QImage::Format_RGB888);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) picture.setPixel(x, y, pdfPatternAt(x, y));
    auto doc = viewtest::documentOf(picture);
    viewtest::ShownView shown(doc, 100, 100);

    // The default page setup is shared by the whole process. It is put back right after printing
    // and before the first ASSERT, since a failing ASSERT leaves the test at once and would hand
    // the changed record to later tests.
    const PageSetupData saved = defaultPageSetup();
    PageSetupData record;  // A4, all decorations, auto fit over two sheets side by side
    record.fitType = 1;
    record.tiling = 1;
    record.tilesAcross = 2;
    defaultPageSetup() = record;
    QTemporaryDir dir;
    const std::string pdf = dir.filePath("out.pdf").toStdString();
    // Null brings back the built-in directory, which offers the PDF printer, whatever an earlier
    // test installed.
    platform::setPrinterDirectory(nullptr);
    platform::selectPrinter(
        {platform::kPdfPrinterDriver, platform::kPdfPrinterDevice, pdf, 1, platform::DeviceMode{}});
    const int result = shown.view->printDocument(false);
    defaultPageSetup() = saved;
    platform::resetAppPrinter();
    ASSERT_EQ(result, 1);

    const std::string info = dir.filePath("info.txt").toStdString();
    ASSERT_EQ(std::system(("pdfinfo '" + pdf + "' > '" + info + "'").c_str()), 0);
    const std::string text = pdfReadAll(info);
    // The spaces are pdfinfo's own column padding and have to match exactly.
    EXPECT_NE(text.find("Pages:           2"), std::string::npos) << text;
    EXPECT_NE(text.find("(A4)"), std::string::npos) << text;

    const std::string prefix = dir.filePath("img").toStdString();
    ASSERT_EQ(std::system(("pdfimages '" + pdf + "' '" + prefix + "'").c_str()), 0);
    // pdfimages numbers the images in page order, so 000 comes from the first sheet, the left
    // tile.
    const PdfPpm left = readPdfPpm(prefix + "-000.ppm");
    const PdfPpm right = readPdfPpm(prefix + "-001.ppm");
    // The sizes are asserted before the loop because at() would read past the bytes of a smaller
    // or empty picture.
    ASSERT_EQ(left.height, kH);
    ASSERT_EQ(right.height, kH);
    // The sheets meet in the middle of the image: every column exactly once.
    ASSERT_EQ(left.width + right.width, kW);
    int wrong = 0;
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            // The right sheet counts its columns from 0 again: with a left width of 30, document
            // column 30 is column 0 on the right.
            const QRgb got = x < left.width ? left.at(x, y) : right.at(x - left.width, y);
            if (got != pdfPatternAt(x, y)) ++wrong;
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST(PrintPdfPoppler, WideSourceIsDrawnInTwoHalvesWithEveryColumnOnce) {
    if (!pdfHavePoppler()) GTEST_SKIP() << "poppler-utils missing";
    viewtest::app();
    // 4100 pixels at 600 dpi print at their own size on A4 (4961 pixels wide) in one strip,
    // which is wider than 4095 source pixels.
    constexpr int kW = 4100, kH = 6;
    QImage picture(kW, kH, QImage::Format_RGB888);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) picture.setPixel(x, y, pdfPatternAt(x, y));
    auto doc = viewtest::documentOf(picture);
    viewtest::ShownView shown(doc, 100, 100);

    const PageSetupData saved = defaultPageSetup();
    PageSetupData record;
    // The same resolution as the printer's, so one source pixel becomes one device pixel and
    // nothing is scaled.
    record.imageResolution = 600;
    record.printOptions = 0;
    defaultPageSetup() = record;
    QTemporaryDir dir;
    const std::string pdf = dir.filePath("wide.pdf").toStdString();
    platform::setPrinterDirectory(nullptr);
    platform::selectPrinter(
        {platform::kPdfPrinterDriver, platform::kPdfPrinterDevice, pdf, 1, platform::DeviceMode{}});
    const int result = shown.view->printDocument(false);
    defaultPageSetup() = saved;
    platform::resetAppPrinter();
    ASSERT_EQ(result, 1);

    const std::string prefix = dir.filePath("half").toStdString();
    ASSERT_EQ(std::system(("pdfimages '" + pdf + "' '" + prefix + "'").c_str()), 0);
    const PdfPpm left = readPdfPpm(prefix + "-000.ppm");
    const PdfPpm right = readPdfPpm(prefix + "-001.ppm");
    // 4100 / 2 = 2050 columns in each half, well below the 4095 that one piece may have.
    EXPECT_EQ(left.width, kW / 2);
    ASSERT_EQ(left.width + right.width, kW);
    ASSERT_EQ(left.height, kH);
    ASSERT_EQ(right.height, kH);
    int wrong = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            if ((x < left.width ? left.at(x, y) : right.at(x - left.width, y)) !=
                pdfPatternAt(x, y))
                ++wrong;
    EXPECT_EQ(wrong, 0);
}

// Over 8 MiB of source pixels print in strips of whole rows (at the image's own size): 2001 rows
// in two strips' height of 1000 leave a third strip of one row. The strips, stacked, are the
// document's rows, each exactly once.
TEST(PrintPdfStripsPoppler, StripsHoldEveryRowOnce) {
    if (!pdfHavePoppler()) GTEST_SKIP() << "poppler-utils missing";
    viewtest::app();
    // 8 MiB is 8,388,608 bytes, so the picture passes it by about 310,000. At 600 dpi it still
    // fits one A4 page of 4961 x 7016 pixels, so the images found are strips and not tiles.
    constexpr int kW = 1449, kH = 2001;  // 8,698,347 bytes of 24-bit pixels: two strips' worth
    QImage picture(kW, kH, QImage::Format_RGB888);
    for (int y = 0; y < kH; ++y) {
        // Nearly 2.9 million pixels are written straight into the rows. Each row is fetched anew
        // because QImage pads 1449 * 3 = 4347 bytes to a multiple of four; RGB888 keeps red,
        // green, blue in that byte order.
        uchar* row = picture.scanLine(y);
        for (int x = 0; x < kW; ++x) {
            const QRgb p = pdfPatternAt(x, y);
            row[3 * x] = uchar(qRed(p)), row[3 * x + 1] = uchar(qGreen(p));
            row[3 * x + 2] = uchar(qBlue(p));
        }
    }
    auto doc = viewtest::documentOf(picture);
    viewtest::ShownView shown(doc, 100, 100);

    const PageSetupData saved = defaultPageSetup();
    PageSetupData record;
    record.imageResolution = 600;
    record.printOptions = 0;
    defaultPageSetup() = record;
    QTemporaryDir dir;
    const std::string pdf = dir.filePath("strips.pdf").toStdString();
    platform::setPrinterDirectory(nullptr);
    platform::selectPrinter(
        {platform::kPdfPrinterDriver, platform::kPdfPrinterDevice, pdf, 1, platform::DeviceMode{}});
    const int result = shown.view->printDocument(false);
    defaultPageSetup() = saved;
    platform::resetAppPrinter();
    ASSERT_EQ(result, 1);

    const std::string prefix = dir.filePath("strip").toStdString();
    ASSERT_EQ(std::system(("pdfimages '" + pdf + "' '" + prefix + "'").c_str()), 0);
    std::vector<int> heights;
    int row = 0, wrong = 0;
    // The number of strips is not known here: the loop runs until a number has no file and
    // readPdfPpm returns width 0.
    for (int i = 0;; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "-%03d.ppm", i);
        const PdfPpm strip = readPdfPpm(prefix + name);
        if (strip.width == 0) break;
        heights.push_back(strip.height);
        ASSERT_EQ(strip.width, kW) << "strip " << i;
        // row is the document row where this strip starts: 0, 1000, then 2000. Rows beyond the
        // document are not compared; the check of row against kH below catches them.
        for (int y = 0; y < strip.height && row + y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                if (strip.at(x, y) != pdfPatternAt(x, row + y)) ++wrong;
        row += strip.height;
    }
    EXPECT_EQ(heights, (std::vector<int>{1000, 1000, 1}));
    EXPECT_EQ(row, kH);
    EXPECT_EQ(wrong, 0);
}

// The shell's direct print (57608) of a window whose title is longer than a job name: the PDF's
// Title is the title whole, and the finished print is the recorder's print step (57607, code
// 114).
TEST(PrintPdfPoppler, DirectPrintKeepsTheWholeTitleAndIsRecorded) {
    if (!pdfHavePoppler()) GTEST_SKIP() << "poppler-utils missing";
    viewtest::app();
    QImage picture(8, 8, QImage::Format_RGB888);
    picture.fill(Qt::gray);
    auto doc = viewtest::documentOf(picture);
    viewtest::ShownView shown(doc, 100, 100);
    const QString title = QString::fromUtf8("layers.zjx (新規ﾚｲﾔ,背景,100%,RGB,8ﾋﾞｯﾄ)");
    // The title has 36 UTF-16 units. One of 31 or fewer would pass even if it were cut to the
    // length of a job name.
    ASSERT_GT(title.size(), 31);
    shown.view->window()->setWindowTitle(title);

    const PageSetupData saved = defaultPageSetup();
    PageSetupData record;
    record.printOptions = 0;
    defaultPageSetup() = record;
    QTemporaryDir dir;
    const std::string pdf = dir.filePath("direct.pdf").toStdString();
    platform::setPrinterDirectory(nullptr);
    platform::selectPrinter(
        {platform::kPdfPrinterDriver, platform::kPdfPrinterDevice, pdf, 1, platform::DeviceMode{}});
    // Created before the command so that the step is caught. The command hands back no result
    // here, so the recorded step is the sign that printing finished.
    viewcmdtest::StepRecorder recorder;
    viewcmdtest::command(*shown.view, kCmdPrintDirect);
    defaultPageSetup() = saved;
    platform::resetAppPrinter();
    // Asserted, not expected, because the next line reads element 0.
    ASSERT_EQ(viewcmdtest::StepRecorder::steps().size(), 1u);
    EXPECT_EQ(viewcmdtest::StepRecorder::steps()[0].id, int32_t(kCmdPrint));

    const std::string info = dir.filePath("info.txt").toStdString();
    // Without the encoding option the Japanese characters would depend on pdfinfo's default output
    // encoding, and fromStdString below expects UTF-8.
    ASSERT_EQ(std::system(("pdfinfo -enc UTF-8 '" + pdf + "' > '" + info + "'").c_str()), 0);
    const std::string text = pdfReadAll(info);
    const size_t at = text.find("Title:");
    ASSERT_NE(at, std::string::npos) << text;
    const size_t end = text.find('\n', at);
    // Takes the rest of the line after the six characters of "Title:". QString::trimmed then drops
    // the column padding, so spaces at the ends of a title would not be noticed.
    const std::string value =
        QString::fromStdString(text.substr(at + 6, end - at - 6)).trimmed().toStdString();
    EXPECT_EQ(value, title.toStdString());
}

}  // namespace
