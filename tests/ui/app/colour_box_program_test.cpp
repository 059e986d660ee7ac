// The colour box in the running program: a change made on the gradient page shows at once on the
// record swatch, as a change made with the picker does.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QTest>

#include "platform/docview/mdi_frame_wnd.h"
#include "tests/ui/app/program_test_support.h"
#include "ui/frame/zud_main_frame.h"
#include "ui/panel/boxes/cp_color_box.h"
#include "ui/panel/colour/box/color_box_state.h"
#include "ui/panel/window/command_panel_wnd.h"

namespace {

constexpr int kRecordSwatch = 2676, kGradientRepeat = 2407;
constexpr int32_t kColourMode = 0, kGradientPage = 3;

class ColourBoxProgram : public appuitest::ProgramTest {};

TEST_F(ColourBoxProgram, TheRecordSwatchFollowsAChangeOnTheGradientPage) {
    ASSERT_TRUE(startProgram());
    auto* frame = dynamic_cast<CZudMainFrame*>(app->m_pMainWnd);
    ASSERT_TRUE(frame && frame->commandPanel());
    auto* colours = dynamic_cast<CpColorBox*>(frame->commandPanel()->box(3));
    ASSERT_NE(colours, nullptr);
    // Red on the drawing colour's swatch, blue on the other: a gradient between them shows.
    JQ::ColorSpec red, blue;
    red.redValue = 0xFFFF;
    blue.blueValue = 0xFFFF;
    ASSERT_TRUE(colours->setColor(red));
    colours->selectSwatch(kSwatchB);
    ASSERT_TRUE(colours->setColor(blue));
    colours->selectSwatch(kSwatchA);
    colours->showPage(kColourMode, kGradientPage);
    QApplication::processEvents();
    auto* repeat = colours->findChild<QComboBox*>(QString::number(kGradientRepeat));
    auto* swatch = colours->findChild<QWidget*>(QString::number(kRecordSwatch));
    ASSERT_TRUE(repeat && swatch);
    ASSERT_TRUE(repeat->isVisible());
    const QImage before = swatch->grab().toImage();
    const int first = repeat->currentIndex();
    repeat->setFocus();
    QTest::keyClick(repeat, Qt::Key_Down);  // one more repeat, as the arrow key chooses it
    QApplication::processEvents();
    ASSERT_NE(repeat->currentIndex(), first);
    const QImage after = swatch->grab().toImage();
    EXPECT_NE(after, before) << "the record swatch still shows the old gradient";
    // Shown afresh, it looks as it looks now.
    colours->refreshRecordFrame();
    EXPECT_EQ(swatch->grab().toImage(), after);
}

}  // namespace
