// The Arrange menu through the view's routing and the recorder's playback: the angle and scale
// arithmetic, one undo step per change that restores the bytes, recorded blocks, refused blocks.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>

#include "app/dialog_params/arrange_rot_dlg_params.h"
#include "app/dialog_params/arrange_zoon_dlg_params.h"
#include "books/pinsel/uzud_pinsel.h"
#include "document/commands/command_answer.h"
#include "tests/ui/view/commands/view_command_test_support.h"
#include "ui/view/commands/arrange_commands.h"
#include "ui/view/commands/dialog_worker.h"
#include "ui/view/commands/view_commands.h"

namespace {

// A runner over the dialog's own settings class.
template <class Params, class Run>
void installArrangeRunner(int32_t templateId, Run run) {
    // The cast to Params is unchecked, so templateId must belong to the dialog whose command
    // passes that class. run is copied into the stored function because it has to live on after
    // this call; references it captured still reach the test's own variables.
    setViewDialogRunner(templateId, [run](CZudView& view, DialogParams& params) mutable {
        return run(view, static_cast<Params&>(params));
    });
}

using viewcmdtest::command;
using viewcmdtest::SelectedDocument;
using viewcmdtest::StepRecorder;
using viewcmdtest::updateOf;

// Eight bytes: the bits of the float, then the direction, each with the low byte first. 90 degrees
// is 0x42B40000 and so begins the block as 00 00 B4 42.
std::vector<uint8_t> arrangeRotBlock(float degrees, int32_t direction) {
    std::vector<uint8_t> out;
    for (uint32_t v : {std::bit_cast<uint32_t>(degrees), uint32_t(direction)})
        for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
    return out;
}

TEST(ArrangeAngle, DegreesToTheEnginesFloat) {
    // pi is taken as 3.141592: 90 degrees are 1.570796 radians, 45 are 0.785398.
    struct Case {
        float degrees;
        // Direction 0 negates the angle and 1 keeps its sign, so -90 with 0 comes out positive.
        int32_t direction;
        float want;
    } cases[] = {
        {90.0f, 0, -1.570796f},  {90.0f, 1, 1.570796f},  {45.0f, 1, 0.785398f},
        {180.0f, 0, -3.141592f}, {-90.0f, 0, 1.570796f}, {0.0f, 1, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_EQ(arrangeAngleRadians(c.degrees, c.direction), c.want)
            << c.degrees << " direction " << c.direction;
    // Floats near 1.57 lie about 1.2e-7 apart and 1.570796 is about 3.3e-7 short of pi / 2, so the
    // two are different floats and the exact comparison can tell them apart.
    EXPECT_NE(arrangeAngleRadians(90.0f, 0), -static_cast<float>(M_PI / 2)) << "not pi / 2";
}

// Without the path tool the wanted factors equal (new + 0.5) / old: 100 to 200 gives 200.5 / 100 =
// 2.005, and an unchanged 50 gives 1.01, not 1. With the path tool they are the plain quotient,
// 150 / 100 = 1.5.
TEST(ArrangeScale, FactorsFromTheInclusiveSize) {
    struct Case {
        int32_t oldW, oldH, newW, newH;
        bool pathTool;
        float wantX, wantY;
    } cases[] = {
        {100, 50, 200, 50, false, 2.005f, 1.01f},
        {100, 50, 50, 25, false, 0.505f, 0.51f},
        {100, 100, 150, 50, true, 1.5f, 0.5f},
    };
    for (const Case& c : cases) {
        const ArrangeScale f = arrangeScaleFactors(c.oldW, c.oldH, c.newW, c.newH, c.pathTool);
        EXPECT_EQ(f.x, c.wantX) << c.newW;
        EXPECT_EQ(f.y, c.wantY) << c.newH;
    }
}

// Runners are registered by dialog id and not by view, so they would stay for the next test.
// Clearing them afterwards matters most, because some capture a test's local variables by
// reference; clearing them first gives each test a start with no dialog installed.
class ArrangeCommands : public ::testing::Test {
  protected:
    void SetUp() override { clearRunners(); }
    void TearDown() override { clearRunners(); }
    static void clearRunners() {
        // An empty function takes the runner away, which also greys the dialog's command.
        for (int32_t id : {kArrangeRotDialogId, kArrangeZoonDialogId}) setViewDialogRunner(id, {});
    }
};

TEST_F(ArrangeCommands, GreyedWithoutASelectionOrWithoutTheirDialog) {
    SelectedDocument doc;
    viewtest::ShownView shown(doc.root, doc.layer, 200, 150);
    for (uint32_t id : {33301u, 33302u, 33303u, 33304u, 33305u, 33306u, 33308u, 33309u, 33310u,
                        33311u, 33307u, 33312u})
        EXPECT_FALSE(updateOf(*shown.view, id).enabled) << id << " without a selection";
    // The view is already shown; the update has to see the new selection without the view being
    // made again.
    doc.select(10, 10, 59, 39);
    for (uint32_t id :
         {33301u, 33302u, 33303u, 33304u, 33305u, 33306u, 33308u, 33309u, 33310u, 33311u})
        EXPECT_TRUE(updateOf(*shown.view, id).enabled) << id;
    EXPECT_FALSE(updateOf(*shown.view, 33307).enabled) << "no angle dialog installed";
    EXPECT_FALSE(updateOf(*shown.view, 33312).enabled) << "no scale dialog installed";
    // The selection is unchanged from here on, so the runner alone is what enables the two dialog
    // commands.
    installArrangeRunner<CArrangeRotDlgParams>(
        kArrangeRotDialogId, [](CZudView&, CArrangeRotDlgParams&) { return true; });
    installArrangeRunner<CArrangeZoonDlgParams>(
        kArrangeZoonDialogId, [](CZudView&, CArrangeZoonDlgParams&) { return true; });
    EXPECT_TRUE(updateOf(*shown.view, 33307).enabled);
    EXPECT_TRUE(updateOf(*shown.view, 33312).enabled);
    EXPECT_EQ(updateOf(*shown.view, 33307).check, -1) << "never ticked";
}

TEST_F(ArrangeCommands, OneShotsAreOneUndoStepRestoringTheBytes) {
    struct Case {
        uint32_t id;
        // The number on the command's row, distinct from the menu id: the menu sends the id, and
        // playback is asked for the code.
        int32_t code;
    } cases[] = {{33301, 400}, {33302, 401}, {33303, 402}, {33304, 403}, {33305, 404}};
    for (const Case& c : cases) {
        // Document, view and recorder are made anew for each case. steps() is static, so a list
        // left over from the case before would fail the comparison with a single step.
        SelectedDocument doc;
        doc.select(10, 10, 59, 39);
        viewtest::ShownView shown(doc.root, doc.layer, 200, 150);
        StepRecorder recorder;
        const std::vector<uint16_t> before = doc.pixels();
        command(*shown.view, c.id);
        EXPECT_NE(doc.pixels(), before) << c.id;
        EXPECT_EQ(shown.state.undo.undoCount(), 1) << c.id;
        // The step is recorded under the menu id, with an empty block because these commands have
        // no settings.
        EXPECT_EQ(StepRecorder::steps(),
                  (std::vector<viewcmdtest::RecordedStep>{{int32_t(c.id), {}}}))
            << c.id;
        EXPECT_EQ(viewCommandRowOfId(c.id)->code, c.code);
        // One undo has to bring both the count to 0 and the pixels back; a command that left two
        // steps would fail here.
        shown.state.undo.undo();
        EXPECT_EQ(shown.state.undo.undoCount(), 0);
        EXPECT_EQ(doc.pixels(), before) << c.id;
    }
}

TEST_F(ArrangeCommands, RotationFromARecordedBlockAndRefusedBlocks) {
    SelectedDocument doc;
    doc.select(10, 10, 59, 39);
    viewtest::ShownView shown(doc.root, doc.layer, 200, 150);
    StepRecorder recorder;
    const std::vector<uint16_t> before = doc.pixels();

    // One block for each reason to refuse: an angle of a full turn, a direction other than 0 or 1,
    // and 7 bytes where 8 are needed.
    for (std::vector<uint8_t> bad :
         {arrangeRotBlock(360.0f, 0), arrangeRotBlock(30.0f, 2), std::vector<uint8_t>(7)}) {
        const int answer = playViewMacroStep(*shown.view, 406, {false, false, bad});
        EXPECT_EQ(answer, kCommandNotApplicable);
    }
    EXPECT_EQ(doc.pixels(), before) << "a refused block runs nothing";
    EXPECT_EQ(shown.state.undo.undoCount(), 0);
    EXPECT_TRUE(StepRecorder::steps().empty());

    // No dialog runner is installed in this test, so the rotation gets its angle and direction
    // from the block alone.
    std::vector<uint8_t> block = arrangeRotBlock(30.0f, 1);
    EXPECT_EQ(playViewMacroStep(*shown.view, 406, {false, false, block}), kCommandDone);
    EXPECT_NE(doc.pixels(), before);
    EXPECT_EQ(shown.state.undo.undoCount(), 1);
    ASSERT_EQ(StepRecorder::steps().size(), 1u);
    // Playback by code 406 is recorded as menu id 33307 with the same eight bytes, so the recorded
    // step matches what was played.
    EXPECT_EQ(StepRecorder::steps()[0], (viewcmdtest::RecordedStep{33307, block}));
    shown.state.undo.undo();
    EXPECT_EQ(shown.state.undo.undoCount(), 0);
    EXPECT_EQ(doc.pixels(), before);
}

TEST_F(ArrangeCommands, DialogConfirmedStoresTheBlockCancelledDoesNothing) {
    SelectedDocument doc;
    doc.select(10, 10, 59, 39);
    viewtest::ShownView shown(doc.root, doc.layer, 200, 150);
    StepRecorder recorder;
    // Captured by reference, so the one runner below answers Cancel first and OK later.
    bool confirm = false;
    installArrangeRunner<CArrangeRotDlgParams>(kArrangeRotDialogId,
                                               [&](CZudView&, CArrangeRotDlgParams& p) {
                                                   // The settings are changed before the answer is
                                                   // given, so the Cancel pass shows that edited values
                                                   // are thrown away and not merely left untouched.
                                                   p.angle = 90.0f;
                                                   p.direction = 0;
                                                   return confirm;
                                               });
    std::vector<uint8_t> block(8);
    EXPECT_EQ(playViewMacroStep(*shown.view, 406, {true, true, block}), kCommandCancelled);
    EXPECT_EQ(shown.state.undo.undoCount(), 0);
    EXPECT_TRUE(StepRecorder::steps().empty());
    EXPECT_EQ(block, std::vector<uint8_t>(8)) << "nothing stored on Cancel";

    confirm = true;
    // The block starts with values other than the runner's, so finding 90 degrees and direction 0
    // in it afterwards proves that it was written back.
    block = arrangeRotBlock(45.0f, 1);
    EXPECT_EQ(playViewMacroStep(*shown.view, 406, {true, true, block}), kCommandDone);
    EXPECT_EQ(block, arrangeRotBlock(90.0f, 0)) << "stored after OK";
    EXPECT_EQ(shown.state.undo.undoCount(), 1);
}

TEST_F(ArrangeCommands, ScalingAlwaysAsksAndTheSameSizeRunsNothing) {
    SelectedDocument doc;
    doc.select(10, 10, 109, 59);  // 100 x 50
    viewtest::ShownView shown(doc.root, doc.layer, 200, 150);
    StepRecorder recorder;
    int32_t asked = 0;
    CArrangeZoonDlgParams given;
    // Starts at the selection's own width, which makes the first confirmed dialog a request for
    // the same size.
    int32_t chosenWidth = 100;
    installArrangeRunner<CArrangeZoonDlgParams>(kArrangeZoonDialogId,
                                                [&](CZudView&, CArrangeZoonDlgParams& p) {
                                                    ++asked;
                                                    // Copied before the width is changed, so given holds
                                                    // what the command offered to the dialog.
                                                    given = p;
                                                    p.width = chosenWidth;
                                                    return true;
                                                });
    const std::vector<uint16_t> before = doc.pixels();
    // The playback's show flag 0 and block do not skip the dialog.
    std::vector<uint8_t> block(24);
    // Six zero integers would be refused for their width of 0 if they were read, so the answer of
    // done also shows that the block was ignored.
    EXPECT_EQ(playViewMacroStep(*shown.view, 411, {false, true, block}), kCommandDone);
    EXPECT_EQ(asked, 1);
    // Both edges count: 109 - 10 + 1 = 100 across and 59 - 10 + 1 = 50 down.
    EXPECT_EQ(given.width, 100);
    EXPECT_EQ(given.height, 50);
    EXPECT_EQ(given.resolution, shown.state.resolution);
    EXPECT_EQ(block, std::vector<uint8_t>(24)) << "the block is neither read nor written";
    EXPECT_EQ(doc.pixels(), before) << "same size";
    EXPECT_EQ(shown.state.undo.undoCount(), 0);
    EXPECT_TRUE(StepRecorder::steps().empty());

    chosenWidth = 200;
    command(*shown.view, 33312);
    EXPECT_EQ(asked, 2);
    EXPECT_NE(doc.pixels(), before);
    EXPECT_EQ(shown.state.undo.undoCount(), 1);
    ASSERT_EQ(StepRecorder::steps().size(), 1u);
    EXPECT_EQ(StepRecorder::steps()[0].id, 33312);
    // Read back through the settings class: the width is the one chosen in the dialog, and the
    // height is the 50 it was offered.
    CArrangeZoonDlgParams recorded;
    ASSERT_TRUE(recorded.loadParams(StepRecorder::steps()[0].block));
    EXPECT_EQ(recorded.width, 200);
    EXPECT_EQ(recorded.height, 50);
    shown.state.undo.undo();
    EXPECT_EQ(shown.state.undo.undoCount(), 0);
    EXPECT_EQ(doc.pixels(), before);
}

TEST_F(ArrangeCommands, ScalingWithoutASelectionAnswersNotApplicableBeforeAsking) {
    SelectedDocument doc;
    viewtest::ShownView shown(doc.root, doc.layer, 200, 150);
    bool asked = false;
    installArrangeRunner<CArrangeZoonDlgParams>(
        kArrangeZoonDialogId, [&](CZudView&, CArrangeZoonDlgParams&) { return asked = true; });
    // The worker is called directly, past the menu's greyed state, so its own check for a
    // selection is what answers. The runner would set asked if the dialog came first.
    EXPECT_EQ(viewCommandRowOfId(33312)->worker(*shown.view, {}), kCommandNotApplicable);
    EXPECT_FALSE(asked);
}

TEST_F(ArrangeCommands, FreeRotationIsNotPlayedBack) {
    // There is a selection, so the refusal cannot come from the lack of one. The pending aid must
    // stay null, or the refused step would leave the view waiting for input.
    SelectedDocument doc;
    doc.select(10, 10, 59, 39);
    viewtest::ShownView shown(doc.root, doc.layer, 200, 150);
    EXPECT_EQ(playViewMacroStep(*shown.view, 405, {}), kCommandNotApplicable);
    EXPECT_EQ(shown.view->getPinsel().pendingAid(), nullptr);
}

}  // namespace
