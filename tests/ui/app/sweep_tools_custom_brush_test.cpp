// The custom brush in the running program as a user paints with it: a brush registered from a
// selection on the bitmap page (or a factory one), picked in the grid, its step typed and
// "回転する" checked on the page. Checked against what the brush's own picture and the stroke
// make: the dabs a step apart, the tip turned with the stroke's direction, the opacity, one
// step that Undo takes back and the document marked changed (the factory brushes paint).
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "document/zud_doc.h"
#include "engine/storage/archive/layer_archive.h"
#include "engine/storage/storage_services.h"
#include "engine/tree/render/render_tile.h"
#include "engine/tree/scans/tree_services.h"
#include "platform/docview/mdi_child_wnd.h"
#include "tests/ui/app/menu_command_ids.h"
#include "tests/ui/app/program_test_support.h"
#include "tests/ui/app/view_mouse.h"
#include "tests/ui/view/view_panel_tools.h"
#include "tools/params/presets/pen_presets.h"
#include "ui/frame/zud_main_frame.h"
#include "ui/panel/boxes/cp_pen_box.h"
#include "ui/panel/pen/cc_brush_list.h"
#include "ui/panel/pen/cp_pen_bitmap_box.h"
#include "ui/panel/window/command_panel_wnd.h"
#include "ui/view/zud_view.h"

namespace {

constexpr int32_t kToolCustomBrush = 2620;
constexpr int kBrushedWidth = 128, kBrushedHeight = 96;

// The picture: white, with two black marks in the right-hand column to register as brushes:
// a 4 x 4 dot in the middle of the square (100, 0)-(112, 12) and a 12 x 4 bar along the top of
// the square (100, 20)-(112, 32).
QImage brushSheet() {
    QImage image(kBrushedWidth, kBrushedHeight, QImage::Format_RGB32);
    image.fill(qRgb(255, 255, 255));
    for (int y = 4; y < 8; ++y)
        for (int x = 104; x < 108; ++x) image.setPixel(x, y, qRgb(0, 0, 0));
    for (int y = 20; y < 24; ++y)
        for (int x = 100; x < 112; ++x) image.setPixel(x, y, qRgb(0, 0, 0));
    return image;
}

class CustomBrushTest : public appuitest::ProgramTest {
  protected:
    void TearDown() override {
        if (JQ::DataCmdParaBase* r = getCommandPanel().recordOf(kToolCustomBrush))
            r->setOpacity(65535);
        getCommandPanel().selectTool(viewtest::kToolBrush);
        ProgramTest::TearDown();
    }

    // The program on the picture, with the factory pen presets as the user's saved ones (the
    // test's program folder has none of its own).
    CZudDoc* start() {
        // written as the build writes the factory file
        JQ::installTreeServices();
        JQ::installStorageServices();
        JQ::installArchiveServices();
        JQ::PenPresetLists factory;
        JQ::fillFactoryPenPresets(factory);
        EXPECT_TRUE(JQ::savePenPresets(factory, folder / "env" / JQ::kPenPresetFileName));
        const std::filesystem::path png = files() / "sheet.png";
        EXPECT_TRUE(brushSheet().save(QString::fromStdString(png.string())));
        if (!startProgram({png.string()})) return nullptr;
        auto* frame = dynamic_cast<CZudMainFrame*>(app->m_pMainWnd);
        if (!frame || !(panel = frame->commandPanel())) return nullptr;
        EXPECT_TRUE(QTest::qWaitForWindowExposed(panel));
        CMDIChildWnd* child = frame->MDIGetActive();
        view = child ? dynamic_cast<CZudView*>(child->GetActiveView()) : nullptr;
        if (!view) return nullptr;
        EXPECT_DOUBLE_EQ(view->zoomFactor(), 1.0);
        EXPECT_TRUE(appuitest::pumpUntil([&] { return !view->activationPending(); }));
        return dynamic_cast<CZudDoc*>(view->GetDocument());
    }

    void mouse(QEvent::Type type, int32_t x, int32_t y) {
        appuitest::sendDocumentMouse(*view, type, x, y);
    }

    // A stroke in moves of two pixels, as a hand on a mouse gives them.
    void stroke(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
        mouse(QEvent::MouseButtonPress, x0, y0);
        const int32_t steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0)) / 2;
        for (int32_t i = 1; i <= steps; ++i)
            mouse(QEvent::MouseMove, x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps);
        mouse(QEvent::MouseButtonRelease, x1, y1);
        app->runIdleNow();
    }

    CpPenBitmapBox& page() {
        auto* box = dynamic_cast<CpPenBox*>(panel->box(2));
        auto* shown = box ? dynamic_cast<CpPenBitmapBox*>(box->shownPage()) : nullptr;
        EXPECT_NE(shown, nullptr);
        return *shown;
    }

    // Selects the square, registers it as a brush on the bitmap page, picks that brush in the
    // grid and types the step; the selection is then dropped (Esc's command).
    void registerAndPick(int32_t x, int32_t y, int32_t side, const char* step) {
        getCommandPanel().selectTool(kToolSelectRect);
        stroke(x, y, x + side, y + side);
        getCommandPanel().selectTool(kToolCustomBrush);
        CpPenBitmapBox& p = page();
        JQ::ArrayBrushParaBase& list = *p.grid()->presetList();
        const int32_t added = list.count();
        p.runPenCommand(kPenCmdRegisterSelection);
        ASSERT_EQ(list.count(), added + 1);
        QTest::mouseClick(p.grid(), Qt::LeftButton, Qt::NoModifier,
                          p.grid()->cellRect(added).center());
        ASSERT_EQ(list.current(), added);
        auto* edit = p.findChild<QLineEdit*>(QStringLiteral("2802"));
        ASSERT_NE(edit, nullptr);
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromLatin1(step));
        ASSERT_EQ(getCommandPanel().currentBrush()->step(), std::atoi(step));
        ASSERT_TRUE(app->m_pMainWnd->routeCommand(kSelectNone));
    }

    // The composite's red sample at a document pixel.
    uint16_t red(int32_t x, int32_t y) {
        JQ::RgbTiles colour;
        JQ::PixBlk16 coverage;
        JQ::renderTile(*root(), colour, coverage, {x & ~63, y & ~63}, 1, 1.0f);
        return colour.r.getPix(x & 63, y & 63);
    }
    std::vector<uint16_t> row(int32_t y, int32_t x0, int32_t x1) {
        std::vector<uint16_t> out;
        for (int32_t x = x0; x < x1; ++x) out.push_back(red(x, y));
        return out;
    }
    std::vector<uint16_t> column(int32_t x, int32_t y0, int32_t y1) {
        std::vector<uint16_t> out;
        for (int32_t y = y0; y < y1; ++y) out.push_back(red(x, y));
        return out;
    }
    JQ::FBitmap* root() { return dynamic_cast<CZudDoc&>(*view->GetDocument()).state.root.get(); }

    CCommandPanelWnd* panel = nullptr;
    CZudView* view = nullptr;
};

// Where the samples are painted: the starts of the runs of non-white samples and their lengths.
struct Runs {
    std::vector<int> starts, lengths;
};
Runs paintedRuns(const std::vector<uint16_t>& samples) {
    Runs r;
    for (size_t i = 0; i < samples.size(); ++i) {
        if (samples[i] == 0xFFFF) continue;
        if (i == 0 || samples[i - 1] == 0xFFFF) {
            r.starts.push_back(int(i));
            r.lengths.push_back(0);
        }
        ++r.lengths.back();
    }
    return r;
}

TEST_F(CustomBrushTest, ARegisteredDotPaintsOneDotAStepApartAsOneStep) {
    CZudDoc* doc = start();
    ASSERT_NE(doc, nullptr);
    registerAndPick(100, 0, 12, "100");
    const std::vector<uint16_t> before = row(50, 0, 96);
    const int32_t side = getCommandPanel().currentBrush()->image()->width;
    stroke(10, 50, 90, 50);
    // Step 100: the dots lie the brush's side apart along the stroke, each as wide as the mark.
    const Runs runs = paintedRuns(row(50, 0, 96));
    ASSERT_GE(runs.starts.size(), 5u);
    for (size_t i = 1; i < runs.starts.size(); ++i) {
        EXPECT_EQ(runs.starts[i] - runs.starts[i - 1], side) << i;
        EXPECT_EQ(runs.lengths[i], 4) << i;
    }
    EXPECT_EQ(red(runs.starts[1] + 1, 50), 0) << "the ink's full coverage";
    ASSERT_TRUE(app->m_pMainWnd->routeCommand(kUndo));
    EXPECT_EQ(row(50, 0, 96), before) << "one Undo takes the stroke back";

    // Half the opacity: the same dots, half as dark.
    getCommandPanel().recordOf(kToolCustomBrush)->setOpacity(32768);
    getCommandPanel().rebuildTool();
    stroke(10, 50, 90, 50);
    const uint16_t half = red(runs.starts[1] + 1, 50);
    EXPECT_GE(half, 0x7F00);
    EXPECT_LE(half, 0x8100);
}

TEST_F(CustomBrushTest, WithRotationTheTipTurnsWithTheStrokesDirection) {
    CZudDoc* doc = start();
    ASSERT_NE(doc, nullptr);
    // The bar lies along the top of its brush; at step 100 its dabs join into a band.
    registerAndPick(100, 20, 12, "100");
    stroke(10, 50, 90, 50);
    // Not turned: the band lies above the stroke's line, and nothing below it.
    const Runs across = paintedRuns(column(50, 30, 70));
    ASSERT_EQ(across.starts.size(), 1u);
    EXPECT_EQ(across.lengths[0], 4);
    EXPECT_LT(30 + across.starts[0] + 4, 50) << "above the line";
    EXPECT_EQ(paintedRuns(row(30 + across.starts[0] + 1, 20, 80)).starts.size(), 1u)
        << "one band along the stroke";
    ASSERT_TRUE(app->m_pMainWnd->routeCommand(kUndo));

    auto* rotate = page().findChild<QCheckBox*>(QStringLiteral("2803"));
    ASSERT_NE(rotate, nullptr);
    rotate->click();
    ASSERT_EQ(getCommandPanel().currentBrush()->rotate(), 1);
    // Downwards: the tip is turned a quarter, its top to the right of the line, so the band
    // runs down the stroke beside it; without the turn it would be short bars across it.
    stroke(40, 10, 40, 90);
    const Runs beside = paintedRuns(row(50, 20, 60));
    ASSERT_EQ(beside.starts.size(), 1u);
    EXPECT_GT(20 + beside.starts[0], 40) << "right of the line";
    EXPECT_EQ(beside.lengths[0], 4);
    EXPECT_EQ(paintedRuns(column(20 + beside.starts[0] + 1, 20, 80)).starts.size(), 1u)
        << "one band along the stroke";
}

TEST_F(CustomBrushTest, TheFactoryBrushesPaint) {
    CZudDoc* doc = start();
    ASSERT_NE(doc, nullptr);
    getCommandPanel().selectTool(kToolCustomBrush);
    CpPenBitmapBox& p = page();
    JQ::ArrayBrushParaBase& list = *p.grid()->presetList();
    ASSERT_GT(list.count(), 0);
    for (int32_t i = 0; i < list.count(); ++i) {
        SCOPED_TRACE(testing::Message() << "factory brush " << i);
        QTest::mouseClick(p.grid(), Qt::LeftButton, Qt::NoModifier, p.grid()->cellRect(i).center());
        ASSERT_EQ(list.current(), i);
        const int32_t y = 12 + 24 * (i % 3);
        stroke(10, y, 90, y);
        bool painted = false;
        for (int32_t r = y - 2; r <= y + 2; ++r)
            painted |= !paintedRuns(row(r, 0, 96)).starts.empty();
        EXPECT_TRUE(painted) << "the stroke paints";
        EXPECT_TRUE(doc->IsModified());
        ASSERT_TRUE(app->m_pMainWnd->routeCommand(kUndo));
        EXPECT_FALSE(doc->IsModified()) << "one Undo takes the stroke back";
    }
    EXPECT_FALSE(doc->IsModified());
}

}  // namespace
