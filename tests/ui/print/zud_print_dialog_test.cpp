// The print dialog: the application's printer selected, "閉じる" after the printer or its
// settings changed, and closing with it keeping the choice without printing; the setup form with
// the printer alone.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "platform/print/app_printer.h"
#include "platform/print/printer_directory.h"
#include "tests/ui/view/view_test_support.h"
#include "ui/print/zud_print_dialog.h"

namespace {

using platform::DeviceMode;
using platform::PrinterRecord;

// Drives the print dialog against a scripted directory of two printers, so the listed printers and
// their answers are the same on every machine. The fixture installs that directory and resets the
// application's printer; a test then builds a dialog, finds controls by their numeric object
// names, and reads back the cancel label, the result code and the printer in
// platform::printerDeviceDefaults(). The directory, the chosen printer and closedWithoutPrinting
// are shared by the whole process, so SetUp puts all three into a known state before each test.
class DialogPrinters final : public platform::PrinterDirectory {
  public:
    std::vector<PrinterRecord> printers() override {
        // The tests expect a dialog to open on First, so choosing index 1 in the printer list is a
        // real change, to Second.
        return {{"drv", "First", "lp0", 1, DeviceMode{}},
                {"drv", "Second", "lp1", 0, DeviceMode{}}};
    }
    std::optional<std::vector<platform::PrinterPaper>> papers(const std::string&,
                                                              const std::string&) override {
        // Neither printer offers a paper list; the tests here do not depend on one.
        return std::nullopt;
    }
    std::optional<DeviceMode> defaultMode(const std::string&) override { return DeviceMode{}; }
    std::optional<platform::PrinterPage> page(const PrinterRecord&) override {
        // At 600 dpi, 4961 x 7016 dots are about 8.27 x 11.69 inches, an A4 sheet.
        return platform::PrinterPage{600, 600, 4961, 7016, 0, 0};
    }
    // The answer is true whether or not the mode was altered, so the return value alone cannot
    // tell the dialog that something changed; only the contents of the mode differ.
    bool editSettings(const std::string&, DeviceMode& mode, QWidget*) override {
        if (changeOrientation) mode.orientation = platform::kDmOrientLandscape;
        return true;
    }
    // Read at each call, so a test can switch it between two dialogs.
    bool changeOrientation = true;
};

class PrintDialogTest : public testing::Test {
  protected:
    void SetUp() override {
        viewtest::app();
        auto fake = std::make_unique<DialogPrinters>();
        // The plain pointer is taken before the move, because the directory is handed over on the
        // next line and the tests still need to reach its switch.
        printers = fake.get();
        platform::setPrinterDirectory(std::move(fake));
        // Done after the directory is in place, so that no printer chosen in an earlier test
        // carries over.
        platform::resetAppPrinter();
        FZudPrintDialog::closedWithoutPrinting = false;
    }
    void TearDown() override {
        // The fixture does not own the directory, so its pointer must not be used after this line.
        platform::setPrinterDirectory(nullptr);
        platform::resetAppPrinter();
    }
    DialogPrinters* printers = nullptr;
};

// The object name stays the same when the caption changes, so this finds the button under either
// label.
QPushButton* cancelOf(FZudPrintDialog& d) {
    return d.findChild<QPushButton*>("2");
}

TEST_F(PrintDialogTest, PlainCancelCancels) {
    FZudPrintDialog dialog(6);
    EXPECT_EQ(dialog.notedPrinter(), "First");
    EXPECT_EQ(cancelOf(dialog)->text(), "ｷｬﾝｾﾙ");
    // Nothing was changed, so reject() ends as an ordinary cancel and the flag stays false.
    dialog.reject();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(FZudPrintDialog::closedWithoutPrinting);
}

// The captions' mnemonics lead to their fields, so Qt underlines the keys instead of showing "&".
TEST_F(PrintDialogTest, CaptionsLeadToTheirFields) {
    FZudPrintDialog dialog(6);
    const struct {
        const char* caption;
        int field;
    } cases[] = {{"ﾌﾟﾘﾝﾀ名(&N):", FZudPrintDialog::kPrinterList},
                 {"ﾍﾟｰｼﾞから(&F)", FZudPrintDialog::kFromPage},
                 {"ﾍﾟｰｼﾞまで(&T)", FZudPrintDialog::kToPage}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        QLabel* found = nullptr;
        // The text is compared with its "&" included. If no label matches, found stays null and
        // the assertion below ends the test before the buddy is read.
        for (QLabel* label : dialog.findChildren<QLabel*>())
            if (label->text() == QString::fromUtf8(c.caption)) found = label;
        ASSERT_NE(found, nullptr);
        ASSERT_NE(found->buddy(), nullptr);
        EXPECT_EQ(found->buddy(), dialog.findChild<QWidget*>(QString::number(c.field)));
    }
}

TEST_F(PrintDialogTest, AnotherPrinterRelabelsCancelAndClosingKeepsIt) {
    FZudPrintDialog dialog(6);
    dialog.findChild<QComboBox*>("1139")->setCurrentIndex(1);
    EXPECT_EQ(cancelOf(dialog)->text(), "閉じる");
    EXPECT_TRUE(dialog.settingsChanged());
    // After a change the same reject() ends as Accepted and the new printer is kept. The flag
    // tells the caller that this acceptance came from closing, not from a wish to print.
    dialog.reject();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(FZudPrintDialog::closedWithoutPrinting);
    EXPECT_EQ(platform::printerDeviceDefaults()->device, "Second");
}

TEST_F(PrintDialogTest, ChangedPropertiesRelabelCancelUnchangedDoNot) {
    // Each pass builds a new dialog, so a label changed in one pass cannot show in the next.
    for (bool change : {false, true}) {
        printers->changeOrientation = change;
        FZudPrintDialog dialog(6);
        dialog.findChild<QPushButton*>("1025")->click();
        EXPECT_EQ(cancelOf(dialog)->text(), change ? "閉じる" : "ｷｬﾝｾﾙ") << change;
    }
}

TEST_F(PrintDialogTest, PageRangeBeyond16Bits) {
    // 999 x 999 sheets: the range takes every page number.
    FZudPrintDialog dialog(998001);
    dialog.findChild<QRadioButton*>("1058")->setChecked(true);
    // Both numbers exceed 65535: cut to 16 bits, 70000 would read back as 4464 and 998001 as
    // 14961.
    dialog.findChild<QLineEdit*>("1152")->setText("70000");
    dialog.findChild<QLineEdit*>("1153")->setText("998001");
    EXPECT_EQ(dialog.fromPage(), 70000);
    EXPECT_EQ(dialog.toPage(), 998001);
    // The upper end equals the page count given to the constructor, so this also shows that the
    // last page itself is accepted.
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(PrintDialogTest, SetupFormChoosesThePrinterAloneAndOkKeepsIt) {
    FZudPrintDialog dialog(6, nullptr, FZudPrintDialog::Form::kSetup);
    // Needed for the checks below: isVisible() is false for every child of a window that has not
    // been shown, so the hidden controls would pass without being hidden.
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "ﾌﾟﾘﾝﾀの設定");
    EXPECT_TRUE(dialog.findChild<QComboBox*>("1139")->isVisible());
    EXPECT_TRUE(dialog.findChild<QPushButton*>("1025")->isVisible());
    EXPECT_FALSE(dialog.findChild<QCheckBox*>("1040")->isVisible());
    EXPECT_FALSE(dialog.findChild<QGroupBox*>("1072")->isVisible());
    EXPECT_FALSE(dialog.findChild<QGroupBox*>("1073")->isVisible());
    dialog.findChild<QComboBox*>("1139")->setCurrentIndex(1);
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(platform::printerDeviceDefaults()->device, "Second");
}

TEST_F(PrintDialogTest, PrinterSetupCancelledKeepsTheApplicationsPrinter) {
    for (bool confirm : {false, true}) {
        // Each pass starts from First again, whatever the pass before it chose.
        platform::resetAppPrinter();
        // Queued before runPrinterSetup() because that call blocks in its own modal loop; the
        // timer fires inside the loop, when the dialog is already the active modal window.
        QTimer::singleShot(0, [confirm] {
            auto* dialog = dynamic_cast<FZudPrintDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->form(), FZudPrintDialog::Form::kSetup);
            // A printer chosen, then OK or a plain cancel (no change: the label stays).
            if (confirm) {
                dialog->findChild<QComboBox*>("1139")->setCurrentIndex(1);
                dialog->accept();
            } else {
                // The qualified call runs QDialog's own reject() and passes by any override in
                // FZudPrintDialog.
                dialog->QDialog::reject();
            }
        });
        // Returns only after the queued step has closed the dialog: true for OK, false for the
        // cancel.
        EXPECT_EQ(runPrinterSetup(nullptr), confirm);
        EXPECT_EQ(platform::printerDeviceDefaults()->device, confirm ? "Second" : "First");
    }
}

}  // namespace
