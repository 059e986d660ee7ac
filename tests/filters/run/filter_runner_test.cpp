/*
 * Drives FilterRunner without a real window: a scripted command's runModal plays the dialog,
 * starting previews, waiting for the worker or leaving it running, and closing with OK or cancel.
 * The view hands the worker's progress and end messages to the runner, and the host counts what
 * the runner then does with the undo ring, the busy flag, the menus and the recorder. The layer's
 * samples, taken when the fixture is built, are the measure of both outcomes: equal means rolled
 * back, negated means applied. Where a script returns with the worker still running, that run has
 * to be joined or ended before the layer is read.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "books/undo/undo_ring.h"
#include "filters/run/cfilter_dialog.h"
#include "filters/run/filter_runner.h"
#include "tests/filters/run/filter_run_support.h"

using namespace filterruntest;

namespace {

constexpr int32_t kRunnerTag = 0x4E454741;  // the test filter's kind tag

struct RunnerHost : FilterRunHost {
    UndoRing ring;
    DialogDataList store;
    int modified = 0;
    int busy = 0;
    int menuOff = 0;
    int menuTaken = 0;  // greyings less give-backs, as the program's count of runs keeps them
    bool recording = false;
    std::vector<std::pair<int32_t, std::vector<uint8_t>>> steps;
    UndoRing& undoRing() override { return ring; }
    void setModified() override { ++modified; }
    void setBusy(int flag) override { busy = flag; }
    void showProgress(int32_t, int32_t) override {}
    // A give-back without an earlier greying leaves menuTaken at -1 while menuOff still reads 0,
    // so the balance shows an unpaired call that the flag would hide.
    void enableMainMenu(bool enable) override {
        menuOff = enable ? 0 : 1;
        menuTaken += enable ? -1 : 1;
    }
    DialogDataList& dialogStore() override { return store; }
    bool isRecording() override { return recording; }
    void appendRecorderStep(int32_t id, std::vector<uint8_t> params) override {
        steps.emplace_back(id, std::move(params));
    }
    void drawingColours(JQ::FColor16 (&)[3]) override {}
    UZudPinsel* mainPinsel() override { return nullptr; }
};

// A command whose record is {tag, steps}; its modal loop is a script that the test supplies.
class ScriptedCommand : public CFilterDialog, public CFilterBase {
  public:
    // Two int32_t make 8 bytes without padding, steps in bytes 4 to 7. The tests read byte 4 of a
    // stored block as the step count, which works for counts below 256 with the low byte first.
    struct Record {
        int32_t tag = kRunnerTag;
        int32_t steps = 4;
    } record;
    RunLog& log;
    std::function<int(ScriptedCommand&)> script;

    ScriptedCommand(int32_t id, RunLog& l) : CFilterDialog(id), log(l) {}
    int runModal() override { return script(*this); }
    void applyLast() override { apply(&record); }
    // A block of another size is refused before the copy, which leaves the record as it was.
    bool loadParams(const uint8_t* blob, int32_t size) override {
        if (size != int32_t(sizeof record)) return false;
        std::memcpy(&record, blob, sizeof record);
        return true;
    }
    int32_t paramSize() override { return sizeof record; }
    bool saveParams(uint8_t* blob, int32_t size) override {
        if (size != int32_t(sizeof record)) return false;
        std::memcpy(blob, &record, sizeof record);
        return true;
    }
    int32_t macroId() const override { return 777; }
    // A null record, or one with a foreign tag, hands nullptr to startPreview. That stops the
    // preview and gives the layer back, which is how finish cancels.
    void apply(const void* r) override {
        const auto* rec = static_cast<const Record*>(r);
        if (rec && rec->tag == kRunnerTag)
            startPreview(std::make_unique<SteppedNegative>(log, "f", rec->steps, rec->steps > 100));
        else
            startPreview(nullptr);
    }
    // What the dialog does on its buttons; the store keeps position and block on close.
    int finish(DialogDataList& store, bool confirmed) {
        // On a confirm nothing is applied here: the worker's result, or the worker still running,
        // is left for the runner to take over.
        if (!confirmed) apply(nullptr);
        ok = confirmed ? 1 : 0;
        storeOnClose(store, 10, 20);
        return confirmed ? 1 : 2;
    }
};

// Routes the worker's messages to the runner as the view does; Esc held from a progress count.
class RunnerView : public DirectView {
  public:
    // Has to be set before a worker sends its first message, because sendFilterMessage calls
    // through it. The fixture sets it, and a test with a runner of its own points it there.
    FilterRunner* runner = nullptr;
    int escapeFrom = 0;
    explicit RunnerView(RunLog& l) : DirectView(l) {}
    // With escapeFrom 2, Esc counts as held at any progressSeen of 2 or more, read after the base
    // call has handled the message; with 0 it is never held.
    void sendFilterMessage(int32_t message, int32_t total, int32_t done) override {
        DirectView::sendFilterMessage(message, total, done);
        if (message == filterMessageProgress)
            runner->onProgress(escapeFrom > 0 && progressSeen.load() >= escapeFrom);
        // The runner is called on the thread that sends the message, with no event loop between,
        // so a test that has joined the worker can check at once what the end message did.
        if (message == filterMessageEnd) runner->onEnd();
    }
};

// Members are built from the top down: the runner takes host, the view takes log, and before
// samples the layer while it is untouched. Destruction goes the other way, so the runner goes
// while its host and the layer still exist.
struct RunnerFixture {
    Doc doc{40, 40};
    RunLog log;
    RunnerHost host;
    FilterRunner runner{host};
    RunnerView view{log};
    std::vector<uint16_t> before = samples(*doc.layer);

    RunnerFixture() {
        view.runner = &runner;
        // The command ids are shared by the whole process, so what an earlier confirmed run left
        // is cleared here. A confirmed run is expected to turn the current id, 33500, into the
        // last one.
        filterCommandIds() = {};
        filterCommandIds().current = 33500;
    }
    // The context and view must be in place before the script starts a preview. Ownership goes to
    // the caller: runFilter takes the command by move, while runFromMacro is lent a reference.
    std::unique_ptr<ScriptedCommand> command(int32_t id, std::function<int(ScriptedCommand&)> s) {
        auto c = std::make_unique<ScriptedCommand>(id, log);
        doc.aim(c->engineContext);
        c->view = &view;
        c->script = std::move(s);
        return c;
    }
    // The joinable test allows a second call on the same command, as when script and test both
    // wait, and a call when no worker was started.
    static void waitIdle(CFilterBase& c) {
        if (c.worker.joinable()) c.worker.join();
    }
    // Inversion over 16 bits: a sample of 1000 must now read 64535. A filter that ran twice would
    // give 1000 again and fail.
    bool negated() {
        const std::vector<uint16_t> now = samples(*doc.layer);
        for (size_t i = 0; i < now.size(); ++i)
            if (now[i] != 65535 - before[i]) return false;
        return true;
    }
};

TEST(FilterRunner, CancelAfterAPreviewRestoresTheLayerAndLeavesTheRingAlone) {
    RunnerFixture f;
    f.runner.runFilter(f.command(600, [&](ScriptedCommand& c) {
        c.apply(&c.record);
        RunnerFixture::waitIdle(c);
        EXPECT_TRUE(f.negated());
        return c.finish(f.host.store, false);
    }));
    EXPECT_EQ(samples(*f.doc.layer), f.before);
    EXPECT_EQ(f.host.ring.undoCount(), 0);
    EXPECT_FALSE(canRepeatFilter()) << "Ctrl+G stays off until a run is confirmed";
    EXPECT_TRUE(f.host.steps.empty());
    EXPECT_EQ(f.host.menuTaken, 0)
        << "a preview's end gave back menus another document's run holds";
}

TEST(FilterRunner, OkAfterAPreviewPushesOneUndoStepAndRecordsOneStep) {
    RunnerFixture f;
    f.host.recording = true;
    f.runner.runFilter(f.command(600, [&](ScriptedCommand& c) {
        c.record.steps = 3;
        c.apply(&c.record);
        // Joined before OK, so the end message has already gone by when runFilter gets the answer.
        // The undo step must then be pushed on the way out, not at the end message.
        RunnerFixture::waitIdle(c);
        return c.finish(f.host.store, true);
    }));
    EXPECT_TRUE(f.negated());
    EXPECT_EQ(f.host.ring.undoCount(), 1);
    EXPECT_EQ(f.host.modified, 1);
    EXPECT_TRUE(canRepeatFilter());
    EXPECT_EQ(filterCommandIds().last, 33500);
    ASSERT_EQ(f.host.steps.size(), 1u);
    EXPECT_EQ(f.host.steps[0].first, 777);
    // The record's raw bytes: the tag 0x4E454741 with its low byte first, then 3 as a 32-bit
    // count, so this holds on a little-endian machine.
    const std::vector<uint8_t> expected = {0x41, 0x47, 0x45, 0x4E, 3, 0, 0, 0};
    EXPECT_EQ(f.host.steps[0].second, expected);
    // Undo has to reach the picture from before the preview, which shows that the pushed step does
    // not hold the previewed pixels.
    f.host.ring.undo();
    EXPECT_EQ(samples(*f.doc.layer), f.before);
}

// OK while the run goes on: the runner keeps the command and pushes at the worker's end; Esc
// during that run instead rolls back and pushes nothing.
TEST(FilterRunner, OkWhileRunningHandsOverAndEscRollsBack) {
    for (const int escapeFrom : {0, 2}) {
        SCOPED_TRACE(escapeFrom);
        RunnerFixture f;
        f.view.escapeFrom = escapeFrom;
        // The unique_ptr moves into runFilter, so the script leaves a plain pointer for the join
        // below. It relies on the runner keeping the command alive until releaseRetired, even
        // after the end message.
        CFilterBase* running = nullptr;
        f.runner.runFilter(f.command(600, [&](ScriptedCommand& c) {
            c.record.steps = 300;
            c.apply(&c.record);
            running = &c;
            return c.finish(f.host.store, true);
        }));
        ASSERT_TRUE(f.runner.hasHandedOver());
        EXPECT_EQ(f.host.busy, 1);
        EXPECT_EQ(f.host.menuOff, 1);
        EXPECT_TRUE(running->workerPriority.raiseAsked()) << "the user now waits for the worker";
        RunnerFixture::waitIdle(*running);
        EXPECT_FALSE(f.runner.hasHandedOver());
        f.runner.releaseRetired();
        EXPECT_EQ(f.host.busy, 0);
        EXPECT_EQ(f.host.menuOff, 0);
        // Zero here means one greying at the handover (+1) and exactly one give-back at the end
        // (-1).
        EXPECT_EQ(f.host.menuTaken, 0);
        if (escapeFrom == 0) {
            EXPECT_EQ(f.host.ring.undoCount(), 1) << "pushed at the end message";
            EXPECT_TRUE(f.negated());
        } else {
            EXPECT_EQ(f.host.ring.undoCount(), 0);
            EXPECT_EQ(samples(*f.doc.layer), f.before);
        }
    }
}

TEST(FilterRunner, ConfirmedDialogsRememberTheirBlockExceptTheToneCurve) {
    for (const int32_t id : {600, CFilterDialog::kToneCurveTemplate}) {
        SCOPED_TRACE(id);
        RunnerFixture f;
        f.runner.runFilter(f.command(id, [&](ScriptedCommand& c) {
            c.record.steps = 9;
            return c.finish(f.host.store, true);
        }));
        const DialogDataEntry* e = f.host.store.find(id);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->x, 10);
        ASSERT_EQ(e->data.size(), 8u) << "setUp stores the defaults when none are kept";
        // Byte 4 is the low byte of steps. The ordinary dialog keeps the confirmed 9, while the
        // tone curve's entry still holds 4, the value from before the script changed the record.
        EXPECT_EQ(e->data[4], id == 600 ? 9 : 4);
    }
}

TEST(FilterRunner, ANullCommandDoesNothing) {
    RunnerFixture f;
    f.runner.runFilter(nullptr);
    EXPECT_EQ(f.host.ring.undoCount(), 0);
    EXPECT_FALSE(canRepeatFilter());
}

// A recorded filter step on a command the recorder owns: shown (OK writes the confirmed record
// back into a block of its size, never past a block of another; cancel runs nothing) or not
// shown (the loaded record runs); never recorded again, one undo step.
TEST(FilterRunner, RecordedStepsRunWithOrWithoutTheirDialog) {
    struct Case {
        bool show, confirm;
        size_t blockSize;
        // 1 when the step ran, 0 when it was cancelled; the dialog's own cancel answer is 2, so
        // the runner translates it.
        int answer;
        bool negated;
        uint8_t stepsInBlock;  // block byte 4 after the run
        const char* why;
    };
    const Case cases[] = {
        {true, true, 8, 1, true, 9, "the changed value lands in the step"},
        {true, true, 12, 1, true, 9, "another size: the confirmed record replaces the block"},
        {true, false, 8, 0, false, 0, "cancelled: nothing runs"},
        {false, true, 8, 1, true, 0, "not shown: the loaded record runs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        RunnerFixture f;
        f.host.recording = true;
        std::unique_ptr<ScriptedCommand> command = f.command(600, [&](ScriptedCommand& sc) {
            sc.record.steps = 9;
            sc.apply(&sc.record);
            RunnerFixture::waitIdle(sc);
            return sc.finish(f.host.store, c.confirm);
        });
        // Zeros make a write-back visible: byte 4 becomes 9 if the confirmed record was copied in
        // and stays 0 otherwise.
        std::vector<uint8_t> block(c.blockSize, 0);
        // The third argument asks for that write-back; the next test passes false and expects its
        // block to stay as it was.
        const int answer = f.runner.runFromMacro(*command, c.show, true, block);
        RunnerFixture::waitIdle(*command);
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(f.negated(), c.negated);
        EXPECT_EQ(f.host.ring.undoCount(), c.negated ? 1 : 0);
        ASSERT_GE(block.size(), 5u);
        EXPECT_EQ(block[4], c.stepsInBlock);
        if (c.confirm && c.show) {
            EXPECT_EQ(block.size(), 8u) << "the record's own size";
        }
        EXPECT_TRUE(f.host.steps.empty()) << "a played step is not recorded again";
    }
}

// A recorded step whose worker still runs after OK: the document stays busy, the command stays
// the recorder's, and the end message pushes the undo step.
TEST(FilterRunner, RecordedStepStillRunningKeepsTheDocumentBusyUntilItsEnd) {
    RunnerFixture f;
    std::unique_ptr<ScriptedCommand> command = f.command(600, [&](ScriptedCommand& c) {
        c.record.steps = 300;
        c.apply(&c.record);
        return c.finish(f.host.store, true);
    });
    std::vector<uint8_t> block(8, 0);
    EXPECT_EQ(f.runner.runFromMacro(*command, true, false, block), 1);
    EXPECT_EQ(f.host.busy, 1);
    EXPECT_EQ(block, std::vector<uint8_t>(8, 0)) << "no write-back asked";
    RunnerFixture::waitIdle(*command);
    EXPECT_EQ(f.host.busy, 0);
    EXPECT_FALSE(f.runner.hasHandedOver());
    EXPECT_EQ(f.host.ring.undoCount(), 1);
    EXPECT_TRUE(f.negated());
}

}  // namespace

// A run that goes on after OK, ended by a close of its document or by its runner going away: the
// layer goes back, no step is pushed, and the busy flag and the menus come back.
TEST(FilterRunner, ACancelledOrAbandonedRunRollsBackAndGivesTheMenusBack) {
    for (const bool destroyRunner : {false, true}) {
        SCOPED_TRACE(destroyRunner);
        RunnerFixture f;
        // A runner apart from the fixture's can be destroyed while the host, ring and layer are
        // still there to be checked.
        auto runner = std::make_unique<FilterRunner>(f.host);
        f.view.runner = runner.get();
        runner->runFilter(f.command(600, [&](ScriptedCommand& c) {
            c.record.steps = 100000;
            c.apply(&c.record);
            return c.finish(f.host.store, true);
        }));
        ASSERT_TRUE(runner->hasHandedOver());
        ASSERT_EQ(f.host.menuOff, 1);
        if (destroyRunner) {
            // The view still holds the old address, so the destructor must have ended the worker
            // before it returns: no message may come after this. Neither branch joins here, yet
            // the layer is read straight afterwards.
            runner.reset();
        } else {
            runner->cancelRun();
            EXPECT_FALSE(runner->hasHandedOver());
        }
        EXPECT_EQ(f.host.busy, 0);
        EXPECT_EQ(f.host.menuOff, 0);
        EXPECT_EQ(f.host.ring.undoCount(), 0);
        EXPECT_EQ(samples(*f.doc.layer), f.before);
    }
}
