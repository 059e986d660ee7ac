// A document is unchanged exactly when its undo ring is at the state it was at when saved and no
// change outside the ring came since: a table of histories, each step followed by the answer.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "books/undo/save_mark.h"
#include "books/undo/undo_ring.h"
#include "books_fakes.h"

using books_test::logged;
using books_test::RingSettings;

namespace {

// A step that takes the next one into itself, as consecutive moves do.
class MergingRecord : public UZudUndoBase {
  public:
    void undo() override {}
    bool canMerge(UZudUndoBase& next) override {
        return dynamic_cast<MergingRecord*>(&next) != nullptr;
    }
    void merge(UZudUndoBase&) override { ++merged; }
    int merged = 0;
};

struct History {
    const char* name;
    // p push, m push a merging step (merged into the step before when that one merges),
    // u undo, r redo, s save, o change outside the ring, d drop the oldest record,
    // c clear the ring, t push of a null (ends the redo history)
    std::string steps;
    // after each step: 'M' modified, '-' unchanged
    std::string modified;
};

TEST(SaveMark, FollowsTheRingsState) {
    const History histories[] = {
        {"a step, undone and redone", "purur", "M-M-M"},
        {"saved after two steps, undone past and redone", "ppsuurr", "MM-MMM-"},
        {"saved, undone, then a new step ends the saved state's redo", "ppsuptu", "MM-MMMM"},
        {"a step merged into the saved one", "msmuur", "M-MMMM"},
        {"merged before the save, then saved", "mmsur", "MM-M-"},
        {"outside the ring, undone back, saved", "psouurs", "M-MMMM-"},
        {"the save point's step dropped: its state is the oldest still", "psppduuu", "M-MMMM--"},
        {"the step after the save point dropped: the state is gone", "psppdduu", "M-MMMMMM"},
        {"cleared at the save point", "ppsc", "MM--"},
        {"cleared past the save point", "ppsucr", "MM-MMM"},
    };
    for (const History& h : histories) {
        SCOPED_TRACE(h.name);
        ASSERT_EQ(h.steps.size(), h.modified.size());
        RingSettings settings(int64_t{1} << 40);
        UndoRing ring;
        SaveMark mark;
        mark.saved(ring);
        EXPECT_FALSE(mark.modified(ring));
        int id = 0;
        for (size_t i = 0; i < h.steps.size(); ++i) {
            switch (h.steps[i]) {
                case 'p':
                    ring.push(logged(++id, 1));
                    break;
                case 'm': {
                    auto record = std::make_unique<MergingRecord>();
                    if (!ring.mergeIntoPrevious(*record)) ring.push(std::move(record));
                    break;
                }
                case 'u':
                    ring.undo();
                    break;
                case 'r':
                    ring.redo();
                    break;
                case 's':
                    mark.saved(ring);
                    break;
                case 'o':
                    mark.changedOutsideHistory();
                    break;
                case 'd':
                    ring.dropOldest();
                    break;
                case 'c':
                    ring.clear();
                    break;
                case 't':
                    ring.push(nullptr);
                    break;
            }
            EXPECT_EQ(mark.modified(ring), h.modified[i] == 'M')
                << "after step " << i + 1 << " '" << h.steps[i] << "'";
        }
    }
}

TEST(SaveMark, AFullCircleNeverComesBackToTheSavedState) {
    RingSettings settings(int64_t{1} << 40);
    UndoRing ring;
    SaveMark mark;
    mark.saved(ring);
    for (int i = 0; i < UndoRing::kSlots + 5; ++i) ring.push(logged(i, 1));
    while (ring.undo()) EXPECT_TRUE(mark.modified(ring));
    EXPECT_TRUE(mark.modified(ring)) << "the oldest state kept is not the one saved";
}

TEST(SaveMark, TrimmingKeepsThePositionOfTheStateItCannotUndoTo) {
    // Records of 300 bytes under a limit of 1000: the fourth push trims to two records.
    RingSettings settings(1000);
    UndoRing ring;
    SaveMark mark;
    ring.push(logged(1, 300));
    ring.push(logged(2, 300));
    mark.saved(ring);
    ring.push(logged(3, 300));
    ring.push(logged(4, 300));
    ASSERT_EQ(ring.undoCount(), 2);
    EXPECT_TRUE(ring.undo());
    EXPECT_FALSE(ring.undo());
    EXPECT_FALSE(mark.modified(ring)) << "undone back to the saved state, its own step dropped";
}

}  // namespace
