// Command classes by target kind, parameter blocks, playback through dispatchers and the two
// filter players, and steps with their flag rules.

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "recorder/macro_cmd.h"
#include "recorder/macro_command_table.h"
#include "recorder/macro_playback.h"

namespace {

// Compares the dynamic type exactly, so a class derived from T does not count as T. This relies on
// CMacroBase being polymorphic; otherwise typeid would see just the reference's static type.
template <class T>
bool recorderCommandIs(const CMacroBase& command) {
    return typeid(command) == typeid(T);
}

// One dispatcher call as it arrived. params is a copy because the span handed to a dispatcher
// views memory that the dispatcher may change afterwards.
struct RecorderDispatchCall {
    int32_t code = 0;
    bool showDialog = false, writeBack = false;
    std::vector<uint8_t> params;
};

// Uninstalls every dispatcher and the filter runner when a test ends.
class RecorderPlayback : public ::testing::Test {
  protected:
    // Installed dispatchers and the runner are global, while the tests install lambdas and runners
    // that refer to their own locals. Clearing them here keeps the next test from calling into
    // objects that are gone.
    void TearDown() override {
        for (int32_t kind = 0; kind < kMacroKindCount; ++kind) installMacroDispatcher(kind, {});
        installMacroFilterRunner(nullptr);
    }
};

// Counts its own destruction through a pointer into the runner, so a test can tell that the player
// released the filter. The runner has to outlive every filter it makes.
class RecorderFakeFilter : public CFilterBase {
  public:
    explicit RecorderFakeFilter(int* deleted) : deleted_(deleted) {}
    ~RecorderFakeFilter() override { ++*deleted_; }

  private:
    int* deleted_;
};

// Logs its calls as short strings, so one vector comparison checks the calls, their arguments and
// their order. hasActiveView is the exception: it answers without leaving an entry.
class RecorderFakeRunner : public MacroFilterRunner {
  public:
    bool activeView = true;
    bool makesFilter = true;
    int runAnswer = kMacroPlayDone;
    std::vector<std::string> calls;
    int deleted = 0;

    bool hasActiveView() override { return activeView; }
    void showMessage(std::string_view text) override {
        calls.push_back("message " + std::string(text));
    }
    std::unique_ptr<CFilterBase> createFilter(int32_t id) override {
        // Logged before the null answer, so a failed creation still shows up as an attempt.
        calls.push_back("create " + std::to_string(id));
        if (!makesFilter) return nullptr;
        return std::make_unique<RecorderFakeFilter>(&deleted);
    }
    void prepareFilter(CFilterBase&, std::span<const uint8_t> params) override {
        calls.push_back("prepare " + std::to_string(params.size()));
    }
    int runFilterFromMacro(CFilterBase&, bool show, bool writeBack,
                           std::vector<uint8_t>& params) override {
        // The two digits are show and then writeBack: "run 10" would be a dialog without
        // write-back.
        calls.push_back("run " + std::to_string(show) + std::to_string(writeBack));
        // The marker byte is set just when write-back is requested, which lets a test see whether
        // the changed vector reached the command's own block.
        if (writeBack && !params.empty()) params[0] = 0x77;
        return runAnswer;
    }
    void setLastFilter(int32_t id) override { calls.push_back("last " + std::to_string(id)); }
    void waitWhileDocumentBusy() override { calls.push_back("wait"); }
    void runOneShotFilter(OneShotFilter f) override {
        calls.push_back("one-shot " + std::to_string(static_cast<int>(f)));
    }
};

}  // namespace

TEST(RecorderCommand, CreateByCodeFollowsTheTargetKind) {
    struct Case {
        int32_t code;
        // Each row carries its expected class as a pointer to one instantiation of the template,
        // so a single loop can check unrelated types.
        bool (*is)(const CMacroBase&);
    };
    const Case cases[] = {
        {0, recorderCommandIs<CMacroDummy>},
        {109, recorderCommandIs<CMacroDummy>},    // a no-target row
        {31337, recorderCommandIs<CMacroDummy>},  // no row
        {100, recorderCommandIs<CMacroAppMenu>},
        {110, recorderCommandIs<CMacroMainFrameMenu>},
        {310, recorderCommandIs<CMacroChildFrameMenu>},
        {102, recorderCommandIs<CMacroDocMenu>},
        {113, recorderCommandIs<CMacroViewMenu>},
        {502, recorderCommandIs<CMacroFilterWithDialog>},
        {587, recorderCommandIs<CMacroFilterWithDialog>},
        {501, recorderCommandIs<CMacroFilterNoDialog>},
        {4100, recorderCommandIs<CMacroColorBox>},
        {1100, recorderCommandIs<CMacroLayerBook>},
        {1200, recorderCommandIs<CMacroChannelBook>},
        {1300, recorderCommandIs<CMacroSelectBook>},
        {1400, recorderCommandIs<CMacroUndoBook>},
        {1510, recorderCommandIs<CMacroMacroBook>},
        {2100, recorderCommandIs<CMacroPathBook>},
        {2200, recorderCommandIs<CMacroScrapBook>},
        {2300, recorderCommandIs<CMacroFileBook>},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CMacroBase> command = CMacroBase::createByCode(c.code);
        ASSERT_TRUE(command);
        // A named reference gives typeid a plain operand with no smart pointer call inside it, and
        // still yields the dynamic type.
        const CMacroBase& made = *command;
        EXPECT_TRUE(c.is(made)) << c.code << " is " << typeid(made).name();
        EXPECT_EQ(command->getCode(), c.code);
        EXPECT_EQ(command->paramLength(), 0);
        EXPECT_FALSE(command->allowsReserved());
    }
    // The same string serves both calls on purpose: it holds the name of 502 when 31337 fails, so
    // the empty result shows that a failed getName clears its output.
    std::string name;
    EXPECT_TRUE(CMacroBase::createByCode(502)->getName(name));
    EXPECT_EQ(name, "ﾌｨﾙﾀ 2階調化");
    EXPECT_FALSE(CMacroBase::createByCode(31337)->getName(name));
    EXPECT_EQ(name, "");
    // Dialog: the row byte, always for a dialog filter, never for a dummy.
    EXPECT_TRUE(CMacroBase::createByCode(1116)->hasDialog());
    EXPECT_FALSE(CMacroBase::createByCode(1115)->hasDialog());
    EXPECT_FALSE(CMacroBase::createByCode(115)->hasDialog());  // starred, but no target
}

TEST(RecorderCommand, ParameterBlock) {
    std::unique_ptr<CMacroBase> command = CMacroBase::createByCode(1116);
    const uint8_t block[5] = {1, 2, 3, 4, 5};
    command->setParam(block, 5);
    EXPECT_EQ(command->paramLength(), 5);

    uint8_t out[8] = {};
    // length works both ways: it goes in as the buffer's capacity and comes back as the number of
    // bytes copied. A capacity of 4 for a 5-byte block is refused, not answered with a shortened
    // copy.
    int32_t length = 4;
    EXPECT_FALSE(command->copyParams(out, &length));  // too small
    EXPECT_FALSE(command->copyParams(nullptr, &length));
    // Set again to the true capacity of out. The successful call turns the 8 into 5, and just
    // those five bytes are compared.
    length = 8;
    ASSERT_TRUE(command->copyParams(out, &length));
    EXPECT_EQ(length, 5);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 5), std::vector<uint8_t>(block, block + 5));

    // A length of 0 drops the five stored bytes even though the pointer is valid. A negative
    // length must also end as an empty block and not turn into a huge unsigned size.
    command->setParam(block, 0);
    EXPECT_EQ(command->paramLength(), 0);
    command->setParam(block, -3);
    EXPECT_EQ(command->paramLength(), 0);
}

TEST_F(RecorderPlayback, DispatchersByKind) {
    // Nothing installed: every dispatched kind and every box answers 2; the dummy goes on.
    for (int32_t code :
         {100, 110, 310, 102, 113, 1100, 1200, 1300, 1400, 1510, 2100, 2200, 2300, 4100})
        EXPECT_EQ(CMacroBase::createByCode(code)->play(true, false), kMacroPlayNotApplicable)
            << code;
    EXPECT_EQ(CMacroBase::createByCode(31337)->play(true, true), kMacroPlayDone);

    std::vector<RecorderDispatchCall> calls;
    installMacroDispatcher(
        kMacroLayerBook, [&](int32_t code, bool show, bool writeBack, std::span<uint8_t> params) {
            // The copy is taken before the write below, so the log keeps {7, 8, 0} while the
            // command's block becomes {7, 9, 0}.
            calls.push_back({code, show, writeBack, {params.begin(), params.end()}});
            // Needs a block of at least two bytes whenever write-back is on; the test sets three.
            if (writeBack) params[1] = 9;
            return kMacroPlayStop;
        });
    std::unique_ptr<CMacroBase> command = CMacroBase::createByCode(1116);
    const uint8_t block[3] = {7, 8, 0};
    command->setParam(block, 3);
    // The dispatcher's answer comes back from play unchanged. Stop is used because it differs both
    // from the dummy's answer and from the one given when nothing is installed.
    EXPECT_EQ(command->play(true, true), kMacroPlayStop);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].code, 1116);
    EXPECT_TRUE(calls[0].showDialog);
    EXPECT_TRUE(calls[0].writeBack);
    EXPECT_EQ(calls[0].params, (std::vector<uint8_t>{7, 8, 0}));
    EXPECT_EQ(command->params()[1], 9);  // written back into the step's block
    // Another kind is not reached through the layer book's dispatcher.
    EXPECT_EQ(CMacroBase::createByCode(1200)->play(false, false), kMacroPlayNotApplicable);
    // The count is still 1, so the refused play did not run the lambda and then discard its
    // answer.
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(RecorderPlayback, FilterWithDialog) {
    RecorderFakeRunner runner;
    // The runner is given a filter id and not the command code: 533 arrives there as 33435.
    std::unique_ptr<CMacroBase> command = CMacroBase::createByCode(533);
    const uint8_t block[2] = {1, 2};
    command->setParam(block, 2);
    // No runner: not applicable.
    EXPECT_EQ(command->play(true, true), kMacroPlayNotApplicable);

    installMacroFilterRunner(&runner);
    EXPECT_EQ(command->play(true, true), kMacroPlayDone);
    // The order matters: the parameters are prepared before the run, and the last filter is
    // recorded and the document waited for after a run that answered done.
    EXPECT_EQ(runner.calls, (std::vector<std::string>{"create 33435", "prepare 2", "run 11",
                                                      "last 33435", "wait"}));
    // The player owns the filter it was given and has destroyed it by the time play returns.
    EXPECT_EQ(runner.deleted, 1);
    EXPECT_EQ(command->params()[0], 0x77);

    struct Case {
        bool activeView, makesFilter;
        int runAnswer, answer;
        std::vector<std::string> calls;
    };
    // Columns are active view, filter made, the run's answer, the expected answer and the expected
    // calls. Without a view nothing is created and a message appears; a null filter ends quietly.
    // Answers 0 and 2 from the run pass through, with neither "last" nor "wait" after them.
    const Case cases[] = {
        {false, true, 1, 2, {std::string("message ") + kFilterCannotRunMessage}},
        {true, false, 1, 2, {"create 33435"}},
        {true, true, 0, 0, {"create 33435", "prepare 2", "run 00"}},  // cancelled
        {true, true, 2, 2, {"create 33435", "prepare 2", "run 00"}},
    };
    for (const Case& c : cases) {
        // Runner and command are reused, so the log is emptied and all three settings are assigned
        // in each turn. The earlier write-back changed a byte but not the size, hence "prepare 2"
        // still holds.
        runner.calls.clear();
        runner.activeView = c.activeView;
        runner.makesFilter = c.makesFilter;
        runner.runAnswer = c.runAnswer;
        EXPECT_EQ(command->play(false, false), c.answer);
        EXPECT_EQ(runner.calls, c.calls);
    }
}

TEST_F(RecorderPlayback, FilterWithoutDialog) {
    RecorderFakeRunner runner;
    installMacroFilterRunner(&runner);
    const std::pair<int32_t, OneShotFilter> known[] = {
        {501, OneShotFilter::invert},      {504, OneShotFilter::autoLevels},
        {511, OneShotFilter::gray},        {516, OneShotFilter::sharp},
        {557, OneShotFilter::removeNoise}, {588, OneShotFilter::whiteToTransparent}};
    // Each code leads to exactly one runner call. Show dialog is passed as true, yet no filter
    // object is created, prepared or run, and neither "last" nor "wait" follows.
    for (auto [code, filter] : known) {
        runner.calls.clear();
        EXPECT_EQ(CMacroBase::createByCode(code)->play(true, false), kMacroPlayDone);
        EXPECT_EQ(
            runner.calls,
            (std::vector<std::string>{"one-shot " + std::to_string(static_cast<int>(filter))}));
    }
    // The view check applies to one-shot filters too, with the same message and answer as for
    // dialog filters.
    runner.activeView = false;
    runner.calls.clear();
    EXPECT_EQ(CMacroBase::createByCode(501)->play(false, false), kMacroPlayNotApplicable);
    EXPECT_EQ(runner.calls,
              (std::vector<std::string>{std::string("message ") + kFilterCannotRunMessage}));
}

TEST(RecorderStep, FlagRules) {
    // show, active and reserved are what the constructor is asked for; the want fields are what
    // the step keeps. Reserved needs no want field because it is expected to be false in every
    // row.
    struct Case {
        int32_t code;
        bool show, active, reserved;
        bool wantShow, wantActive;
    };
    const Case cases[] = {
        {533, true, true, true, true, true},      // dialog filter keeps show dialog
        {501, true, true, false, false, true},    // filter without dialog clears it
        {587, true, true, false, true, true},     // colour quantise shows its dialog again
        {1116, true, false, false, true, false},  // starred layer-book row
        {31337, true, true, true, false, true},   // dummy
    };
    for (const Case& c : cases) {
        CMacroCmd step(c.code, c.show, c.active, c.reserved);
        EXPECT_EQ(step.showDialog(), c.wantShow) << c.code;
        EXPECT_EQ(step.active(), c.wantActive) << c.code;
        EXPECT_FALSE(step.reserved()) << c.code;
        // Message and continue are not constructor arguments; a new step starts with both off and
        // an empty text.
        EXPECT_FALSE(step.messageOn());
        EXPECT_FALSE(step.continueAllowed());
        EXPECT_EQ(step.getMessage(), "");
    }
    CMacroCmd step(501, false, true, false);
    // The setters apply the same rules as the constructor, so 501 refuses the dialog here as well.
    // Refusal is silent: the flag just stays false. Continue has no such restriction.
    step.setFlagDialog(true);
    EXPECT_FALSE(step.showDialog());
    step.setFlagReserved(true);
    EXPECT_FALSE(step.reserved());
    step.setFlagContinue(true);
    EXPECT_TRUE(step.continueAllowed());
    std::string name;
    EXPECT_TRUE(step.getName(name));
    EXPECT_EQ(name, "ﾌｨﾙﾀ 階調の反転");
}

TEST(RecorderStep, CloneCopiesEverything) {
    CMacroCmd step(1116, true, true, false);
    const uint8_t block[4] = {9, 8, 7, 6};
    step.command()->setParam(block, 4);
    step.setFlagMessage(true);
    step.setFlagContinue(true);
    step.setMessage("\x83\x65\x83\x58\x83\x67");  // "テスト" in CP932
    // Built active and then switched off, so the copy has to take the current state and not the
    // original constructor arguments.
    step.setFlagActive(false);

    std::unique_ptr<CMacroCmd> copy = step.clone();
    // The command is duplicated, not shared, so changing the parameters of one step leaves the
    // other alone.
    EXPECT_NE(copy->command(), step.command());
    EXPECT_EQ(copy->command()->getCode(), 1116);
    EXPECT_TRUE(copy->showDialog());
    EXPECT_FALSE(copy->active());
    EXPECT_TRUE(copy->messageOn());
    EXPECT_TRUE(copy->continueAllowed());
    EXPECT_EQ(copy->getMessage(), step.getMessage());
    EXPECT_EQ(
        std::vector<uint8_t>(copy->command()->params().begin(), copy->command()->params().end()),
        (std::vector<uint8_t>{9, 8, 7, 6}));
}
