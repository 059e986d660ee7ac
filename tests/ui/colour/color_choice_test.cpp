// The colour-choice dialog: the colour set is the colour read back, the picker page edits it,
// the tabs switch pages, and the dialogs' colour seam reaches the dialog once installed; the
// four Filter-menu windows are registered under their templates.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTimer>

#include "filters/filter_factory.h"
#include "filters/filter_makers.h"
#include "filters/hue/uzud_color_change_hue_dlg.h"
#include "filters/run/filter_window.h"
#include "tools/params/color_value.h"
#include "ui/colour/choice/color_choice.h"
#include "ui/colour/colour_windows.h"
#include "ui/dialogs/ddx/color_choice_seam.h"
#include "ui/panel/colour/pages/cp_color_sample_box.h"
#include "ui/panel/colour/picker/color_picker_box.h"
#include "ui/view/commands/dialog_worker.h"

namespace {

class ColorChoiceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(env.isValid());
        qputenv("LUMICRAFT_ENV", env.path().toUtf8());
    }
    void TearDown() override {
        setColorChooser({});
        qunsetenv("LUMICRAFT_ENV");
    }
    QTemporaryDir env;
};

}  // namespace

TEST_F(ColorChoiceTest, SetColourThenOkGivesItBackOpaque) {
    struct Row {
        uint16_t r, g, b;
    };
    for (const Row c : {Row{0, 0, 0}, Row{65535, 1, 32768}, Row{12345, 54321, 65535}}) {
        CColorChoice dialog(nullptr);
        dialog.setColor(uint32_t(c.r) | uint32_t(c.g) << 16, c.b);
        dialog.show();
        EXPECT_EQ(dialog.tabs()->currentIndex(), 1);  // the picker first
        EXPECT_TRUE(dialog.pickerPage()->isVisible());
        EXPECT_FALSE(dialog.samplePage()->isVisible());
        dialog.accept();
        const RGB64_t got = dialog.getColor();
        EXPECT_EQ(got.r, c.r);
        EXPECT_EQ(got.g, c.g);
        EXPECT_EQ(got.b, c.b);
        EXPECT_EQ(got.a, 0xFFFF);
    }
}

TEST_F(ColorChoiceTest, PickerChangeBecomesTheColourAndTabsSwitchPages) {
    CColorChoice dialog(nullptr);
    dialog.setColor(0, 0);
    dialog.show();
    JQ::ColorSpec red;
    red.setRGB(65535, 0, 0);
    dialog.pickerPage()->setColor(red, true);
    platform::NotifyHeader header;
    header.window = dialog.pickerPage();
    header.controlId = CpColorPickerBox::kDialogId;
    dialog.onNotify(CpColorPickerBox::kDialogId, header);
    EXPECT_EQ(dialog.getColor().r, 65535);
    dialog.tabs()->setCurrentIndex(0);
    EXPECT_TRUE(dialog.samplePage()->isVisible());
    EXPECT_FALSE(dialog.pickerPage()->isVisible());
    dialog.tabs()->setCurrentIndex(1);
    EXPECT_EQ(dialog.pickerPage()->color().redValue, 65535);
}

TEST_F(ColorChoiceTest, InstalledWindowsAnswerTheSeams) {
    installColourWindows();
    for (int id : {159, 160, 161, 165}) EXPECT_NE(filterWindowOf(id), nullptr) << id;
    EXPECT_TRUE(hasViewDialogRunner(164));
    // A window answers Cancel for a command of another class.
    UZudColorChangeHueDlg replace;
    EXPECT_EQ((*filterWindowOf(165))(replace), kFilterWindowCancel);
    // The seam opens the dialog: OK without a change gives the colour back.
    QTimer::singleShot(0, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* choice = dynamic_cast<CColorChoice*>(w); choice && choice->isVisible())
                choice->accept();
    });
    const std::optional<ColorSpec> got = chooseColor(nullptr, ColorSpec::rgb(100, 200, 300));
    ASSERT_TRUE(got);
    EXPECT_EQ(got->red, 100);
    EXPECT_EQ(got->green, 200);
    EXPECT_EQ(got->blue, 300);
    for (int id : {159, 160, 161, 165}) registerFilterWindow(id, {});
    setViewDialogRunner(164, {});
}

// The Filter-menu items build their commands through the factory; each command's run opens its
// window through the template's seam (here closed with Cancel at once).
TEST_F(ColorChoiceTest, MenuCommandsOpenTheirWindows) {
    registerFilterCommandMakers();
    installColourWindows();
    struct Row {
        int32_t commandId;
        QString caption;
    };
    const Row rows[] = {{33409, QStringLiteral("色相を変換")},
                        {33410, QStringLiteral("単一色相に変換")},
                        {33411, QStringLiteral("すべての色相を変換")},
                        {33416, QStringLiteral("指定色")}};
    for (const Row& r : rows) {
        std::unique_ptr<CFilterBase> command = createFilter(r.commandId);
        ASSERT_NE(command, nullptr) << r.commandId;
        QString seen;
        QTimer::singleShot(0, [&seen] {
            if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                seen = modal->windowTitle();
                modal->reject();
            }
        });
        EXPECT_EQ(command->runModal(), kFilterWindowCancel) << r.commandId;
        EXPECT_EQ(seen, r.caption) << r.commandId;
    }
    for (int id : {159, 160, 161, 165}) registerFilterWindow(id, {});
    setViewDialogRunner(164, {});
}
