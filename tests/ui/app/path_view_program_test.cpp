// Paths as a user sees them in the running program: the path shape tools show their rubber band
// while the pointer drags and the path once it is let go, the path being edited shows its anchor
// handles, all of it at 200 % too; with the grid's snap on the shape starts on the grid; and a
// hidden layer's mask channel shows the mask in place of the picture.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <algorithm>

#include "books/pinsel/uzud_pinsel.h"
#include "document/zud_doc.h"
#include "engine/pinsel/drafter.h"
#include "engine/tree/root/fbitmap_root.h"
#include "platform/docview/mdi_child_wnd.h"
#include "platform/docview/mdi_frame_wnd.h"
#include "tests/ui/app/program_test_support.h"
#include "tests/ui/view/view_panel_tools.h"
#include "ui/books/book_pages_wiring.h"
#include "ui/view/zud_view.h"

namespace {

using appuitest::pumpUntil;

constexpr int32_t kPathTool = 2616, kPathFirstSubTool = 2628, kPathRectTool = 2630,
                  kPathOvalTool = 2631;
// The picture: a colour far from its own inverse, so that an inverted pixel stands out.
constexpr QRgb kPicture = qRgb(40, 80, 160);

class PathViewProgram : public appuitest::ProgramTest {
  protected:
    void TearDown() override {
        getCommandPanel().selectTool(viewtest::kToolBrush);
        ProgramTest::TearDown();
    }

    CZudView* startOnPicture() {
        QImage image(120, 90, QImage::Format_RGB32);
        image.fill(kPicture);
        const std::filesystem::path path = files() / "blue.png";
        EXPECT_TRUE(image.save(QString::fromStdString(path.string())));
        // The book box's pages as the program's start-up installs them: the path book hands
        // its path to the path tools.
        installBookPages();
        if (!startProgram({path.string()})) return nullptr;
        CMDIFrameWnd& main = *app->m_pMainWnd;
        auto* view = main.MDIGetActive()
                         ? dynamic_cast<CZudView*>(main.MDIGetActive()->GetActiveView())
                         : nullptr;
        if (!view) return nullptr;
        EXPECT_TRUE(pumpUntil([&] { return view->isActiveView() && !view->activationPending(); }));
        return view;
    }

    // The path tool from the tool list (which names its first sub-tool), then the sub-tool's
    // button on the option box, as a user picks them.
    static void choosePathSubTool(int32_t subTool) {
        getCommandPanel().selectTool(kPathFirstSubTool);
        QAbstractButton* button = nullptr;
        for (QWidget* w : QApplication::allWidgets())
            if (w->objectName() == QString::number(subTool + 9))
                if (auto* b = dynamic_cast<QAbstractButton*>(w)) button = b;
        ASSERT_NE(button, nullptr) << subTool;
        button->click();
    }

    // Device point of a document point at the view's zoom and scroll.
    static QPoint deviceOf(const CZudView& view, double x, double y) {
        const ViewPoint o = view.centringOffset();
        const ViewPoint s = view.scrollOrigin();
        const double z = view.zoomFactor();
        return {int(x * z) - o.x - s.x, int(y * z) - o.y - s.y};
    }

    static void mouse(CZudView& view, QEvent::Type type, QPoint at) {
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, QPointF(at), view.mapToGlobal(QPointF(at)), Qt::LeftButton, held,
                      Qt::NoModifier);
        QApplication::sendEvent(&view, &e);
    }

    // What the view shows once every dirty tile is drawn.
    static QImage shown(CZudView& view) {
        view.grab();
        for (int i = 0; i < 1000 && view.drawProgressive(1000, false) > 0; ++i) {
        }
        return view.grab().toImage();
    }

    // Whether a pixel within two device pixels of the document point differs from the picture.
    static bool marked(const CZudView& view, const QImage& image, double x, double y) {
        const QPoint c = deviceOf(view, x, y);
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                const QPoint p = c + QPoint(dx, dy);
                if (image.rect().contains(p) &&
                    (image.pixel(p) & 0xFFFFFF) != (kPicture & 0xFFFFFF))
                    return true;
            }
        return false;
    }

    // The smallest x and y of the path book's first path's points.
    static TmpPoint pathCorner(CZudDoc& doc) {
        TmpPolyPolygon chains;
        doc.state.root->paths[0]->chainPolylines(chains, -1);
        TmpPoint corner{1e9f, 1e9f};
        for (const TmpPolygon& chain : chains)
            for (const TmpPoint& p : chain) {
                corner.x = std::min(corner.x, p.x);
                corner.y = std::min(corner.y, p.y);
            }
        return corner;
    }
};

struct ShapeCase {
    int32_t tool;
    double zoom;
    const char* why;
};

TEST_F(PathViewProgram, ShapeToolsShowTheirBandWhileDraggingAndThePathWithHandlesAfter) {
    CZudView* view = startOnPicture();
    ASSERT_NE(view, nullptr);
    auto* doc = dynamic_cast<CZudDoc*>(view->GetDocument());
    ASSERT_NE(doc, nullptr);
    ASSERT_GT(doc->state.root->paths.count, 0);
    const ShapeCase cases[] = {
        {kPathRectTool, 1.0, "rectangle"},
        {kPathOvalTool, 1.0, "ellipse"},
        {kPathRectTool, 2.0, "rectangle at 200 %"},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.why);
        view->setZoomKeepCentre(c.zoom);
        choosePathSubTool(c.tool);
        ASSERT_EQ(viewtest::currentToolId(), kPathTool) << "the path tool with its sub-tool";
        // Back at the top left, so that the shape lies within the window at every zoom.
        view->refreshAfterImageChange();
        // The shape goes from (10, 10) to (40, 35): (25, 10) lies on it, (25, 22) inside.
        const QImage before = shown(*view);
        EXPECT_FALSE(marked(*view, before, 25, 10)) << "nothing there yet";

        mouse(*view, QEvent::MouseButtonPress, deviceOf(*view, 10, 10));
        mouse(*view, QEvent::MouseMove, deviceOf(*view, 25, 20));
        mouse(*view, QEvent::MouseMove, deviceOf(*view, 40, 35));
        const QImage dragging = shown(*view);
        EXPECT_TRUE(marked(*view, dragging, 25, 10)) << "the band along the top";
        EXPECT_TRUE(marked(*view, dragging, 25, 35)) << "the band along the bottom";
        EXPECT_FALSE(marked(*view, dragging, 25, 26)) << "inside the band";
        EXPECT_FALSE(marked(*view, dragging, 17, 20)) << "where the band was before it moved on";

        mouse(*view, QEvent::MouseButtonRelease, deviceOf(*view, 40, 35));
        const QImage after = shown(*view);
        EXPECT_TRUE(marked(*view, after, 25, 10)) << "the path along the top";
        EXPECT_TRUE(marked(*view, after, 40, 22)) << "the path along the right";
        // While a path tool is current the shown paths' insides are inverted.
        const QRgb inverse =
            qRgb(255 - qRed(kPicture), 255 - qGreen(kPicture), 255 - qBlue(kPicture));
        EXPECT_EQ(after.pixel(deviceOf(*view, 25, 26)) & 0xFFFFFF, inverse & 0xFFFFFF)
            << "inside the path";
        // The new shape is selected: its anchors show their handle squares, off the curve,
        // which invert the inside back.
        const TmpPoint anchor = c.tool == kPathRectTool ? TmpPoint{10, 10} : TmpPoint{25, 10};
        const QPoint a = deviceOf(*view, anchor.x, anchor.y);
        EXPECT_NE(after.pixel(a + QPoint(2, 2)) & 0xFFFFFF, inverse & 0xFFFFFF)
            << "a handle square at the anchor";

        // Undo takes the path away, and the view follows.
        while (doc->state.root->paths[0]->next != doc->state.root->paths[0]) {
            ASSERT_TRUE(app->m_pMainWnd->routeCommand(57643));
        }
        const QImage undone = shown(*view);
        EXPECT_FALSE(marked(*view, undone, 25, 10)) << "after undo";
    }
}

// The path book hides and shows a path; the arrow keys move what is selected: the view follows.
TEST_F(PathViewProgram, TheViewFollowsShowHideAndMoves) {
    CZudView* view = startOnPicture();
    ASSERT_NE(view, nullptr);
    auto* doc = dynamic_cast<CZudDoc*>(view->GetDocument());
    ASSERT_NE(doc, nullptr);
    choosePathSubTool(kPathRectTool);
    mouse(*view, QEvent::MouseButtonPress, deviceOf(*view, 10, 10));
    mouse(*view, QEvent::MouseMove, deviceOf(*view, 40, 35));
    mouse(*view, QEvent::MouseButtonRelease, deviceOf(*view, 40, 35));
    JQ::FStroke::Basis& path = *doc->state.root->paths[0];
    EXPECT_TRUE(marked(*view, shown(*view), 10, 22)) << "the left side";

    path.setShown(0);
    EXPECT_FALSE(marked(*view, shown(*view), 10, 22)) << "hidden";
    path.setShown(1);
    EXPECT_TRUE(marked(*view, shown(*view), 10, 22)) << "shown again";

    getPinsel().drafter->moveSelection(&doc->state, 20, 0);
    const QImage moved = shown(*view);
    EXPECT_FALSE(marked(*view, moved, 10, 22)) << "where the left side was";
    EXPECT_TRUE(marked(*view, moved, 30, 22)) << "where it is now";
    EXPECT_TRUE(marked(*view, moved, 60, 22)) << "the right side, moved along";
}

TEST_F(PathViewProgram, PathShapesSnapToTheGrid) {
    CZudView* view = startOnPicture();
    ASSERT_NE(view, nullptr);
    auto* doc = dynamic_cast<CZudDoc*>(view->GetDocument());
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(view->cache.setGridStepX(10));
    ASSERT_TRUE(view->cache.setGridStepY(10));
    view->cache.setSnap(true);
    choosePathSubTool(kPathRectTool);
    mouse(*view, QEvent::MouseButtonPress, deviceOf(*view, 13, 17));
    mouse(*view, QEvent::MouseMove, deviceOf(*view, 50, 50));
    mouse(*view, QEvent::MouseButtonRelease, deviceOf(*view, 52, 51));
    const TmpPoint corner = pathCorner(*doc);
    EXPECT_EQ(corner.x, 10.0f);
    EXPECT_EQ(corner.y, 20.0f);
}

TEST_F(PathViewProgram, AHiddenLayersMaskChannelShowsTheMask) {
    CZudView* view = startOnPicture();
    ASSERT_NE(view, nullptr);
    auto* doc = dynamic_cast<CZudDoc*>(view->GetDocument());
    ASSERT_NE(doc, nullptr);
    ZudDocImageState& state = doc->state;
    JQ::FBitmap* layer = state.folder->child(0);
    ASSERT_NE(layer, nullptr);
    // A black mask, hidden layer, its mask channel chosen: black where the picture was.
    layer->newMask(0, 8);
    ASSERT_NE(layer->mask, nullptr);
    layer->setVisible(false);
    const QImage hidden = shown(*view);
    const QRgb checker = hidden.pixel(deviceOf(*view, 30, 30)) & 0xFFFFFF;
    EXPECT_NE(checker, 0u) << "the hidden layer shows the checkerboard";
    state.selectLayer(0, 4);
    ASSERT_EQ(state.maskOverlay, 1);
    const QImage masked = shown(*view);
    EXPECT_EQ(masked.pixel(deviceOf(*view, 30, 30)) & 0xFFFFFF, 0u) << "the mask, black";
    // Back to the layer: the checkerboard again.
    state.selectLayer(0, 0);
    const QImage back = shown(*view);
    EXPECT_EQ(back.pixel(deviceOf(*view, 30, 30)) & 0xFFFFFF, checker);
}

}  // namespace
