// The recorder book's list without its window: recording into a target, playback with its
// messages and skips, keys, the menu's enabling, editing and drags, as tables where they fit.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recorder/macro_book_list.h"
#include "recorder/macro_command_table.h"
#include "recorder/macro_playback.h"
#include "recorder/macro_step_play.h"

namespace {

// Drives a MacroBookList directly, with macro dispatchers and message hooks standing in for the
// application. The fixture's dispatchers log each code they receive in `played` and return
// `answer`, so a test sets up recorders with add(), places `current`, calls the list and compares
// the log, the step codes and the new row. A Row is a recorder index and a step index, where step
// -1 means the recorder's own row. Dispatchers and hooks outlive a test, so TearDown() clears
// them.
constexpr int32_t kOpen = 101;    // application step, has a dialog
constexpr int32_t kSave = 103;    // document step, no dialog
constexpr int32_t kSaveAs = 104;  // document step

// Every played step lands in `played`; a dispatcher answers `answer`.
class MacroBookListTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Both kinds share one log, which keeps application and document steps in the order they
        // were played.
        for (int32_t kind : {kMacroApp, kMacroDoc})
            installMacroDispatcher(kind, [this](int32_t code, bool, bool, std::span<uint8_t>) {
                played.push_back(code);
                return answer;
            });
        list.recordingChanged = [this](bool on) { frameFlag = on; };
    }
    void TearDown() override {
        // The installed lambdas hold `this`; left in place they would point to a fixture that no
        // longer exists. Covering all kinds also removes what a test installed itself.
        for (int32_t kind = 0; kind < kMacroKindCount; ++kind) installMacroDispatcher(kind, {});
        macroMessageHooks() = {};
    }

    // The second flag makes the step active: MessageAnswersDecideTheStep passes false there and
    // the step is passed over.
    static std::unique_ptr<CMacroCmd> step(int32_t code) {
        return std::make_unique<CMacroCmd>(code, false, true, false);
    }
    // A recorder named `name` with the steps.
    CMacro& add(const std::string& name, std::initializer_list<int32_t> codes) {
        auto recorder = std::make_unique<CMacro>();
        recorder->name = name;
        for (int32_t code : codes) recorder->steps.push_back(step(code));
        list.recorders.push_back(std::move(recorder));
        // The recorder is owned through a pointer, so this reference stays good when later calls
        // make the vector grow.
        return *list.recorders.back();
    }
    std::vector<int32_t> codesOf(const CMacro& recorder) const {
        std::vector<int32_t> codes;
        for (const auto& s : recorder.steps) codes.push_back(s->command()->getCode());
        return codes;
    }

    MacroBookList list;
    std::vector<int32_t> played;
    int answer = kMacroPlayDone;
    bool frameFlag = false;
};

// newRecorder() both creates the recorder and starts recording into it. Each appended step becomes
// the current row, so after two steps `current` is step 1. Stopping takes the target away, and a
// further append answers 0.
TEST_F(MacroBookListTest, ANewRecorderRecordsAtOnce) {
    list.newRecorder();
    EXPECT_TRUE(frameFlag);
    EXPECT_EQ(list.state(), MacroBookState::recording);
    ASSERT_EQ(list.appendCommand(step(kSave)), 1);
    ASSERT_EQ(list.appendCommand(step(kOpen)), 1);
    EXPECT_EQ(codesOf(*list.recorders[0]), (std::vector<int32_t>{kSave, kOpen}));
    EXPECT_EQ(list.current, (MacroBookList::Row{0, 1}));
    list.stopRecording();
    EXPECT_FALSE(frameFlag);
    EXPECT_EQ(list.appendCommand(step(kSave)), 0) << "no target once stopped";
}

// Each step goes in after the one before it, not at a fixed place: starting at step 0, the three
// land at 1, 2 and 3 and `current` follows to 3. Inserting after step 0 each time would reverse
// them.
TEST_F(MacroBookListTest, RecordingFromAStepInsertsInOrder) {
    add("a", {1, 2, 3});
    list.current = {0, 0};
    list.startRecording();
    for (int32_t code : {kOpen, kSave, kSaveAs}) ASSERT_EQ(list.appendCommand(step(code)), 1);
    EXPECT_EQ(codesOf(*list.recorders[0]), (std::vector<int32_t>{1, kOpen, kSave, kSaveAs, 2, 3}));
    EXPECT_EQ(list.current, (MacroBookList::Row{0, 3}));
}

// Two ways to lack a target: nothing is being recorded, or the recorder being recorded into has
// gone. The second is forced by clearing the vector directly, which leaves the list's recording
// state behind.
TEST_F(MacroBookListTest, AppendRefusesWithoutAValidTarget) {
    EXPECT_EQ(list.appendCommand(step(kSave)), 0) << "empty list";
    add("a", {1});
    list.current = {0, 0};
    list.startRecording();
    list.recorders.clear();
    EXPECT_EQ(list.appendCommand(step(kSave)), 0) << "target gone";
}

// The first two recorders share key 116, and the earlier one wins. The third has the same key with
// shift, so it is a separate combination and answers to playByKey(116, true) alone.
TEST_F(MacroBookListTest, KeysPlayTheFirstMatchAndNothingWhileRecording) {
    CMacro& first = add("first", {kOpen});
    first.key = 116;
    CMacro& second = add("second", {kSave});
    second.key = 116;
    CMacro& shifted = add("shifted", {kSaveAs});
    shifted.key = 116;
    shifted.shift = 1;
    list.playByKey(116, false);
    EXPECT_EQ(played, (std::vector<int32_t>{kOpen}));
    list.playByKey(116, true);
    EXPECT_EQ(played, (std::vector<int32_t>{kOpen, kSaveAs}));
    list.current = {1, -1};
    list.startRecording();
    list.playByKey(116, false);
    list.playByMenuIndex(35911);
    EXPECT_EQ(played.size(), 2u) << "function keys and the menu play nothing while recording";
}

TEST_F(MacroBookListTest, MenuIndexCountsOnlyRecordersInTheMenu) {
    add("a", {kOpen});
    add("b", {kSave}).inMenu = 1;
    add("c", {kSaveAs}).inMenu = 1;
    // Menu ids start at 35911 and pass over "a", which is not in the menu: 35911 is "b" and 35912
    // is "c". The ids on either side, 35910 and 35913, match no recorder and play nothing.
    list.playByMenuIndex(35912);
    list.playByMenuIndex(35910);
    list.playByMenuIndex(35913);
    EXPECT_EQ(played, (std::vector<int32_t>{kSaveAs}));
}

// ignoreOpen leaves out kOpen; ignoreSave leaves out both kSave and kSaveAs. Skipped steps do not
// count as a failure: with both flags set nothing is played and the result is still 1.
TEST_F(MacroBookListTest, PlaybackSkipsOpenAndSaveForABatch) {
    add("a", {kOpen, kSave, kSaveAs, kOpen});
    struct Case {
        bool ignoreOpen, ignoreSave;
        std::vector<int32_t> want;
    };
    const Case cases[] = {
        {false, false, {kOpen, kSave, kSaveAs, kOpen}},
        {true, false, {kSave, kSaveAs}},
        {false, true, {kOpen, kOpen}},
        {true, true, {}},
    };
    for (const Case& c : cases) {
        played.clear();
        // Playback starts from the current row, so each case puts it back on the recorder row.
        list.current = {0, -1};
        EXPECT_EQ(list.playRecorder(c.ignoreOpen, c.ignoreSave), 1);
        EXPECT_EQ(played, c.want) << c.ignoreOpen << c.ignoreSave;
        EXPECT_FALSE(list.playing());
    }
}

// The dispatcher logs a step before it answers, so the step that stops playback is in `played`
// while the ones after it are not.
TEST_F(MacroBookListTest, PlaybackStopsOnAnswerOtherThanDoneAndOnShiftEsc) {
    add("a", {kOpen, kSave, kSaveAs});
    answer = kMacroPlayNotApplicable;
    list.current = {0, -1};
    EXPECT_EQ(list.playRecorder(false, false), 0);
    EXPECT_EQ(played, (std::vector<int32_t>{kOpen}));
    answer = kMacroPlayDone;
    played.clear();
    int polls = 0;
    // The first poll answers false and the second true, by which time one step has run. The lambda
    // refers to a local counter, and the hook is removed before the last check.
    list.stopKeysHeld = [&polls] { return ++polls == 2; };
    list.current = {0, -1};
    EXPECT_EQ(list.playRecorder(false, false), 0);
    EXPECT_EQ(played, (std::vector<int32_t>{kOpen}));
    list.stopKeysHeld = nullptr;
    // Step 5 of a recorder with three steps: playback answers 0 instead of reading past the end.
    list.current = {0, 5};
    EXPECT_EQ(list.playRecorder(false, false), 0) << "current step beyond the steps";
}

// Starting on step 1 plays that step without its message and shows the one of step 2, hence one
// message for two commands. Step 0 lies before the start and is not played.
TEST_F(MacroBookListTest, MessagesShowExceptOnTheStartingStep) {
    CMacro& recorder = add("a", {kOpen, kSave, kSaveAs});
    for (auto& s : recorder.steps) {
        s->setFlagMessage(true);
        // Without this flag a step with a message stops playback after showing it, as the
        // message-only case of the next test checks.
        s->setFlagContinue(true);
        s->setMessage("msg");
    }
    int shown = 0;
    macroMessageHooks().putMessage = [&shown](const CMacroCmd&) {
        ++shown;
        return MacroMessageAnswer::proceed;
    };
    list.current = {0, 1};
    EXPECT_EQ(list.playRecorder(false, false), 1);
    EXPECT_EQ(shown, 1) << "the start step skips its own message";
    EXPECT_EQ(played, (std::vector<int32_t>{kSave, kSaveAs}));
}

// wantPlay is what play() returns, where 1 lets playback go on and 0 stops it; wantRun says
// whether the command reached the dispatcher. The two differ for a closed message: the command is
// skipped, yet playback continues.
TEST_F(MacroBookListTest, MessageAnswersDecideTheStep) {
    struct Case {
        bool continueAllowed;
        std::string text;
        MacroMessageAnswer answer;
        int wantPlay;
        int wantShown;
        bool wantRun;
        const char* why;
    };
    const Case cases[] = {
        {true, "go", MacroMessageAnswer::proceed, 1, 1, true, "続行 runs the command"},
        {true, "go", MacroMessageAnswer::stop, 0, 1, false, "停止 stops"},
        {true, "go", MacroMessageAnswer::closed, 1, 1, false, "closed: skipped, goes on"},
        {true, "", MacroMessageAnswer::proceed, 0, 0, false, "empty text stops silently"},
        {false, "only", MacroMessageAnswer::proceed, 0, 1, false, "message-only step stops"},
    };
    for (const Case& c : cases) {
        played.clear();
        int shown = 0;
        macroMessageHooks().putMessage = [&](const CMacroCmd&) {
            ++shown;
            return c.answer;
        };
        // Both hooks raise the same counter, since a step that may not continue can show its text
        // through this one.
        macroMessageHooks().putMessageStop = [&](const CMacroCmd&) { ++shown; };
        CMacroCmd s(kOpen, false, true, false);
        s.setFlagMessage(true);
        s.setFlagContinue(c.continueAllowed);
        s.setMessage(c.text);
        EXPECT_EQ(s.play(false), c.wantPlay) << c.why;
        EXPECT_EQ(shown, c.wantShown) << c.why;
        EXPECT_EQ(!played.empty(), c.wantRun) << c.why;
    }
    // An inactive step reports done without reaching the dispatcher. `played` is still empty here
    // because the last case of the table runs no command.
    CMacroCmd inactive(kOpen, false, false, false);
    EXPECT_EQ(inactive.play(false), kMacroPlayDone);
    EXPECT_TRUE(played.empty());
}

// The dispatcher installed here notes its two flags and overwrites the first parameter byte.
// Reconfiguring must pass true for both, and the 42 must then be found in the command's own
// parameters, which started as a copy of {1, 2}.
TEST_F(MacroBookListTest, ReconfigureRunsWithDialogAndWritesBack) {
    std::vector<std::pair<bool, bool>> flags;
    installMacroDispatcher(kMacroApp, [&](int32_t, bool show, bool back, std::span<uint8_t> p) {
        flags.emplace_back(show, back);
        if (!p.empty()) p[0] = 42;
        return 1;
    });
    CMacroCmd withDialog(kOpen, false, true, false);
    const uint8_t block[] = {1, 2};
    withDialog.command()->setParam(block, 2);
    EXPECT_EQ(withDialog.reconfigure(), 1);
    EXPECT_EQ(flags, (std::vector<std::pair<bool, bool>>{{true, true}}));
    EXPECT_EQ(withDialog.command()->params()[0], 42);
    std::string message;
    macroMessageHooks().showMessage = [&message](const char* text) { message = text; };
    // A save step has no dialog, so it answers "not applicable" and the reason goes to the message
    // hook.
    CMacroCmd noDialog(kSave, false, true, false);
    EXPECT_EQ(noDialog.reconfigure(), kMacroPlayNotApplicable);
    EXPECT_EQ(message, "このトラックは再設定できません");
}

TEST_F(MacroBookListTest, KeyListLeavesOutUsedKeysAndKeysFromFiles) {
    add("f3", {}).key = 114;
    add("f2", {}).key = 113;
    add("bad", {}).key = 200;  // a file's key outside F2..F12
    add("sf4", {}).key = 115;
    list.recorders.back()->shift = 1;
    // Asked on behalf of recorder 0, whose own key 114 is therefore still offered as F3, while
    // 113, held by another recorder, is left out. The key 200 matches no entry and has no effect.
    const MacroUsedKeys used = list.usedKeys(0);
    const auto plain = MacroBookList::keyEntries(used, false);
    ASSERT_GE(plain.size(), 3u);
    EXPECT_EQ(plain[0].first, "なし");
    EXPECT_EQ(plain[1].first, "F3");
    EXPECT_EQ(plain[1].second, 2);
    EXPECT_EQ(plain[2].first, "F4");
    // F2 to F12 are 11 keys; one is taken and the entry for no key is added, which makes 11 again.
    EXPECT_EQ(plain.size(), 11u) << "F2 taken";
    const auto shifted = MacroBookList::keyEntries(used, true);
    // Shift has its own set of used keys: F2 is free here and F4 is missing, so index 3 is F5.
    EXPECT_EQ(shifted.size(), 11u) << "Shift+F4 taken";
    EXPECT_EQ(shifted[3].first, "F5");
}

// Goes through three states: an empty list, an idle list with a step on the clipboard, and
// recording. The same command can differ between the title menu and the other one, as
// kMacroRecordColorTool does on the empty list.
TEST_F(MacroBookListTest, MenuEnablingFollowsStateAndClipboard) {
    struct Case {
        uint32_t command;
        bool titleMenu;
        bool want;
    };
    // Empty list, idle.
    for (const Case& c : std::initializer_list<Case>{{kMacroNewRecorder, true, true},
                                                     {kMacroCut, true, false},
                                                     {kMacroCopy, false, false},
                                                     {kMacroPaste, true, false},
                                                     {kMacroDelete, true, false},
                                                     {kMacroDuplicate, true, false},
                                                     {kMacroLoad, true, true},
                                                     {kMacroDefaults, true, true},
                                                     {kMacroRecordColorTool, true, false},
                                                     {kMacroRecordColorTool, false, true}})
        EXPECT_EQ(list.menuEnabled(c.command, c.titleMenu), c.want) << "empty " << c.command;
    add("a", {kOpen});
    list.current = {0, 0};
    list.copy();
    EXPECT_TRUE(list.menuEnabled(kMacroPaste, true)) << "a step and a current recorder";
    // A copied step needs a recorder to go into, so the clipboard alone does not enable pasting.
    list.current = {};
    EXPECT_FALSE(list.menuEnabled(kMacroPaste, true)) << "a step but nothing current";
    list.current = {0, -1};
    list.startRecording();
    // Relies on the command numbers from kMacroNewRecorder to kMacroDefaults being consecutive.
    for (uint32_t command = kMacroNewRecorder; command <= kMacroDefaults; ++command)
        EXPECT_FALSE(list.menuEnabled(command, false)) << "recording " << command;
    EXPECT_TRUE(list.menuEnabled(kMacroRecordBrushOption, true));
}

// One list goes through the edits in sequence, and each check starts from the state the previous
// one left. After the paste it holds "a", "b" and a copy of "b"; the cut removes that copy, and
// the two removals at the end empty the list.
TEST_F(MacroBookListTest, EditingMovesTheCurrentRow) {
    add("a", {1, 2});
    add("b", {3});
    list.current = {0, 1};
    list.remove();
    EXPECT_EQ(list.current, (MacroBookList::Row{0, 0}));
    list.remove();
    EXPECT_EQ(list.current, (MacroBookList::Row{0, -1})) << "last step gone: the recorder row";
    list.current = {1, -1};
    list.copy();
    list.paste();
    EXPECT_EQ(list.recorders.size(), 3u);
    EXPECT_EQ(list.current, (MacroBookList::Row{2, -1}));
    // Duplicating a step puts the copy right after it and makes the copy current. The recorder
    // copied earlier must still be on the clipboard.
    list.current = {1, 0};
    list.duplicate();
    EXPECT_EQ(codesOf(*list.recorders[1]), (std::vector<int32_t>{3, 3}));
    EXPECT_EQ(list.current, (MacroBookList::Row{1, 1}));
    EXPECT_TRUE(list.clipboardHoldsRecorder()) << "duplicate leaves the clipboard";
    list.current = {2, -1};
    list.cut();
    EXPECT_EQ(list.current, (MacroBookList::Row{1, -1})) << "beyond the list: the last recorder";
    list.current = {0, -1};
    list.remove();
    // The first removal leaves "b" at index 0 as the current row, so the same call removes that
    // one too.
    list.remove();
    EXPECT_EQ(list.current, (MacroBookList::Row{-1, -1}));
}

// With the recorder row current there is no step to insert after, so the copy goes to the end. The
// current row stays on the recorder instead of moving to the new step.
TEST_F(MacroBookListTest, PastingAStepFromTheRecorderRowAppends) {
    add("a", {1, 2});
    list.current = {0, 0};
    list.copy();
    list.current = {0, -1};
    list.paste();
    EXPECT_EQ(codesOf(*list.recorders[0]), (std::vector<int32_t>{1, 2, 1}));
    EXPECT_EQ(list.current, (MacroBookList::Row{0, -1}));
}

TEST_F(MacroBookListTest, DragsKeepTheCurrentRowAndTheRecordingTarget) {
    add("a", {1, 2});
    add("b", {3});
    add("c", {});
    list.current = {0, 1};
    list.startRecording();
    list.stopRecording();
    // Recording target on "a" after step 2; move "a" to the end while recording.
    list.current = {0, 1};
    list.startRecording();
    // The second argument is a gap counted before the move: 3 is the gap after the last of three
    // recorders, so "a" ends at index 2. The recording target has to travel with it, or the next
    // step would be recorded into the recorder now at index 0.
    ASSERT_TRUE(list.moveRecorder(0, 3));
    EXPECT_EQ(list.recorders[2]->name, "a");
    EXPECT_EQ(list.current, (MacroBookList::Row{2, 1}));
    EXPECT_EQ(list.recordingTarget(), (MacroBookList::Row{2, 1}));
    ASSERT_EQ(list.appendCommand(step(kSave)), 1);
    EXPECT_EQ(codesOf(*list.recorders[2]), (std::vector<int32_t>{1, 2, kSave}));
    list.stopRecording();
    // Gaps 1 and 2 are the two sides of recorder 1, so both moves would change nothing and are
    // refused.
    EXPECT_FALSE(list.moveRecorder(1, 1)) << "onto itself";
    EXPECT_FALSE(list.moveRecorder(1, 2)) << "next to itself";
    // Step 1 of "a" (index 2) into "b" before its step.
    list.current = {2, 0};
    // Takes step 0 of recorder 2 to gap 0 of recorder 0. The current row follows the step into its
    // new recorder.
    ASSERT_TRUE(list.moveStep({2, 0}, 0, 0));
    EXPECT_EQ(codesOf(*list.recorders[0]), (std::vector<int32_t>{1, 3}));
    EXPECT_EQ(codesOf(*list.recorders[2]), (std::vector<int32_t>{2, kSave}));
    EXPECT_EQ(list.current, (MacroBookList::Row{0, 0}));
    // Within one recorder the gap is again counted before the step is taken out: gap 2 of {1, 3}
    // is the end, and the step ends at index 1.
    ASSERT_TRUE(list.moveStep({0, 0}, 0, 2));
    EXPECT_EQ(codesOf(*list.recorders[0]), (std::vector<int32_t>{3, 1}));
    EXPECT_EQ(list.current, (MacroBookList::Row{0, 1}));
}

// The edits are tried from inside the dispatcher, the moment at which playback is under way. A
// removal let through there would change the steps being played.
TEST_F(MacroBookListTest, EditsAndDragsDoNothingWhilePlaying) {
    add("a", {kOpen, kSave});
    add("b", {kSaveAs});
    size_t during = 0;
    installMacroDispatcher(kMacroApp, [&](int32_t, bool, bool, std::span<uint8_t>) {
        list.remove();
        list.cut();
        list.clear();
        EXPECT_FALSE(list.moveRecorder(0, 2));
        EXPECT_FALSE(list.menuEnabled(kMacroDelete, true));
        during = list.recorders.size();
        return 1;
    });
    list.current = {0, -1};
    EXPECT_EQ(list.playRecorder(false, false), 1);
    EXPECT_EQ(during, 2u);
    // kOpen is missing because the dispatcher installed here replaced the one that logs
    // application steps; kSave still reaches the fixture's.
    EXPECT_EQ(played, (std::vector<int32_t>{kSave}));
}

// On a recorder row a toggle acts on its steps together: if one of them is on, all go off; if none
// is, they go on. The dialog flag reaches just the steps that have a dialog, here kOpen, so
// switching that one step off leaves the recorder with none.
TEST_F(MacroBookListTest, ActiveAndDialogBoxesOfARecorderRow) {
    CMacro& recorder = add("a", {kOpen, kSave});
    list.toggleActive({0, -1});
    EXPECT_FALSE(MacroBookList::anyActive(recorder)) << "any active: all off";
    list.toggleActive({0, -1});
    EXPECT_TRUE(recorder.steps[0]->active() && recorder.steps[1]->active());
    list.toggleShowDialog({0, -1});
    EXPECT_TRUE(recorder.steps[0]->showDialog());
    EXPECT_FALSE(recorder.steps[1]->showDialog()) << "no dialog: stays off";
    list.toggleShowDialog({0, 0});
    EXPECT_FALSE(MacroBookList::anyShowsDialog(recorder));
}

// Visible rows are numbered from the top: "a" and its two steps are 0 to 2, the collapsed "b" is
// 3, "c" is 4 and its step 5. A number past the end gives an empty Row, and a step hidden in a
// collapsed recorder has the number -1.
TEST_F(MacroBookListTest, RowsFollowTheExpandedFlags) {
    add("a", {1, 2});
    add("b", {3}).expanded = 0;
    add("c", {4});
    EXPECT_EQ(list.rowCount(), 6);
    EXPECT_EQ(list.rowAt(2), (MacroBookList::Row{0, 1}));
    EXPECT_EQ(list.rowAt(3), (MacroBookList::Row{1, -1}));
    EXPECT_EQ(list.rowAt(5), (MacroBookList::Row{2, 0}));
    EXPECT_EQ(list.rowAt(6), (MacroBookList::Row{}));
    EXPECT_EQ(list.numberOf({2, 0}), 5);
    EXPECT_EQ(list.numberOf({1, 0}), -1);
}

}  // namespace
