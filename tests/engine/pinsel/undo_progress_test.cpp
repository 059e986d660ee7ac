/*
 * Exercises the engine's bracketed services: undo groups, progress ranges, the busy cursor and the
 * change of command. Undo groups and progress ranges nest by depth, and only closing the outermost
 * undo group hands a list to the application, which TestEngine stands in for by keeping it in
 * committed. Display calls are noted as strings in e.log. Time is the plain field e.now, so a test
 * must move it before the step or tick that should notice the delay.
 */
#include <gtest/gtest.h>

#include "engine/bitmap/runtime/jq_err.h"
#include "engine/pinsel/engine_support.h"

using namespace pinseltest;

namespace {

TEST(EngineUndo, EmptyNestedGroupsLeaveNothing) {
    TestEngine e;
    EXPECT_EQ(e.beginUndo(nullptr), 1);
    EXPECT_EQ(e.beginUndo(nullptr), 2);
    EXPECT_EQ(e.beginUndo(nullptr), 3);
    e.addUndo(new FBitmap::UndoAry());  // an empty list is not kept
    // An empty group yields nothing at any depth: nothing is committed, and the null results leave
    // the caller nothing to delete.
    EXPECT_EQ(e.endUndo(true), nullptr);
    EXPECT_EQ(e.endUndo(true), nullptr);
    EXPECT_EQ(e.endUndo(true), nullptr);
    EXPECT_TRUE(e.committed.empty());
    EXPECT_EQ(e.undoList, nullptr);
    EXPECT_EQ(e.undoDepth, 0);
}

TEST(EngineUndo, CommittedGroupsReachTheApplicationAsOneNestedList) {
    // Declared before the engine so that it outlives the records, which keep a pointer to it.
    std::vector<std::string> log;
    TestEngine e;
    e.beginUndo(nullptr);
    e.addUndo(new MarkRecord(&log, "a"));
    e.beginUndo(nullptr);
    e.addUndo(new MarkRecord(&log, "b"));
    // Null does not mean the group was lost: a committed inner group stays as an entry in its
    // parent's list.
    EXPECT_EQ(e.endUndo(true), nullptr);
    e.beginUndo(nullptr);  // empty: taken out of its parent again
    e.endUndo(true);
    EXPECT_EQ(e.endUndo(true), nullptr);
    ASSERT_EQ(e.committed.size(), 1u);
    FBitmap::UndoAry& list = *e.committed[0];
    // The entries are record a and the inner group holding b. The empty second group left no
    // entry.
    ASSERT_EQ(list.count, 2);
    auto* inner = dynamic_cast<FBitmap::UndoAry*>(list[1]);
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->count, 1);
    list.apply(true);  // backwards: the inner group first
    EXPECT_EQ(log, (std::vector<std::string>{"apply b", "apply a"}));
}

TEST(EngineUndo, TheFinishedListCarriesTheEnginesActionCode) {
    std::vector<std::string> log;
    TestEngine e;
    e.actionCode = 7;
    e.beginUndo(nullptr);
    e.beginUndo(nullptr);
    e.addUndo(new MarkRecord(&log, "a"));
    // The inner group closes while the code is 7 and must not pick it up.
    e.endUndo(true);
    e.actionCode = 3;  // the code when the outermost group closes is the one kept
    e.endUndo(true);
    ASSERT_EQ(e.committed.size(), 1u);
    EXPECT_EQ(e.committed[0]->actionCode, 3);
    auto* inner = dynamic_cast<FBitmap::UndoAry*>((*e.committed[0])[0]);
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->actionCode, 0) << "only the outermost list is stamped";

    e.beginUndo(nullptr);
    e.addUndo(new MarkRecord(&log, "b"));
    // With false the list is returned instead of committed, and the caller owns it.
    std::unique_ptr<FBitmap::UndoAry> kept(e.endUndo(false));
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->actionCode, 3) << "a list the caller keeps is stamped too";
}

TEST(EngineUndo, UncommittedGroupsGoToTheCaller) {
    std::vector<std::string> log;
    TestEngine e;
    e.beginUndo(nullptr);
    e.addUndo(new MarkRecord(&log, "a"));
    e.beginUndo(nullptr);
    e.addUndo(new MarkRecord(&log, "b"));
    std::unique_ptr<FBitmap::UndoAry> inner(e.endUndo(false));
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->count, 1);
    std::unique_ptr<FBitmap::UndoAry> outer(e.endUndo(false));
    ASSERT_NE(outer, nullptr);
    EXPECT_EQ(outer->count, 1) << "the inner group was taken out for the caller";
    EXPECT_TRUE(e.committed.empty());
    EXPECT_EQ(e.undoList, nullptr);
}

TEST(EngineUndo, RecordsWithoutAnOpenGroupAreNotTaken) {
    TestEngine e;
    e.addUndo(new FBitmap::UndoAry());  // deleted: nothing open (the sanitizer checks the leak)
    e.beginUndo(nullptr);
    e.addUndo(nullptr);
    // Closes the open group without an endUndo. Unlike endUndo, it does not discard an empty list.
    e.flushUndo();
    ASSERT_EQ(e.committed.size(), 1u) << "a flush hands over even an empty outer list";
    EXPECT_EQ(e.undoDepth, 0);
}

// The outermost range maps onto 1000 units, so a total of 200 makes each step worth 5: 152 steps
// reach 760, past three quarters, and 100 steps reach 500.
TEST(EngineProgress, ShowsAfterTheDelayUnlessThreeQuartersAreDone) {
    struct Row {
        int32_t total, first, delayPassedAt;
        std::vector<std::string> want;
    };
    const Row rows[] = {
        // 760 of 1000 when the delay runs out: never shown.
        {200, 152, 1000, {}},
        // 500 of 1000: shown, later steps advance by whole thousandths.
        {200, 100, 1000, {"show 1000 500 t", "update 250", "hide"}},
        // total 0: a zero scale never moves the position, and the bar never shows.
        {0, 5, 5000, {}},
    };
    for (const Row& r : rows) {
        TestEngine e;
        e.begin(r.total, "t");
        e.now = r.delayPassedAt;
        e.step(r.first);
        // A quarter of 200 is 50 steps, or 250 units. The log shows "update 250", the advance and
        // not the new position of 750.
        e.step(r.total / 4);
        e.end();
        EXPECT_EQ(e.log, r.want) << r.total << " " << r.first;
        EXPECT_EQ(e.progressDepth, 0);
    }
}

TEST(EngineProgress, NestedRangesScaleIntoTheirParentStep) {
    TestEngine e;
    e.begin(4, "outer");   // 250 per step
    e.begin(10, "inner");  // 25 per step of the inner range
    e.step(3);
    EXPECT_FLOAT_EQ(e.progressPosition, 75.0f);
    e.end();
    // The outer step adds its full 250 to the 75 the inner range reached, giving 325. A caller
    // that leaves a sub-range early therefore ends short of the full scale.
    e.step(1);
    EXPECT_FLOAT_EQ(e.progressPosition, 325.0f) << "closing a sub-range does not move to its end";
    EXPECT_EQ(e.end(), 0);
}

TEST(EngineProgress, CancelAbortsAndThrows) {
    TestEngine e;
    e.begin(10, "t");
    e.now = 2000;
    e.step(1);
    e.cancel = true;
    // Caught by hand because EXPECT_THROW checks the type only, and the code matters here.
    try {
        e.step(1);
        FAIL() << "no cancel";
    } catch (Err code) {
        EXPECT_EQ(code, errCancelled);
    }
    // The cancelled step still reports its advance before the abort, and "aborted" takes the place
    // of "hide".
    EXPECT_EQ(e.log, (std::vector<std::string>{"show 1000 100 t", "update 100", "aborted"}));
    // No end() ran after the throw, so the abort itself closes the open range.
    EXPECT_EQ(e.progressDepth, 0);
}

TEST(EngineBusy, ShownAfterTheDelayAndCancelledThroughContinue) {
    TestEngine e;
    e.beginBusy();
    e.beginBusy();
    // One unit short of the delay, which runs out at exactly 1000.
    e.now = 999;
    e.tickBusy();
    EXPECT_TRUE(e.log.empty());
    e.now = 1000;
    e.tickBusy();
    EXPECT_EQ(e.currentCursor(), cursorBusy);
    e.endBusy();
    EXPECT_EQ(e.log, (std::vector<std::string>{"busy"})) << "still one bracket open";
    e.cancel = true;
    // Cancelling takes the busy display down at once, although one bracket is still open.
    EXPECT_THROW(e.tickBusy(), Err);
    EXPECT_EQ(e.log, (std::vector<std::string>{"busy", "unbusy"}));
}

TEST(EngineCommands, SetCommandHandsAnOpenListOverAndResetsTheCommandCursor) {
    std::vector<std::string> log;
    TestEngine e;
    LogCmd cmd;
    e.setCursor(7, slotCommand);
    e.beginUndo(nullptr);
    e.addUndo(new MarkRecord(&log, "a"));
    // The group is left open on purpose: setCommand must commit it, so that the old command's
    // records do not mix with those of the new one.
    e.setCommand(&cmd, 12);
    EXPECT_EQ(cmd.code, 12);
    EXPECT_EQ(e.cursorSlots[slotCommand], 0);
    EXPECT_EQ(e.committed.size(), 1u);
    EXPECT_EQ(e.undoDepth, 0);
}

}  // namespace
