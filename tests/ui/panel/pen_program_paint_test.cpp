// The pen box in the running program: a preset picked in the grid is what the next stroke
// paints (checked against bands computed here), and the image hose folder lasts from one run
// to the next in the dialog data.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTest>
#include <array>
#include <cmath>
#include <filesystem>

#include "app/env/dialog_data.h"
#include "app/env/program_folder.h"
#include "document/zud_doc.h"
#include "engine/tree/render/render_tile.h"
#include "pen_page_support.h"
#include "platform/docview/mdi_child_wnd.h"
#include "program/start/program_start.h"
#include "tests/ui/app/app_ui_test_support.h"
#include "ui/app/zud_app.h"
#include "ui/frame/zud_main_frame.h"
#include "ui/panel/boxes/cp_pen_box.h"
#include "ui/panel/pen/cp_pen_bitmap_box.h"
#include "ui/panel/pen/cp_pen_image_box.h"
#include "ui/panel/pen/cp_pen_tip_page.h"
#include "ui/panel/window/command_panel_wnd.h"
#include "ui/view/zud_view.h"

namespace {

using PenRgb = std::array<int, 3>;

// Renders the 64 x 64 tile that holds the pixel and reads one place of it: x & ~63 gives the
// tile's origin and x & 63 the place inside, so x 70 is column 6 of the tile at 64. Channels run
// from 0 to 0xFFFF.
PenRgb penProgramPixel(JQ::FBitmap& root, int32_t x, int32_t y) {
    JQ::RgbTiles colour;
    JQ::PixBlk16 coverage;
    JQ::renderTile(root, colour, coverage, {x & ~63, y & ~63}, 1, 1.0f);
    return {colour.r.getPix(x & 63, y & 63), colour.g.getPix(x & 63, y & 63),
            colour.b.getPix(x & 63, y & 63)};
}

// In a Qt mouse event the buttons argument is the state after the event, so a release reports none
// held and a move still holds the left one. sendEvent delivers at once, so the view has handled
// each step when the next is sent.
void penProgramMouse(CZudView& view, QEvent::Type type, QPoint at) {
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, QPointF(at), view.mapToGlobal(QPointF(at)), Qt::LeftButton, held,
                  Qt::NoModifier);
    QApplication::sendEvent(&view, &e);
}

class PenProgramPaintTest : public appuitest::PrivateFoldersTest {
  protected:
    // The program must end before the base class takes down the private folders, since it writes
    // its dialog data there on the way out.
    void TearDown() override {
        stop();
        PrivateFoldersTest::TearDown();
    }

    // Also called inside a test to make room for a second run. The view and panel belong to the
    // program that just ended, so the pointers are cleared with it.
    void stop() {
        if (app) {
            app->ExitInstance();
            app.reset();
        }
        view = nullptr;
        panel = nullptr;
    }

    // Starts the program on a white 8-bit PNG of 64 x 64.
    void start() {
        const std::filesystem::path png = files() / "white.png";
        QImage white(64, 64, QImage::Format_RGB32);
        white.fill(Qt::white);
        ASSERT_TRUE(white.save(QString::fromStdString(png.string())));
        app = std::make_unique<CZudApp>();
        installProgram(*app);
        app->setArguments({QStringLiteral("lumicraft"), QStringLiteral("-nosplash"),
                           QString::fromStdString(png.string())});
        ASSERT_TRUE(app->InitInstance());
        auto* frame = dynamic_cast<CZudMainFrame*>(app->m_pMainWnd);
        ASSERT_NE(frame, nullptr);
        panel = frame->commandPanel();
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
        CMDIChildWnd* child = frame->MDIGetActive();
        ASSERT_NE(child, nullptr);
        view = dynamic_cast<CZudView*>(child->GetActiveView());
        ASSERT_NE(view, nullptr);
        // dragOnView and strokeAcross turn image pixels into view points by an offset alone, which
        // holds at zoom 1.
        ASSERT_DOUBLE_EQ(view->zoomFactor(), 1.0);
        ASSERT_TRUE(appuitest::pumpUntil([&] { return !view->activationPending(); }));
    }

    void dragOnView(QPoint from, QPoint to) {
        const ViewPoint o = view->centringOffset();
        const auto at = [&](QPoint p) { return QPoint(p.x() - o.x, p.y() - o.y); };
        penProgramMouse(*view, QEvent::MouseButtonPress, at(from));
        penProgramMouse(*view, QEvent::MouseMove, at((from + to) / 2));
        penProgramMouse(*view, QEvent::MouseMove, at(to));
        penProgramMouse(*view, QEvent::MouseButtonRelease, at(to));
    }

    // Runs from x 4 to 60 in steps of 4. The columns tested later, x 20, 32 and 44, are at least
    // 16 pixels from both ends, more than the largest radius of 7.5, so the stroke's ends do not
    // affect them.
    void strokeAcross(int y) {
        const ViewPoint o = view->centringOffset();
        const auto at = [&](int x) { return QPoint(x - o.x, y - o.y); };
        penProgramMouse(*view, QEvent::MouseButtonPress, at(4));
        for (int x = 8; x <= 60; x += 4) penProgramMouse(*view, QEvent::MouseMove, at(x));
        penProgramMouse(*view, QEvent::MouseButtonRelease, at(60));
    }

    CpPenBox& penBox() {
        auto* box = dynamic_cast<CpPenBox*>(panel->box(2));
        EXPECT_NE(box, nullptr);
        return *box;
    }

    JQ::FBitmap& root() { return *dynamic_cast<CZudDoc&>(*view->GetDocument()).state.root; }

    std::unique_ptr<CZudApp> app;
    CCommandPanelWnd* panel = nullptr;
    CZudView* view = nullptr;
};

TEST_F(PenProgramPaintTest, APickedPresetIsWhatTheNextStrokePaints) {
    start();
    ASSERT_EQ(panel->model().currentRecord()->toolId, 2600) << "the brush of a first start";
    auto* page = dynamic_cast<CpPenTipPage*>(penBox().shownPage());
    ASSERT_NE(page, nullptr);
    CcPresetGrid& grid = *page->grid();
    // Two presets of full density at the end of the soft list, on the grid's first row.
    JQ::ArrayBrushParaBase& list = *grid.presetList();
    list.clear();
    grid.insertPreset(penPreset(1, 5, 100, 10), -1);
    grid.insertPreset(penPreset(1, 15, 100, 10), -1);
    grid.refreshRows();

    // The lines are 28 apart and the check looks 12 pixels to each side, rows 30..54 and 2..26, so
    // neither stroke shows in the other's window.
    const struct {
        int cell, diameter, y;
    } strokes[] = {{1, 15, 42}, {0, 5, 14}};  // the first is current: pick the other first
    for (const auto& s : strokes) {
        QTest::mouseClick(&grid, Qt::LeftButton, Qt::NoModifier, grid.cellRect(s.cell).center());
        // Checked before painting, so a failed pick or a brush that did not take the preset is
        // told apart from a wrong stroke.
        ASSERT_EQ(list.current(), s.cell);
        ASSERT_EQ(panel->model().currentBrush()->diameter(), s.diameter);
        strokeAcross(s.y);
    }
    // The reference: along the middle of each stroke, a pixel whose centre lies well within
    // the radius of the stroke's line is black, one well outside it white, and the painted
    // run across the stroke is the diameter give or take a pixel.
    for (const auto& s : strokes) {
        const double r = s.diameter / 2.0;
        for (int x : {20, 32, 44}) {
            SCOPED_TRACE(testing::Message() << "diameter " << s.diameter << " x " << x);
            int painted = 0;
            for (int y = s.y - 12; y <= s.y + 12; ++y) {
                const double distance = std::abs(y + 0.5 - (s.y + 0.5));
                const PenRgb pixel = penProgramPixel(root(), x, y);
                if (pixel[0] != 0xFFFF) ++painted;
                // For diameter 15 the radius is 7.5: distances up to 6 must be black and from 9 on
                // white. 7 and 8 are left open for the edge, and the count of painted pixels, 14
                // to 16, limits them.
                if (distance <= r - 1.5) {
                    EXPECT_EQ(pixel, (PenRgb{0, 0, 0})) << y;
                } else if (distance >= r + 1.5) {
                    EXPECT_EQ(pixel, (PenRgb{0xFFFF, 0xFFFF, 0xFFFF})) << y;
                }
            }
            EXPECT_GE(painted, s.diameter - 1);
            EXPECT_LE(painted, s.diameter + 1);
        }
    }
}

TEST_F(PenProgramPaintTest, TheSelectionRegisteredOnTheBitmapPageIsItsInvertedPixels) {
    start();
    auto* soft = dynamic_cast<CpPenTipPage*>(penBox().shownPage());
    ASSERT_NE(soft, nullptr);
    CcPresetGrid& grid = *soft->grid();
    grid.presetList()->clear();
    grid.insertPreset(penPreset(1, 3, 100, 10), -1);
    grid.insertPreset(penPreset(1, 9, 100, 10), -1);
    // The first preset inserted is already current and clicking a current cell changes nothing, so
    // the second is picked to load a known brush.
    QTest::mouseClick(&grid, Qt::LeftButton, Qt::NoModifier, grid.cellRect(1).center());
    ASSERT_EQ(panel->model().currentBrush()->diameter(), 9);
    strokeAcross(32);

    panel->model().selectTool(2587);  // rectangle selection
    dragOnView({10, 22}, {50, 42});
    panel->model().selectTool(2620);  // custom brush
    auto* page = dynamic_cast<CpPenBitmapBox*>(penBox().shownPage());
    ASSERT_NE(page, nullptr);
    JQ::ArrayBrushParaBase& list = *page->grid()->presetList();
    const int32_t before = list.count();
    ASSERT_TRUE(page->penCommandEnabled(kPenCmdRegisterSelection));
    page->runPenCommand(kPenCmdRegisterSelection);
    ASSERT_EQ(list.count(), before + 1);
    JQ::FBitmap* image = list.at(before)->image();
    ASSERT_NE(image, nullptr);
    const int side = image->width;
    ASSERT_EQ(image->height, side);
    // Dragging from x 10 to 50 gives 40 pixels, or 41 if the end pixel counts; both are accepted,
    // and so are heights 20 and 21 below.
    ASSERT_GE(side, 40);
    ASSERT_LE(side, 41);
    // The reference from the document: the selection (10, 22) of side x h, the longer side
    // across, centred on the square; each pixel inverted and mixed to grey, black around it.
    const auto mismatches = [&](int h) {
        // For a side of 40 and h 20, dy is 10: rows 10..29 show document rows 22..41, and the rows
        // above and below must be black.
        const int dy = (side - h) / 2;
        int wrong = 0;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                uint32_t want = 0;
                if (y >= dy && y < dy + h) {
                    const PenRgb doc = penProgramPixel(root(), 10 + x, 22 + y - dy);
                    // The weights add up to 256, so the shift brings the sum back to 16 bits:
                    // white gives 0 and black 65535 * 256 >> 8 = 65535. The largest sum fits in 32
                    // bits.
                    want = (76 * (65535u - doc[0]) + 151 * (65535u - doc[1]) +
                            29 * (65535u - doc[2])) >>
                           8;
                }
                wrong += image->getPixel(IntPoint{x, y}) != want;
            }
        return wrong;
    };
    EXPECT_TRUE(mismatches(20) == 0 || mismatches(21) == 0);
    // Row side / 2 is 20, which is document row 22 + 20 - 10 = 32, the line the stroke was drawn
    // on.
    EXPECT_EQ(image->getPixel(IntPoint{20, side / 2}), 65535) << "the stroke's middle";
    EXPECT_EQ(image->getPixel(IntPoint{20, 0}), 0) << "the black margin";
    EXPECT_EQ(list.at(before)->step(), 25);
}

TEST_F(PenProgramPaintTest, ImageHoseFolderIsKeptBetweenRuns) {
    const std::string fallback = (getProgramFolder() / "Image").string() + "/";
    start();
    auto* hose = dynamic_cast<CpPenImageBox*>(penBox().pageOfKind(6));
    ASSERT_NE(hose, nullptr);
    EXPECT_EQ(hose->folder(), fallback);
    const std::filesystem::path chosen = folder / "files";
    hose->setFolder(chosen.string() + "/");
    // Ending the program writes the dialog data, so this has to come before the file is read.
    stop();

    DialogDataList stored;
    ASSERT_TRUE(stored.readDialogPositions(folder / "env" / kDialogDataFileName));
    const std::span<const uint8_t> block = stored.findDialogData(CpPenImageBox::kDialogId);
    ASSERT_EQ(block.size(), 260u);
    // The block has a fixed size of 260 bytes; building a string from the pointer stops at the
    // first zero byte, so what follows the path is not compared.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(block.data())), chosen.string() + "/");

    start();
    hose = dynamic_cast<CpPenImageBox*>(penBox().pageOfKind(6));
    ASSERT_NE(hose, nullptr);
    EXPECT_EQ(hose->folder(), chosen.string() + "/");
}

}  // namespace
