// The print job's pages drawn into pictures: tiles that abut without losing or doubling an image
// row or column, the page range, the paper question and the user's cancel.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QTimer>
#include <string>
#include <vector>

#include "app/native/page_setup_defaults.h"
#include "document/doc_host.h"
#include "platform/print/app_printer.h"
#include "platform/print/printer_directory.h"
#include "tests/ui/view/view_test_support.h"
#include "ui/print/print_pages.h"

namespace {

// Each pixel tells where it came from: red x, green y, blue a mix of both.
QRgb patternAt(int x, int y) {
    return qRgb(x & 255, y & 255, (x * 7 + y * 3) & 255);
}

QImage printPatternPicture(int w, int h) {
    QImage picture(w, h, QImage::Format_RGB888);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) picture.setPixel(x, y, patternAt(x, y));
    return picture;
}

// The pages go to pictures of a page at 72 dpi, one unit one image pixel at 72 dpi.
struct PrintPictureJob {
    std::shared_ptr<std::vector<QImage>> pages = std::make_shared<std::vector<QImage>>();
    platform::PrinterPage page{72, 72, 72, 72, 0, 0};
    PrintPictureJob() {
        setPrintDeviceOpener([this](const platform::PrinterRecord&, const QString&, int, bool) {
            return std::make_unique<ImagePageDevice>(page, pages);
        });
        platform::selectPrinter({"drv", "Pictures", "lp0", 1, platform::DeviceMode{}});
    }
    ~PrintPictureJob() {
        setPrintDeviceOpener(nullptr);
        platform::resetAppPrinter();
    }
};

struct PrintDefaultRecordScope {
    PageSetupData saved = defaultPageSetup();
    ~PrintDefaultRecordScope() { defaultPageSetup() = saved; }
};

// A 1-inch square paper at 72 dpi, image at its own size from the top left, no decorations.
PageSetupData printSquarePaperRecord(int tilesAcross, int tilesDown) {
    PageSetupData r;
    r.paperWidth = 2540;
    r.paperHeight = 2540;
    r.imageResolution = 72;
    r.fitType = 0;
    r.positionPreset = 0;
    r.tiling = 1;
    r.tilesAcross = tilesAcross;
    r.tilesDown = tilesDown;
    r.tileMarginAcross = 500;  // 14 pixels at 72 dpi (500 x 72 / 2540 = 14.17)
    r.tileMarginDown = 500;
    r.printOptions = 0;
    return r;
}

TEST(PrintPages, TilesAbutWithEveryImageRowAndColumnOnce) {
    viewtest::app();
    constexpr int kW = 150, kH = 100;
    const QImage picture = printPatternPicture(kW, kH);
    auto doc = viewtest::documentOf(picture);
    viewtest::ShownView shown(doc, 200, 150);
    PrintDefaultRecordScope scope;
    defaultPageSetup() = printSquarePaperRecord(3, 2);
    PrintPictureJob job;

    ASSERT_EQ(shown.view->printDocument(false), 1);
    ASSERT_EQ(job.pages->size(), 6u);

    // Tile c starts at c x (paper - 2 margins) on the sheet; inside it prints from its inner
    // margin (its own edge on the outer sides) to the next inner margin.
    constexpr int kPaper = 72, kMargin = 14;
    for (int t = 0; t < 6; ++t) {
        const int c = t % 3, r = t / 3;
        const QImage page = (*job.pages)[size_t(t)].convertToFormat(QImage::Format_RGB888);
        ASSERT_EQ(page.size(), QSize(kPaper, kPaper));
        int wrong = 0;
        for (int y = 0; y < kPaper; ++y) {
            for (int x = 0; x < kPaper; ++x) {
                const bool inside =
                    x >= (c > 0 ? kMargin : 0) && x < (c < 2 ? kPaper - kMargin : kPaper) &&
                    y >= (r > 0 ? kMargin : 0) && y < (r < 1 ? kPaper - kMargin : kPaper);
                const int sx = c * (kPaper - 2 * kMargin) + x;
                const int sy = r * (kPaper - 2 * kMargin) + y;
                const QRgb want =
                    inside && sx < kW && sy < kH ? patternAt(sx, sy) : qRgb(255, 255, 255);
                if (page.pixel(x, y) != want && ++wrong <= 3)
                    ADD_FAILURE() << "tile " << t << " pixel " << x << "," << y;
            }
        }
        EXPECT_EQ(wrong, 0) << "tile " << t;
    }
}

// A device that notes its calls; its page is A4 at 600 dpi, a pixel short in width if asked.
class PrintNotingDevice final : public PrintPageDevice {
  public:
    explicit PrintNotingDevice(platform::PrinterPage p) : page_(p) {}
    platform::PrinterPage page() const override { return page_; }
    bool startDoc(const QString&) override {
        return calls.append("start "), picture_ = QImage(8, 8, QImage::Format_RGB888), true;
    }
    bool startPage() override {
        calls.append("page ");
        return painter_.begin(&picture_);
    }
    QPainter& painter() override { return painter_; }
    bool endPage() override {
        painter_.end();
        calls.append("end ");
        return true;
    }
    bool endDoc() override { return calls.append("done"), true; }
    void abortDoc() override { calls.append("abort"); }
    std::string calls;

  private:
    platform::PrinterPage page_;
    QImage picture_;
    QPainter painter_;
};

TEST(PrintPages, PageRangeAndOrderOfTiles) {
    viewtest::app();
    PageSetupData record = printSquarePaperRecord(3, 2);
    record.imageWidth = 150;
    record.imageHeight = 100;
    PrintNotingDevice device({72, 72, 72, 72, 0, 0});
    std::vector<int32_t> started;
    std::vector<print_layout::Rect> images;
    PrintPageHooks hooks;
    hooks.pageStarting = [&](int32_t p) { started.push_back(p); };
    hooks.drawStrips = [&](QPainter&, const print_layout::Rect&, const print_layout::Rect& image,
                           const print_layout::Rect&, const print_layout::Rect&,
                           const print_layout::Rect&, int32_t&) {
        images.push_back(image);
        return true;
    };
    // Pages 2 to 3: the top middle and top right sheets; backward when asked so.
    EXPECT_EQ(printLayoutPages(device, record, "job", 2, 3, hooks), PrintPagesEnd::kDone);
    EXPECT_EQ(started, (std::vector<int32_t>{2, 3}));
    ASSERT_EQ(images.size(), 2u);
    // The image moves left by one tile step (72 - 2 x 14) per column.
    EXPECT_EQ(images[0].left, -44);
    EXPECT_EQ(images[1].left, -88);
    EXPECT_EQ(images[0].top, 0);
    started.clear();
    EXPECT_EQ(printLayoutPages(device, record, "job", 9, 0, hooks), PrintPagesEnd::kDone);
    EXPECT_EQ(started, (std::vector<int32_t>{6, 5, 4, 3, 2, 1})) << "kept to 1..6, backward";
}

TEST(PrintPages, PageCountIs32Bit) {
    PageSetupData record;
    record.tilesAcross = 999;
    record.tilesDown = 999;
    EXPECT_EQ(printPageCount(record), 998001);
    record.tilesAcross = 0;
    record.tilesDown = 1000;
    EXPECT_EQ(printPageCount(record), 999);
}

TEST(PrintPages, CancelAbortsTheJob) {
    viewtest::app();
    PageSetupData record = printSquarePaperRecord(2, 1);
    PrintNotingDevice device({72, 72, 72, 72, 0, 0});
    PrintPageHooks hooks;
    hooks.keepGoing = [] { return false; };
    EXPECT_EQ(printLayoutPages(device, record, "job", 1, 2, hooks), PrintPagesEnd::kCancelled);
    EXPECT_EQ(device.calls, "start page end abort");
}

TEST(PrintPages, PaperQuestionWhenThePageIsNotTheRecordsPaper) {
    PageSetupData a4;  // 21000 x 29700
    struct Case {
        platform::PrinterPage page;
        bool matches;
        const char* why;
    } cases[] = {
        {{600, 600, 4961, 7016, 0, 0}, true, "A4 at 600 dpi to the nearest pixel"},
        {{600, 600, 4960, 7016, 0, 0}, false, "a pixel narrower asks"},
        {{600, 600, 4961, 7015, 0, 0}, false, "a pixel shorter asks"},
        {{300, 600, 2480, 7016, 0, 0}, true, "each side with its own resolution"},
    };
    for (const Case& c : cases) EXPECT_EQ(paperMatchesPage(a4, c.page), c.matches) << c.why;
}

std::vector<std::string> gPrintAsked, gPrintShown;
bool printAnswerCancel(const std::string& text) {
    gPrintAsked.push_back(text);
    return false;
}
void printNoteStop(const std::string& text, const std::string&) {
    gPrintShown.push_back(text);
}

TEST(PrintPages, PaperQuestionCancelledPrintsNothing) {
    viewtest::app();
    auto doc = viewtest::uniformDocument(40, 30, 0, 0, 0);
    viewtest::ShownView shown(doc, 100, 100);
    PrintDefaultRecordScope scope;
    defaultPageSetup() = PageSetupData{};
    PrintPictureJob job;
    job.page = {600, 600, 4960, 7016, 0, 0};
    DocHost saved = docHost();
    docHost().askYesNo = printAnswerCancel;
    docHost().showStop = printNoteStop;
    gPrintAsked.clear();
    gPrintShown.clear();
    EXPECT_EQ(shown.view->printDocument(false), 0);
    docHost() = saved;
    EXPECT_TRUE(job.pages->empty());
    ASSERT_EQ(gPrintAsked.size(), 1u);
    EXPECT_EQ(gPrintAsked[0],
              "「ﾍﾟｰｼﾞ設定」ﾀﾞｲｱﾛｸﾞと異なる用紙ｻｲｽﾞが選択されています。\n印刷を続行しますか");
    EXPECT_EQ(gPrintShown, (std::vector<std::string>{"印刷ｼﾞｮﾌﾞを開始できませんでした。"}));
    EXPECT_FALSE(shown.view->preparingPrint());
}

// Answers the file dialog the job opens: the name given, or cancel for an empty one. Gives up
// after a while, so a job that never asks leaves no timer behind.
void printAnswerFileDialog(const QString& name, int triesLeft = 50) {
    QTimer::singleShot(10, [name, triesLeft] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            if (triesLeft > 0) printAnswerFileDialog(name, triesLeft - 1);
            return;
        }
        if (name.isEmpty()) return dialog->reject();
        dialog->selectFile(name);
        static_cast<QDialog*>(dialog)->accept();  // as its save button does
    });
}

TEST(PrintPages, OurPdfPrinterWithoutAFileAsksWhereThePdfGoes) {
    viewtest::app();
    auto doc = viewtest::uniformDocument(20, 10, 0, 0, 0);
    viewtest::ShownView shown(doc, 100, 100);
    PrintDefaultRecordScope scope;
    defaultPageSetup() = printSquarePaperRecord(1, 1);
    PrintPictureJob job;
    QStringList outputs;
    setPrintDeviceOpener([&](const platform::PrinterRecord&, const QString& file, int, bool) {
        outputs << file;
        return std::make_unique<ImagePageDevice>(job.page, job.pages);
    });
    const QString chosen = QDir::temp().filePath(QStringLiteral("lumicraft-print-asked.pdf"));
    struct Case {
        std::string port;
        QString answer;
        int result;
        QStringList outputs;
        const char* why;
    } cases[] = {
        {"", chosen, 1, {chosen}, "the chosen file"},
        {"", "", 0, {}, "cancelled: no job and no error"},
        {"/tmp/named.pdf", "", 1, {""}, "a printer naming its file asks nothing"},
    };
    DocHost saved = docHost();
    docHost().showStop = printNoteStop;
    for (const Case& c : cases) {
        platform::selectPrinter(
            {platform::kPdfPrinterDriver, platform::kPdfPrinterDevice, c.port, 1, {}});
        outputs.clear();
        gPrintShown.clear();
        if (c.port.empty()) printAnswerFileDialog(c.answer);
        EXPECT_EQ(shown.view->printDocument(false), c.result) << c.why;
        EXPECT_EQ(outputs, c.outputs) << c.why;
        EXPECT_TRUE(gPrintShown.empty()) << c.why;
    }
    docHost() = saved;
}

}  // namespace
