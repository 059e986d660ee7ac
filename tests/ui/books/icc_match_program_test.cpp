// The ICC settings' scanner and printer rows in the running program (offscreen): chosen in the
// dialog of File > ICCﾌﾟﾛﾌｧｲﾙ設定, the scanner row turns on the colour correction of scanned
// pixels and the printer row colours what is printed (read back from a PDF with poppler); both
// come back from the stored settings at the next start.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdlib>
#include <fstream>
#include <string>

#include "app/io/device_sinks.h"
#include "app/native/page_setup_defaults.h"
#include "app/tree/tree_builders.h"
#include "engine/color/matching/color_lookups.h"
#include "platform/docview/mdi_frame_wnd.h"
#include "platform/print/app_printer.h"
#include "platform/print/printer_directory.h"
#include "tests/ui/app/program_test_support.h"
#include "ui/colour/icc/icc_dlg.h"
#include "ui/colour/icc/icc_settings_command.h"
#include "ui/dialogs/dialog_item.h"
#include "ui/view/zud_view.h"

namespace {

constexpr int kSide = 8;

bool iccHavePoppler() {
    return std::system("pdfimages -v > /dev/null 2>&1") == 0;
}

// The colours of the picture: one a column pair.
QRgb iccPictureAt(int x, int /*y*/) {
    static const QRgb colours[4] = {qRgb(255, 0, 0), qRgb(0, 160, 80), qRgb(30, 60, 220),
                                    qRgb(250, 240, 20)};
    return colours[(x / 2) % 4];
}

// The first image of the PDF as pdfimages writes it (P6, maxval 255).
QImage iccPrintedImage(const QTemporaryDir& dir, const std::string& pdf) {
    const std::string prefix = dir.filePath("img").toStdString();
    if (std::system(("pdfimages '" + pdf + "' '" + prefix + "'").c_str()) != 0) return {};
    return QImage(QString::fromStdString(prefix + "-000.ppm"));
}

// The Env folder the build places beside the program: build/app beside build/tests.
std::filesystem::path builtEnv() {
    return std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()) / ".." /
           ".." / ".." / "app" / "Env";
}

class IccMatchProgram : public appuitest::ProgramTest {
  protected:
    void TearDown() override {
        platform::resetAppPrinter();
        defaultPageSetup() = savedSetup;
        ProgramTest::TearDown();
    }
    bool start() {
        QImage picture(kSide, kSide, QImage::Format_RGB32);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) picture.setPixel(x, y, iccPictureAt(x, y));
        const std::filesystem::path path = files() / "picture.png";
        if (!picture.save(QString::fromStdString(path.string()))) return false;
        // The program's own default tables, which the settings build the printer's colours from.
        std::error_code ec;
        std::filesystem::copy_file(builtEnv() / "defaultCMM.ycm", folder / "env" / "defaultCMM.ycm",
                                   std::filesystem::copy_options::overwrite_existing, ec);
        if (ec) return false;
        if (!startProgram({path.string()})) return false;
        // As the program's main installs it.
        app->setIccDialog([this] { return runIccSettings(app->m_pMainWnd); });
        return dynamic_cast<CZudView*>(app->m_pMainWnd->GetActiveView()) != nullptr;
    }
    // File > ICCﾌﾟﾛﾌｧｲﾙ設定 with the scanner and printer rows set as given, confirmed with OK.
    void chooseRows(int scanner, int printer) {
        bool answered = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = dynamic_cast<CIccDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            dynamic_cast<QComboBox*>(dialogItem(*dialog, CIccDlg::idScannerMode))
                ->setCurrentIndex(scanner);
            dynamic_cast<QComboBox*>(dialogItem(*dialog, CIccDlg::idPrinterMode))
                ->setCurrentIndex(printer);
            answered = true;
            dialog->accept();
        });
        ASSERT_TRUE(app->OnCmdMsg(kCmdAppIccSettings, nullptr));
        ASSERT_TRUE(answered);
    }
    // The active document printed to a PDF, one document pixel a printed pixel.
    QImage print(const QTemporaryDir& dir, const char* name) {
        PageSetupData record;
        record.printOptions = 0;
        defaultPageSetup() = record;
        const std::string pdf = dir.filePath(name).toStdString();
        platform::setPrinterDirectory(nullptr);
        platform::selectPrinter({platform::kPdfPrinterDriver, platform::kPdfPrinterDevice, pdf, 1,
                                 platform::DeviceMode{}});
        auto* view = dynamic_cast<CZudView*>(app->m_pMainWnd->GetActiveView());
        if (!view || view->printDocument(false) != 1) return {};
        return iccPrintedImage(dir, pdf);
    }
    // The scanner's pixel sink receiving one pixel; what it puts into the layer (8 bits).
    static QRgb scanned(QRgb sent) {
        FBitmapFileIO record;
        TwainIO sink(record);
        PixInfo_t dst;
        PixInfo_t src;
        src.model = PIXMODEL_RGB;
        src.width = 1;
        src.height = 1;
        src.bitsPerSample = 8;
        src.xResolution = src.yResolution = 72;
        sink.setInfo(0, ImgInfo_t(), dst, src, 0);
        const RGB32_t row[1] = {
            {uint8_t(qBlue(sent)), uint8_t(qGreen(sent)), uint8_t(qRed(sent)), 255}};
        sink.putPix(0, 0, 1, row, 0);
        JQ::FBitmap& layer = *dataGroupOf(*record.tree)->child(0);
        const QRgb got =
            qRgb(layer.plane(0)->getPixel({0, 0}) >> 8, layer.plane(1)->getPixel({0, 0}) >> 8,
                 layer.plane(2)->getPixel({0, 0}) >> 8);
        sink.discard(0);
        return got;
    }
    // The colour through one of the colour-matching cell tables, 8 bits a channel.
    static QRgb matched(JQ::cmm::RgbTable table, QRgb colour) {
        uint16_t r = uint16_t(qRed(colour) * 257), g = uint16_t(qGreen(colour) * 257),
                 b = uint16_t(qBlue(colour) * 257);
        if (const uint8_t* grid = JQ::cmm::rgbGrid(table)) JQ::cmm::matchRgb16(grid, &r, &g, &b);
        return qRgb(r >> 8, g >> 8, b >> 8);
    }

    PageSetupData savedSetup = defaultPageSetup();
};

// Printing reads the PDF back with poppler's tools.
class IccMatchProgramPdf : public IccMatchProgram {};

TEST_F(IccMatchProgram, ScannerRowCorrectsScannedPixelsAndIsKept) {
    ASSERT_TRUE(start());
    const QRgb sent = qRgb(200, 60, 30);
    chooseRows(0, 0);
    EXPECT_EQ(scanned(sent), sent) << "without the scanner row the pixels land as sent";

    chooseRows(1, 1);
    const QRgb want = matched(JQ::cmm::RgbTable::scanner, sent);
    EXPECT_NE(want, sent) << "the scanner's table changes this colour";
    EXPECT_EQ(scanned(sent), want);

    // Both rows come back from the stored settings at the next start.
    stop();
    ASSERT_TRUE(start());
    EXPECT_EQ(app->colorMatchScanner, 1);
    EXPECT_EQ(app->colorMatchPrinter, 1);
    EXPECT_EQ(scanned(sent), matched(JQ::cmm::RgbTable::scanner, sent));
    EXPECT_EQ(printerColorMatch(), 1);

    chooseRows(0, 1);
    EXPECT_EQ(scanned(sent), sent);
}

TEST_F(IccMatchProgramPdf, PrinterRowColoursThePrint) {
    if (!iccHavePoppler()) GTEST_SKIP() << "poppler-utils missing";
    ASSERT_TRUE(start());
    QTemporaryDir dir;

    chooseRows(0, 0);
    const QImage plain = print(dir, "plain.pdf");
    ASSERT_EQ(plain.size(), QSize(kSide, kSide));
    for (int x = 0; x < kSide; x += 2) EXPECT_EQ(plain.pixel(x, 0), iccPictureAt(x, 0)) << x;

    chooseRows(0, 1);
    const QImage matchedPrint = print(dir, "matched.pdf");
    ASSERT_EQ(matchedPrint.size(), QSize(kSide, kSide));
    int changed = 0;
    for (int x = 0; x < kSide; x += 2) {
        const QRgb want = matched(JQ::cmm::RgbTable::drawing, iccPictureAt(x, 0));
        changed += want != iccPictureAt(x, 0);
        EXPECT_EQ(matchedPrint.pixel(x, 0), want) << x;
    }
    EXPECT_GT(changed, 0) << "the printer's colours differ from the screen's somewhere";
}

}  // namespace
