// The page setup's percentage spin follows every percentage the field shows: one typed into it,
// and one the sheet works out from a typed width or height, so the spin's next step goes on
// from the size the user chose.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include "platform/print/app_printer.h"
#include "platform/print/printer_directory.h"
#include "tests/ui/view/view_test_support.h"
#include "ui/controls/spin_custom.h"
#include "ui/print/page_property_dlg.h"

namespace {

class SpinSheetPrinters final : public platform::PrinterDirectory {
  public:
    std::vector<platform::PrinterRecord> printers() override { return {record}; }
    std::optional<std::vector<platform::PrinterPaper>> papers(const std::string&,
                                                              const std::string&) override {
        return std::vector<platform::PrinterPaper>{{"A4", 2100, 2970, 9}};
    }
    std::optional<platform::DeviceMode> defaultMode(const std::string&) override {
        return platform::DeviceMode{};
    }
    std::optional<platform::PrinterPage> page(const platform::PrinterRecord&) override {
        return platform::PrinterPage{600, 600, 4961, 7016, 0, 0};
    }
    bool editSettings(const std::string&, platform::DeviceMode&, QWidget*) override {
        return false;
    }
    platform::PrinterRecord record{"drv", "Spin", "lp0", 1, platform::DeviceMode{}};
};

class PercentSpin : public testing::Test {
  protected:
    void SetUp() override {
        viewtest::app();
        platform::setPrinterDirectory(std::make_unique<SpinSheetPrinters>());
        platform::resetAppPrinter();
        sheet.setup = PageSetupData{};  // 640 x 480 at 72 dpi: 225.78 x 169.33 mm at 100 %
        ASSERT_TRUE(sheet.initDialog());
        sheet.show();
        percent = sheet.findChild<QLineEdit*>(QStringLiteral("1541"));
        spin = dynamic_cast<FCustomSpin*>(sheet.findChild<QWidget*>(QStringLiteral("1554")));
        ASSERT_NE(percent, nullptr);
        ASSERT_NE(spin, nullptr);
    }
    void TearDown() override {
        platform::setPrinterDirectory(nullptr);
        platform::resetAppPrinter();
    }
    QLineEdit* edit(int id) { return sheet.findChild<QLineEdit*>(QString::number(id)); }
    void type(int id, const QString& text) {
        QLineEdit* field = edit(id);
        ASSERT_NE(field, nullptr) << id;
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
    }
    PagePropertyDlg sheet;
    QLineEdit* percent = nullptr;
    FCustomSpin* spin = nullptr;
};

struct TypedSize {
    int field;  // 1551 width, 1540 height
    const char* millimetres;
    int percent;  // typed / the image's own size, whole percent
};

TEST_F(PercentSpin, TheSpinShowsThePercentageOfATypedSize) {
    EXPECT_EQ(spin->value, percent->text().toInt()) << "as the sheet opens";
    // 300 / 225.78 = 1.329; 300 / 169.33 = 1.772; 50 / 225.78 = 0.221.
    const TypedSize cases[] = {{1551, "300", 132}, {1540, "300", 177}, {1551, "50", 22}};
    for (const TypedSize& c : cases) {
        SCOPED_TRACE(c.millimetres);
        type(c.field, QString::fromLatin1(c.millimetres));
        EXPECT_EQ(percent->text().toInt(), c.percent);
        EXPECT_EQ(spin->value, c.percent);
    }
}

TEST_F(PercentSpin, OneStepUpGoesOnFromTheTypedSize) {
    type(1540, "300");
    QTest::mouseClick(spin, Qt::LeftButton, Qt::NoModifier, QPoint(spin->width() / 2, 1));
    // A percentage p prints p x 2.26 mm wide and p x 1.69 mm high (the whole hundredths of a
    // millimetre of 640 and 480 pixels at 72 dpi): one percent more than the typed size.
    EXPECT_EQ(percent->text(), "178");
    EXPECT_EQ(edit(1551)->text(), "402");
    EXPECT_EQ(edit(1540)->text(), "301");
    sheet.accept();
    EXPECT_EQ(sheet.setup.sizeMode, 2);
}

TEST_F(PercentSpin, ATypedPercentageBeyondTheLargestIsHeldThereInFieldAndSpin) {
    type(1541, "250");
    EXPECT_EQ(spin->value, 250);
    EXPECT_EQ(edit(1551)->text(), "565") << "250 x 2.26 mm";
    const int largest = spin->maximum;
    ASSERT_GT(largest, 0);
    ASSERT_LT(largest, 9999999);
    type(1541, QString::number(largest + 1));
    EXPECT_EQ(percent->text().toInt(), largest);
    EXPECT_EQ(spin->value, largest);
}

}  // namespace
