// The print preview driven through its bar: tiles, the single/whole toggle, the zoom list's
// reduced-zoom rule, a new page setup, and grabs of the page compared with rectangles worked
// out here from the layout in printer pixels.
#include "ui/print/zud_preview_view.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QGridLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

#include "app/native/page_setup_defaults.h"
#include "platform/docview/cmd_target.h"
#include "platform/print/app_printer.h"
#include "platform/print/printer_directory.h"
#include "tests/ui/view/view_test_support.h"
#include "ui/view/zud_view.h"

namespace {

// A page of 100 dpi, 8 x 11 inches, printable to the edge.
constexpr platform::PrinterPage kPreviewTestPage{100, 100, 800, 1100, 0, 0};

// The document's record for the view under test: the default record, kept and restored.
struct PreviewRecord {
    PageSetupData saved = defaultPageSetup();
    explicit PreviewRecord(const PageSetupData& record) { defaultPageSetup() = record; }
    ~PreviewRecord() { defaultPageSetup() = saved; }
};

PageSetupData previewTiles(int32_t across, int32_t down) {
    PageSetupData record;
    record.tiling = across * down > 1 ? 1 : 0;
    record.tilesAcross = across;
    record.tilesDown = down;
    record.printOptions = 0;
    return record;
}

QImage previewSolid(int w, int h, QRgb colour) {
    QImage picture(w, h, QImage::Format_RGB888);
    picture.fill(colour);
    return picture;
}

QPushButton& previewBarButton(FZudPreviewView& preview, int id) {
    auto* button = preview.findChild<QPushButton*>(QString::number(id));
    EXPECT_NE(button, nullptr) << id;
    return *button;
}

struct PreviewRig {
    JQ::testing::ViewDocument doc;
    viewtest::ShownView shown;
    PreviewRecord record;
    std::unique_ptr<FZudPreviewView> preview;
    PreviewRig(const PageSetupData& setup, const platform::PrinterPage& page,
               QRgb colour = 0xFF0000)
        : doc(viewtest::documentOf(previewSolid(40, 30, colour))),
          shown(doc, 100, 100),
          record(setup) {
        preview = std::make_unique<FZudPreviewView>(*shown.view, page, nullptr);
        preview->resize(500, 600);
        preview->show();
        QCoreApplication::processEvents();
    }
};

TEST(ZudPreviewView, TwoByTwoStepsThroughItsTilesAndToggles) {
    PreviewRig rig(previewTiles(2, 2), kPreviewTestPage);
    FZudPreviewView& p = *rig.preview;
    QPushButton& next = previewBarButton(p, FZudPreviewView::kNextPage);
    QPushButton& previous = previewBarButton(p, FZudPreviewView::kPreviousPage);
    QPushButton& toggle = previewBarButton(p, FZudPreviewView::kToggle);
    EXPECT_TRUE(p.singlePage());
    EXPECT_EQ(p.statusText(), QStringLiteral("横[2] × 縦[2] : 1ﾍﾟｰｼﾞ目 / 4ﾍﾟｰｼﾞ中"));
    EXPECT_FALSE(previous.isEnabled());
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(next.isEnabled()) << i;
        QTest::mouseClick(&next, Qt::LeftButton);
    }
    EXPECT_EQ(p.tile(), 3);
    EXPECT_FALSE(next.isEnabled());
    EXPECT_TRUE(previous.isEnabled());
    EXPECT_EQ(p.statusText(), QStringLiteral("横[2] × 縦[2] : 4ﾍﾟｰｼﾞ目 / 4ﾍﾟｰｼﾞ中"));

    ASSERT_TRUE(toggle.isEnabled());
    QTest::mouseClick(&toggle, Qt::LeftButton);
    EXPECT_FALSE(p.singlePage());
    EXPECT_EQ(p.tile(), 0);
    EXPECT_EQ(p.statusText(), QStringLiteral("横[2] × 縦[2] : 全体表示"));
    EXPECT_FALSE(next.isEnabled());
    EXPECT_FALSE(previous.isEnabled());

    // A new setup of one tile goes back to one page.
    p.applyNewSetup(previewTiles(1, 1));
    EXPECT_TRUE(p.singlePage());
    EXPECT_EQ(p.tile(), 0);
    EXPECT_EQ(p.statusText(), QStringLiteral("1ﾍﾟｰｼﾞ"));
}

TEST(ZudPreviewView, OneTileDisablesTheTileButtons) {
    PreviewRig rig(previewTiles(1, 1), kPreviewTestPage);
    FZudPreviewView& p = *rig.preview;
    EXPECT_EQ(p.statusText(), QStringLiteral("1ﾍﾟｰｼﾞ"));
    for (int id :
         {FZudPreviewView::kNextPage, FZudPreviewView::kPreviousPage, FZudPreviewView::kToggle})
        EXPECT_FALSE(previewBarButton(p, id).isEnabled()) << id;
    auto* list = p.findChild<QComboBox*>(QString::number(FZudPreviewView::kZoomList));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->count(), 10);
    EXPECT_EQ(list->currentIndex(), 9);
}

TEST(ZudPreviewView, TwoHundredPercentOnALargePageWarnsAndClearsTheList) {
    // A 10-dpi printer makes a page about 20000 screen pixels tall.
    PreviewRig rig(previewTiles(1, 1), {10, 10, 1000, 2100, 0, 0});
    FZudPreviewView& p = *rig.preview;
    const int32_t screenHeight = (2100 * p.logicalDpiY() + 5) / 10;
    ASSERT_GT(screenHeight + 19, 32767 / 2);  // 200 % overflows
    ASSERT_LE(screenHeight + 19, 32767);      // 100 % fits
    auto* list = p.findChild<QComboBox*>(QString::number(FZudPreviewView::kZoomList));
    ASSERT_NE(list, nullptr);
    list->setCurrentIndex(0);
    EXPECT_EQ(p.zoomChoice(), 0);
    EXPECT_EQ(p.lastZoomMessage(), QStringLiteral("表示ｻｲｽﾞが大きため\n倍率[ 100% ]で表示します"));
    EXPECT_EQ(list->currentIndex(), -1);
    EXPECT_LE(p.scaledPage().scrollArea.height, 32767);
}

QRgb previewPixel(const QImage& grab, int x, int y) {
    return grab.pixel(x, y) & 0xFFFFFF;
}

TEST(ZudPreviewView, PageShowsTheImageWhereTheLayoutPutsIt) {
    PageSetupData setup = previewTiles(1, 1);
    setup.fitType = 1;  // auto fit, centred on the paper
    setup.positionPreset = 6;
    PreviewRig rig(setup, kPreviewTestPage);
    FZudPreviewView& p = *rig.preview;
    p.selectZoom(4);  // 50 %: the whole page in view
    const QImage grab = p.pageArea().grab().toImage();
    const QRect inner = p.innerPageRect();
    // The layout in printer pixels, then screen dpi over 100 dpi and half, rounded to nearest.
    print_layout::PageLayout layout;
    ASSERT_TRUE(print_layout::layoutPrintPage(p.pageSetup(), true, {800, 1100}, {100, 100}, {0, 0},
                                              0, layout));
    const int dpi = p.logicalDpiX();
    auto screen = [dpi](int32_t v) { return (v * dpi + 100) / 200; };
    const QRect box(
        QPoint(inner.left() + screen(layout.image.left), inner.top() + screen(layout.image.top)),
        QPoint(inner.left() + screen(layout.image.right) - 1,
               inner.top() + screen(layout.image.bottom) - 1));
    ASSERT_TRUE(grab.rect().contains(box.adjusted(-2, -2, 2, 2)));
    // Within a pixel of the box: red inside, the white page outside.
    for (const QPoint& inside :
         {box.topLeft() + QPoint(1, 1), box.bottomRight() - QPoint(1, 1), box.center()})
        EXPECT_EQ(previewPixel(grab, inside.x(), inside.y()), 0xFF0000u) << inside.x();
    for (const QPoint& outside : {box.topLeft() - QPoint(2, 2), box.bottomRight() + QPoint(2, 2)})
        if (grab.rect().contains(outside) && inner.contains(outside)) {
            EXPECT_EQ(previewPixel(grab, outside.x(), outside.y()), 0xFFFFFFu) << outside.x();
        }
}

TEST(ZudPreviewView, EmptySheetShowsTheRedCross) {
    PageSetupData setup = previewTiles(2, 1);
    setup.tileMarginAcross = 25000;  // above half the paper: nothing left of the sheet
    PreviewRig rig(setup, kPreviewTestPage);
    FZudPreviewView& p = *rig.preview;
    const QImage grab = p.pageArea().grab().toImage();
    const QRect inner = p.innerPageRect();
    ASSERT_GT(inner.width(), 10);
    EXPECT_EQ(previewPixel(grab, inner.center().x(), inner.center().y()), 0xFF0000u);
    EXPECT_GE(p.scaledPage().ratio.denominator, 1);
}

TEST(ZudPreviewView, ViewCommandsAndPageSetupGreyWhileItShows) {
    PreviewRig rig(previewTiles(1, 1), kPreviewTestPage);
    // Preview, print and the page setup: a command nobody answers is greyed by the frame.
    for (uint32_t id : {57609u, 57607u, 57605u}) {
        CCmdUI ui(id);
        const bool answered = rig.shown.view->OnCmdMsg(id, &ui);
        EXPECT_FALSE(answered && ui.enabled()) << id;
    }
    rig.preview.reset();
    for (uint32_t id : {57609u, 57607u}) {
        CCmdUI after(id);
        ASSERT_TRUE(rig.shown.view->OnCmdMsg(id, &after)) << id;
        EXPECT_TRUE(after.enabled()) << id;
    }
}

TEST(ZudPreviewView, SmallDocumentWindowGrowsForThePreviewAndComesBackAfter) {
    viewtest::app();
    platform::selectPrinter(
        {platform::kPdfPrinterDriver, platform::kPdfPrinterDevice, "", 1, platform::DeviceMode{}});
    PreviewRecord record(previewTiles(1, 1));
    auto doc = viewtest::documentOf(previewSolid(40, 30, 0xFF0000));
    viewtest::ShownView shown(doc, 100, 100);
    // The view in a small document window of a large workspace, as the program opens it.
    QMdiArea workspace;
    workspace.resize(1000, 800);
    auto* host = new QWidget;  // owned by the document window
    auto* grid = new QGridLayout(host);
    grid->addWidget(shown.view.get(), 0, 0);
    QMdiSubWindow* frame = workspace.addSubWindow(host);
    frame->resize(300, 200);
    workspace.show();
    QCoreApplication::processEvents();
    const QRect before = frame->geometry();

    ASSERT_TRUE(FZudPreviewView::start(*shown.view));
    QCoreApplication::processEvents();
    FZudPreviewView* preview = FZudPreviewView::of(*shown.view);
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(frame->isMaximized());
    // Every bar button shows its whole text.
    for (QPushButton* button : preview->findChildren<QPushButton*>())
        EXPECT_GE(button->width(), button->sizeHint().width())
            << button->objectName().toStdString();

    QTest::mouseClick(&previewBarButton(*preview, FZudPreviewView::kClose), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_FALSE(frame->isMaximized());
    EXPECT_EQ(frame->geometry(), before);
    // The view goes back to its owner before the workspace deletes the window.
    shown.view->setParent(nullptr);
    platform::resetAppPrinter();
}

}  // namespace
