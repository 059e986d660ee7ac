// The page setup sheet in the running program: its background colour button opens the program's
// colour choice on the background colour and the chosen colour is what the print shows where
// the picture is transparent (the PDF read back with poppler); its 印刷... prints through the
// window the user works in when the document has two.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QPointer>
#include <QPushButton>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

#include "document/zud_doc.h"
#include "platform/docview/doc_template.h"
#include "platform/docview/mdi_frame_wnd.h"
#include "platform/print/app_printer.h"
#include "platform/print/printer_directory.h"
#include "tests/ui/app/dialog_show_watch.h"
#include "tests/ui/app/program_test_support.h"
#include "ui/app/zud_doc_template.h"
#include "ui/colour/choice/color_choice.h"
#include "ui/colour/colour_windows.h"
#include "ui/print/page_property_dlg.h"
#include "ui/print/zud_print_dialog.h"
#include "ui/view/zud_view.h"

namespace {

using appuitest::pumpUntil;

constexpr uint32_t kPageSetupCommand = 57605, kNewWindowCommand = 57648;

// Answers each dialog of a kind with the handler given for it, once its modal loop runs.
class SheetDriver : public appuitest::DialogShowWatch {
  public:
    std::function<void(PagePropertyDlg&)> onSheet;
    std::function<void(CColorChoice&)> onColourChoice;
    std::function<void(FZudPrintDialog&)> onPrintDialog;

  protected:
    void answer(const QPointer<QDialog>& dialog) override {
        if (!dialog || !dialog->isVisible()) return;
        if (auto* sheet = dynamic_cast<PagePropertyDlg*>(dialog.data()); sheet && onSheet)
            return onSheet(*sheet);
        if (auto* choice = dynamic_cast<CColorChoice*>(dialog.data()); choice && onColourChoice)
            return onColourChoice(*choice);
        if (auto* print = dynamic_cast<FZudPrintDialog*>(dialog.data()); print && onPrintDialog)
            return onPrintDialog(*print);
        dialog->reject();
    }
};

QPushButton* button(QWidget& window, int id) {
    return window.findChild<QPushButton*>(QString::number(id));
}

// A P6 picture with maxval 255, as pdfimages writes it: the pixel at (x, y).
QRgb ppmPixel(const std::string& path, int x, int y, int& width, int& height) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxval = 0;
    in >> magic >> width >> height >> maxval;
    in.get();
    if (magic != "P6" || maxval != 255 || x >= width || y >= height) return 0;
    in.seekg(std::streamoff((size_t(y) * size_t(width) + size_t(x)) * 3), std::ios::cur);
    unsigned char rgb[3] = {};
    in.read(reinterpret_cast<char*>(rgb), 3);
    return qRgb(rgb[0], rgb[1], rgb[2]);
}

class PageSetupProgram : public appuitest::ProgramTest {
  protected:
    void SetUp() override {
        ProgramTest::SetUp();
        // The program's colour choice, as its start-up installs it.
        installColourWindows();
        pdf = (files() / "out.pdf").string();
        platform::setPrinterDirectory(nullptr);
        platform::selectPrinter({platform::kPdfPrinterDriver, platform::kPdfPrinterDevice, pdf, 1,
                                 platform::DeviceMode{}});
    }
    void TearDown() override {
        ProgramTest::TearDown();
        platform::resetAppPrinter();
    }

    // A picture whose left half is opaque dark blue and whose right half is transparent.
    std::string halfTransparentPicture() {
        QImage image(40, 20, QImage::Format_ARGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, x < 20 ? qRgba(0, 0, 120, 255) : qRgba(0, 0, 0, 0));
        const std::string path = (files() / "half.png").string();
        EXPECT_TRUE(image.save(QString::fromStdString(path)));
        return path;
    }

    CZudDoc* onlyDocument() {
        const auto& documents = app->docTemplate()->documents();
        return documents.size() == 1 ? dynamic_cast<CZudDoc*>(documents.front().get()) : nullptr;
    }

    std::string pdf;
};

TEST_F(PageSetupProgram, TheChosenBackgroundColourShowsWhereThePrintedPictureIsTransparent) {
    if (std::system("pdfimages -v > /dev/null 2>&1") != 0) GTEST_SKIP() << "poppler-utils missing";
    ASSERT_TRUE(startProgram({halfTransparentPicture()}));
    CZudDoc* doc = onlyDocument();
    ASSERT_NE(doc, nullptr);
    auto* frame = app->m_pMainWnd;
    ASSERT_NE(frame, nullptr);

    bool buttonEnabled = false;
    RGB64_t offered{};
    {
        SheetDriver driver;
        driver.onSheet = [&](PagePropertyDlg& sheet) {
            QPushButton* colour = button(sheet, 1190);
            buttonEnabled = colour && colour->isEnabled();
            if (buttonEnabled) colour->click();  // runs the colour choice to its end
            button(sheet, 1)->click();
        };
        driver.onColourChoice = [&](CColorChoice& choice) {
            offered = choice.getColor();
            // 0x3456, 0xC8FF, 0x1000: kept as their high bytes 0x34, 0xC8, 0x10.
            choice.setColor(0x3456u | 0xC8FFu << 16, 0x1000u);
            button(choice, CZudDialog::kIdOk)->click();
        };
        frame->routeCommand(kPageSetupCommand);
    }
    ASSERT_TRUE(buttonEnabled) << "the background colour button 1190";
    EXPECT_EQ(offered.r, 0xFFFF) << "opened on the white background";
    EXPECT_EQ(offered.g, 0xFFFF);
    EXPECT_EQ(offered.b, 0xFFFF);
    EXPECT_EQ(doc->state.info.paperColor, ColorSpec::rgb(0x34 * 257, 0xC8 * 257, 0x10 * 257));

    // Printed: the opaque half keeps its blue, the transparent half shows the background.
    auto* view = dynamic_cast<CZudView*>(frame->GetActiveView());
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->printDocument(false), 1);
    const std::string prefix = (files() / "img").string();
    ASSERT_EQ(std::system(("pdfimages '" + pdf + "' '" + prefix + "'").c_str()), 0);
    int width = 0, height = 0;
    EXPECT_EQ(ppmPixel(prefix + "-000.ppm", 5, 5, width, height), qRgb(0, 0, 120));
    ASSERT_EQ(width, 40);
    ASSERT_EQ(height, 20);
    EXPECT_EQ(ppmPixel(prefix + "-000.ppm", 35, 15, width, height), qRgb(0x34, 0xC8, 0x10));
}

TEST_F(PageSetupProgram, PrintFromTheSheetGoesThroughTheWindowInFront) {
    ASSERT_TRUE(startProgram({halfTransparentPicture()}));
    CZudDoc* doc = onlyDocument();
    ASSERT_NE(doc, nullptr);
    auto* frame = app->m_pMainWnd;
    frame->routeCommand(kNewWindowCommand);
    ASSERT_EQ(doc->views().size(), 2u);
    auto* first = dynamic_cast<CZudView*>(doc->views().front());
    auto* second = dynamic_cast<CZudView*>(doc->views().back());
    ASSERT_TRUE(first && second);
    ASSERT_TRUE(pumpUntil([&] { return frame->GetActiveView() == second; }))
        << "the new window is in front";

    SheetDriver driver;
    bool printAsked = false, firstPrinting = false, secondPrinting = false;
    driver.onSheet = [&](PagePropertyDlg& sheet) {
        button(sheet, PagePropertyDlg::kPrint)->click();
    };
    driver.onPrintDialog = [&](FZudPrintDialog& dialog) {
        printAsked = true;
        firstPrinting = first->preparingPrint();
        secondPrinting = second->preparingPrint();
        dialog.reject();
    };
    frame->routeCommand(kPageSetupCommand);
    ASSERT_TRUE(pumpUntil([&] { return printAsked; }));
    EXPECT_TRUE(secondPrinting) << "the window in front prints";
    EXPECT_FALSE(firstPrinting);
}

}  // namespace
