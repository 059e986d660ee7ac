/*
 * Keeps recorders and their steps as one flat list of rows, takes recorded commands into it, plays
 * it and edits it. startRecording or newRecorder sets a target recorder and the step to follow;
 * appendCommand inserts there and moves the target on, until setRecording(false) clears it.
 * playRecorder walks the steps from the current row, and the key and menu entries only choose that
 * row first. The recording target and the playing recorder are raw pointers into recorders, so
 * code that erases or replaces an entry has to redirect them, while rows are plain indices that
 * have to be worked out again.
 */
#include "recorder/macro_book_list.h"

#include <algorithm>

#include "recorder/macro_playback.h"

namespace {

constexpr int32_t kMacroMenuFirstItem = 35911;
constexpr int32_t kOpenCode = 101;
constexpr int32_t kSaveCode = 103;
constexpr int32_t kSaveAsCode = 104;

// Matches by address without dereferencing the pointer, so a null target or playing recorder comes
// out as -1, which the callers treat as no row.
int32_t indexOfRecorder(const MacroList& list, const CMacro* recorder) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == recorder) return static_cast<int32_t>(i);
    return -1;
}

int32_t indexOfStep(const CMacro& recorder, const CMacroCmd* step) {
    for (size_t i = 0; i < recorder.steps.size(); ++i)
        if (recorder.steps[i].get() == step) return static_cast<int32_t>(i);
    return -1;
}

int32_t stepCount(const CMacro& recorder) {
    return static_cast<int32_t>(recorder.steps.size());
}

}  // namespace

MacroBookState MacroBookList::state() const {
    if (playing_) return MacroBookState::playing;
    return recording_ ? MacroBookState::recording : MacroBookState::idle;
}

MacroBookList::Row MacroBookList::playingRow() const {
    const int32_t r = indexOfRecorder(recorders, playing_);
    return r < 0 ? Row{} : Row{r, playingStep_};
}

MacroBookList::Row MacroBookList::recordingTarget() const {
    const int32_t r = indexOfRecorder(recorders, target_);
    if (r < 0) return {};
    return {r, targetAfter_ ? indexOfStep(*recorders[size_t(r)], targetAfter_) : -1};
}

// The row is checked on each call because current is a public field; the default -1 gives null.
CMacro* MacroBookList::currentRecorder() const {
    if (current.recorder < 0 || current.recorder >= int32_t(recorders.size())) return nullptr;
    return recorders[size_t(current.recorder)].get();
}

CMacroCmd* MacroBookList::currentStep() const {
    CMacro* recorder = currentRecorder();
    if (!recorder || current.step < 0 || current.step >= stepCount(*recorder)) return nullptr;
    return recorder->steps[size_t(current.step)].get();
}

int32_t MacroBookList::rowCount() const {
    int32_t rows = 0;
    for (const auto& recorder : recorders)
        rows += 1 + (recorder->expanded ? stepCount(*recorder) : 0);
    return rows;
}

// Counts number down through the list: one for each recorder's own row, then its steps if
// expanded. With a first recorder expanded over 3 steps, number 4 becomes 3 after its row and 0
// after its steps, so it lands on the second recorder's own row.
MacroBookList::Row MacroBookList::rowAt(int32_t number) const {
    if (number < 0) return {};
    for (size_t r = 0; r < recorders.size(); ++r) {
        if (number == 0) return {int32_t(r), -1};
        --number;
        if (!recorders[r]->expanded) continue;
        const int32_t steps = stepCount(*recorders[r]);
        if (number < steps) return {int32_t(r), number};
        number -= steps;
    }
    return {};
}

// The inverse of rowAt. It adds up the visible rows of the recorders before this one, so with 3
// expanded steps in recorder 0, row {1, -1} is number 4. A step of a collapsed recorder has no
// number.
int32_t MacroBookList::numberOf(Row row) const {
    if (row.recorder < 0 || row.recorder >= int32_t(recorders.size())) return -1;
    int32_t number = 0;
    for (int32_t r = 0; r < row.recorder; ++r) {
        const CMacro& recorder = *recorders[size_t(r)];
        number += 1 + (recorder.expanded ? stepCount(recorder) : 0);
    }
    if (row.step < 0) return number;
    const CMacro& recorder = *recorders[size_t(row.recorder)];
    if (!recorder.expanded || row.step >= stepCount(recorder)) return -1;
    return number + 1 + row.step;
}

// The target is dropped before the callback runs, so a listener that asks for recordingTarget on a
// stop gets none. On a start the callers set the target first for the same reason.
void MacroBookList::setRecording(bool on) {
    recording_ = on;
    if (!on) {
        target_ = nullptr;
        targetAfter_ = nullptr;
    }
    if (recordingChanged) recordingChanged(on);
}

// There is no test of recording_ here: outside a recording target_ is null, the lookup fails and
// the answer is 0. A target step that can't be found also refuses the command instead of guessing
// a place.
int MacroBookList::appendCommand(std::unique_ptr<CMacroCmd> step) {
    if (!step || recorders.empty() || playing_) return 0;
    const int32_t r = indexOfRecorder(recorders, target_);
    if (r < 0) return 0;
    CMacro& recorder = *recorders[size_t(r)];
    int32_t at = stepCount(recorder);
    if (targetAfter_) {
        const int32_t after = indexOfStep(recorder, targetAfter_);
        if (after < 0) return 0;
        // Following step 1, the new step goes to index 2; it then becomes the step to follow, so
        // the next command goes to 3 and the recorded order is kept.
        at = after + 1;
    }
    // Taken before the move below, which leaves step null.
    targetAfter_ = step.get();
    recorder.steps.insert(recorder.steps.begin() + at, std::move(step));
    current = {r, at};
    if (currentShown) currentShown();
    return 1;
}

void MacroBookList::startRecording() {
    if (recording_ || playing_) return;
    CMacro* recorder = currentRecorder();
    if (!recorder) return;
    target_ = recorder;
    // Null when the current row is the recorder's own, which makes appendCommand add at the end.
    targetAfter_ = currentStep();
    setRecording(true);
}

void MacroBookList::stopRecording() {
    if (recording_) setRecording(false);
}

// Plays from the current step, or from the first one when the recorder's own row is current, and
// moves current along with it. Stop keys, a refused start or a step that does not report done
// break the loop.
int MacroBookList::playRecorder(bool ignoreOpen, bool ignoreSave) {
    CMacro* recorder = currentRecorder();
    // A recorder's own row has step -1 and passes this test even without steps; the loop then runs
    // nothing and the answer is 1.
    if (!recorder || current.step >= stepCount(*recorder) || playing_ || recording_) return 0;
    // Set before startPlayback is called, so that anything the callbacks reach already finds the
    // book playing and the guards in the editing methods hold.
    playing_ = recorder;
    const std::shared_ptr<void> playback = startPlayback ? startPlayback() : nullptr;
    const int32_t start = current.step;
    int answer = 1;
    for (int32_t i = std::max(start, 0); i < stepCount(*recorder); ++i) {
        if (stopKeysHeld && stopKeysHeld()) {
            answer = 0;
            break;
        }
        // Nothing edits the list while playing, but the index is looked up again in case.
        const int32_t r = indexOfRecorder(recorders, recorder);
        if (r < 0) {
            answer = 0;
            break;
        }
        current = {r, i};
        playingStep_ = i;
        if (currentShown) currentShown();
        CMacroCmd& step = *recorder->steps[size_t(i)];
        const int32_t code = step.command() ? step.command()->getCode() : 0;
        // An ignored open or save has already become the current row, but it is passed over before
        // startStep is asked, so it takes no hold and leaves the answer at 1.
        if ((ignoreOpen && code == kOpenCode) ||
            (ignoreSave && (code == kSaveCode || code == kSaveAsCode)))
            continue;
        // The step's document is held while it plays (a filter's run waits for its worker, a
        // dialog or a print runs the event loop, and the user's commands arrive meanwhile); the
        // hold is the step's own, so a recorded 閉じる is not held back by the play itself.
        const MacroStepStart started = startStep ? startStep(code) : MacroStepStart{};
        if (started.go != MacroStepStart::Go::play) {
            if (started.go == MacroStepStart::Go::stop) answer = 0;
            break;
        }
        // Only the step the user started on gets true. Started on step 2, start is 2 and that step
        // matches; started from the recorder's row, start is -1 and no step matches, so the first
        // step's message is not suppressed.
        if (step.play(i == start) != kMacroPlayDone) {
            answer = 0;
            break;
        }
    }
    // Cleared before the last currentShown, so that redraw sees no playing row. current stays on
    // the last step reached.
    playing_ = nullptr;
    playingStep_ = -1;
    if (currentShown) currentShown();
    return answer;
}

// When several recorders share a key and Shift state, the first in list order plays and the search
// ends there. current moves to its own row, so it plays from the first step.
void MacroBookList::playByKey(int32_t virtualKey, bool shift) {
    if (recording_ || playing_) return;
    for (size_t r = 0; r < recorders.size(); ++r) {
        const CMacro& recorder = *recorders[r];
        if (recorder.key != virtualKey || (recorder.shift != 0) != shift) continue;
        current = {int32_t(r), -1};
        playRecorder(false, false);
        return;
    }
}

bool MacroBookList::hasKey(int32_t virtualKey, bool shift) const {
    return std::any_of(recorders.begin(), recorders.end(), [&](const auto& recorder) {
        return recorder->key == virtualKey && (recorder->shift != 0) == shift;
    });
}

std::vector<int32_t> MacroBookList::menuRecorders() const {
    std::vector<int32_t> shown;
    for (size_t r = 0; r < recorders.size(); ++r)
        if (recorders[r]->inMenu) shown.push_back(int32_t(r));
    return shown;
}

// Menu ids count only the recorders shown in the menu: id 35913 is index 2, the third recorder
// with inMenu set, wherever it stands in the book. The list is built afresh so that it matches the
// present flags and order.
void MacroBookList::playByMenuIndex(int32_t commandId) {
    if (recording_ || playing_ || commandId < kMacroMenuFirstItem) return;
    const std::vector<int32_t> shown = menuRecorders();
    const size_t index = size_t(commandId - kMacroMenuFirstItem);
    if (index >= shown.size()) return;
    current = {shown[index], -1};
    playRecorder(false, false);
}

// The new recorder goes to the end and recording into it starts at once. The target has to be set
// before setRecording tells the listener.
void MacroBookList::newRecorder() {
    if (recording_ || playing_) return;
    recorders.push_back(std::make_unique<CMacro>());
    current = {int32_t(recorders.size()) - 1, -1};
    target_ = recorders.back().get();
    targetAfter_ = nullptr;
    setRecording(true);
}

void MacroBookList::copy() {
    if (playing_ || recording_) return;
    CMacro* recorder = currentRecorder();
    if (!recorder) return;
    // Both slots are emptied first, so the clipboard holds a recorder or a step but not both;
    // paste relies on this, since pasteClone would take the recorder and drop the step.
    clipRecorder_.reset();
    clipStep_.reset();
    if (current.step < 0)
        clipRecorder_ = recorder->clone();
    else if (CMacroCmd* step = currentStep())
        clipStep_ = step->clone();
}

void MacroBookList::cut() {
    if (playing_ || recording_ || !currentRecorder()) return;
    copy();
    remove();
}

// Has to run before the erase: the step's index is looked up through its pointer, and the step
// before it becomes the one to follow. Deleting step 0 leaves null.
void MacroBookList::forget(const CMacro* recorder, const CMacroCmd* step) {
    if (recorder && target_ == recorder) {
        target_ = nullptr;
        targetAfter_ = nullptr;
    }
    if (step && targetAfter_ == step) {
        // Later steps go where the deleted one stood.
        const CMacro& into = *target_;
        const int32_t at = indexOfStep(into, step);
        targetAfter_ = at > 0 ? into.steps[size_t(at - 1)].get() : nullptr;
    }
}

void MacroBookList::remove() {
    if (playing_ || recording_) return;
    CMacro* recorder = currentRecorder();
    if (!recorder) return;
    if (current.step < 0) {
        forget(recorder, nullptr);
        recorders.erase(recorders.begin() + current.recorder);
        // The index stays put, so the next recorder becomes current; after the last one goes it
        // steps back, and an emptied book ends at -1.
        if (current.recorder >= int32_t(recorders.size()))
            current.recorder = int32_t(recorders.size()) - 1;
        current.step = -1;
        return;
    }
    if (current.step >= stepCount(*recorder)) return;
    forget(nullptr, recorder->steps[size_t(current.step)].get());
    recorder->steps.erase(recorder->steps.begin() + current.step);
    // Deleting step 2 of 3 leaves two steps and makes step 1 current. Deleting the only step gives
    // -1, the recorder's own row.
    current.step = std::min(current.step, stepCount(*recorder) - 1);
}

// Takes ownership of one clone. A recorder is added at the end and becomes current; a step goes
// after the current step and becomes current, or, from a recorder's own row, goes to the end while
// that row stays current.
void MacroBookList::pasteClone(std::unique_ptr<CMacro> recorder, std::unique_ptr<CMacroCmd> step) {
    if (recorder) {
        recorders.push_back(std::move(recorder));
        current = {int32_t(recorders.size()) - 1, -1};
        return;
    }
    CMacro* into = currentRecorder();
    if (!step || !into) return;
    if (current.step < 0) {
        into->steps.push_back(std::move(step));
        return;
    }
    const int32_t at = std::min(current.step + 1, stepCount(*into));
    into->steps.insert(into->steps.begin() + at, std::move(step));
    current.step = at;
}

// Pastes clones, so the clipboard keeps its content and can be pasted again.
void MacroBookList::paste() {
    if (playing_ || recording_) return;
    pasteClone(clipRecorder_ ? clipRecorder_->clone() : nullptr,
               clipStep_ ? clipStep_->clone() : nullptr);
}

// Goes straight to pasteClone, which leaves the clipboard as it was.
void MacroBookList::duplicate() {
    if (playing_ || recording_) return;
    CMacro* recorder = currentRecorder();
    if (!recorder) return;
    if (current.step < 0)
        pasteClone(recorder->clone(), nullptr);
    else if (CMacroCmd* step = currentStep())
        pasteClone(nullptr, step->clone());
}

void MacroBookList::clear() {
    if (playing_) return;
    recorders.clear();
    // The recorders are already destroyed here, so the row and both target pointers must not
    // outlive them.
    current = {};
    target_ = nullptr;
    targetAfter_ = nullptr;
    clipRecorder_.reset();
    clipStep_.reset();
}

bool MacroBookList::menuEnabled(uint32_t command, bool titleMenu) const {
    const bool edits = command >= kMacroNewRecorder && command <= kMacroDefaults;
    // These three sit outside the editing range: in the title menu they need a running recording,
    // elsewhere they are enabled in any state.
    if (command >= kMacroRecordColorTool && command <= kMacroRecordToolDetails)
        return !titleMenu || recording_;
    if (!edits) return false;
    if (recording_ || playing_) return false;
    switch (command) {
        case kMacroCut:
        case kMacroCopy:
        case kMacroDelete:
        case kMacroDuplicate:
            return currentRecorder() != nullptr;
        case kMacroPaste:
            // A recorder can be pasted into an empty book, while a step needs a current recorder
            // to go into.
            return clipRecorder_ || (clipStep_ && currentRecorder());
        default:
            return true;
    }
}

bool MacroBookList::anyActive(const CMacro& recorder) {
    return std::any_of(recorder.steps.begin(), recorder.steps.end(),
                       [](const auto& step) { return step->active(); });
}

bool MacroBookList::anyShowsDialog(const CMacro& recorder) {
    return std::any_of(recorder.steps.begin(), recorder.steps.end(),
                       [](const auto& step) { return step->showDialog(); });
}

void MacroBookList::toggleActive(Row row) {
    if (playing_ || row.recorder < 0 || row.recorder >= int32_t(recorders.size())) return;
    CMacro& recorder = *recorders[size_t(row.recorder)];
    if (row.step >= 0) {
        if (row.step >= stepCount(recorder)) return;
        CMacroCmd& step = *recorder.steps[size_t(row.step)];
        step.setFlagActive(!step.active());
        return;
    }
    // One active step is enough to switch the whole recorder off; only when none is active are all
    // switched on. With steps on, off, on, the first click gives all off and the second all on.
    const bool on = !anyActive(recorder);
    for (auto& step : recorder.steps) step->setFlagActive(on);
}

void MacroBookList::toggleShowDialog(Row row) {
    if (playing_ || row.recorder < 0 || row.recorder >= int32_t(recorders.size())) return;
    CMacro& recorder = *recorders[size_t(row.recorder)];
    if (row.step >= 0) {
        if (row.step >= stepCount(recorder)) return;
        CMacroCmd& step = *recorder.steps[size_t(row.step)];
        step.setFlagDialog(!step.showDialog());
        return;
    }
    // Works like the active box, except that setFlagDialog ignores the request for a command
    // without a dialog, so those steps stay off when the rest go on.
    const bool on = !anyShowsDialog(recorder);
    for (auto& step : recorder.steps) step->setFlagDialog(on);
}

// An anchor names the same recorder and step by address, so it survives inserts and erases that
// shift indices; rowOf turns it back into a row afterwards. A step index out of range falls back
// to the recorder's row.
MacroBookList::Anchor MacroBookList::anchorOf(Row row) const {
    if (row.recorder < 0 || row.recorder >= int32_t(recorders.size())) return {};
    const CMacro& recorder = *recorders[size_t(row.recorder)];
    if (row.step < 0 || row.step >= stepCount(recorder)) return {&recorder, nullptr};
    return {&recorder, recorder.steps[size_t(row.step)].get()};
}

MacroBookList::Row MacroBookList::rowOf(Anchor anchor) const {
    const int32_t r = indexOfRecorder(recorders, anchor.recorder);
    if (r < 0) return {};
    return {r, anchor.step ? indexOfStep(*recorders[size_t(r)], anchor.step) : -1};
}

bool MacroBookList::moveRecorder(int32_t from, int32_t before) {
    const int32_t count = int32_t(recorders.size());
    if (playing_ || from < 0 || from >= count || before < 0 || before > count) return false;
    // Both places are where the recorder already stands, just before itself or just before its
    // successor.
    if (before == from || before == from + 1) return false;
    const CMacro* old = recorders[size_t(from)].get();
    std::unique_ptr<CMacro> clone = old->clone();
    CMacro* made = clone.get();
    // Carries an anchor from the old recorder to its clone by step index, which relies on clone
    // keeping the steps in order. It must run while the old recorder still exists.
    auto follow = [&](Anchor a) {
        if (a.recorder != old) return a;
        const int32_t s = a.step ? indexOfStep(*old, a.step) : -1;
        return Anchor{made, s >= 0 ? made->steps[size_t(s)].get() : nullptr};
    };
    const Anchor cur = follow(anchorOf(current));
    const Anchor tgt = follow({target_, targetAfter_});
    recorders.insert(recorders.begin() + before, std::move(clone));
    // The insert shifts the old entry by one if it went in at or before it. Moving 3 before 1
    // erases index 4; moving 1 before 3 erases index 1, and the clone ends at 2.
    recorders.erase(recorders.begin() + (before <= from ? from + 1 : from));
    current = rowOf(cur);
    target_ = tgt.recorder;
    targetAfter_ = tgt.step;
    return true;
}

bool MacroBookList::moveStep(Row from, int32_t into, int32_t before) {
    const int32_t count = int32_t(recorders.size());
    if (playing_ || from.recorder < 0 || from.recorder >= count || into < 0 || into >= count)
        return false;
    CMacro& source = *recorders[size_t(from.recorder)];
    CMacro& dest = *recorders[size_t(into)];
    if (from.step < 0 || from.step >= stepCount(source) || before < 0 || before > stepCount(dest))
        return false;
    // before counts positions with the dragged step still in the list, so its own index and the
    // one after it both mean no move.
    if (into == from.recorder && (before == from.step || before == from.step + 1)) return false;
    const CMacroCmd* old = source.steps[size_t(from.step)].get();
    std::unique_ptr<CMacroCmd> clone = old->clone();
    CMacroCmd* made = clone.get();
    Anchor cur = anchorOf(current);
    if (cur.step == old) cur = {&dest, made};
    const CMacro* tgt = target_;
    const CMacroCmd* tgtAfter = targetAfter_ == old ? made : targetAfter_;
    dest.steps.insert(dest.steps.begin() + before, std::move(clone));
    // Found by address because an insert into the same recorder may have shifted it. With A, B, C
    // and A dropped before C, the list becomes B, A, C.
    source.steps.erase(std::find_if(source.steps.begin(), source.steps.end(),
                                    [old](const auto& step) { return step.get() == old; }));
    current = rowOf(cur);
    // A target that followed its step into another recorder goes with it.
    target_ = tgtAfter == made ? &dest : tgt;
    targetAfter_ = tgtAfter;
    return true;
}

// exceptRecorder leaves out one recorder's own key, so that key still counts as free for it; -1
// leaves out none.
MacroUsedKeys MacroBookList::usedKeys(int32_t exceptRecorder) const {
    MacroUsedKeys used{};
    for (size_t r = 0; r < recorders.size(); ++r) {
        const CMacro& recorder = *recorders[r];
        if (int32_t(r) == exceptRecorder) continue;
        if (recorder.key < kMacroFirstKey || recorder.key > kMacroLastKey) continue;
        // F2 without Shift is 113 - 112 = 1, and F12 with Shift is 12 + 123 - 112 = 23. The range
        // test above keeps the index inside the array.
        used[size_t((recorder.shift ? 12 : 0) + recorder.key - 112)] = true;
    }
    return used;
}

std::vector<std::pair<std::string, int32_t>> MacroBookList::keyEntries(const MacroUsedKeys& used,
                                                                       bool shift) {
    std::vector<std::pair<std::string, int32_t>> entries{{"なし", 0}};
    // The index is one less than the key's number: index 4 is F5, and its flag with Shift is at
    // 16.
    for (int32_t index = 1; index <= 11; ++index)
        if (!used[size_t((shift ? 12 : 0) + index)])
            entries.emplace_back("F" + std::to_string(index + 1), index);
    return entries;
}
