/*
 * Checks the undo ring from outside: what undo and redo answer, which records are deleted and
 * when, and how the byte total and the indices move. The tests push records of known size and
 * compare the ring's counters, or the log of 'u', 'r' and 'd' entries, with fixed values. A log is
 * declared before the ring that writes to it, since destroying the ring deletes its records and so
 * adds entries. Later tests go beyond one ring to the global list, through which records are
 * cleared or released across documents, and to the preference and the environment hook connected
 * to it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "app/env/app_environment.h"
#include "app/prefs/zud_regist.h"
#include "books/undo/undo_ring.h"
#include "books_fakes.h"

using books_test::FakeShell;
using books_test::logged;
using books_test::RingSettings;

namespace {

// A limit of 2^40 bytes, far above what these tests push, so that trimming cannot disturb the
// counts.
constexpr int64_t kLarge = int64_t{1} << 40;

TEST(UndoRing, FullCircleKeeps1999AndDeletesTheFirst) {
    RingSettings settings(kLarge);
    std::vector<std::string> log;
    UndoRing ring;
    // Only record 1 gets the log, so a single d1 shows that the last push deleted it. By then
    // current has wrapped to 0 and oldest stands at 1, with 1999 records between them.
    for (int i = 1; i <= 2000; ++i) ring.push(logged(i, 10, i == 1 ? &log : nullptr));
    EXPECT_EQ(ring.undoCount(), 1999);
    EXPECT_EQ(ring.total(), 1999 * 10);
    EXPECT_EQ(log, std::vector<std::string>{"d1"});
    EXPECT_EQ(ring.oldest(), 1);
    EXPECT_EQ(ring.current(), 0);
}

TEST(UndoRing, UndoAndRedoAnswers) {
    RingSettings settings(kLarge);
    FakeShell shell;
    std::vector<std::string> log;
    UndoRing ring;
    EXPECT_FALSE(ring.undo());
    EXPECT_FALSE(ring.redo());
    EXPECT_EQ(shell.cursors, "");

    ring.push(logged(1, 5, &log));
    ring.push(logged(2, 5, &log));
    EXPECT_TRUE(ring.undo());   // one more remains
    EXPECT_FALSE(ring.undo());  // undid the last one
    EXPECT_FALSE(ring.undo());  // nothing left
    EXPECT_EQ(ring.redoCount(), 2);
    // Unlike undo, redo answers true for its last record too, and false when there was nothing to
    // redo.
    EXPECT_TRUE(ring.redo());
    EXPECT_TRUE(ring.redo());
    EXPECT_FALSE(ring.redo());
    EXPECT_EQ(log, (std::vector<std::string>{"u2", "u1", "r1", "r2"}));
    // Four calls found a record, and each shows the wait cursor, then the arrow. The third undo
    // and the third redo find nothing and leave the cursor alone.
    EXPECT_EQ(shell.cursors, "WAWAWAWA");
}

TEST(UndoRing, PushAfterUndoDeletesTheRedoRecords) {
    RingSettings settings(kLarge);
    std::vector<std::string> log;
    UndoRing ring;
    ring.push(logged(1, 100, &log));
    ring.push(logged(2, 200, &log));
    ring.push(logged(3, 400, &log));
    ring.undo();
    ring.undo();
    log.clear();
    // Records 2 and 3 are waiting for redo here. The push deletes them in that order and takes
    // their sizes off the total: 700 - 600 + 1000 = 1100.
    ring.push(logged(4, 1000, &log));
    EXPECT_EQ(log, (std::vector<std::string>{"d2", "d3"}));
    EXPECT_EQ(ring.redoCount(), 0);
    EXPECT_EQ(ring.undoCount(), 2);
    EXPECT_EQ(ring.total(), 1100);
}

// Trimming starts above the limit and continues down to three quarters of it, never dropping the
// newest record. Sizes near 2^31 would overflow a 32-bit total or a 32-bit total x 4 / 3.
TEST(UndoRing, TrimTable) {
    // In the second case the fourth push makes 1200000, over the limit of 1000000, so records go
    // until at most 750000 remain: 900000 is still too much, 600000 ends it. Three records of 1
    // GiB under 2047 MiB have a target of 1535.25 MiB, so 2048 MiB is too much as well and one
    // record stays.
    struct Case {
        const char* name;
        int64_t limit;
        std::vector<int64_t> sizes;
        int32_t records;
        int64_t total;
    };
    constexpr int64_t kMiB = int64_t{1} << 20;
    const std::vector<Case> cases = {
        {"at the limit nothing goes", 900, {300, 300, 300}, 3, 900},
        {"fourth push trims to 600,000", 1000000, {300000, 300000, 300000, 300000}, 2, 600000},
        {"lone oversized record stays", 1000, {5000}, 1, 5000},
        {"next push drops the oversized one", 1000, {5000, 10}, 1, 10},
        {"new oversized record stays alone", 1000, {10, 20, 5000}, 1, 5000},
        {"two records near 2^31 under a 4 GiB limit",
         4096 * kMiB,
         {2147483000, 2147483000},
         2,
         4294966000},
        {"three records of 1 GiB under 2047 MiB",
         2047 * kMiB,
         {1024 * kMiB, 1024 * kMiB, 1024 * kMiB},
         1,
         1024 * kMiB},
        {"1.5 GiB history under 2 GiB stays",
         2048 * kMiB,
         {512 * kMiB, 512 * kMiB, 512 * kMiB},
         3,
         1536 * kMiB},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RingSettings settings(c.limit);
        UndoRing ring;
        for (size_t i = 0; i < c.sizes.size(); ++i) ring.push(logged(int(i), c.sizes[i]));
        EXPECT_EQ(ring.undoCount(), c.records);
        EXPECT_EQ(ring.total(), c.total);
    }
}

TEST(UndoRing, SizeChangeDuringUndoCountsInTheTotal) {
    // Grows by 50 when undone. It has no redo of its own, and the total after ring.redo() shows
    // that the base runs undo in its place: 10, 60, 110.
    class Growing : public UZudUndoBase {
      public:
        void undo() override { setSize(size() + 50); }
    };
    RingSettings settings(kLarge);
    UndoRing ring;
    auto record = std::make_unique<Growing>();
    record->setSize(10);
    ring.push(std::move(record));
    ring.undo();
    EXPECT_EQ(ring.total(), 60);
    ring.redo();
    EXPECT_EQ(ring.total(), 110);
}

TEST(UndoRing, ThrowingRecordLeavesTheIndices) {
    RingSettings settings(kLarge);
    FakeShell shell;
    UndoRing ring;
    ring.push(logged(1, 5));
    auto second = logged(2, 5);
    // The ring takes over the unique_ptr, so this raw pointer is how the test switches the failure
    // on and off. It is valid while the record stays in the ring.
    auto* failing = second.get();
    ring.push(std::move(second));
    failing->throws = true;
    EXPECT_THROW(ring.undo(), std::runtime_error);
    // The index moves only once the record has succeeded. It stays at 2 here, so the same undo can
    // be tried again below.
    EXPECT_EQ(ring.current(), 2);
    EXPECT_EQ(ring.redoCount(), 0);
    EXPECT_EQ(shell.cursors, "WA");  // the arrow comes back

    failing->throws = false;
    ring.undo();
    failing->throws = true;
    EXPECT_THROW(ring.redo(), std::runtime_error);
    EXPECT_EQ(ring.current(), 1);
    EXPECT_EQ(ring.redoCount(), 1);
}

TEST(UndoRing, EmptyGroupIsOneStepThatChangesNothing) {
    RingSettings settings(kLarge);
    UndoRing ring;
    ring.push(std::make_unique<UZudUndoArray>());
    EXPECT_EQ(ring.undoCount(), 1);
    EXPECT_EQ(ring.total(), 0);
    // False means that no further step remains, not that the undo failed: the redo below finds the
    // group again.
    EXPECT_FALSE(ring.undo());
    EXPECT_TRUE(ring.redo());
}

TEST(UndoRing, GroupUndoesLastFirstAndSumsItsChildren) {
    std::vector<std::string> log;
    UZudUndoArray group;
    group.append(logged(1, 7, &log));
    group.append(logged(2, 11, &log));
    EXPECT_EQ(group.size(), 18);
    group.undo();
    group.redo();
    EXPECT_EQ(log, (std::vector<std::string>{"u2", "u1", "r1", "r2"}));
}

TEST(UndoRing, ClearAndDestructionDeleteEveryRecord) {
    RingSettings settings(kLarge);
    std::vector<std::string> log;
    auto deletions = [&log] {
        return std::count_if(log.begin(), log.end(),
                             [](const std::string& e) { return e[0] == 'd'; });
    };
    {
        UndoRing ring;
        ring.push(logged(1, 5, &log));
        ring.push(logged(2, 5, &log));
        ring.push(logged(3, 5, &log));
        ring.undo();
        // Reaches the ring through the global list and deletes record 3, which waits for redo,
        // along with 1 and 2.
        clearAllUndo();
        EXPECT_EQ(ring.total(), 0);
        EXPECT_FALSE(ring.canUndo());
        EXPECT_EQ(ring.redoCount(), 0);
        EXPECT_EQ(deletions(), 3);
        ring.push(logged(4, 5, &log));
        ring.push(logged(5, 5, &log));
        ring.undo();
    }
    // Three deletions from clearAllUndo and two from the ring's destructor, which also deletes
    // record 5 from the redo side.
    EXPECT_EQ(deletions(), 5);
}

TEST(UndoRing, RingsJoinAndLeaveTheGlobalListInOrder) {
    // Other rings may be alive already, so sizes and positions are taken relative to this count.
    const size_t before = allUndoRings().size();
    auto a = std::make_unique<UndoRing>();
    auto b = std::make_unique<UndoRing>();
    auto c = std::make_unique<UndoRing>();
    a.reset();
    ASSERT_EQ(allUndoRings().size(), before + 2);
    EXPECT_EQ(allUndoRings()[before], b.get());
    EXPECT_EQ(allUndoRings()[before + 1], c.get());
}

// Creation times come from the 64-bit clock: ages past 2^32 ms (49.7 days) still order right.
TEST(UndoRing, ReleaseDropsTheGloballyOldestButNeverADocumentsLast) {
    RingSettings settings(kLarge);
    uint64_t now = 0;
    // The clock reads now by reference, so setting the variable just before a push fixes that
    // record's creation time.
    books::setClock([&now] { return now; });
    std::vector<std::string> log;
    UndoRing a, b, c;
    auto pushAt = [&](UndoRing& ring, uint64_t time, int id) {
        now = time;
        ring.push(logged(id, 10, &log));
    };
    const uint64_t wrap = uint64_t{1} << 32;
    pushAt(b, 1, 20);  // the oldest of all, but b's only record
    pushAt(a, wrap - 16, 10);
    pushAt(c, wrap + 5, 30);
    pushAt(a, wrap + 40, 11);
    pushAt(c, wrap + 50, 31);
    c.undo();  // the redo record of c is discarded first
    pushAt(c, wrap + 60, 32);
    c.undo();

    log.clear();
    EXPECT_TRUE(releaseOldestUndo());
    // Discarding redo record 32 leaves c with 30 alone, and b has just 20. Ring a, with 10 and 11,
    // is then the one ring that can give up a record, although 20 is older than 10.
    EXPECT_EQ(log, (std::vector<std::string>{"d32", "d10"}));
    log.clear();
    EXPECT_FALSE(releaseOldestUndo());  // each ring holds at most one record now
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(a.undoCount(), 1);
    EXPECT_EQ(b.undoCount(), 1);
    EXPECT_EQ(c.undoCount(), 1);
    EXPECT_EQ(a.total(), 10);
}

TEST(UndoRing, ReleaseTiePrefersTheFirstRing) {
    RingSettings settings(kLarge);
    // Every record gets time 7, so age cannot decide. Ring a was built first and stands earlier in
    // the list, so its record 10 goes even though b was filled first.
    books::setClock([] { return uint64_t{7}; });
    std::vector<std::string> log;
    UndoRing a, b;
    b.push(logged(20, 1, &log));
    b.push(logged(21, 1, &log));
    a.push(logged(10, 1, &log));
    a.push(logged(11, 1, &log));
    EXPECT_TRUE(releaseOldestUndo());
    EXPECT_EQ(log, std::vector<std::string>{"d10"});
}

}  // namespace

namespace {

TEST(UndoRing, LimitIsThePreferencesUndoMaxAndReleaseIsTheEnvironmentsHook) {
    RingSettings settings(kLarge);
    // The destructor of settings puts this preference back too, because undoLimit() reads the same
    // value.
    getRegist().undoMax = 16 << 20;
    EXPECT_EQ(undoLimit(), 16 << 20);

    TXWGlobalEnv environment;
    // Without the hook there is nothing to ask for memory, so the answer is 0. Once it is
    // installed, 1 reports that a step was released.
    EXPECT_EQ(environment.freeMemory(100), 0);
    installUndoRelease(environment);
    UndoRing ring;
    EXPECT_EQ(environment.freeMemory(100), 0);  // a lone record is never given up
    ring.push(logged(1, 10));
    ring.push(logged(2, 10));
    EXPECT_EQ(environment.freeMemory(100), 1);
    EXPECT_EQ(ring.undoCount(), 1);
}

}  // namespace
