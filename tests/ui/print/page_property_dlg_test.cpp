// The page setup sheet driven as a user drives it, over a fake printer with A4 and Letter.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include "platform/print/app_printer.h"
#include "platform/print/printer_directory.h"
#include "tests/ui/view/view_test_support.h"
#include "ui/print/page_property_common_dlg.h"
#include "ui/print/page_property_dlg.h"
#include "ui/print/page_property_option_dlg.h"

namespace {

using platform::DeviceMode;
using platform::PrinterRecord;

class SheetPrinters final : public platform::PrinterDirectory {
  public:
    std::vector<PrinterRecord> printers() override { return {record}; }
    std::optional<std::vector<platform::PrinterPaper>> papers(const std::string&,
                                                              const std::string&) override {
        return std::vector<platform::PrinterPaper>{{"A4", 2100, 2970, 9},
                                                   {"Letter", 2159, 2794, 1}};
    }
    std::optional<DeviceMode> defaultMode(const std::string&) override { return DeviceMode{}; }
    std::optional<platform::PrinterPage> page(const PrinterRecord&) override {
        return platform::PrinterPage{600, 600, 4961, 7016, 0, 0};
    }
    bool editSettings(const std::string&, DeviceMode&, QWidget*) override { return false; }
    PrinterRecord record{"drv", "Sheet", "lp0", 1, DeviceMode{}};
};

class PageSetupSheet : public testing::Test {
  protected:
    void SetUp() override {
        viewtest::app();
        platform::setPrinterDirectory(std::make_unique<SheetPrinters>());
        platform::resetAppPrinter();
        sheet.setup = PageSetupData{};  // 640 x 480 at 72 dpi on A4
        ASSERT_TRUE(sheet.initDialog());
        sheet.show();
    }
    void TearDown() override {
        platform::setPrinterDirectory(nullptr);
        platform::resetAppPrinter();
    }
    template <typename W>
    W* control(int id) {
        W* w = sheet.findChild<W*>(QString::number(id));
        EXPECT_NE(w, nullptr) << id;
        return w;
    }
    void type(int id, const QString& text) {
        QLineEdit* edit = control<QLineEdit>(id);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    PagePropertyDlg sheet;
};

TEST_F(PageSetupSheet, TypedWidthGivesHeightActualSizeFreeFitAndPercentage) {
    type(1551, "300");
    // 640 x 480 pixels at 72 dpi: 225.78 x 169.33 mm; 300 mm wide is 225 mm high and 132 %.
    EXPECT_EQ(control<QLineEdit>(1540)->text(), "225");
    EXPECT_TRUE(control<QRadioButton>(1559)->isChecked()) << "実寸";
    EXPECT_EQ(control<QComboBox>(1552)->currentText(), "任意");
    EXPECT_EQ(control<QLineEdit>(1541)->text(), "132");
    sheet.accept();
    EXPECT_EQ(sheet.setup.printedWidth, 30000);
    EXPECT_EQ(sheet.setup.printedHeight, 22500);
    EXPECT_EQ(sheet.setup.fitType, 4);
    EXPECT_EQ(sheet.setup.sizeMode, 1);
}

// The paper caption's mnemonic leads to the paper list, so Qt underlines the key.
TEST_F(PageSetupSheet, ThePaperCaptionLeadsToThePaperList) {
    QLabel* found = nullptr;
    for (QLabel* label : sheet.findChildren<QLabel*>())
        if (label->text() == QStringLiteral("用紙ｻｲｽﾞ(&S):")) found = label;
    ASSERT_NE(found, nullptr);
    ASSERT_NE(found->buddy(), nullptr);
    EXPECT_EQ(found->buddy()->objectName(), QString::number(PagePropertyPage::kPaperList));
}

TEST_F(PageSetupSheet, TileCountsAreHeldTo1Through999) {
    type(1555, "0");
    EXPECT_EQ(control<QLineEdit>(1555)->text(), "1");
    type(1543, "998");
    EXPECT_TRUE(control<QCheckBox>(1545)->isChecked());
    // The edit takes three characters: 1000 cannot be typed, 999 is the largest count.
    type(1555, "1000");
    EXPECT_EQ(control<QLineEdit>(1555)->text(), "100");
    sheet.accept();
    EXPECT_EQ(sheet.setup.tilesAcross, 100);
    EXPECT_EQ(sheet.setup.tilesDown, 998);
}

TEST_F(PageSetupSheet, AutoFitClearsAndDisablesThePrintOptions) {
    QComboBox* fit = control<QComboBox>(1552);
    fit->setFocus();
    fit->setCurrentIndex(1);
    emit fit->activated(1);
    sheet.selectPage(1);
    for (int id : {1020, 1191, 1192, 1193, 1194, 1195}) {
        EXPECT_FALSE(control<QCheckBox>(id)->isChecked()) << id;
        EXPECT_FALSE(control<QCheckBox>(id)->isEnabled()) << id;
    }
    EXPECT_FALSE(control<QLineEdit>(1197)->isEnabled());
    sheet.accept();
    EXPECT_EQ(sheet.setup.printOptions, 0);
    EXPECT_EQ(sheet.setup.fitType, 1);
}

TEST_F(PageSetupSheet, LandscapeExchangesThePaperAndRefitsTheSize) {
    QComboBox* fit = control<QComboBox>(1552);
    fit->setCurrentIndex(3);
    emit fit->activated(3);  // fit width: the whole A4 width, 210 mm
    EXPECT_EQ(control<QLineEdit>(1551)->text(), "210");
    control<QRadioButton>(1557)->click();
    EXPECT_EQ(control<QLineEdit>(1551)->text(), "297");
    sheet.accept();
    EXPECT_EQ(sheet.setup.paperWidth, 29700);
    EXPECT_EQ(sheet.setup.paperHeight, 21000);
    EXPECT_EQ(sheet.setup.printedWidth, 29700);
    EXPECT_EQ(platform::printerDeviceDefaults()->mode->orientation, platform::kDmOrientLandscape);
}

TEST_F(PageSetupSheet, TypedPositionPicksTheMatchingPreset) {
    sheet.selectPage(1);
    type(1550, "0");
    type(1542, "0");
    EXPECT_EQ(control<QComboBox>(1553)->currentText(), "左上");
    EXPECT_TRUE(control<QRadioButton>(1562)->isChecked());
    type(1197, "70");
    EXPECT_EQ(control<QLineEdit>(1197)->text(), "50");
    EXPECT_TRUE(control<QCheckBox>(1194)->isChecked());
}

}  // namespace

TEST_F(PageSetupSheet, PagesLieInsideTheTabAreaBelowTheTabs) {
    auto* tabs = control<QWidget>(PagePropertyDlg::kTabs);
    for (int index : {0, 1}) {
        sheet.selectPage(index);
        QWidget& page = sheet.currentPage();
        EXPECT_FALSE(page.isWindow()) << index;
        EXPECT_TRUE(page.isVisible()) << index;
        EXPECT_EQ(page.window(), &sheet) << index;
        // Within the tab control and below its header, so both the header and the page show.
        EXPECT_TRUE(tabs->geometry().contains(page.geometry())) << index;
        EXPECT_GT(page.y(), tabs->y()) << index;
    }
}

// The pages are plain widgets: Esc in a page's field cancels the sheet and Return presses OK,
// the page staying in place; after a page change the focus is on a control of the new page.
TEST_F(PageSetupSheet, EscapeAndReturnInAPageFieldAreTheSheets) {
    sheet.selectPage(1);
    ASSERT_NE(sheet.focusWidget(), nullptr);
    EXPECT_TRUE(sheet.currentPage().isAncestorOf(sheet.focusWidget()));
    sheet.selectPage(0);
    type(1551, "300");
    QTest::keyClick(control<QLineEdit>(1551), Qt::Key_Escape);
    EXPECT_FALSE(sheet.isVisible());
    EXPECT_EQ(sheet.result(), QDialog::Rejected);
    EXPECT_FALSE(sheet.currentPage().isHidden());
    sheet.show();
    type(1551, "300");
    QTest::keyClick(control<QLineEdit>(1551), Qt::Key_Return);
    EXPECT_FALSE(sheet.isVisible());
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
}

TEST_F(PageSetupSheet, ThumbnailShowsTheImageWhereItPrints) {
    // A 300 x 200 image at 72 dpi (106 x 71 mm) centred on A4 portrait (210 x 297 mm), as printed.
    sheet.setup.imageWidth = 300;
    sheet.setup.imageHeight = 200;
    ASSERT_TRUE(sheet.initDialog());
    QWidget* thumbnail = sheet.commonPage().findChild<QWidget*>(QStringLiteral("1547"));
    ASSERT_NE(thumbnail, nullptr);
    const QImage shot = thumbnail->grab().toImage();
    // The sheet fills the height of the square within a twentieth of the area on every side.
    const QSize client = thumbnail->size();
    const double side = std::min(client.width() * 0.9, client.height() * 0.9);
    const QPointF centre(client.width() / 2.0, client.height() / 2.0);
    const double mm = side / 297.0;
    auto at = [&](double xmm, double ymm) {
        return shot.pixel(int(centre.x() + xmm * mm), int(centre.y() + ymm * mm));
    };
    const QRgb grey = qRgb(127, 127, 127), white = qRgb(255, 255, 255);
    EXPECT_EQ(at(0, 0), grey) << "the paper's centre";
    EXPECT_EQ(at(-45, -28), grey) << "near the image's top left";
    EXPECT_EQ(at(-95, -140), white) << "the paper's top left corner";
    EXPECT_EQ(at(-60, 0), white) << "left of the image";
}
