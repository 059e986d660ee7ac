// The engine's edit actions in the running program: dragging inside a selection moves its
// pixels (and undo puts them back), the arrow keys nudge them, Caps Lock turns the drag into a
// move of the outline alone, a pasted float follows the drag, and a shape in the gradient colour
// is filled along the drag that follows it. Also what the views read from the command panel:
// the text tool's colour choice and the magic wand's tolerance for 近似色の選択.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>

#include "document/zud_doc.h"
#include "engine/tree/render/render_tile.h"
#include "engine/tree/root/fbitmap_root.h"
#include "platform/docview/mdi_frame_wnd.h"
#include "tests/ui/app/menu_command_ids.h"
#include "tests/ui/app/program_test_support.h"
#include "tests/ui/view/view_panel_tools.h"
#include "tools/params/data_color_para_base.h"
#include "tools/params/records/data_cmd_para_sel_stick.h"
#include "ui/panel/program/program_panel.h"
#include "ui/view/view_place_text.h"
#include "ui/view/zud_view.h"

namespace {

using appuitest::pumpUntil;

constexpr uint32_t kSimilarColour = 33507, kGrowSelection = 33506;
constexpr int32_t kToolFillRect = 2597;
constexpr int kEditedWidth = 96, kEditedHeight = 64;

// The composite's red sample (16 bits) at a document pixel, and its coverage.
struct Shown {
    uint16_t red = 0, coverage = 0;
};
Shown shownAt(JQ::FBitmap& root, int32_t x, int32_t y) {
    JQ::RgbTiles colour;
    JQ::PixBlk16 coverage;
    JQ::renderTile(root, colour, coverage, {x & ~63, y & ~63}, 1, 1.0f);
    return {colour.r.getPix(x & 63, y & 63), coverage.getPix(x & 63, y & 63)};
}

uint16_t editedRed(JQ::FBitmap& root, int32_t x, int32_t y) {
    return shownAt(root, x, y).red;
}

// Black and opaque.
bool dark(JQ::FBitmap& root, int32_t x, int32_t y) {
    const Shown s = shownAt(root, x, y);
    return s.red < 0x2000 && s.coverage > 0xE000;
}

// Selected (non-zero in the first selection channel, wherever it was moved) at a document pixel.
bool selectedAt(JQ::FBitmapRoot& root, int32_t x, int32_t y) {
    JQ::FBitmap* channel = root.selectionChannels.count > 0 ? root.plane(0) : nullptr;
    if (!channel) return false;
    const int32_t cx = x - channel->offset.x, cy = y - channel->offset.y;
    if (cx < 0 || cy < 0 || cx >= channel->width || cy >= channel->height) return false;
    return channel->getPixel({cx, cy}) != 0;
}

int32_t selectedCount(JQ::FBitmapRoot& root) {
    int32_t n = 0;
    for (int32_t y = 0; y < kEditedHeight; ++y)
        for (int32_t x = 0; x < kEditedWidth; ++x) n += selectedAt(root, x, y);
    return n;
}

class EditActionsProgramTest : public appuitest::ProgramTest {
  protected:
    void TearDown() override {
        getCommandPanel().selectTool(viewtest::kToolBrush);
        ProgramTest::TearDown();
    }

    // Starts the program on a picture (white, or drawn by paint) and answers its document with
    // its view active.
    template <typename Paint>
    CZudDoc* startOn(Paint paint) {
        QImage image(kEditedWidth, kEditedHeight, QImage::Format_RGB32);
        image.fill(qRgb(255, 255, 255));
        paint(image);
        const std::filesystem::path path = files() / "picture.png";
        EXPECT_TRUE(image.save(QString::fromStdString(path.string())));
        if (!startProgram({path.string()})) return nullptr;
        auto* doc = dynamic_cast<CZudDoc*>(app->m_pMainWnd->GetActiveDocument());
        if (!doc) return nullptr;
        view = dynamic_cast<CZudView*>(app->m_pMainWnd->GetActiveView());
        if (!view) return nullptr;
        EXPECT_TRUE(pumpUntil([&] { return view->isActiveView() && !view->activationPending(); }));
        return doc;
    }

    // A picture with a black 10 x 10 square at (20, 20).
    CZudDoc* startOnSquare() {
        return startOn([](QImage& image) {
            for (int y = 20; y < 30; ++y)
                for (int x = 20; x < 30; ++x) image.setPixel(x, y, qRgb(0, 0, 0));
        });
    }

    QPoint device(int32_t x, int32_t y) const {
        const ViewPoint o = view->centringOffset();
        const ViewPoint s = view->scrollOrigin();
        return {x - o.x - s.x, y - o.y - s.y};
    }

    void mouse(QEvent::Type type, int32_t x, int32_t y) {
        const QPoint at = device(x, y);
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, QPointF(at), view->mapToGlobal(QPointF(at)), Qt::LeftButton, held,
                      Qt::NoModifier);
        QApplication::sendEvent(view, &e);
    }

    void drag(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
        mouse(QEvent::MouseButtonPress, x0, y0);
        mouse(QEvent::MouseMove, (x0 + x1) / 2, (y0 + y1) / 2);
        mouse(QEvent::MouseMove, x1, y1);
        mouse(QEvent::MouseButtonRelease, x1, y1);
    }

    // The rectangle selection tool dragged over (15, 15)-(35, 35), around the square.
    void selectAroundSquare(CZudDoc& doc) {
        getCommandPanel().selectTool(kToolSelectRect);
        drag(15, 15, 35, 35);
        ASSERT_TRUE(selectedAt(*doc.state.root, 25, 25));
        ASSERT_FALSE(selectedAt(*doc.state.root, 50, 50));
    }

    void key(Qt::Key k) { QTest::keyClick(view, k); }

    bool route(uint32_t command) { return app->m_pMainWnd->routeCommand(command); }

    CZudView* view = nullptr;
};

TEST_F(EditActionsProgramTest, DraggingInsideTheSelectionMovesItsPixelsAndUndoPutsThemBack) {
    CZudDoc* doc = startOnSquare();
    ASSERT_NE(doc, nullptr);
    JQ::FBitmapRoot& root = *doc->state.root;
    selectAroundSquare(*doc);
    ASSERT_FALSE(dark(root, 45, 35));
    drag(25, 25, 45, 35);  // by (20, 10)
    EXPECT_TRUE(dark(root, 40, 30)) << "the square's top-left corner moved";
    EXPECT_TRUE(dark(root, 49, 39)) << "and its bottom-right one";
    EXPECT_FALSE(dark(root, 22, 22)) << "nothing black stays behind";
    // The first Undo settles the moved pixels where they were dropped, the second takes the move
    // back.
    ASSERT_TRUE(route(kUndo));
    EXPECT_TRUE(dark(root, 45, 35));
    ASSERT_TRUE(route(kUndo));
    EXPECT_TRUE(dark(root, 22, 22));
    EXPECT_TRUE(dark(root, 29, 29));
    EXPECT_FALSE(dark(root, 45, 35));
}

TEST_F(EditActionsProgramTest, ArrowKeysNudgeTheSelectedPixelsByOne) {
    CZudDoc* doc = startOnSquare();
    ASSERT_NE(doc, nullptr);
    JQ::FBitmapRoot& root = *doc->state.root;
    selectAroundSquare(*doc);
    ASSERT_FALSE(dark(root, 30, 25));
    key(Qt::Key_Right);
    EXPECT_TRUE(dark(root, 30, 25)) << "one to the right";
    EXPECT_FALSE(dark(root, 20, 25));
    key(Qt::Key_Down);
    EXPECT_TRUE(dark(root, 30, 30)) << "and one down";
    EXPECT_FALSE(dark(root, 25, 20));
}

// With Caps Lock on the drag moves the selection's outline and leaves the pixels; the key's
// second press turns it off again.
TEST_F(EditActionsProgramTest, CapsLockMakesTheDragMoveTheOutlineOnly) {
    CZudDoc* doc = startOnSquare();
    ASSERT_NE(doc, nullptr);
    JQ::FBitmapRoot& root = *doc->state.root;
    selectAroundSquare(*doc);
    key(Qt::Key_CapsLock);
    drag(25, 25, 55, 25);  // by (30, 0)
    key(Qt::Key_CapsLock);
    EXPECT_TRUE(dark(root, 25, 25)) << "the pixels stay";
    EXPECT_FALSE(dark(root, 55, 25));
    EXPECT_TRUE(selectedAt(root, 55, 25)) << "the outline moved";
    EXPECT_FALSE(selectedAt(root, 25, 25));
    // Caps Lock off again: the next drag lifts the (white) pixels under the moved outline and
    // leaves a hole where they were.
    ASSERT_GT(shownAt(root, 50, 20).coverage, 0);
    drag(55, 25, 55, 45);
    EXPECT_EQ(shownAt(root, 50, 20).coverage, 0);
    EXPECT_EQ(shownAt(root, 50, 40).red, 0xFFFF);
}

TEST_F(EditActionsProgramTest, APastedFloatFollowsTheDrag) {
    CZudDoc* doc = startOnSquare();
    ASSERT_NE(doc, nullptr);
    JQ::FBitmapRoot& root = *doc->state.root;
    selectAroundSquare(*doc);
    ASSERT_TRUE(route(kCopy));
    ASSERT_TRUE(route(kPaste));
    ASSERT_GT(root.editList.count, 0) << "the paste is a float";
    JQ::FBitmap* pasted = root.editList[0];
    ASSERT_NE(pasted, nullptr);
    const auto before = pasted->offset;
    // A point on the float's black square, dragged 40 to the right and 20 down.
    const int32_t x = before.x + 25 - 15, y = before.y + 25 - 15;
    ASSERT_TRUE(dark(root, x, y));
    drag(x, y, x + 40, y + 20);
    EXPECT_EQ(pasted->offset.x, before.x + 40);
    EXPECT_EQ(pasted->offset.y, before.y + 20);
    EXPECT_TRUE(dark(root, x + 40, y + 20)) << "the float shows where it was dropped";
    EXPECT_TRUE(dark(root, 25, 25)) << "the copied square stays";
}

// A filled rectangle in a black-to-white gradient: the drag after the shape sets the ramp's
// direction, so left to right makes the left side darker and right to left the other way.
TEST_F(EditActionsProgramTest, AGradientShapeIsFilledAlongTheDrag) {
    CZudDoc* doc = startOn([](QImage&) {});
    ASSERT_NE(doc, nullptr);
    JQ::FBitmapRoot& root = *doc->state.root;
    JQ::CCommandPanel& panel = getCommandPanel();
    panel.selectTool(kToolFillRect);
    JQ::DataColorParaBase& colour = panel.colour();
    colour.block().kind = JQ::colorKindGradient;
    colour.rebuildSource();
    panel.rebuildTool();
    const struct {
        int32_t top, fromX, toX;
        bool leftDarker;
    } cases[] = {{4, 10, 85, true}, {34, 85, 10, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.top);
        drag(10, c.top, 85, c.top + 20);
        drag(c.fromX, c.top + 10, c.toX, c.top + 10);
        const uint16_t left = editedRed(root, 15, c.top + 10);
        const uint16_t right = editedRed(root, 80, c.top + 10);
        EXPECT_NE(left, right) << "the shape is filled with a ramp";
        EXPECT_EQ(left < right, c.leftDarker);
        EXPECT_EQ(editedRed(root, 90, c.top + 10), 0xFFFF) << "nothing outside the shape";
    }
    colour.block().kind = JQ::colorKindSolid;
    colour.rebuildSource();
}

// 選択範囲の拡張 (Ctrl+B) reads the magic wand's tolerance: a picture of
// two greys 30 levels apart, a selection on the darker; a tolerance of 16 keeps to it, 200
// reaches the other.
TEST_F(EditActionsProgramTest, GrowFollowsTheWandsTolerance) {
    CZudDoc* doc = startOn([](QImage& image) {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, x < 48 ? qRgb(100, 100, 100) : qRgb(130, 130, 130));
    });
    ASSERT_NE(doc, nullptr);
    JQ::FBitmapRoot& root = *doc->state.root;
    auto* wand = dynamic_cast<JQ::DataCmdParaSelStick*>(
        getCommandPanel().recordOf(JQ::DataCmdParaSelStick::kToolId));
    ASSERT_NE(wand, nullptr);
    const int32_t kept = wand->values.tolerance;
    // In 16-bit levels: 16 and 200 of 255.
    for (const int32_t tolerance : {16 * 257, 200 * 257}) {
        getCommandPanel().selectTool(kToolSelectRect);
        drag(20, 30, 22, 32);
        wand->values.tolerance = tolerance;
        ASSERT_TRUE(route(kGrowSelection));
        EXPECT_TRUE(selectedAt(root, 5, 5));
        EXPECT_TRUE(selectedAt(root, 40, 60));
        EXPECT_EQ(selectedAt(root, 80, 30), tolerance > 30 * 257) << tolerance;
        ASSERT_TRUE(route(kUndo));
    }
    wand->values.tolerance = kept;
}

// 近似色の選択 (Ctrl+M) reads the magic wand's tolerance: a wide one reaches further greys.
TEST_F(EditActionsProgramTest, SimilarColourFollowsTheWandsTolerance) {
    CZudDoc* doc = startOn([](QImage& image) {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgb(x * 2, x * 2, x * 2));
    });
    ASSERT_NE(doc, nullptr);
    JQ::FBitmapRoot& root = *doc->state.root;
    auto* wand = dynamic_cast<JQ::DataCmdParaSelStick*>(
        getCommandPanel().recordOf(JQ::DataCmdParaSelStick::kToolId));
    ASSERT_NE(wand, nullptr);
    const int32_t kept = wand->values.tolerance;
    int32_t counts[2] = {};
    // In 16-bit levels: 16 and 200 of 255.
    const int32_t tolerances[2] = {16 * 257, 200 * 257};
    for (int i = 0; i < 2; ++i) {
        getCommandPanel().selectTool(kToolSelectRect);
        drag(40, 30, 42, 32);
        wand->values.tolerance = tolerances[i];
        ASSERT_TRUE(route(kSimilarColour));
        counts[i] = selectedCount(root);
        ASSERT_TRUE(route(kUndo));
    }
    wand->values.tolerance = kept;
    EXPECT_GT(counts[1], counts[0]) << counts[0] << " " << counts[1];
}

// The text tool's colour choice: 色１, 色２ and 背景色 are the panel's three colours.
TEST_F(EditActionsProgramTest, TextColourChoiceIsThePanelsColour) {
    ASSERT_NE(startOn([](QImage&) {}), nullptr);
    JQ::DataColorParaBase& colour = getCommandPanel().colour();
    JQ::ColorSpec chosen;
    chosen.setRGB(200, 10, 20);
    colour.setColor1(chosen);
    chosen.setRGB(30, 180, 40);
    colour.setColor2(chosen);
    chosen.setRGB(50, 60, 170);
    colour.setColor3(chosen);
    JQ::FColor16 c1, c2, c3;
    colour.color1As16(c1);
    colour.color2As16(c2);
    colour.color3As16(c3);
    const auto same = [](const TextColour& t, const JQ::FColor16& c) {
        return t == TextColour{c.red, c.green, c.blue};
    };
    EXPECT_TRUE(same(textColourOfChoice(0), c1));
    EXPECT_TRUE(same(textColourOfChoice(1), c2));
    EXPECT_TRUE(same(textColourOfChoice(2), c3));
}

}  // namespace
