// A document made with File > New while another is open: a brush stroke, and a picture copied from
// the other document and pasted, reach the new document's composite and what its view paints,
// and the document opened first stays as it was.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QMdiArea>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <vector>

#include "document/zud_doc.h"
#include "engine/bitmap/planes/fbitmap8.h"
#include "engine/tree/render/render_tile.h"
#include "engine/tree/root/fbitmap_root.h"
#include "platform/docview/mdi_child_wnd.h"
#include "platform/docview/mdi_frame_wnd.h"
#include "program/start/program_start.h"
#include "tests/ui/app/app_ui_test_support.h"
#include "tests/ui/view/view_panel_tools.h"
#include "ui/app/zud_app.h"
#include "ui/view/zud_view.h"

namespace {

using appuitest::pumpUntil;

constexpr uint32_t kFileNewCommand = 57600;
constexpr uint32_t kSelectAllCommand = 33501, kCopyCommand = 57634, kPasteCommand = 57637,
                   kReleaseFloatCommand = 33510, kQuickMaskCommand = 33123;
constexpr int kWidthEdit = 1751, kHeightEdit = 1752, kOkButton = 1;

void newDocType(QWidget& dialog, int id, const char* text) {
    auto* edit = dialog.findChild<QLineEdit*>(QString::number(id));
    ASSERT_NE(edit, nullptr) << id;
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, QString::fromUtf8(text));
}

// The composite's red sample at a document pixel.
uint16_t newDocCompositeRed(JQ::FBitmap& root, int32_t x, int32_t y) {
    JQ::RgbTiles colour;
    JQ::PixBlk16 coverage;
    JQ::renderTile(root, colour, coverage, {x & ~63, y & ~63}, 1, 1.0f);
    return colour.r.getPix(x & 63, y & 63);
}

void newDocMouse(CZudView& view, QEvent::Type type, QPoint at) {
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, QPointF(at), view.mapToGlobal(QPointF(at)), Qt::LeftButton, held,
                  Qt::NoModifier);
    QApplication::sendEvent(&view, &e);
}

// Device point of a document point of the view at its current zoom and scroll.
QPoint newDocDevicePoint(const CZudView& view, int32_t x, int32_t y) {
    const ViewPoint o = view.centringOffset();
    const ViewPoint s = view.scrollOrigin();
    return {x - o.x - s.x, y - o.y - s.y};
}

CZudView* viewOf(CZudDoc* doc, CMDIFrameWnd& main) {
    for (CMDIChildWnd* child : main.children())
        if (auto* view = dynamic_cast<CZudView*>(child->GetActiveView()))
            if (view->GetDocument() == doc) return view;
    return nullptr;
}

class NewDocumentPaint : public appuitest::PrivateFoldersTest {
  protected:
    void SetUp() override { PrivateFoldersTest::SetUp(); }
    void TearDown() override {
        if (app) {
            app->ExitInstance();
            app.reset();
        }
        getCommandPanel().selectTool(viewtest::kToolBrush);
        PrivateFoldersTest::TearDown();
    }

    std::filesystem::path greyPicture() {
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(qRgb(128, 128, 128));
        const std::filesystem::path path = files() / "grey.png";
        EXPECT_TRUE(image.save(QString::fromStdString(path.string())));
        return path;
    }

    // Draws a black horizontal stroke across the document's middle row.
    void stroke(CZudView& view, int32_t fromX, int32_t toX, int32_t y) {
        JQ::CCommandPanel& panel = getCommandPanel();
        panel.selectTool(viewtest::kToolBrush);
        viewtest::setBrushDiameter(panel, 8);
        viewtest::setDrawingColor(panel, 0, 0, 0);
        newDocMouse(view, QEvent::MouseButtonPress, newDocDevicePoint(view, fromX, y));
        newDocMouse(view, QEvent::MouseMove, newDocDevicePoint(view, (fromX + toX) / 2, y));
        newDocMouse(view, QEvent::MouseMove, newDocDevicePoint(view, toX, y));
        newDocMouse(view, QEvent::MouseButtonRelease, newDocDevicePoint(view, toX, y));
    }

    // What the view shows at a document pixel once every dirty tile is drawn.
    static QRgb shownAt(CZudView& view, int32_t x, int32_t y) {
        view.grab();
        for (int i = 0; i < 1000 && view.drawProgressive(1000, false) > 0; ++i) {
        }
        const QImage shown = view.grab().toImage();
        return shown.pixel(newDocDevicePoint(view, x, y)) & 0xFFFFFF;
    }

    // Starts the program, opens the grey picture, then makes a new document through File > New
    // with its dialog answered as a user does; answers the new document, active and settled.
    CZudDoc* openThenNew() {
        app = std::make_unique<CZudApp>();
        installProgram(*app);
        app->setArguments({QStringLiteral("lumicraft"), QStringLiteral("-nosplash")});
        EXPECT_TRUE(app->InitInstance());
        CMDIFrameWnd& main = *app->m_pMainWnd;
        first = dynamic_cast<CZudDoc*>(app->OpenDocumentFile(greyPicture().c_str()));
        EXPECT_NE(first, nullptr);
        CZudView* firstView = first ? viewOf(first, main) : nullptr;
        EXPECT_NE(firstView, nullptr);
        if (!firstView) return nullptr;
        EXPECT_TRUE(pumpUntil([&] { return firstView->isActiveView(); }));
        bool asked = false;
        QTimer::singleShot(0, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            ASSERT_NE(dialog, nullptr);
            asked = true;
            newDocType(*dialog, kWidthEdit, "96");
            newDocType(*dialog, kHeightEdit, "64");
            auto* ok = dialog->findChild<QAbstractButton*>(QString::number(kOkButton));
            ASSERT_NE(ok, nullptr);
            QTest::mouseClick(ok, Qt::LeftButton, {}, QPoint(4, ok->height() / 2));
        });
        EXPECT_TRUE(main.routeCommand(kFileNewCommand));
        EXPECT_TRUE(asked);
        auto* made = dynamic_cast<CZudDoc*>(main.GetActiveDocument());
        EXPECT_NE(made, first);
        if (!made || made == first) return nullptr;
        EXPECT_EQ(made->state.getWidth(), 96);
        view = viewOf(made, main);
        EXPECT_NE(view, nullptr);
        if (!view) return nullptr;
        EXPECT_TRUE(pumpUntil([&] { return view->isActiveView() && !view->activationPending(); }));
        return made;
    }

    std::unique_ptr<CZudApp> app;
    CZudDoc* first = nullptr;
    CZudView* view = nullptr;
};

TEST_F(NewDocumentPaint, BrushStrokeShowsInANewDocumentMadeBesideAnOpenOne) {
    CZudDoc* made = openThenNew();
    ASSERT_NE(made, nullptr);
    stroke(*view, 20, 76, 32);
    EXPECT_LT(newDocCompositeRed(*made->state.root, 48, 32), 0x2000) << "dark on the stroke";
    EXPECT_EQ(newDocCompositeRed(*made->state.root, 48, 8), 0xFFFF) << "white away from it";
    EXPECT_EQ(made->state.undo.undoCount(), 1);
    EXPECT_LT(qRed(shownAt(*view, 48, 32)), 0x20) << "the view shows the stroke";
    EXPECT_EQ(shownAt(*view, 48, 8), 0xFFFFFFu);
    // The document opened first keeps its grey.
    EXPECT_EQ(newDocCompositeRed(*first->state.root, 20, 15), 128 * 257);
    EXPECT_EQ(first->state.undo.undoCount(), 0);
}

TEST_F(NewDocumentPaint, PasteShowsInANewDocumentMadeBesideAnOpenOne) {
    CZudDoc* made = openThenNew();
    ASSERT_NE(made, nullptr);
    CMDIFrameWnd& main = *app->m_pMainWnd;
    // The grey picture copied from the first document, pasted into the new one.
    CZudView* firstView = viewOf(first, main);
    main.mdiArea()->setActiveSubWindow(firstView->GetParentFrame());
    ASSERT_TRUE(
        pumpUntil([&] { return firstView->isActiveView() && !firstView->activationPending(); }));
    ASSERT_TRUE(main.routeCommand(kSelectAllCommand));
    ASSERT_TRUE(main.routeCommand(kCopyCommand));
    main.mdiArea()->setActiveSubWindow(view->GetParentFrame());
    ASSERT_TRUE(pumpUntil([&] { return view->isActiveView() && !view->activationPending(); }));
    ASSERT_EQ(main.GetActiveDocument(), made);
    ASSERT_TRUE(main.routeCommand(kPasteCommand));
    EXPECT_TRUE(main.queryCommand(kReleaseFloatCommand).enabled()) << "the paste is a float";
    EXPECT_EQ(newDocCompositeRed(*made->state.root, 48, 32), 128 * 257) << "grey in the middle";
    EXPECT_EQ(newDocCompositeRed(*made->state.root, 2, 2), 0xFFFF) << "white outside it";
    EXPECT_EQ(qRed(shownAt(*view, 48, 32)), 128) << "the view shows the pasted grey";
    EXPECT_EQ(shownAt(*view, 2, 2), 0xFFFFFFu);
    // The brush now paints on the float, and that shows too.
    stroke(*view, 36, 60, 32);
    EXPECT_LT(newDocCompositeRed(*made->state.root, 48, 32), 0x2000) << "dark on the stroke";
    EXPECT_LT(qRed(shownAt(*view, 48, 32)), 0x20);
}

// Edit > Quick mask (33123) over a selection: the view shows the quick-mask colour (red by the
// preferences) over what is not selected and the picture itself inside the selection; switched
// off, the picture again.
TEST_F(NewDocumentPaint, QuickMaskShowsItsColourOutsideTheSelection) {
    CZudDoc* made = openThenNew();
    ASSERT_NE(made, nullptr);
    CMDIFrameWnd& main = *app->m_pMainWnd;
    JQ::FBitmapRoot& root = *made->state.root;
    auto* channel = new JQ::FBitmap8Bit(root.width, root.height, 0);
    for (int32_t y = 10; y < 40; ++y)
        for (int32_t x = 10; x < 50; ++x) channel->setPixel({x, y}, 0xFFFF, false);
    if (root.selectionChannels.count == 0) root.appendPlane();
    JQ::FBitmap* old = root.plane(0);
    root.replacePlane(0, channel);
    delete old;
    ASSERT_EQ(shownAt(*view, 80, 50), 0xFFFFFFu);

    ASSERT_TRUE(main.queryCommand(kQuickMaskCommand).enabled());
    ASSERT_TRUE(main.routeCommand(kQuickMaskCommand));
    const QRgb outside = shownAt(*view, 80, 50);
    EXPECT_EQ(qRed(outside), 255);
    EXPECT_NEAR(qGreen(outside), 64, 3) << "white under red at three quarters";
    EXPECT_NEAR(qBlue(outside), 64, 3);
    EXPECT_EQ(shownAt(*view, 20, 20), 0xFFFFFFu) << "the selection stays clear";
    ASSERT_TRUE(main.routeCommand(kQuickMaskCommand));
    EXPECT_EQ(shownAt(*view, 80, 50), 0xFFFFFFu);
}

}  // namespace
