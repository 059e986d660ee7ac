// The page setup's printer copy and paper list over a fake printer directory, and the built-in
// PDF printer's papers and page.
#include <gtest/gtest.h>

#include <QDialog>
#include <QVBoxLayout>

#include "platform/print/app_printer.h"
#include "platform/print/printer_directory.h"
#include "ui/print/default_paper.h"
#include "ui/print/print_paper_combo_box.h"
#include "ui/print/printer_info.h"

namespace {

using platform::DeviceMode;
using platform::PrinterPaper;
using platform::PrinterRecord;

// One printer "Fake" offering A4 (9) and Letter (1); its own default is Letter landscape.
class FakePrinters final : public platform::PrinterDirectory {
  public:
    // Built from appPrinter on each call, so a test can change that member and, after
    // resetAppPrinter, have the change picked up.
    std::vector<PrinterRecord> printers() override { return {appPrinter}; }
    std::optional<std::vector<PrinterPaper>> papers(const std::string& device,
                                                    const std::string&) override {
        // An unknown device gives no list at all rather than an empty one; the paper list test
        // relies on this with "Nobody".
        if (device != "Fake") return std::nullopt;
        // Sizes here are tenths of a millimetre, while the page setup counts hundredths: 2100
        // becomes 21000. The third name has 70 characters to run into the list's limit of 64.
        return std::vector<PrinterPaper>{{"A4", 2100, 2970, 9},
                                         {"Letter", 2159, 2794, 1},
                                         {std::string(70, 'x'), 1000, 1000, 300}};
    }
    std::optional<DeviceMode> defaultMode(const std::string& device) override {
        if (device != "Fake") return std::nullopt;
        // Paper 1 is filled in but its field bit is left out, so the apply test can see that the
        // bit is added on the way to the application.
        return DeviceMode{platform::kDmOrientation, platform::kDmOrientLandscape, 1, 0, 0};
    }
    std::optional<platform::PrinterPage> page(const PrinterRecord&) override {
        // 600 dpi across and 300 down, 4961 x 3508 pixels, offsets 100 and 50. With unequal
        // resolutions, a conversion that mixes up the axes gives wrong numbers.
        return platform::PrinterPage{600, 300, 4961, 3508, 100, 50};
    }
    // Counts the call even when it is cancelled, and touches mode only when confirmed, as a real
    // settings dialog would.
    bool editSettings(const std::string&, DeviceMode& mode, QWidget*) override {
        ++edits;
        if (!confirm) return false;
        mode.orientation = platform::kDmOrientLandscape;
        return true;
    }

    // A default DeviceMode stands for A4 portrait with the paper bit set, which the tests below
    // read back as 9 and portrait.
    PrinterRecord appPrinter{"drv", "Fake", "lp0", 1, DeviceMode{}};
    bool confirm = true;
    int edits = 0;
};

class PrinterInfoTest : public testing::Test {
  protected:
    // The plain pointer is taken before the directory becomes the owner. The reset drops an
    // application printer remembered from an earlier test, which would otherwise hide the fake.
    void SetUp() override {
        auto fake = std::make_unique<FakePrinters>();
        printers = fake.get();
        platform::setPrinterDirectory(std::move(fake));
        platform::resetAppPrinter();
    }
    // Gives later tests the built-in directory and a fresh application printer. The fake belongs
    // to the directory being replaced, so printers must not be used after this.
    void TearDown() override {
        platform::setPrinterDirectory(nullptr);
        platform::resetAppPrinter();
    }
    FakePrinters* printers = nullptr;
};

TEST_F(PrinterInfoTest, WithoutAPrinterEveryAnswerIsNo) {
    // The directory does have a printer, but loadAppPrinter is not called, so the object holds no
    // copy to answer from.
    FPrinterInfo info;
    int32_t w = 0, h = 0;
    EXPECT_EQ(info.paperId(), -1);
    EXPECT_FALSE(info.isPortrait());
    EXPECT_FALSE(info.setOrientation(2));
    EXPECT_FALSE(info.setPaperId(9));
    EXPECT_FALSE(info.paperDimensions(w, h));
    EXPECT_FALSE(info.editProperties(nullptr));
    EXPECT_FALSE(info.applyToApp(nullptr));
    // The refusal came before the driver's dialog was reached.
    EXPECT_EQ(printers->edits, 0);
}

TEST_F(PrinterInfoTest, ReadsPaperAndOrientationOfTheAppPrinter) {
    FPrinterInfo info;
    ASSERT_TRUE(info.loadAppPrinter());
    EXPECT_EQ(info.deviceName(), "Fake");
    EXPECT_EQ(info.paperId(), 9);
    EXPECT_TRUE(info.isPortrait());
    int32_t w = 0, h = 0;
    ASSERT_TRUE(info.paperDimensions(w, h));
    EXPECT_EQ(w, 21000);
    EXPECT_EQ(h, 29700);
    // Starting at -1 shows whether the call really wrote the offsets.
    int32_t left = -1, top = -1;
    ASSERT_TRUE(info.appPrintableOffset(left, top));
    EXPECT_EQ(left, 423);  // 100 px at 600 dpi = 4.233 mm
    EXPECT_EQ(top, 423);   // 50 px at 300 dpi
    // A settings record without the paper bit names no paper.
    printers->appPrinter.mode->fields = platform::kDmOrientation;
    // The application printer is remembered, so without this reset the load below would still see
    // the paper bit.
    platform::resetAppPrinter();
    ASSERT_TRUE(info.loadAppPrinter());
    // paperSize itself still says 9; with its bit cleared the number does not count.
    EXPECT_EQ(info.paperId(), -1);
    EXPECT_FALSE(info.paperDimensions(w, h));
}

TEST_F(PrinterInfoTest, SettingsDialogChangesTheCopyOnlyWhenConfirmed) {
    FPrinterInfo info;
    ASSERT_TRUE(info.loadAppPrinter());
    // Cancelling comes first, while the copy is still portrait, so an unwanted change to landscape
    // would show.
    printers->confirm = false;
    EXPECT_FALSE(info.editProperties(nullptr));
    EXPECT_TRUE(info.isPortrait());
    printers->confirm = true;
    EXPECT_TRUE(info.editProperties(nullptr));
    EXPECT_FALSE(info.isPortrait());
    EXPECT_TRUE(platform::printerDeviceDefaults()->mode->orientation == platform::kDmOrientPortrait)
        << "the application's printer waits for applyToApp";
}

TEST_F(PrinterInfoTest, ApplyHandsOverTheCopyOrThePrintersDefaults) {
    FPrinterInfo info;
    ASSERT_TRUE(info.loadAppPrinter());
    ASSERT_TRUE(info.setPaperId(1));
    ASSERT_TRUE(info.setOrientation(platform::kDmOrientLandscape));
    ASSERT_TRUE(info.applyToApp(nullptr));
    DeviceMode handed = *platform::printerDeviceDefaults()->mode;
    EXPECT_EQ(handed.paperSize, 1);
    EXPECT_EQ(handed.orientation, platform::kDmOrientLandscape);
    // A paper the printer lacks: the driver's defaults go over, with the paper bit set.
    ASSERT_TRUE(info.setPaperId(70));
    // setPaperId accepted 70 without looking at the paper list; the check against the list happens
    // in applyToApp.
    ASSERT_TRUE(info.setOrientation(platform::kDmOrientPortrait));
    ASSERT_TRUE(info.applyToApp(nullptr));
    handed = *platform::printerDeviceDefaults()->mode;
    EXPECT_EQ(handed.paperSize, 1);
    // Portrait was asked for, yet landscape goes over: the printer's defaults replace the whole
    // request, not just the unknown paper.
    EXPECT_EQ(handed.orientation, platform::kDmOrientLandscape);
    EXPECT_EQ(handed.fields, platform::kDmOrientation | platform::kDmPaperSize);
    EXPECT_EQ(platform::printerDeviceDefaults()->device, "Fake");
}

TEST_F(PrinterInfoTest, PaperListInThePrintersOrder) {
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* placeholder = new QComboBox(&dialog);
    // attach finds the placeholder by its control number as object name. The list then answers to
    // that name inside the dialog, which as its parent also deletes it.
    placeholder->setObjectName(QStringLiteral("1300"));
    layout->addWidget(placeholder);
    auto* list = new FPrintPaperComboBox;
    ASSERT_TRUE(list->attach(1300, &dialog));
    EXPECT_EQ(dialog.findChild<FPrintPaperComboBox*>(QStringLiteral("1300")), list);
    // A failed fill leaves the list empty and the selected paper at -1.
    EXPECT_FALSE(list->fill("Nobody", ""));
    EXPECT_EQ(list->count(), 0);
    EXPECT_EQ(list->selectedPaperId(), -1);
    ASSERT_TRUE(list->fill("Fake", "lp0"));
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->itemText(0), QStringLiteral("A4"));
    EXPECT_EQ(list->itemText(2), QString(64, QLatin1Char('x'))) << "names end at 64 characters";
    EXPECT_EQ(list->itemAt(1)->width, 2159);
    EXPECT_EQ(list->itemAt(-1), nullptr);
    EXPECT_EQ(list->itemAt(3), nullptr);
    // Paper numbers compare in 16 bits; an unknown one keeps the selection.
    ASSERT_TRUE(list->selectPaperId(0x10001));
    // 0x10001 cut to 16 bits is 1, the number of Letter.
    EXPECT_EQ(list->selectedPaperId(), 1);
    EXPECT_FALSE(list->selectPaperId(77));
    EXPECT_EQ(list->currentIndex(), 1);
}

TEST_F(PrinterInfoTest, NewDocumentsTakeTheDefaultPrintersPaper) {
    PageSetupData setup;
    applyDefaultPrinterPaper(setup);
    EXPECT_EQ(setup.paperWidth, 21000);
    EXPECT_EQ(setup.paperHeight, 29700);
    // A paper the list lacks: the page in device pixels, 4961 at 600 dpi and 3508 at 300 dpi.
    printers->appPrinter.mode->paperSize = 70;
    // Makes the next lookup read the changed paper number from the fake.
    platform::resetAppPrinter();
    applyDefaultPrinterPaper(setup);
    // 4961 * 2540 / 600 = 21001.6 and 3508 * 2540 / 300 = 29701.1, each rounded to the nearest
    // hundredth of a millimetre.
    EXPECT_EQ(setup.paperWidth, 21002);
    EXPECT_EQ(setup.paperHeight, 29701);
}

TEST(DefaultPaper, StaysA4WithoutAPrinter) {
    struct NoPrinters final : platform::PrinterDirectory {
        std::vector<PrinterRecord> printers() override { return {}; }
        std::optional<std::vector<PrinterPaper>> papers(const std::string&,
                                                        const std::string&) override {
            return std::nullopt;
        }
        std::optional<DeviceMode> defaultMode(const std::string&) override { return {}; }
        std::optional<platform::PrinterPage> page(const PrinterRecord&) override { return {}; }
        bool editSettings(const std::string&, DeviceMode&, QWidget*) override { return false; }
    };
    // This test has no fixture, so it installs its directory itself and restores the built-in one
    // at the end.
    platform::setPrinterDirectory(std::make_unique<NoPrinters>());
    platform::resetAppPrinter();
    // A new record is already A4; with no printer to ask, the call has to leave it as it is.
    PageSetupData setup;
    applyDefaultPrinterPaper(setup);
    EXPECT_EQ(setup.paperWidth, 21000);
    EXPECT_EQ(setup.paperHeight, 29700);
    platform::setPrinterDirectory(nullptr);
    platform::resetAppPrinter();
}

TEST(PdfPrinter, OffersStandardPapersA4FirstAndPrintsToTheEdges) {
    platform::setPrinterDirectory(nullptr);
    platform::PrinterDirectory& printers = platform::printerDirectory();
    const std::vector<PrinterRecord> all = printers.printers();
    ASSERT_FALSE(all.empty());
    // Printers of the system may come before it in the list, so the PDF printer is taken from the
    // back.
    EXPECT_EQ(all.back().device, platform::kPdfPrinterDevice);
    const auto papers = printers.papers(platform::kPdfPrinterDevice, "");
    ASSERT_TRUE(papers && !papers->empty());
    EXPECT_EQ(papers->front().id, 9);
    EXPECT_EQ(papers->front().width, 2100);
    EXPECT_EQ(papers->front().height, 2970);
    // A copy, so its orientation can be changed below without touching the list.
    PrinterRecord pdf = all.back();
    // A4 at 600 dpi: 210 / 25.4 x 600 = 4960.6 and 297 / 25.4 x 600 = 7015.7.
    std::optional<platform::PrinterPage> page = printers.page(pdf);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->width, 4961);
    EXPECT_EQ(page->height, 7016);
    EXPECT_EQ(page->offsetX, 0);
    pdf.mode->orientation = platform::kDmOrientLandscape;
    // The page is worked out from the record passed in: landscape swaps the sides, and the 7016 of
    // the height becomes the width.
    EXPECT_EQ(printers.page(pdf)->width, 7016);
}

}  // namespace
