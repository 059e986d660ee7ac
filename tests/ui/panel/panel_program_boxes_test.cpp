// The panel's boxes in the running program: a colour sample clicked in the colour box and the
// brush typed into the pen box paint what they show, and the eyedropper's colour goes through
// the colour box into the picker's history at the next press on the image.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <array>
#include <filesystem>

#include "app/native/doc_file_info.h"
#include "colour_pages_rig.h"
#include "document/zud_doc.h"
#include "engine/tree/render/render_tile.h"
#include "platform/docview/mdi_child_wnd.h"
#include "program/start/program_start.h"
#include "tests/ui/app/app_ui_test_support.h"
#include "tools/params/data_color_para_base.h"
#include "ui/app/zud_app.h"
#include "ui/frame/frame_links.h"
#include "ui/frame/zud_main_frame.h"
#include "ui/panel/boxes/cp_color_box.h"
#include "ui/panel/boxes/cp_pen_box.h"
#include "ui/panel/boxes/cp_tool_box.h"
#include "ui/panel/buttons/cc_cmd_button.h"
#include "ui/panel/colour/box/color_box_tabs.h"
#include "ui/panel/colour/pages/cp_color_gr_pick_box.h"
#include "ui/panel/colour/pages/cp_color_sample_box.h"
#include "ui/panel/colour/pages/cp_tone_sample_box.h"
#include "ui/panel/colour/pages/sample_grid.h"
#include "ui/panel/colour/picker/color_picker_box.h"
#include "ui/panel/window/command_panel_wnd.h"
#include "ui/view/zud_view.h"

namespace {

using Rgb = std::array<int, 3>;

// The composite's colour at a document pixel.
Rgb boxesProgramPixel(JQ::FBitmap& root, int32_t x, int32_t y) {
    JQ::RgbTiles colour;
    JQ::PixBlk16 coverage;
    JQ::renderTile(root, colour, coverage, {x & ~63, y & ~63}, 1, 1.0f);
    return {colour.r.getPix(x & 63, y & 63), colour.g.getPix(x & 63, y & 63),
            colour.b.getPix(x & 63, y & 63)};
}

void boxesProgramMouse(CZudView& view, QEvent::Type type, QPoint at) {
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, QPointF(at), view.mapToGlobal(QPointF(at)), Qt::LeftButton, held,
                  Qt::NoModifier);
    QApplication::sendEvent(&view, &e);
}

// Replaces an edit's text as a user does: focus, select all, type.
void typeInto(QLineEdit& edit, const char* text) {
    edit.setFocus();
    edit.selectAll();
    QTest::keyClicks(&edit, QString::fromLatin1(text));
}

class PanelProgramBoxesTest : public appuitest::PrivateFoldersTest {
  protected:
    void TearDown() override {
        if (app) {
            app->ExitInstance();
            app.reset();
        }
        PrivateFoldersTest::TearDown();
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
        frame = dynamic_cast<CZudMainFrame*>(app->m_pMainWnd);
        ASSERT_NE(frame, nullptr);
        panel = frame->commandPanel();
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
        CMDIChildWnd* child = frame->MDIGetActive();
        ASSERT_NE(child, nullptr);
        view = dynamic_cast<CZudView*>(child->GetActiveView());
        ASSERT_NE(view, nullptr);
        ASSERT_DOUBLE_EQ(view->zoomFactor(), 1.0);
        // The click that activates a view paints nothing: wait until the view takes clicks.
        ASSERT_TRUE(appuitest::pumpUntil([&] { return !view->activationPending(); }));
    }

    // A left-button drag through the document points.
    void drag(std::initializer_list<QPoint> points) {
        const ViewPoint o = view->centringOffset();
        const auto at = [&](QPoint p) { return QPoint(p.x() - o.x, p.y() - o.y); };
        auto it = points.begin();
        boxesProgramMouse(*view, QEvent::MouseButtonPress, at(*it));
        QPoint last = *it;
        for (++it; it != points.end(); ++it) {
            boxesProgramMouse(*view, QEvent::MouseMove, at(*it));
            last = *it;
        }
        boxesProgramMouse(*view, QEvent::MouseButtonRelease, at(last));
    }

    // The tool box's first list button holds the rectangle fill on a first start.
    void pickRectangleFill() {
        auto* toolBox = dynamic_cast<CpToolBox*>(panel->box(0));
        ASSERT_NE(toolBox, nullptr);
        CcCmdButton* fill = toolBox->button(2028);
        ASSERT_NE(fill, nullptr);
        ASSERT_EQ(fill->bitmapId(), 2597);
        QTest::mouseClick(fill, Qt::LeftButton, Qt::NoModifier, QPoint(11, 11));
        ASSERT_EQ(panel->model().currentRecord()->toolId, 2597);
    }

    JQ::FBitmap& root() {
        auto* doc = dynamic_cast<CZudDoc*>(view->GetDocument());
        EXPECT_NE(doc, nullptr);
        return *doc->state.root;
    }

    std::unique_ptr<CZudApp> app;
    CZudMainFrame* frame = nullptr;
    CCommandPanelWnd* panel = nullptr;
    CZudView* view = nullptr;
};

TEST_F(PanelProgramBoxesTest, AClickedColourSampleIsWhatTheRectangleFillPaints) {
    using namespace colour_pages_test;
    // The user's colour samples: on the first tab a grey one, selected, and one of 8-bit exact
    // values; the other two tabs empty.
    const Rgb sample{51 * 257, 153 * 257, 204 * 257};
    std::filesystem::create_directories(folder / "env");
    writeBytes(folder / "env" / "ColorSample.dat",
               Bytes()
                   .add(listRecord(0, 0,
                                   {colourSample(1, rgbColour(0x8080, 0x8080, 0x8080)),
                                    colourSample(1, rgbColour(sample[0], sample[1], sample[2]))}))
                   .add(listRecord(0, -1, {}))
                   .add(listRecord(0, -1, {})));
    start();
    auto* colourBox = dynamic_cast<CpColorBox*>(panel->box(3));
    ASSERT_NE(colourBox, nullptr);
    // The samples tab is the first of the strip: (2, 2, 31, 16) of the tab control.
    QTest::mouseClick(colourBox->tabs(), Qt::LeftButton, Qt::NoModifier, QPoint(17, 10));
    auto* samples = dynamic_cast<CpColorSampleBox*>(colourBox->page(0));
    ASSERT_NE(samples, nullptr);
    ASSERT_TRUE(samples->isVisible());
    SampleGrid& grid = samples->visibleGrid();
    QRect cell;
    ASSERT_TRUE(grid.cellRect(1, cell));
    QTest::mouseClick(&grid, Qt::LeftButton, Qt::NoModifier, cell.center());

    pickRectangleFill();
    drag({{10, 10}, {20, 15}, {30, 20}});
    EXPECT_EQ(boxesProgramPixel(root(), 20, 15), sample) << "inside the rectangle";
    EXPECT_EQ(boxesProgramPixel(root(), 40, 30), (Rgb{0xFFFF, 0xFFFF, 0xFFFF})) << "outside it";
}

TEST_F(PanelProgramBoxesTest, DiameterAndDensityTypedInThePenBoxPaintABandOfThatWidth) {
    start();
    ASSERT_EQ(panel->model().currentRecord()->toolId, 2600) << "the brush of a first start";
    auto* penBox = dynamic_cast<CpPenBox*>(panel->box(2));
    ASSERT_NE(penBox, nullptr);
    QWidget* page = penBox->shownPage();
    ASSERT_NE(page, nullptr);
    auto* diameter = page->findChild<QLineEdit*>(QStringLiteral("2354"));
    auto* density = page->findChild<QLineEdit*>(QStringLiteral("2363"));
    ASSERT_NE(diameter, nullptr);
    ASSERT_NE(density, nullptr);
    typeInto(*diameter, "20");
    typeInto(*density, "100");
    ASSERT_EQ(diameter->text(), QStringLiteral("20"));
    ASSERT_EQ(density->text(), QStringLiteral("100"));

    // A horizontal stroke through the middle, away from the ends where the tip is round.
    drag({{8, 32}, {16, 32}, {24, 32}, {32, 32}, {40, 32}, {48, 32}, {56, 32}});
    for (int x : {24, 32, 40}) {
        SCOPED_TRACE(x);
        int painted = 0;
        for (int y = 0; y < 64; ++y)
            if (boxesProgramPixel(root(), x, y)[0] != 0xFFFF) ++painted;
        EXPECT_GE(painted, 19);
        EXPECT_LE(painted, 21);
        for (int y : {30, 32, 34}) EXPECT_EQ(boxesProgramPixel(root(), x, y), (Rgb{0, 0, 0})) << y;
    }
    EXPECT_EQ(boxesProgramPixel(root(), 32, 5), (Rgb{0xFFFF, 0xFFFF, 0xFFFF})) << "far above";
}

TEST_F(PanelProgramBoxesTest, TheEyedroppersColourGoesThroughTheColourBoxIntoTheHistory) {
    start();
    auto* colourBox = dynamic_cast<CpColorBox*>(panel->box(3));
    ASSERT_NE(colourBox, nullptr);
    CpColorPickerBox* picker = colourBox->picker();
    ASSERT_NE(picker, nullptr);
    const Rgb picked{0x1111, 0x8888, 0xEEEE};
    ASSERT_NE(frameLinks().setDrawingColor, nullptr);
    frameLinks().setDrawingColor(ColorSpec::rgb(picked[0], picked[1], picked[2]));

    JQ::ColorSpec record;
    panel->model().colour().color1(record);
    EXPECT_EQ((Rgb{record.red(), record.green(), record.blue()}), picked) << "the colour record";
    JQ::ColorSpec swatch = colourBox->colourA();
    EXPECT_EQ((Rgb{swatch.red(), swatch.green(), swatch.blue()}), picked) << "the swatch";
    JQ::ColorSpec front = picker->history()[0];
    EXPECT_NE((Rgb{front.red(), front.green(), front.blue()}), picked) << "not kept before";

    // The next left press on the image keeps it at the front of the history.
    drag({{5, 5}, {6, 6}});
    front = picker->history()[0];
    EXPECT_EQ((Rgb{front.red(), front.green(), front.blue()}), picked) << "kept by the press";
}

// The colour of a sample record as red, green, blue.
Rgb sampleColour(JQ::DataColorParaBase& record) {
    JQ::ColorSpec c;
    record.color1(c);
    return {c.red(), c.green(), c.blue()};
}

TEST_F(PanelProgramBoxesTest, ThePickersAddButtonKeepsTheColourInTheSampleFileAfterQuitting) {
    start();
    auto* colourBox = dynamic_cast<CpColorBox*>(panel->box(3));
    ASSERT_NE(colourBox, nullptr);
    auto* samples = dynamic_cast<CpColorSampleBox*>(colourBox->page(0));
    ASSERT_NE(samples, nullptr);
    CcColorSampleListPara& solids = samples->colorList(0);
    const int32_t before = solids.count();
    const Rgb chosen{51 * 257, 102 * 257, 153 * 257};
    colourBox->picker()->setColor(colour_pages_test::rgbSpec(chosen[0], chosen[1], chosen[2]),
                                  false);
    auto* add = colourBox->picker()->findChild<CcCmdButton*>(QStringLiteral("2957"));
    ASSERT_NE(add, nullptr);
    ASSERT_TRUE(add->isEnabled());
    add->click();
    ASSERT_EQ(solids.count(), before + 1);
    EXPECT_EQ(sampleColour(*solids.elementAt(before)), chosen);

    // Quitting writes the samples into Env; a samples page made afresh reads them back.
    app->ExitInstance();
    app.reset();
    colour_pages_test::PanelRig rig;
    CpColorSampleBox kept(rig.model, SampleFiles{folder / "env" / "ColorSample.dat", {}}, nullptr);
    ASSERT_EQ(kept.colorList(0).count(), before + 1);
    EXPECT_EQ(sampleColour(*kept.colorList(0).elementAt(before)), chosen);
}

// The add buttons of the gradation picker, gradient, texture, tone gradation and tone texture
// pages keep a sample in the samples page of their mode.
TEST_F(PanelProgramBoxesTest, EveryAddButtonOfTheColourPagesKeepsASample) {
    start();
    auto* colourBox = dynamic_cast<CpColorBox*>(panel->box(3));
    ASSERT_NE(colourBox, nullptr);
    auto* colours = dynamic_cast<CpColorSampleBox*>(colourBox->page(0));
    auto* tones = dynamic_cast<CpToneSampleBox*>(colourBox->page(5));
    ASSERT_NE(colours, nullptr);
    ASSERT_NE(tones, nullptr);
    struct Case {
        int page, button;
        SampleBoxBase* samples;
        int list;  // the samples list of the page's kind; -1: none
    };
    // The texture pages keep nothing before an image is chosen: their buttons are only wired.
    const Case cases[] = {{2, 2960, colours, 0},
                          {3, 2958, colours, 1},
                          {4, 2962, colours, -1},
                          {6, 2872, tones, 0},
                          {7, 2871, tones, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        auto* add = colourBox->page(c.page)->findChild<CcCmdButton*>(QString::number(c.button));
        ASSERT_NE(add, nullptr);
        ASSERT_TRUE(add->isEnabled());
        if (c.list < 0) continue;
        const int32_t before = c.samples->list(c.list).count();
        add->click();
        EXPECT_EQ(c.samples->list(c.list).count(), before + 1);
    }
}

// Choosing the gradation picker's tab loads the strip with the swatches' colours, and the colour
// picked at its left end is colour A exactly as the strip holds it: 8 bits widened.
TEST_F(PanelProgramBoxesTest, TheGradationTabLoadsTheSwatchesAndPicksTheStripsColour) {
    start();
    auto* colourBox = dynamic_cast<CpColorBox*>(panel->box(3));
    ASSERT_NE(colourBox, nullptr);
    ASSERT_TRUE(colourBox->setColor(colour_pages_test::rgbSpec(0, 65535, 0)));
    const QRect tab = colourBox->tabs()->tabRect(2);
    QTest::mouseClick(colourBox->tabs(), Qt::LeftButton, Qt::NoModifier, tab.center());
    ASSERT_EQ(colourBox->state().colorPage, 2);
    auto* pick = dynamic_cast<CpColorGrPickBox*>(colourBox->page(2));
    ASSERT_NE(pick, nullptr);
    JQ::ColorSpec left = pick->picked();
    EXPECT_EQ((Rgb{left.red(), left.green(), left.blue()}), (Rgb{0, 65535, 0}));
    // A pick at the strip's left end paints colour A.
    QTest::mouseClick(&pick->strip(), Qt::LeftButton, Qt::NoModifier, QPoint(0, 10));
    JQ::ColorSpec drawing;
    panel->model().colour().color1(drawing);
    EXPECT_EQ((Rgb{drawing.red(), drawing.green(), drawing.blue()}), (Rgb{0, 65535, 0}));
    EXPECT_EQ(panel->model().colour().block().kind, JQ::colorKindSolid);
}

}  // namespace
