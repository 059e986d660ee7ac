// The command panel in the running program: shown beside the main window, a tool picked in its
// tool box paints on the document with the options set on its record, and 33216 hides and
// shows it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTest>
#include <cmath>

#include "app/env/dialog_data.h"
#include "document/zud_doc.h"
#include "engine/tree/render/render_tile.h"
#include "platform/docview/mdi_child_wnd.h"
#include "program/start/program_start.h"
#include "tests/ui/app/app_ui_test_support.h"
#include "tools/params/data_color_para_base.h"
#include "ui/app/zud_app.h"
#include "ui/frame/zud_main_frame.h"
#include "ui/panel/boxes/cp_tool_box.h"
#include "ui/panel/buttons/cc_cmd_button.h"
#include "ui/panel/window/command_panel_wnd.h"
#include "ui/view/zud_view.h"

namespace {

// The composite's red sample at a document pixel.
uint16_t panelProgramRed(JQ::FBitmap& root, int32_t x, int32_t y) {
    JQ::RgbTiles colour;
    JQ::PixBlk16 coverage;
    JQ::renderTile(root, colour, coverage, {x & ~63, y & ~63}, 1, 1.0f);
    return colour.r.getPix(x & 63, y & 63);
}

void panelProgramMouse(CZudView& view, QEvent::Type type, QPoint at) {
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, QPointF(at), view.mapToGlobal(QPointF(at)), Qt::LeftButton, held,
                  Qt::NoModifier);
    QApplication::sendEvent(&view, &e);
}

class PanelProgramTest : public appuitest::PrivateFoldersTest {
  protected:
    void TearDown() override {
        if (app) {
            app->ExitInstance();
            app.reset();
        }
        PrivateFoldersTest::TearDown();
    }
    std::unique_ptr<CZudApp> app;
};

TEST_F(PanelProgramTest, RectangleFillAtHalfOpacityBlendsBlackIntoTheWhiteDocument) {
    const std::filesystem::path png = files() / "white.png";
    QImage white(64, 48, QImage::Format_RGB32);
    white.fill(Qt::white);
    ASSERT_TRUE(white.save(QString::fromStdString(png.string())));
    app = std::make_unique<CZudApp>();
    installProgram(*app);
    app->setArguments({QStringLiteral("lumicraft"), QStringLiteral("-nosplash"),
                       QString::fromStdString(png.string())});
    ASSERT_TRUE(app->InitInstance());
    auto* frame = dynamic_cast<CZudMainFrame*>(app->m_pMainWnd);
    ASSERT_NE(frame, nullptr);
    CCommandPanelWnd* panel = frame->commandPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->width(), 240);
    ASSERT_NE(panel->model().currentRecord(), nullptr);
    EXPECT_EQ(panel->model().currentRecord()->toolId, 2600) << "the saved tool of a first start";

    // The tool box's first list button holds the rectangle fill on a first start.
    auto* toolBox = dynamic_cast<CpToolBox*>(panel->box(0));
    ASSERT_NE(toolBox, nullptr);
    CcCmdButton* fill = toolBox->button(2028);
    ASSERT_NE(fill, nullptr);
    ASSERT_EQ(fill->bitmapId(), 2597);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
    QTest::mouseClick(fill, Qt::LeftButton, Qt::NoModifier, QPoint(11, 11));
    JQ::DataCmdParaBase* record = panel->model().currentRecord();
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(record->toolId, 2597);
    // Half opacity, as the option box's slider in its middle sets it.
    record->setOpacity(32768);
    JQ::ColorSpec black;
    black.setRGB(0, 0, 0);
    panel->model().colour().setColor1(black);
    panel->model().rebuildTool();

    CMDIChildWnd* child = frame->MDIGetActive();
    ASSERT_NE(child, nullptr);
    auto* view = dynamic_cast<CZudView*>(child->GetActiveView());
    ASSERT_NE(view, nullptr);
    ASSERT_DOUBLE_EQ(view->zoomFactor(), 1.0);
    // The click that activates a view paints nothing: wait until the view takes clicks.
    ASSERT_TRUE(appuitest::pumpUntil([&] { return !view->activationPending(); }));
    const ViewPoint o = view->centringOffset();
    const auto at = [&](int x, int y) { return QPoint(x - o.x, y - o.y); };
    panelProgramMouse(*view, QEvent::MouseButtonPress, at(10, 10));
    panelProgramMouse(*view, QEvent::MouseMove, at(20, 15));
    panelProgramMouse(*view, QEvent::MouseMove, at(30, 20));
    panelProgramMouse(*view, QEvent::MouseButtonRelease, at(30, 20));

    auto* doc = dynamic_cast<CZudDoc*>(view->GetDocument());
    ASSERT_NE(doc, nullptr);
    // Black over white at 32768 / 65535: white * (1 - a), kept at the 8 bits of the PNG's
    // document and read back as 16 bits (x 257).
    const double a = 32768.0 / 65535.0;
    const int want = static_cast<int>(std::lround(255.0 * (1.0 - a))) * 257;
    const int inside = panelProgramRed(*doc->state.root, 20, 15);
    EXPECT_EQ(inside, want) << "the blend inside the rectangle";
    EXPECT_EQ(panelProgramRed(*doc->state.root, 40, 30), 0xFFFF) << "white outside it";

    // Space (33216) hides the panel and shows it again.
    frame->routeCommand(33216);
    EXPECT_FALSE(panel->isVisible());
    frame->routeCommand(33216);
    EXPECT_TRUE(panel->isVisible());

    // Closing: the panel's state, the tool box's arrangement and the presets are all written
    // before the dialog data goes to its file.
    app->ExitInstance();
    app.reset();
    DialogDataList written;
    ASSERT_TRUE(written.readDialogPositions(folder / "env" / "DialogPos.dat"));
    const std::span<const uint8_t> state = written.findDialogData(kPanelStateId);
    ASSERT_EQ(state.size(), 20u);
    EXPECT_EQ(state[0] | state[1] << 8, 2597) << "the current tool is kept";
    EXPECT_FALSE(written.findDialogData(830).empty());
    EXPECT_TRUE(std::filesystem::exists(folder / "env" / "PenBrush.dat"));
}

}  // namespace
