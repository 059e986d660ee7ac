// The recorder book page offscreen: recording and playing through the row controls and their
// states, the check boxes, drags of recorders and steps, menu 532, the key dialog, the file
// commands through a fake file dialog, and the list written at close against a tiny writer.
#include <unistd.h>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>

#include <gtest/gtest.h>

#include "app/env/dialog_data.h"
#include "document/doc_host.h"
#include "recorder/macro_command_table.h"
#include "recorder/macro_playback.h"
#include "ui/books/macro/ele_macro_key_dlg.h"
#include "ui/books/macro/ele_macro_view.h"
#include "ui/books/macro/macro_messages.h"
#include "ui/books/macro/uzud_ele_macro.h"
#include "ui/controls/combos/key_list_combo_box.h"

namespace {

namespace fs = std::filesystem;
// These two codes reappear as the numbers 101 and 103 in the layout strings of the drop rules
// below.
constexpr int32_t kOpenCode = 101;
constexpr int32_t kSaveCode = 103;

// The recorder file laid out field by field.
struct MacroPageFileBytes {
    std::vector<uint8_t> b;
    // The header is 16 name bytes, then 1 and 0, then zeros up to byte 32, so the first field
    // appended by a test always starts at offset 32.
    MacroPageFileBytes() {
        const char head[16] = {'C', 'o', 'r', 'v', 'a', 'n', 'e', 0, 'v', 'q', 'm', 0, 0, 0, 0, 0};
        b.assign(head, head + 16);
        b.push_back(1);
        b.push_back(0);
        b.resize(32, 0);
    }
    // Appends the value low byte first whatever the host's byte order, so 0x1000 becomes 00 10 00
    // 00. Like the other builders it returns the object, so that a file reads as one chain of
    // calls.
    MacroPageFileBytes& i32(int32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(uint8_t(uint32_t(v) >> (8 * i)));
        return *this;
    }
    MacroPageFileBytes& u8(std::initializer_list<uint8_t> v) {
        b.insert(b.end(), v);
        return *this;
    }
    // The stored length counts the closing NUL, which is the 0 that opens the next byte list: "R"
    // is written as length 2, then 'R', then 0. The caller must append exactly `steps` calls of
    // step() afterwards, as nothing here checks the count.
    MacroPageFileBytes& recorder(std::string_view name, int32_t key, uint8_t expanded,
                                 int32_t steps) {
        i32(0x1000).i32(int32_t(name.size() + 1));
        b.insert(b.end(), name.begin(), name.end());
        u8({0, 1, 1, expanded});
        return i32(key).u8({0, 0, 0}).i32(steps);
    }
    // The first two bytes match the second and third constructor arguments of CMacroCmd, so a step
    // built with (code, false, true, false) is expected as step(0, 1, code).
    MacroPageFileBytes& step(uint8_t showDialog, uint8_t active, int32_t code) {
        return u8({showDialog, active, 0, 0, 0}).i32(0).i32(code).i32(0);
    }
};

// A file that cannot be opened gives an empty vector, so a comparison with expected bytes fails
// instead of throwing.
std::vector<uint8_t> macroPageRead(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Each test gets a fresh page whose steps are played into recording lambdas instead of the real
// program. The tests change the list directly and then call refresh(), since the controls follow
// the current row only after that.
class MacroBookPage : public ::testing::Test {
  protected:
    void SetUp() override {
        // Application steps are logged with their show-dialog flag, document steps with their code
        // alone. Both go into the same vector, so `played` keeps the overall order of playback.
        installMacroDispatcher(kMacroApp,
                               [this](int32_t code, bool show, bool, std::span<uint8_t>) {
                                   played.push_back(code);
                                   dialogsAsked.push_back(show);
                                   // Runs while the step is still being dispatched, which is the
                                   // one moment a test can look at the controls in their playing
                                   // state.
                                   if (duringPlay) duringPlay();
                                   return 1;
                               });
        installMacroDispatcher(kMacroDoc, [this](int32_t code, bool, bool, std::span<uint8_t>) {
            played.push_back(code);
            return 1;
        });
        page = std::make_unique<UZudEleMacro>();
        page->resize(260, 300);
        page->show();
        QApplication::processEvents();
    }
    // The page goes first, while the dispatchers it may play through still exist. Then every kind
    // gets an empty function, because the installed lambdas capture this fixture and would point
    // at a destroyed object once the test is over.
    void TearDown() override {
        page.reset();
        for (int32_t kind = 0; kind < kMacroKindCount; ++kind) installMacroDispatcher(kind, {});
    }
    CEleMacroView& rows() { return page->rows(); }
    MacroBookList& list() { return rows().list(); }
    // The steps are built active and without a dialog. With expanded true each step takes a row of
    // its own below the recorder; with false the recorder takes one row however many steps it has.
    void add(const char* name, std::initializer_list<int32_t> codes, bool expanded = true) {
        auto recorder = std::make_unique<CMacro>();
        recorder->name = name;
        recorder->expanded = expanded ? 1 : 0;
        for (int32_t code : codes)
            recorder->steps.push_back(std::make_unique<CMacroCmd>(code, false, true, false));
        list().recorders.push_back(std::move(recorder));
        rows().refresh();
    }
    // The cast is unchecked, so the id must belong to a push button. Controls 506 and 509 are a
    // line edit and a check box and are cast separately where they are used.
    QPushButton* button(int id) { return static_cast<QPushButton*>(rows().control(id)); }
    // Gives a point in the upper half of a row, counted over the whole list and corrected for
    // scrolling. With rows 37 pixels high and the list at its top, row 3 gives y = 3 * 37 + 10 =
    // 121. The default x lies right of the check boxes, which are hit at x = 8.
    QPoint rowPoint(int32_t number, int x = 120) {
        return {x, (number - rows().topRow()) * CEleMacroView::kRowHeight + 10};
    }

    std::unique_ptr<UZudEleMacro> page;
    std::vector<int32_t> played;
    std::vector<bool> dialogsAsked;  // the show-dialog flag each application step was played with
    // Called for application steps only, once for each one, so a callback that should look just
    // once has to keep its own flag.
    std::function<void()> duringPlay;
};

TEST_F(MacroBookPage, RecordStopAndPlayThroughTheRowControls) {
    add("a", {});
    // A row is a pair of recorder and step index; a step of -1 means the recorder's own row.
    list().current = {0, -1};
    rows().refresh();
    ASSERT_TRUE(button(511)->isVisible());
    EXPECT_FALSE(button(510)->isEnabled()) << "idle: stop greyed";
    QTest::mouseClick(button(511), Qt::LeftButton);
    EXPECT_TRUE(list().recording());
    // Feeds a command in as the program would while recording. Each call adds a step to the
    // recording recorder and makes it current, so two calls lead to row {0, 1}.
    rows().appendCommand(std::make_unique<CMacroCmd>(kOpenCode, false, true, false));
    rows().appendCommand(std::make_unique<CMacroCmd>(kSaveCode, false, true, false));
    // The new step is current: the step row's controls show the recording state.
    EXPECT_EQ(list().current, (MacroBookList::Row{0, 1}));
    EXPECT_TRUE(button(518)->isVisible() && button(518)->isChecked());
    EXPECT_TRUE(button(517)->isEnabled());
    EXPECT_FALSE(button(519)->isEnabled());
    EXPECT_FALSE(button(514)->isEnabled());
    // Button 517 stops the recording from the step row; the recorder's own stop button is 510.
    QTest::mouseClick(button(517), Qt::LeftButton);
    EXPECT_FALSE(list().recording());
    // Recording left the second step current. The play button 512 belongs to the recorder's row,
    // so that row has to be current again before it can be clicked.
    list().current = {0, -1};
    rows().refresh();
    bool playState = false;
    // The playing row is the current step row; look at the recorder row's controls.
    duringPlay = [&] {
        // Moving the current row in the middle of playback must not disturb it: both codes are
        // still expected below, in order.
        list().current = {0, -1};
        rows().refresh();
        playState = true;
        EXPECT_FALSE(button(511)->isEnabled());
        EXPECT_TRUE(button(510)->isEnabled());
        EXPECT_FALSE(button(512)->isEnabled());
        EXPECT_TRUE(button(512)->isChecked());
    };
    // The checks that follow rely on the whole playback having finished by the time the click
    // returns.
    QTest::mouseClick(button(512), Qt::LeftButton);
    EXPECT_EQ(played, (std::vector<int32_t>{kOpenCode, kSaveCode}));
    EXPECT_TRUE(playState);
    EXPECT_TRUE(button(512)->isEnabled()) << "idle again";
}

// Dark pixels where a row's name is written (right of the check boxes, above the controls).
int macroNameInk(const QImage& image, int32_t row) {
    int ink = 0;
    // Row is counted from the top of the image, not of the list. For row 1 with 37-pixel rows the
    // scan covers y = 39 to 55 and x = 26 to 199, which leaves out the check boxes and the lower
    // part of the row.
    for (int y = row * CEleMacroView::kRowHeight + 2; y < row * CEleMacroView::kRowHeight + 19; ++y)
        for (int x = 26; x < 200; ++x) ink += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
    return ink;
}

TEST_F(MacroBookPage, RowsOtherThanTheCurrentShowTheirNames) {
    // "反転" in CP932; no step shows a dialog, so the lower boxes are empty.
    add("a", {kOpenCode}, false);
    // The name is kept as CP932 bytes, written as escapes so that the encoding of this source
    // cannot change them. It must be decoded when painted to leave ink in the row.
    add("\x94\xbd\x93\x5d", {kOpenCode}, false);
    list().current = {0, -1};
    rows().refresh();
    const QImage idle = rows().grab().toImage();
    EXPECT_GT(macroNameInk(idle, 1), 20) << "the name of the row below the current one";
    // With the second recorder current, the first row loses its controls and has to paint its name
    // again. One small letter leaves little ink, hence the lower threshold.
    list().current = {1, -1};
    rows().refresh();
    EXPECT_GT(macroNameInk(rows().grab().toImage(), 0), 5) << "the first row's name";
}

// Playback and recording make each step current; a collapsed recorder has no step rows, so its
// own row keeps the controls: stop while recording, play again from the first step afterwards.
TEST_F(MacroBookPage, ACollapsedRecorderKeepsItsControlsWhilePlayingAndRecording) {
    add("a", {kOpenCode, kSaveCode}, false);
    add("b", {}, false);
    list().current = {0, -1};
    rows().refresh();
    bool looked = false;
    duringPlay = [&] {
        // The recorder has two steps, so the callback runs twice in each playback; only the first
        // call makes the checks.
        if (looked) return;
        looked = true;
        EXPECT_TRUE(button(510)->isVisible() && button(510)->isEnabled());
        EXPECT_TRUE(button(512)->isVisible() && button(512)->isChecked());
    };
    QTest::mouseClick(button(512), Qt::LeftButton);
    EXPECT_TRUE(looked);
    // The loop relies on the control ids of the recorder's row being consecutive from the name
    // edit to the play button.
    for (int id = CEleMacroView::kNameEdit; id <= CEleMacroView::kPlayRecorder; ++id)
        EXPECT_TRUE(rows().control(id)->isVisible()) << id;
    EXPECT_EQ(static_cast<QLineEdit*>(rows().control(506))->text(), QStringLiteral("a"));
    EXPECT_GT(macroNameInk(rows().grab().toImage(), 1), 5) << "the row below keeps its name";
    // Playing made the last step current. The second click must start again from the first step,
    // so the log holds the pair of codes twice.
    QTest::mouseClick(button(512), Qt::LeftButton);
    EXPECT_EQ(played, (std::vector<int32_t>{kOpenCode, kSaveCode, kOpenCode, kSaveCode}));

    // Recording into a recorder that already has steps keeps them: the two old ones and the new
    // one make three.
    QTest::mouseClick(button(511), Qt::LeftButton);
    rows().appendCommand(std::make_unique<CMacroCmd>(kOpenCode, false, true, false));
    EXPECT_EQ(list().recorders[0]->steps.size(), 3u) << "recorded at the end";
    ASSERT_TRUE(button(510)->isVisible());
    EXPECT_TRUE(button(510)->isEnabled());
    QTest::mouseClick(button(510), Qt::LeftButton);
    EXPECT_FALSE(list().recording());
}

TEST_F(MacroBookPage, NameEditAndMenuCheckBoxChangeTheRecorder) {
    add("a", {});
    list().current = {0, -1};
    rows().refresh();
    auto* edit = static_cast<QLineEdit*>(rows().control(506));
    edit->clear();
    // The name is checked straight after typing, so each change of the text has to reach the
    // recorder without Enter or a loss of focus.
    QTest::keyClicks(edit, "Night");
    EXPECT_EQ(list().recorders[0]->name, "Night");
    static_cast<QCheckBox*>(rows().control(509))->click();
    EXPECT_EQ(list().recorders[0]->inMenu, 1);
}

TEST_F(MacroBookPage, CheckBoxesOfTheLeftColumn) {
    add("a", {kOpenCode, kSaveCode});
    // Row 0 is the recorder, so step 0 is row 1. The left column has two boxes in each row: y = 10
    // hits the upper one and y = 25 the lower.
    QTest::mouseClick(&rows(), Qt::LeftButton, {}, rowPoint(1, 8));  // step 0's active box
    EXPECT_FALSE(list().recorders[0]->steps[0]->active());
    QTest::mouseClick(&rows(), Qt::LeftButton, {},
                      QPoint(8, CEleMacroView::kRowHeight + 25));  // its dialog box
    EXPECT_TRUE(list().recorders[0]->steps[0]->showDialog());
    // At this point step 0 is inactive and step 1 still active. From this mixed state the
    // recorder's box switches every step off.
    QTest::mouseClick(&rows(), Qt::LeftButton, {}, rowPoint(0, 8));  // the recorder's active box
    EXPECT_FALSE(MacroBookList::anyActive(*list().recorders[0]));
}

// A recorded step asks for its dialog again at playback until the lower box clears it; the
// recorder's lower box sets or clears it for every step that has a dialog.
TEST_F(MacroBookPage, TheLowerBoxesDecideWhetherPlaybackShowsTheDialogs) {
    add("a", {}, false);
    list().current = {0, -1};
    rows().refresh();
    QTest::mouseClick(button(511), Qt::LeftButton);
    // The second argument gives the step a dialog, which is what lets the recorder's lower box act
    // on it.
    rows().appendCommand(std::make_unique<CMacroCmd>(kOpenCode, true, true, false));
    QTest::mouseClick(button(510), Qt::LeftButton);
    QTest::mouseClick(button(512), Qt::LeftButton);
    // The step is played three times: as recorded, after this click cleared the flag, and after a
    // second click set it again. That gives true, false, true.
    QTest::mouseClick(&rows(), Qt::LeftButton, {}, QPoint(8, 25));  // the recorder's lower box
    QTest::mouseClick(button(512), Qt::LeftButton);
    QTest::mouseClick(&rows(), Qt::LeftButton, {}, QPoint(8, 25));
    QTest::mouseClick(button(512), Qt::LeftButton);
    EXPECT_EQ(played, (std::vector<int32_t>{kOpenCode, kOpenCode, kOpenCode}));
    EXPECT_EQ(dialogsAsked, (std::vector<bool>{true, false, true}));
}

TEST_F(MacroBookPage, DragsMoveRecordersAndSteps) {
    add("a", {}, false);
    add("b", {}, false);
    // The rows are now a(0), b(1), c(2) and the two steps of c at 3 and 4, so row 4 is the last
    // step of the list.
    add("c", {kOpenCode, kSaveCode});
    // Recorder "a" dropped in the lower half of "c"'s last step: after "c".
    QTest::mousePress(&rows(), Qt::LeftButton, {}, rowPoint(0));
    QTest::mouseMove(&rows(), QPoint(120, 4 * CEleMacroView::kRowHeight + 30));
    // The drop bar has a position only while a drag has a valid target; -1 means there is none,
    // which is also the state after the release.
    EXPECT_GE(rows().dropBarY(), 0);
    QTest::mouseRelease(&rows(), Qt::LeftButton, {},
                        QPoint(120, 4 * CEleMacroView::kRowHeight + 30));
    ASSERT_EQ(list().recorders.size(), 3u);
    EXPECT_EQ(list().recorders[0]->name, "b");
    EXPECT_EQ(list().recorders[2]->name, "a");
    EXPECT_EQ(rows().dropBarY(), -1);
    // "c" is now recorder 1, its steps rows 2 and 3: the second step before the first.
    QTest::mousePress(&rows(), Qt::LeftButton, {}, rowPoint(3));
    // An offset of 4 lies in the upper half of row 2, which asks for a place before that row; the
    // lower half asks for a place after it.
    QTest::mouseMove(&rows(), QPoint(120, 2 * CEleMacroView::kRowHeight + 4));
    QTest::mouseRelease(&rows(), Qt::LeftButton, {},
                        QPoint(120, 2 * CEleMacroView::kRowHeight + 4));
    const auto& steps = list().recorders[1]->steps;
    EXPECT_EQ(steps[0]->command()->getCode(), kSaveCode);
    EXPECT_EQ(steps[1]->command()->getCode(), kOpenCode);
    // A click without movement selects.
    QTest::mouseClick(&rows(), Qt::LeftButton, {}, rowPoint(0));
    EXPECT_EQ(list().current, (MacroBookList::Row{0, -1}));
}

// The drop rules over a list with a collapsed recorder, an expanded one with steps, an expanded
// empty one and a collapsed last one: rows a(0) b(1) b0(2) b1(3) c(4) d(5).
TEST_F(MacroBookPage, DropRulesAtTheBordersOfRecorders) {
    // The two offsets fall on either side of the middle of a 37-pixel row.
    constexpr int kUpper = 4, kLower = 30, kPastEnd = -1;
    const struct {
        int32_t from;  // the dragged row
        int32_t onto;  // the row under the cursor (kPastEnd: below the last row)
        int offset;    // y within that row
        // An upper-half drop puts the bar at the top of the row, a lower-half drop 34 pixels below
        // it: after row 5 that is 5 * 37 + 34 = 219. A drop below the last row shows the same bar
        // as one after it.
        int32_t barY;  // -1: refused, nothing moves
        // The whole list as text: each recorder's name and a colon, then its step codes with
        // commas. "c:" is a recorder without steps. For a refused drop this is the starting
        // layout.
        const char* after;
        const char* why;
    } cases[] = {
        {0, 5, kLower, 5 * 37 + 34, "b:101,103 c: d:101 a:101,103", "recorder to the end"},
        {0, 2, kUpper, -1, "a:101,103 b:101,103 c: d:101", "recorder between steps"},
        {0, 3, kLower, 3 * 37 + 34, "b:101,103 a:101,103 c: d:101",
         "recorder after an expanded recorder's last step: before the next"},
        {5, 0, kUpper, 0, "d:101 a:101,103 b:101,103 c:", "recorder to the top"},
        {1, 0, kLower, -1, "a:101,103 b:101,103 c: d:101", "next to itself"},
        {1, 4, kUpper, -1, "a:101,103 b:101,103 c: d:101", "after its own last step"},
        {3, 2, kUpper, 2 * 37, "a:101,103 b:103,101 c: d:101",
         "step under its expanded recorder's row"},
        {2, 4, kLower, 4 * 37 + 34, "a:101,103 b:103 c:101 d:101", "step into an empty expanded"},
        {2, 0, kUpper, -1, "a:101,103 b:101,103 c: d:101", "step above every recorder"},
        {2, 0, kLower, -1, "a:101,103 b:101,103 c: d:101", "step under a collapsed recorder"},
        {2, kPastEnd, 10, 5 * 37 + 34, "a:101,103 b:103 c: d:101,101",
         "step after the last step of the collapsed last recorder"},
        {2, 4, kUpper, 4 * 37, "a:101,103 b:103,101 c: d:101", "step after a recorder's last"},
        {3, 3, kLower, -1, "a:101,103 b:101,103 c: d:101", "step onto itself"},
    };
    // Each case starts from a rebuilt list, so no result depends on the case before it.
    for (const auto& c : cases) {
        list().clear();
        add("a", {kOpenCode, kSaveCode}, false);
        add("b", {kOpenCode, kSaveCode});
        add("c", {});
        add("d", {kOpenCode}, false);
        // With the first row at the top, the row numbers in the table can be turned into pixels
        // without a scroll correction.
        rows().setTopRow(0);
        // Four recorders and the two steps of "b" make six rows; the steps of the collapsed "a"
        // and "d" have none.
        ASSERT_EQ(list().rowCount(), 6);
        // Past the end stands for row 6, the first one without content, so the point is y = 6 * 37
        // + 10 = 232.
        const QPoint target(
            120, (c.onto == kPastEnd ? 6 : c.onto) * CEleMacroView::kRowHeight + c.offset);
        QTest::mousePress(&rows(), Qt::LeftButton, {}, rowPoint(c.from));
        QTest::mouseMove(&rows(), target);
        EXPECT_EQ(rows().dropBarY(), c.barY) << c.why;
        // The button is released for refused drops as well, to show that the list then stays as it
        // was.
        QTest::mouseRelease(&rows(), Qt::LeftButton, {}, target);
        std::string layout;
        for (const auto& recorder : list().recorders) {
            layout += (layout.empty() ? "" : " ") + recorder->name + ":";
            for (size_t i = 0; i < recorder->steps.size(); ++i)
                layout += (i ? "," : "") + std::to_string(recorder->steps[i]->command()->getCode());
        }
        EXPECT_EQ(layout, c.after) << c.why;
    }
}

TEST_F(MacroBookPage, MenuEnablingOfTheTitleAndContextMenus) {
    // Builds a new menu at each call, since the enabled states are expected to follow the page's
    // state at the time of building. The action's object name holds the command id as decimal
    // text.
    auto enabled = [this](bool titleMenu) {
        std::map<int, bool> states;
        std::unique_ptr<QMenu> menu = page->buildMenu(titleMenu);
        for (QAction* action : menu->actions())
            if (!action->isSeparator()) states[action->objectName().toInt()] = action->isEnabled();
        return states;
    };
    std::map<int, bool> idle = enabled(true);
    EXPECT_EQ(idle.size(), 13u);
    EXPECT_TRUE(idle[34501]);
    EXPECT_FALSE(idle[34502]) << "empty list";
    EXPECT_FALSE(idle[34504]);
    EXPECT_FALSE(idle[35127]) << "not recording";
    // A click on an empty list must be harmless; there is no row to select.
    QTest::mouseClick(&rows(), Qt::LeftButton);  // nothing there
    // A new recorder starts recording at once, without a click on the record button.
    page->runCommand(kMacroNewRecorder);
    EXPECT_TRUE(list().recording());
    std::map<int, bool> recording = enabled(true);
    for (int id = 34501; id <= 34510; ++id) EXPECT_FALSE(recording[id]) << id;
    EXPECT_FALSE(recording[35127]) << "no tool-state source in this page";
    // Recording a tool's state needs both a running recording and this source of state bytes.
    // Either one missing leaves the command greyed, as the two earlier checks of 35127 show.
    page->toolStateBlock = [](uint32_t) { return std::optional<std::vector<uint8_t>>({1, 2}); };
    EXPECT_TRUE(enabled(true)[35128]);
    EXPECT_EQ(page->runCommand(kMacroRecordBrushOption), 1);
    // Nothing else was recorded since the new recorder was made, so the brush option command is
    // its first step.
    EXPECT_EQ(list().recorders[0]->steps[0]->command()->getCode(), 1511);
}

TEST_F(MacroBookPage, KeyDialogListsFreeKeysWithTheCurrentSelected) {
    MacroBookList keys;
    keys.recorders.push_back(std::make_unique<CMacro>());
    keys.recorders.back()->key = 114;  // F3
    keys.recorders.push_back(std::make_unique<CMacro>());
    keys.recorders.back()->key = 113;  // F2, without Shift
    // Argument 0 leaves the first recorder's own key out of the used ones, so F3 stays on offer
    // for it while F2, held by the second, is missing. Index 2 is F3 in the full numbering where 0
    // means no key, although F3 is item 1 in this shortened list.
    CEleMacroKeyDlg dialog(nullptr, 2, false, keys.usedKeys(0));
    QComboBox& list = dialog.keyList();
    ASSERT_GE(list.count(), 3);
    EXPECT_EQ(list.itemText(0), QString::fromUtf8("なし"));
    EXPECT_EQ(list.itemText(1), QStringLiteral("F3"));
    EXPECT_EQ(list.itemText(2), QStringLiteral("F4"));
    EXPECT_EQ(list.currentText(), QStringLiteral("F3"));
    // Used keys count together with their Shift state. Switching it refills the list and drops the
    // selection back to the entry for no key; the 12 entries are that one and eleven keys.
    dialog.shiftBox().click();
    EXPECT_EQ(list.currentIndex(), 0);
    EXPECT_EQ(dialog.keyIndex(), 0);
    EXPECT_EQ(list.count(), 12) << "with Shift every key is free";
    // A stale key from a file opens on "なし".
    CEleMacroKeyDlg stale(nullptr, 1, false, keys.usedKeys(0));
    EXPECT_EQ(stale.keyList().currentText(), QString::fromUtf8("なし"));
}

TEST_F(MacroBookPage, LoadSaveAndReplaceThroughTheFileDialog) {
    const fs::path folder =
        fs::temp_directory_path() / ("macro_page_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    add("a", {kOpenCode});
    QString next;
    // Takes the place of the file dialog and returns whatever `next` holds at that moment; an
    // empty string means the user cancelled.
    rows().chooseFile = [&next](bool, const QString&, const QString&) { return next; };
    next = QString::fromStdString((folder / "Two.VQM").string());
    EXPECT_EQ(page->runCommand(kMacroSave), 1);
    // A file command remembers the folder of the chosen file, without the file name.
    EXPECT_EQ(rows().folder.toStdString(), folder.string());
    // Loading adds to the list, so the saved recorder appears a second time; replacing empties the
    // list first and ends with one.
    page->runCommand(kMacroLoad);
    EXPECT_EQ(list().recorders.size(), 2u);
    page->runCommand(kMacroReplace);
    EXPECT_EQ(list().recorders.size(), 1u);
    next.clear();
    // The file has to be chosen before the list is emptied, or a cancel would lose the recorders.
    page->runCommand(kMacroReplace);
    EXPECT_EQ(list().recorders.size(), 1u) << "cancelled: nothing deleted";
    fs::remove_all(folder);
}

TEST_F(MacroBookPage, TheListIsWrittenBackAtClose) {
    const fs::path folder =
        fs::temp_directory_path() / ("macro_close_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    {
        UZudEleMacro closing;
        // Neither file exists yet, which has to give an empty list rather than an error.
        closing.rows().openStore(folder / "Recorder.dat", folder / "Recorder.ini");
        EXPECT_TRUE(closing.rows().list().recorders.empty());
        auto recorder = std::make_unique<CMacro>();
        recorder->name = "R";
        recorder->key = 116;
        recorder->steps.push_back(std::make_unique<CMacroCmd>(kSaveCode, false, true, false));
        // Nothing is saved explicitly: the end of this block destroys the page, and that is what
        // writes the file read below.
        closing.rows().list().recorders.push_back(std::move(recorder));
    }
    MacroPageFileBytes want;
    // One recorder with one step: 32 header bytes, 4 for the count, 24 for the recorder and 17 for
    // the step, 77 in all.
    want.i32(1).recorder("R", 116, 1, 1).step(0, 1, kSaveCode);
    EXPECT_EQ(macroPageRead(folder / "Recorder.dat"), want.b);
    fs::remove_all(folder);
}

}  // namespace

namespace {

// Presses the dialog's button with the id once the dialog shows.
void macroPressLater(int buttonId) {
    // Must be called before the modal dialog is opened, because that call blocks. The timer then
    // fires inside the dialog's own event loop, where the dialog is already visible and can be
    // clicked.
    QTimer::singleShot(0, [buttonId] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QDialog*>(top); dialog && dialog->isVisible())
                for (auto* button : dialog->findChildren<QPushButton*>())
                    if (button->objectName() == QString::number(buttonId)) button->click();
    });
}

TEST(MacroMessages, PutMessageAnswersAndTheStopOnlyForm) {
    // Installs the real dialogs into hooks shared by the whole process, so the test empties them
    // again at its end.
    installMacroMessageDialogs(nullptr);
    CMacroCmd step(kSaveCode, false, true, false);
    step.setMessage("Hello");
    macroPressLater(1);
    EXPECT_EQ(macroMessageHooks().putMessage(step), MacroMessageAnswer::proceed);
    macroPressLater(2);
    EXPECT_EQ(macroMessageHooks().putMessage(step), MacroMessageAnswer::stop);
    // This form is never shown here; it is only built to check that the stop button is its single
    // one.
    CMacroPutMessage2 stopOnly(nullptr, QStringLiteral("x"));
    EXPECT_EQ(stopOnly.findChildren<QPushButton*>().size(), 1);
    EXPECT_EQ(stopOnly.findChildren<QPushButton*>()[0]->text(), QString::fromUtf8("停止"));
    macroMessageHooks() = {};
}

// Every way the shown message can end, and what the step then does.
TEST(MacroMessages, EveryWayOfEndingTheContinueForm) {
    installMacroMessageDialogs(nullptr);
    CMacroCmd step(kSaveCode, false, true, false);
    step.setMessage("Hello");
    const struct {
        // Ends the shown dialog in one particular way. Button 1 continues, button 2 stops, and a
        // result that is neither, such as 7, gives the third answer.
        std::function<void(QDialog&)> end;
        MacroMessageAnswer answer;
        const char* why;
    } cases[] = {
        {[](QDialog& d) { d.findChild<QPushButton*>("1")->click(); }, MacroMessageAnswer::proceed,
         "続行"},
        {[](QDialog& d) { d.findChild<QPushButton*>("2")->click(); }, MacroMessageAnswer::stop,
         "停止"},
        {[](QDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }, MacroMessageAnswer::stop,
         "Esc is Cancel"},
        {[](QDialog& d) { d.close(); }, MacroMessageAnswer::stop, "the close box is Cancel"},
        {[](QDialog& d) { d.done(7); }, MacroMessageAnswer::closed, "another end skips the step"},
    };
    for (const auto& c : cases) {
        // Holding the case by reference is sound because putMessage does not return until the
        // dialog has ended, within the same pass of the loop.
        QTimer::singleShot(0, [&c] {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* dialog = dynamic_cast<CMacroPutMessage*>(top);
                    dialog && dialog->isVisible())
                    c.end(*dialog);
        });
        EXPECT_EQ(macroMessageHooks().putMessage(step), c.answer) << c.why;
    }
    // The stop-only form's close box is its one button.
    CMacroPutMessage2 stopOnly(nullptr, QStringLiteral("x"));
    // Queued before exec() for the same reason as above; closing must give result 2, the same as
    // pressing stop.
    QTimer::singleShot(0, [&stopOnly] { stopOnly.close(); });
    stopOnly.exec();
    EXPECT_EQ(stopOnly.result, 2);
    macroMessageHooks() = {};
}

TEST(MacroMessages, GetMessageEditsTheTextAndContinueFlag) {
    CMacroCmd step(kSaveCode, false, true, false);
    QTimer::singleShot(0, [] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* dialog = dynamic_cast<CMacroGetMessage*>(top);
                dialog && dialog->isVisible()) {
                dialog->textEdit().setText(QStringLiteral("Stop here"));
                dialog->continueBox().setChecked(true);
                // Accepting is what carries the edited text and the flag over into the step, and
                // what makes edit() return true.
                dialog->accept();
            }
    });
    EXPECT_TRUE(CMacroGetMessage::edit(nullptr, step));
    EXPECT_EQ(step.getMessage(), "Stop here");
    EXPECT_TRUE(step.continueAllowed());
    CMacroGetMessage longText(nullptr, QString(150, QChar('a')), false);
    // The edit keeps at most 100 characters, so the 150 given are cut even when set by the
    // program.
    EXPECT_EQ(longText.textEdit().text().size(), 100);
}

}  // namespace

namespace {

TEST(MacroBookFolder, RememberedFolderIsKeptUnderTheTemplateAsA260ByteBlock) {
    // Static, so the function below can return its address without a capture. It outlives a single
    // run of the test, hence the clearing before use.
    static DialogDataList store;
    store.clearDialogData();
    docHost().dialogData = [] { return &store; };
    {
        UZudEleMacro page;
        EXPECT_TRUE(page.rows().folder.endsWith(QStringLiteral("/"))) << "starts on Env/";
        // The page stores its folder when it is destroyed at the end of this block, and the next
        // page reads it when it is built.
        page.rows().folder = QStringLiteral("/tmp/recorders");
    }
    // The span does not own its bytes, so it is read here before another page or setDialogData can
    // change the store.
    const std::span<const uint8_t> block = store.findDialogData(UZudEleMacro::kTemplateId);
    ASSERT_EQ(block.size(), 260u);
    // The string ends at the first NUL: 14 characters of path, in a block that keeps its full 260
    // bytes.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(block.data())), "/tmp/recorders");
    {
        UZudEleMacro page;
        EXPECT_EQ(page.rows().folder, QStringLiteral("/tmp/recorders"));
    }
    // A block without its NUL is not used.
    store.setDialogData(UZudEleMacro::kTemplateId, std::vector<uint8_t>(260, 'a'));
    {
        UZudEleMacro page;
        EXPECT_NE(page.rows().folder, QString(260, QChar('a')));
        page.rows().folder.clear();
    }
    // The host is shared by the whole process, so the hook is taken out again for the tests that
    // follow.
    docHost().dialogData = nullptr;
}

}  // namespace
