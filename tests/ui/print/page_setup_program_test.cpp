// The page setup sheet in the running program: its background colour button opens the program's
// colour choice on the background colour and the chosen colour is what the print shows where
// the picture is transparent (the PDF read back with poppler); its 印刷... prints through the
// window the user works in when the document has two; the scale percentage is one field with an
// arrow pair on it; the option page's thumbnail shows the ticked crop marks around the image.
#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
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
#include "ui/controls/dlg_tab_ctrl.h"
#include "ui/controls/spin_custom.h"
#include "ui/print/page_property_dlg.h"
#include "ui/print/page_property_option_dlg.h"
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

// Types into a field of the sheet as a user would: the field's text replaced.
void typeInto(QWidget& sheet, int id, const QString& text) {
    auto* field = sheet.findChild<QLineEdit*>(QString::number(id));
    ASSERT_NE(field, nullptr) << id;
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, text);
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

    // 640 x 480 pixels at 72 dpi: 226 x 169 hundredths of a millimetre per percent.
    std::string picture640() {
        QImage image(640, 480, QImage::Format_RGB32);
        image.fill(qRgb(90, 140, 200));
        image.setDotsPerMeterX(2835);
        image.setDotsPerMeterY(2835);
        const std::string path = (files() / "p640.png").string();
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

// The arrows under the mouse: a click near the top steps up, near the bottom down.
void clickSpin(FCustomSpin& spin, bool up, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::mouseClick(&spin, Qt::LeftButton, modifiers,
                      QPoint(spin.width() / 2, up ? 1 : spin.height() - 2));
}

struct ScaleState {
    QString percent, width, height;  // fields 1541, 1551, 1540
    int spin = -1;
};

TEST_F(PageSetupProgram, TheScaleIsOneFieldWithArrowsThatStepTypeAndClampAsItDoes) {
    ASSERT_TRUE(startProgram({picture640()}));
    auto* frame = app->m_pMainWnd;
    ASSERT_NE(frame, nullptr);

    bool found = false, attached = false;
    int numberBoxes = -1;
    std::vector<std::pair<std::string, ScaleState>> seen;
    PageSetupData confirmed;
    SheetDriver driver;
    driver.onSheet = [&](PagePropertyDlg& sheet) {
        auto* percent = sheet.findChild<QLineEdit*>(QStringLiteral("1541"));
        auto* spin = dynamic_cast<FCustomSpin*>(sheet.findChild<QWidget*>(QStringLiteral("1554")));
        numberBoxes = int(sheet.findChildren<QAbstractSpinBox*>().size());
        found = percent && spin;
        if (!found) return button(sheet, 2)->click();
        // The arrows sit on the field's right edge, beside it on the same row.
        const QRect field(percent->mapTo(&sheet, QPoint(0, 0)), percent->size());
        const QRect arrows(spin->mapTo(&sheet, QPoint(0, 0)), spin->size());
        attached = arrows.left() == field.right() + 1 && arrows.top() < field.bottom() &&
                   arrows.bottom() > field.top() && arrows.width() < field.width();
        auto note = [&](const char* step) {
            seen.push_back({step,
                            {percent->text(), sheet.findChild<QLineEdit*>("1551")->text(),
                             sheet.findChild<QLineEdit*>("1540")->text(), spin->value}});
        };
        note("opened");
        clickSpin(*spin, true);
        note("up");
        clickSpin(*spin, false, Qt::ShiftModifier);
        note("shift down");
        typeInto(sheet, 1541, "99999");
        note("typed beyond the largest");
        clickSpin(*spin, true);
        note("up at the largest");
        typeInto(sheet, 1541, "-5");
        note("typed below zero");
        clickSpin(*spin, false);
        note("down at zero");
        typeInto(sheet, 1541, "50");
        note("typed 50");
        clickSpin(*spin, true);
        note("up from 50");
        button(sheet, 1)->click();
        confirmed = sheet.setup;
    };
    frame->routeCommand(kPageSetupCommand);
    ASSERT_TRUE(found) << "field 1541 and its arrows 1554";
    EXPECT_EQ(numberBoxes, 0) << "no second number field";
    EXPECT_TRUE(attached);

    // A percentage p prints p x 226 by p x 169 hundredths of a millimetre, shown as whole
    // millimetres; the largest is MulDiv(999999, 72 x 100, 640 x 2540) = 4429.
    const std::pair<std::string, ScaleState> expected[] = {
        {"opened", {"100", "226", "169", 100}},
        {"up", {"101", "228", "171", 101}},
        {"shift down", {"91", "206", "154", 91}},
        {"typed beyond the largest", {"4429", "10010", "7485", 4429}},
        {"up at the largest", {"4429", "10010", "7485", 4429}},
        {"typed below zero", {"0", "0", "0", 0}},
        {"down at zero", {"0", "0", "0", 0}},
        {"typed 50", {"50", "113", "85", 50}},
        {"up from 50", {"51", "115", "86", 51}},
    };
    ASSERT_EQ(seen.size(), std::size(expected));
    for (size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(expected[i].first);
        EXPECT_EQ(seen[i].first, expected[i].first);
        EXPECT_EQ(seen[i].second.percent, expected[i].second.percent);
        EXPECT_EQ(seen[i].second.width, expected[i].second.width);
        EXPECT_EQ(seen[i].second.height, expected[i].second.height);
        EXPECT_EQ(seen[i].second.spin, expected[i].second.spin);
    }
    EXPECT_EQ(confirmed.sizeMode, 2) << "the arrows chose the size by percentage";
    EXPECT_EQ(confirmed.printedWidth, 51 * 226);
    EXPECT_EQ(confirmed.printedHeight, 51 * 169);
}

// Whether a black pixel lies on the line through (x, y), one pixel either side across it.
bool blackAcross(const QImage& image, int x, int y, bool horizontalLine) {
    for (int k = -1; k <= 1; ++k) {
        const QPoint p = horizontalLine ? QPoint(x, y + k) : QPoint(x + k, y);
        if (image.valid(p) && image.pixel(p) == qRgb(0, 0, 0)) return true;
    }
    return false;
}

TEST_F(PageSetupProgram, TheOptionThumbnailShowsTheTickedCropMarksAroundTheImage) {
    ASSERT_TRUE(startProgram({picture640()}));
    auto* frame = app->m_pMainWnd;
    ASSERT_NE(frame, nullptr);

    constexpr int kThumbnail = 1000;
    PageSetupData record;
    bool onOptionPage = false;
    QImage marked, plain;
    SheetDriver driver;
    driver.onSheet = [&](PagePropertyDlg& sheet) {
        typeInto(sheet, 1541, "50");
        auto* tabs = sheet.findChild<FDlgTabCtrl*>(QStringLiteral("1187"));
        if (tabs)
            QTest::mouseClick(&tabs->tabBar(), Qt::LeftButton, Qt::NoModifier,
                              tabs->tabBar().tabRect(1).center());
        onOptionPage = sheet.optionPage().isVisible();
        auto* corner = sheet.findChild<QCheckBox*>(QStringLiteral("1192"));
        auto* centre = sheet.findChild<QCheckBox*>(QStringLiteral("1193"));
        auto* thumbnail = sheet.optionPage().findChild<QWidget*>(QStringLiteral("1547"));
        if (!onOptionPage || !corner || !centre || !thumbnail) return button(sheet, 2)->click();
        for (QCheckBox* box : {corner, centre})
            if (!box->isChecked()) box->click();
        typeInto(sheet, 1197, "5");  // a bleed of 5 mm ticks 裁ちしろ
        record = sheet.optionPage().record();
        // A large thumbnail, so that each length of the marks is several pixels.
        thumbnail->resize(kThumbnail, kThumbnail);
        marked = thumbnail->grab().toImage();
        for (QCheckBox* box : {corner, centre}) box->click();
        plain = thumbnail->grab().toImage();
        button(sheet, 2)->click();
    };
    frame->routeCommand(kPageSetupCommand);
    ASSERT_TRUE(onOptionPage);
    ASSERT_FALSE(marked.isNull());
    ASSERT_EQ(marked.size(), QSize(kThumbnail, kThumbnail));
    ASSERT_EQ(record.tilesAcross * record.tilesDown, 1);
    ASSERT_EQ(record.imageResolution, 72);
    ASSERT_NE(record.printOptions & 0x20, 0) << "the bleed is on";
    ASSERT_EQ(record.bleedWidth, 500);
    const int64_t W = record.paperWidth, H = record.paperHeight;
    ASSERT_GT(H, W) << "a portrait paper";

    // The area less a twentieth on each side is 900 square at (50, 50); the portrait sheet is
    // 900 high and centred across it; record lengths shrink by its width over the paper's.
    const int sheetWidth = int(900 * W / H);
    const int sheetLeft = 50 + (900 - sheetWidth) / 2, sheetTop = 50;
    auto scaled = [&](int64_t v) { return int(v * sheetWidth / W); };
    // 50 % of 640 x 480 at 72 dpi is 11300 x 8450, centred on the paper.
    const int64_t left = (W - 11300) / 2, top = (H - 8450) / 2;
    const int L = sheetLeft + scaled(left), R = sheetLeft + scaled(left + 11300);
    const int T = sheetTop + scaled(top), B = sheetTop + scaled(top + 8450);
    const int d = scaled(350), c = scaled(700), b = scaled(500), halfGap = scaled(250) / 2;
    ASSERT_GE(d, 4);
    ASSERT_GE(b, 4);
    ASSERT_GE(halfGap, 3);
    const int cx = (L + R) / 2, cy = (T + B) / 2;

    struct Sample {
        const char* what;
        int x, y;
        bool horizontal;
    };
    const Sample marks[] = {
        {"corner mark top left, on the bled trim line", L - d - c / 2, T + b, true},
        {"corner mark top right", R + d + c / 2, T + b, true},
        {"corner mark bottom left", L - d - c / 2, B - b, true},
        {"corner mark bottom right", R + d + c / 2, B - b, true},
        {"corner mark above the left trim line", L + b, T - d - c / 2, false},
        {"corner mark above the right trim line", R - b, T - d - c / 2, false},
        {"corner mark below the left trim line", L + b, B + d + c / 2, false},
        {"corner mark below the right trim line", R - b, B + d + c / 2, false},
        {"centre mark top", cx - c / 2, T - d, true},
        {"centre mark bottom", cx + c / 2, B + d, true},
        {"centre mark left", L - d, cy - c / 2, false},
        {"centre mark right", R + d, cy + c / 2, false},
        {"centre stem top, outside the box", cx, T - d - 2, false},
        {"centre stem bottom, inside the box", cx, B + d - 2, false},
        {"centre stem left, outside the box", L - d - 2, cy, true},
        {"centre stem right, inside the box", R + d - 2, cy, true},
    };
    for (const Sample& s : marks) {
        SCOPED_TRACE(s.what);
        EXPECT_TRUE(blackAcross(marked, s.x, s.y, s.horizontal)) << s.x << "," << s.y;
        EXPECT_FALSE(blackAcross(plain, s.x, s.y, s.horizontal)) << "cleared boxes draw none";
    }
    // The bleed moves the corner marks off the image's own edge.
    EXPECT_FALSE(blackAcross(marked, L - d - c / 2, T, true));
    EXPECT_FALSE(blackAcross(marked, L, T - d - c / 2, false));
}

}  // namespace
