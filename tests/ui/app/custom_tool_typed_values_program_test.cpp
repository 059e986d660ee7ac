// A custom tool keeps what the option box took: its edit fields apply any integer a user types,
// past the ends of their spins, and a custom tool made then brings every value back, also after
// a restart.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QTest>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/docview/mdi_frame_wnd.h"
#include "tests/ui/app/program_test_support.h"
#include "tools/params/panel/command_panel.h"
#include "tools/params/path/data_cmd_para_helpers.h"
#include "tools/params/records/data_cmd_para_paint.h"
#include "tools/params/records/data_cmd_para_sel_stick.h"
#include "ui/frame/frame_menus.h"
#include "ui/frame/zud_main_frame.h"
#include "ui/panel/program/program_panel.h"
#include "ui/panel/window/command_panel_wnd.h"

namespace {

constexpr uint32_t kCustomAdd = 33601;
constexpr int kStatName = 2873, kStatDetail = 2875;
// The magic wand and paint can cases both type into the first three of these ids, so an id alone
// does not say which tool's field is meant.
constexpr int kToleranceEdit = 2535, kAntialiasEdit = 2537, kRangeExtensionEdit = 2674,
              kRangeWidthEdit = 2580, kRangeHeightEdit = 2581;

struct Typed {
    int edit;
    const char* text;
};

struct Case {
    const char* what;
    int32_t tool;
    std::vector<Typed> kept;    // typed before the custom tool is made
    std::vector<Typed> others;  // typed afterwards, to be undone by choosing the custom tool
    // Looks the record up anew at each call and holds no pointer into the program, so the same
    // case can be read again after the restart.
    std::function<std::vector<int32_t>()> read;
    // In the record's units and in the order read returns them, which for the tolerance is not the
    // number typed.
    std::vector<int32_t> want;
};

// Finds the record by the type's own kToolId, whichever tool is selected; the cast gives null if
// the panel's record there is of another type.
template <class Record>
const Record* recordOf() {
    return dynamic_cast<const Record*>(getCommandPanel().recordOf(Record::kToolId));
}

class CustomToolTypedValues : public appuitest::ProgramTest {
  protected:
    // Edits are named by their id and several may share one, so the visible one is taken. Null
    // when the main window is of another type, has no command panel or shows no such edit.
    QLineEdit* panelEdit(int id) {
        auto* frame = dynamic_cast<CZudMainFrame*>(app->m_pMainWnd);
        if (!frame || !frame->commandPanel()) return nullptr;
        for (auto* edit : frame->commandPanel()->findChildren<QLineEdit*>(QString::number(id)))
            if (edit->isVisible()) return edit;
        return nullptr;
    }

    // Enters each value as a user would, key by key. A failed ASSERT in here leaves just this
    // helper, so the test compares the record afterwards.
    void type(const std::vector<Typed>& values) {
        for (const Typed& t : values) {
            QLineEdit* edit = panelEdit(t.edit);
            ASSERT_NE(edit, nullptr) << t.edit;
            edit->setFocus();
            edit->selectAll();
            // Empties the field first, so that 300 typed over an old 10 cannot become 10300 or
            // 30010.
            QTest::keyClick(edit, Qt::Key_Delete);
            QTest::keyClicks(edit, QString::fromUtf8(t.text));
            // Tab takes the focus away, which ends the edit in a QLineEdit.
            QTest::keyClick(edit, Qt::Key_Tab);
        }
    }

    void addCustomTool(const char* name) {
        ASSERT_TRUE(appuitest::routeWithModal(*app->m_pMainWnd, kCustomAdd, [&](QWidget& dialog) {
            auto* detail = dialog.findChild<QCheckBox*>(QString::number(kStatDetail));
            ASSERT_NE(detail, nullptr);
            // A click toggles the box, so one that is already checked must be left alone; the
            // check below shows that the click landed.
            if (!detail->isChecked()) QTest::mouseClick(detail, Qt::LeftButton, {}, QPoint(4, 8));
            ASSERT_TRUE(detail->isChecked());
            auto* edit = dialog.findChild<QLineEdit*>(QString::number(kStatName));
            ASSERT_NE(edit, nullptr);
            edit->setText(QString::fromUtf8(name));
            auto* ok = dialog.findChild<QAbstractButton*>(QStringLiteral("1"));
            ASSERT_NE(ok, nullptr);
            QTest::mouseClick(ok, Qt::LeftButton, {}, QPoint(4, 4));
        }));
    }

    // The index counts custom tools from 0 in the order they were added, so index 2 is the third
    // case's tool.
    void chooseCustomTool(uint32_t index) {
        ASSERT_TRUE(app->m_pMainWnd->queryCommand(kCustomItemFirst + index).enabled());
        ASSERT_TRUE(app->m_pMainWnd->routeCommand(kCustomItemFirst + index));
    }
};

// Each round overwrites the kept values before choosing the custom tool. Without that step the
// last comparison would pass even if the custom tool restored nothing.
TEST_F(CustomToolTypedValues, ValuesTypedPastTheSpinsComeBackFromTheCustomTool) {
    using JQ::DataCmdParaPaint, JQ::DataCmdParaSelStick, JQ::DataCmdParaSpoit;
    // The order matters: a case's position is also the index of its custom tool, in both loops
    // below.
    const std::vector<Case> cases = {
        {"magic wand",
         DataCmdParaSelStick::kToolId,
         {{kToleranceEdit, "300"}, {kAntialiasEdit, "9"}, {kRangeExtensionEdit, "7"}},
         {{kToleranceEdit, "10"}, {kAntialiasEdit, "1"}, {kRangeExtensionEdit, "0"}},
         [] {
             // The record holds the tolerance as 256 times the typed number, so 300 reads as
             // 76800, while 9 and 7 read as typed.
             const auto& v = recordOf<DataCmdParaSelStick>()->values;
             return std::vector<int32_t>{v.tolerance, v.antialias, v.rangeExtension};
         },
         {300 * 256, 9, 7}},
        {"paint can",
         DataCmdParaPaint::kToolId,
         {{kToleranceEdit, "256"}, {kAntialiasEdit, "6"}, {kRangeExtensionEdit, "12"}},
         {{kToleranceEdit, "3"}, {kAntialiasEdit, "0"}, {kRangeExtensionEdit, "1"}},
         [] {
             const auto& v = recordOf<DataCmdParaPaint>()->values;
             return std::vector<int32_t>{v.tolerance, v.antialias, v.rangeExtension};
         },
         {256 * 256, 6, 12}},
        {"eyedropper's free range",
         DataCmdParaSpoit::kToolId,
         {{kRangeWidthEdit, "7"}, {kRangeHeightEdit, "9"}},
         {{kRangeWidthEdit, "2"}, {kRangeHeightEdit, "3"}},
         [] {
             // Width and height are not scaled: 7 and 9 read back as 7 and 9.
             const auto& v = recordOf<DataCmdParaSpoit>()->values;
             return std::vector<int32_t>{v.width, v.height};
         },
         {7, 9}},
    };
    ASSERT_TRUE(startProgram());
    for (uint32_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        // Must come before typing, since panelEdit finds a field only while it is visible.
        getCommandPanel().selectTool(c.tool);
        type(c.kept);
        // Compared before the custom tool is made, so a value lost by the option box is not blamed
        // on the custom tool.
        ASSERT_EQ(c.read(), c.want) << "the option box took what was typed";
        addCustomTool(c.what);
        type(c.others);
        ASSERT_NE(c.read(), c.want);
        getCommandPanel().selectTool(2600);
        chooseCustomTool(i);
        EXPECT_EQ(c.read(), c.want) << "the custom tool brought its values back";
    }
    // No custom tool is added after this, so the ones chosen below must come from what the first
    // run left behind.
    stop();
    ASSERT_TRUE(startProgram());
    for (uint32_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(std::string(cases[i].what) + " after a restart");
        getCommandPanel().selectTool(cases[i].tool);
        // Moves the options off the wanted values, whether or not they outlived the restart
        // themselves.
        type(cases[i].others);
        getCommandPanel().selectTool(2600);
        chooseCustomTool(i);
        EXPECT_EQ(cases[i].read(), cases[i].want);
    }
}

}  // namespace
