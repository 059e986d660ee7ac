// The brush's options in the running program: what the option box's buttons set changes what the
// next stroke paints. ﾉｲｽﾞ breaks the band into a grain of lighter and darker pixels; it still
// paints. The image hose's 分割数 field shows a typed four-digit count whole.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <filesystem>
#include <set>

#include "document/zud_doc.h"
#include "engine/tree/render/render_tile.h"
#include "platform/docview/mdi_child_wnd.h"
#include "tests/ui/app/program_test_support.h"
#include "tools/params/records/data_cmd_para_drag_shape.h"
#include "ui/frame/zud_main_frame.h"
#include "ui/panel/boxes/cp_option_box.h"
#include "ui/panel/boxes/cp_pen_box.h"
#include "ui/panel/program/program_panel.h"
#include "ui/panel/window/command_panel_wnd.h"
#include "ui/view/zud_view.h"

namespace {

// The composite's red sample at a document pixel.
uint16_t optionDrawRed(JQ::FBitmap& root, int32_t x, int32_t y) {
    JQ::RgbTiles colour;
    JQ::PixBlk16 coverage;
    JQ::renderTile(root, colour, coverage, {x & ~63, y & ~63}, 1, 1.0f);
    return colour.r.getPix(x & 63, y & 63);
}

void optionDrawMouse(CZudView& view, QEvent::Type type, QPoint at) {
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, QPointF(at), view.mapToGlobal(QPointF(at)), Qt::LeftButton, held,
                  Qt::NoModifier);
    QApplication::sendEvent(&view, &e);
}

void optionDrawType(QLineEdit& edit, const char* text) {
    edit.setFocus();
    edit.selectAll();
    QTest::keyClicks(&edit, QString::fromLatin1(text));
}

class OptionDraw : public appuitest::ProgramTest {
  protected:
    // The program on a white 8-bit PNG of 96 x 64, the brush 20 pixels wide at full density.
    void start() {
        const std::filesystem::path png = files() / "white.png";
        QImage white(96, 64, QImage::Format_RGB32);
        white.fill(Qt::white);
        ASSERT_TRUE(white.save(QString::fromStdString(png.string())));
        ASSERT_TRUE(startProgram({png.string()}));
        auto* frame = dynamic_cast<CZudMainFrame*>(app->m_pMainWnd);
        ASSERT_NE(frame, nullptr);
        panel = frame->commandPanel();
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
        ASSERT_EQ(panel->model().currentRecord()->toolId, 2600) << "the brush of a first start";
        auto* penBox = dynamic_cast<CpPenBox*>(panel->box(2));
        ASSERT_NE(penBox, nullptr);
        QWidget* page = penBox->shownPage();
        ASSERT_NE(page, nullptr);
        auto* diameter = page->findChild<QLineEdit*>(QStringLiteral("2354"));
        auto* density = page->findChild<QLineEdit*>(QStringLiteral("2363"));
        ASSERT_NE(diameter, nullptr);
        ASSERT_NE(density, nullptr);
        optionDrawType(*diameter, "20");
        optionDrawType(*density, "100");
        CMDIChildWnd* child = frame->MDIGetActive();
        ASSERT_NE(child, nullptr);
        view = dynamic_cast<CZudView*>(child->GetActiveView());
        ASSERT_NE(view, nullptr);
        ASSERT_DOUBLE_EQ(view->zoomFactor(), 1.0);
        ASSERT_TRUE(appuitest::pumpUntil([&] { return !view->activationPending(); }));
    }
    // A horizontal stroke across the document at the row.
    void stroke(int y) {
        const ViewPoint o = view->centringOffset();
        const auto at = [&](int x) { return QPoint(x - o.x, y - o.y); };
        optionDrawMouse(*view, QEvent::MouseButtonPress, at(8));
        for (int x = 16; x <= 88; x += 8) optionDrawMouse(*view, QEvent::MouseMove, at(x));
        optionDrawMouse(*view, QEvent::MouseButtonRelease, at(88));
    }
    // The red samples of the band's middle part (x 28..68, 5 rows either side of the row).
    std::multiset<uint16_t> band(int y) {
        auto* doc = dynamic_cast<CZudDoc*>(view->GetDocument());
        EXPECT_NE(doc, nullptr);
        std::multiset<uint16_t> samples;
        for (int x = 28; x <= 68; ++x)
            for (int dy = -5; dy <= 5; ++dy)
                samples.insert(optionDrawRed(*doc->state.root, x, y + dy));
        return samples;
    }
    CCommandPanelWnd* panel = nullptr;
    CZudView* view = nullptr;
};

TEST_F(OptionDraw, NoiseGivesTheStrokeAGrainAndStillPaints) {
    start();
    stroke(16);
    const std::multiset<uint16_t> plain = band(16);
    EXPECT_EQ(plain.count(0), plain.size()) << "without noise the band's middle is black";

    auto* options = dynamic_cast<CpOptionBox*>(panel->box(1));
    ASSERT_NE(options, nullptr);
    QWidget* noise = options->control(2785);
    ASSERT_NE(noise, nullptr);
    ASSERT_TRUE(noise->isVisible());
    QTest::mouseClick(noise, Qt::LeftButton, Qt::NoModifier, noise->rect().center());
    stroke(48);
    const std::multiset<uint16_t> grain = band(48);
    const size_t white = grain.count(0xFFFF);
    const size_t black = grain.count(0);
    EXPECT_LT(white, grain.size() / 2) << "most of the band is painted";
    EXPECT_LT(black, grain.size()) << "not solid: the noise shows";
    std::set<uint16_t> levels(grain.begin(), grain.end());
    EXPECT_GE(levels.size(), 8u) << "a grain of many levels";
}

// Where the field's caret stands, after the field has painted (which scrolls its text).
int caretX(QLineEdit& field, int position) {
    field.setCursorPosition(position);
    (void)field.grab();
    return field.inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
}

TEST_F(OptionDraw, TheHoseDivisionsFieldShowsAFourDigitCountWhole) {
    start();
    constexpr int32_t kToolHose = 2612;
    getCommandPanel().selectTool(kToolHose);
    auto* options = dynamic_cast<CpOptionBox*>(panel->box(1));
    ASSERT_NE(options, nullptr);
    auto* field = dynamic_cast<QLineEdit*>(options->control(2556));
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(field->isVisible());
    // The field stays on its row against its spin, clear of its caption.
    QWidget* spin = options->control(2557);
    QWidget* caption = options->control(2555);
    ASSERT_TRUE(spin && caption);
    EXPECT_EQ(field->geometry().right() + 1, spin->geometry().left());
    EXPECT_EQ(field->geometry().top(), 4);
    EXPECT_EQ(field->height(), 18);
    EXPECT_GT(field->geometry().left(), caption->geometry().right());

    optionDrawType(*field, "5000");
    ASSERT_EQ(field->text(), "5000");
    // Unscrolled, the caret moves over the whole text from its first to its last character.
    const int end = caretX(*field, 4);
    const int start = caretX(*field, 0);
    const int advance = field->fontMetrics().horizontalAdvance(field->text());
    EXPECT_NEAR(end - start, advance, 1) << "the text scrolled: part of it is hidden";
    EXPECT_GE(start, 0);
    EXPECT_LT(end, field->width());
    EXPECT_EQ(caretX(*field, 4), end) << "no scrolling with the caret at the end either";
}

// Arrow keys on an option slider step the value the tool draws with, not only its label: 角丸の
// 半径 stepped to 20 by keys is the rectangle tool's corner radius at once.
TEST_F(OptionDraw, AKeyStepOnAnOptionSliderIsTheToolsValue) {
    start();
    constexpr int32_t kToolFilledRectangle = 2597;
    getCommandPanel().selectTool(kToolFilledRectangle);
    auto* options = dynamic_cast<CpOptionBox*>(panel->box(1));
    ASSERT_NE(options, nullptr);
    QWidget* slider = options->control(2524);
    ASSERT_TRUE(slider && slider->isVisible());
    slider->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < 20; ++i) QTest::keyClick(slider, Qt::Key_Right);
    auto* label = dynamic_cast<QLabel*>(options->control(2522));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "20");
    auto* shape =
        dynamic_cast<JQ::DataCmdParaFields<JQ::ShapeBlock>*>(panel->model().currentRecord());
    ASSERT_NE(shape, nullptr) << "the filled rectangle's record";
    EXPECT_EQ(shape->values.corner, 20) << "the tool draws with what the label shows";
}

}  // namespace
