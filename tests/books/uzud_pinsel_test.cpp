/*
 * Drives UZudPinsel against a fake document, view and shell. Strokes and records handed to
 * commitUndo and addUndo go to the document's ring, or into an open group that reaches the ring as
 * one step when its outermost level closes; the log shows the order in which they are undone and
 * deleted. The other tests follow calls that end in the view or the shell: redraws, zoom drags,
 * and floats dropped on a window, which move to another view, become a pending document or are
 * deleted. Strokes and floats are handed over as raw pointers, so it takes the sanitizer build to
 * notice a leak.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "app/tree/tree_builders.h"
#include "books/pinsel/uzud_pinsel.h"
#include "books_fakes.h"
#include "engine/color/matching/color_lookups.h"
#include "engine/color/matching/color_match_tables.h"
#include "engine/color/matching/grid_reference.h"
#include "engine/tree/multi/fbitmap_cmyk.h"
#include "engine/tree/multi/fbitmap_rgb.h"
#include "engine/tree/undo/undo_list.h"

using books_test::FakeDoc;
using books_test::FakeShell;
using books_test::FakeView;
using books_test::logged;
using books_test::RingSettings;

namespace {

// High enough that no test here makes the ring trim, so the totals follow from merging and
// grouping alone.
constexpr int64_t kPinselLimit = int64_t{1} << 40;

// An engine record of a stroke: applying logs it; consecutive strokes absorb each other.
class StrokeRecord : public JQ::FBitmap::UndoBase {
  public:
    StrokeRecord(int id, int32_t bytes, std::vector<std::string>* log)
        : id_(id), bytes_(bytes), log_(log) {}
    void recordTile(int32_t, int32_t) override {}
    // The direction is ignored, so undoing and redoing a stroke both log 's' and the id, unlike
    // LoggedRecord with its 'u' and 'r'.
    void apply(bool) override { log_->push_back("s" + std::to_string(id_)); }
    void discardData() override {}
    int32_t memorySize() override { return bytes_; }
    // The earlier record decides by its own flag. The later one only has to be non-null; its flag
    // is not looked at.
    bool canAbsorb(UndoBase* later) override { return mergeable && later; }
    bool mergeable = true;

  private:
    int id_;
    int32_t bytes_;
    std::vector<std::string>* log_;
};

// Returns a raw pointer that commitUndo takes over, even when it is given no document state.
JQ::FBitmap::UndoAry* strokeList(int id, int32_t bytes, std::vector<std::string>* log,
                                 bool mergeable = true) {
    auto* list = new JQ::FBitmap::UndoAry;
    auto* record = new StrokeRecord(id, bytes, log);
    record->mergeable = mergeable;
    list->append(record);
    return list;
}

// Builds one document and one view that point at each other, under a registered shell. The order
// of the members matters: settings comes before doc, so the limit is set before the document's
// ring exists and is put back after the ring is gone.
struct PinselFixture : ::testing::Test {
    std::vector<std::string> log;  // outlives the rings that log into it
    RingSettings settings{kPinselLimit};
    FakeShell shell;
    FakeView view;
    FakeDoc doc;
    UZudPinsel pinsel;

    PinselFixture() {
        doc.firstView = &view;
        view.doc = &doc;
    }
};

// A list's memory size is 28 plus its records'.
TEST_F(PinselFixture, MergeableStrokesMakeOneStepAndCountTheFirstOnly) {
    const uint64_t empty = doc.undo.position();
    pinsel.commitUndo(&doc, pinsel, strokeList(1, 100, &log));
    const uint64_t first = doc.undo.position();
    pinsel.commitUndo(&doc, pinsel, strokeList(2, 50, &log));
    EXPECT_EQ(doc.undo.undoCount(), 1);
    EXPECT_EQ(doc.undo.total(), 128);
    // The merged step is another state of the document: a save after the first stroke no longer
    // matches it. Steps mark the document through the ring, never as changes outside it.
    EXPECT_NE(first, empty);
    EXPECT_NE(doc.undo.position(), first);
    EXPECT_EQ(doc.modified, 0);
    // The merged stroke adds no step, and it does not stop the idle timers a second time.
    EXPECT_EQ(shell.idleStops, 1);
    EXPECT_FALSE(doc.undo.undo());
    // One undo runs both strokes, the later one first. It answers false because no step is left
    // after it.
    EXPECT_EQ(log, (std::vector<std::string>{"s2", "s1"}));
}

TEST_F(PinselFixture, UnmergeableStrokesMakeTwoSteps) {
    // The flag is off in the first stroke, and that alone blocks the merge. Stroke 2 would allow
    // one, but the question goes to the earlier record.
    pinsel.commitUndo(&doc, pinsel, strokeList(1, 100, &log, false));
    pinsel.commitUndo(&doc, pinsel, strokeList(2, 50, &log));
    EXPECT_EQ(doc.undo.undoCount(), 2);
    EXPECT_EQ(doc.undo.total(), 128 + 78);
    EXPECT_EQ(doc.modified, 0);
    EXPECT_EQ(shell.idleStops, 2);
}

// A stroke after an undo ends the redo history before it may merge, so no later redo writes the
// undone stroke over the new one.
TEST_F(PinselFixture, StrokeAfterUndoDiscardsTheRedoRecords) {
    pinsel.commitUndo(&doc, pinsel, strokeList(1, 100, &log));
    pinsel.addUndo(&doc, logged(2, 10, &log));
    doc.undo.undo();
    // Until this call deletes it, record 2 stands after stroke 1 as a redo step. Stroke 3 then
    // merges into stroke 1, so the total stays at 28 + 100.
    pinsel.commitUndo(&doc, pinsel, strokeList(3, 100, &log));
    EXPECT_EQ(doc.undo.redoCount(), 0);
    EXPECT_FALSE(doc.undo.redo());
    EXPECT_EQ(doc.undo.undoCount(), 1);  // stroke 3 merged into stroke 1
    EXPECT_EQ(doc.undo.total(), 128);
    EXPECT_EQ(log, (std::vector<std::string>{"u2", "d2"}));
}

TEST_F(PinselFixture, GroupedRecordsUndoAsOneStepInReverse) {
    pinsel.groupUndo(&doc, true);
    pinsel.addUndo(&doc, logged(1, 10, &log));
    // The stroke list becomes one child of the group and brings its 28 bytes along, so the
    // finished step weighs 10 + 128 + 10 = 148.
    pinsel.commitUndo(&doc, pinsel, strokeList(2, 100, &log));
    pinsel.addUndo(&doc, logged(3, 10, &log));
    EXPECT_FALSE(doc.undo.canUndo());  // nothing reaches the ring while the group is open
    pinsel.groupUndo(&doc, false);
    EXPECT_EQ(doc.undo.undoCount(), 1);
    EXPECT_EQ(doc.undo.total(), 10 + 128 + 10);
    doc.undo.undo();
    EXPECT_EQ(log, (std::vector<std::string>{"u3", "s2", "u1"}));
}

TEST_F(PinselFixture, NestedGroupsCollectIntoTheOutermost) {
    pinsel.groupUndo(&doc, true);
    pinsel.addUndo(&doc, logged(1, 10, &log));
    pinsel.groupUndo(&doc, true);
    pinsel.addUndo(&doc, logged(2, 10, &log));
    // Closes the inner level only. The outer one is still open, so record 3 joins the same
    // collection; a push at this point would split the work into two steps.
    pinsel.groupUndo(&doc, false);
    EXPECT_FALSE(doc.undo.canUndo());
    pinsel.addUndo(&doc, logged(3, 10, &log));
    pinsel.groupUndo(&doc, false);
    EXPECT_EQ(doc.undo.undoCount(), 1);
    doc.undo.undo();
    EXPECT_EQ(log, (std::vector<std::string>{"u3", "u2", "u1"}));
}

TEST_F(PinselFixture, GroupEdgeCases) {
    // An empty group leaves no step, and the redo record before it stays.
    pinsel.addUndo(&doc, logged(7, 10, &log));
    doc.undo.undo();
    pinsel.groupUndo(&doc, true);
    // Pushing even an empty step would delete record 7 from the redo side, so the group has to
    // vanish without touching the ring.
    pinsel.groupUndo(&doc, false);
    EXPECT_EQ(doc.undo.undoCount(), 0);
    EXPECT_EQ(doc.undo.redoCount(), 1);
    EXPECT_TRUE(doc.undo.redo());
    EXPECT_EQ(doc.undo.undoCount(), 1);
    doc.undo.undo();

    pinsel.addUndo(&doc, logged(1, 10, &log));
    doc.undo.undo();
    pinsel.groupUndo(&doc, false);  // closing with none open only discards the redo records
    EXPECT_EQ(doc.undo.redoCount(), 0);
    EXPECT_EQ(doc.undo.undoCount(), 0);
}

TEST_F(PinselFixture, WithoutADocumentStateEverythingHandedIsDeleted) {
    pinsel.commitUndo(nullptr, pinsel, strokeList(1, 100, &log));
    pinsel.addUndo(nullptr, logged(2, 10, &log));
    // A group opened here would have no ring to go to when closed, so the depth stays at 0 and
    // later records are not collected in vain.
    pinsel.groupUndo(nullptr, true);
    EXPECT_EQ(pinsel.groupDepth(), 0);
    EXPECT_EQ(log, std::vector<std::string>{"d2"});  // the list is freed too (sanitizer build)
}

TEST_F(PinselFixture, BareImageStateIsNotFlaggedModified) {
    // The image state still has a working ring, so the step is kept, but neither the modified flag
    // nor the idle timers are touched.
    doc.document = false;
    pinsel.addUndo(&doc, logged(1, 10));
    EXPECT_EQ(doc.modified, 0);
    EXPECT_EQ(shell.idleStops, 0);
    EXPECT_EQ(doc.undo.undoCount(), 1);
}

TEST_F(PinselFixture, RedrawCornersClampToTheIntRange) {
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    // Converting NaN or a float beyond the int32_t range is undefined in C++, so the corners need
    // treatment first: -1e12 becomes the minimum, 3.9 loses its fraction and NaN becomes 0.
    pinsel.invalidate(&doc, pinsel, nullptr, -1e12f, 3.9f, 1e12f, NAN);
    ASSERT_EQ(view.redrawn.size(), 5u);
    EXPECT_EQ(view.redrawn[0], kMin);
    EXPECT_EQ(view.redrawn[1], 3);
    // A float cannot hold 2147483647, and the nearest one below it is 2147483520. The bound
    // accepts either as the upper clamp.
    EXPECT_GT(view.redrawn[2], 2147483000);
    EXPECT_EQ(view.redrawn[3], 0);
    EXPECT_EQ(view.redrawn[4], 200);
}

TEST_F(PinselFixture, ProgressKeepsItsTotalAndNeverStops) {
    pinsel.showProgress(40, 5, "");
    // The argument is added to what is already done, 5 + 3 = 8, and the total of 40 stays. True
    // tells the caller to go on.
    EXPECT_TRUE(pinsel.updateProgress(3));
    EXPECT_EQ(pinsel.progressDone(), 8);
    EXPECT_EQ(pinsel.progressTotal(), 40);
}

// Zoom-tool drags: in an enlarged view (divisor 1) two document pixels make a rectangle;
// otherwise the screen-width threshold applies to the drag divided by the divisor.
TEST_F(PinselFixture, ZoomDragTable) {
    struct Case {
        int32_t width, multiplier, divisor;
        float dx, dy;
        const char* expected;
    };
    // The smaller side of the drag has to reach the threshold. With divisor 2 a drag of 10.9 is
    // 5.45 screen pixels, too few at width 1024 but enough at 800. Width 1500 accepts 6, while
    // 1501 asks for 8, so 7.9 by 9.0 just zooms in. The last two rows are enlarged four times,
    // where 2 document pixels suffice even on a wide screen.
    const Case cases[] = {
        {1024, 1, 2, 10.9f, 10.9f, "in"},   // 5 screen pixels under the threshold 6
        {800, 1, 2, 10.9f, 10.9f, "rect"},  // threshold 4
        {1500, 1, 1, 6.0f, 6.0f, "rect"},  {1501, 1, 1, 7.9f, 9.0f, "in"},  // threshold 8
        {1501, 1, 1, 8.0f, 8.0f, "rect"},  {1000, 1, 1, 4.0f, 3.9f, "in"},
        {1920, 4, 1, 2.0f, 2.0f, "rect"},  {1920, 4, 1, 1.9f, 5.0f, "in"},
    };
    // No document is passed to zoom, so it finds its view through the shell.
    shell.active = &view;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " " + std::to_string(c.divisor));
        shell.width = c.width;
        view.multiplier = c.multiplier;
        view.divisor = c.divisor;
        view.calls.clear();
        // The drag runs left and down, so the horizontal difference is negative and must be
        // measured without its sign.
        pinsel.zoom(3, TmpPoint{100, 100}, TmpPoint{100 - c.dx, 100 + c.dy});
        EXPECT_EQ(view.calls, std::vector<std::string>{c.expected});
    }
    view.calls.clear();
    pinsel.zoom(1, {}, {});
    pinsel.zoom(2, {}, {});
    // A mode other than those above must leave the view alone, so no third entry appears.
    pinsel.zoom(9, {}, {});
    EXPECT_EQ(view.calls, (std::vector<std::string>{"in", "out"}));
}

TEST_F(PinselFixture, DropTargetKinds) {
    FakeView sameTree, other;
    JQ::FBitmapRGB treeA(4, 4, 0, 8, true), treeB(4, 4, 0, 8, true);
    view.tree = &treeA;
    sameTree.tree = &treeA;
    other.tree = &treeB;
    struct Case {
        BookWindowAt under;
        int32_t kind;
    };
    // Kind 0 is the document's own view. Kind 1 covers another view of the same tree, the main
    // frame and a foreign window; kind 2 is a view of a different tree or the empty MDI area.
    const Case cases[] = {
        {{BookWindowKind::view, &view}, 0},        {{BookWindowKind::view, &sameTree}, 1},
        {{BookWindowKind::view, &other}, 2},       {{BookWindowKind::mainFrame, nullptr}, 1},
        {{BookWindowKind::mdiClient, nullptr}, 2}, {{BookWindowKind::other, nullptr}, 1},
    };
    for (const Case& c : cases) {
        shell.under = c.under;
        EXPECT_EQ(pinsel.dropTargetKind(&doc, {}), c.kind);
    }
    EXPECT_EQ(pinsel.dropTargetKind(nullptr, {}), 0);
}

TEST_F(PinselFixture, FloatDroppedOnAnotherViewMovesThere) {
    FakeView target;
    FakeDoc targetDoc;
    target.doc = &targetDoc;
    shell.under = {BookWindowKind::view, &target};
    auto* floatBitmap = new JQ::FBitmapRGB(6, 5, 0, 8, true);
    // Starts away from the origin so that the zeros checked below prove a reset.
    floatBitmap->setOffset({7, 9}, false);
    pinsel.dropFloat(&doc, {}, floatBitmap);
    // The target owns the float from here on. If the pointer differs, the assertion ends the test
    // before floatBitmap is read, as it may have been deleted.
    ASSERT_EQ(target.dropped.get(), floatBitmap);
    EXPECT_EQ(floatBitmap->offset.x, 0);
    EXPECT_EQ(floatBitmap->offset.y, 0);
    EXPECT_EQ(targetDoc.activated, 1);
    EXPECT_EQ(doc.activated, 1);
    EXPECT_EQ(shell.mdiActivations, 1);
}

// A float of every pixel different: channel c at (x, y) from the position.
uint16_t floatSample(int32_t c, int32_t x, int32_t y, int32_t bits) {
    // The mask drops carries above 16 bits and clears the low byte. For c = 1, x = 2, y = 1 the
    // sum is 0x6700, stored as 0x6767 for 8 bits and as 0x675A for 16. The differing low byte
    // reveals a 16-bit sample that was cut to 8 bits on the way.
    const auto v = uint16_t((c * 0x3100 + x * 0x0D00 + y * 0x1700 + 0x0500) & 0xFF00);
    return bits == 8 ? uint16_t(v | (v >> 8)) : uint16_t(v | 0x5A);
}

void fillFloat(JQ::FBitmap& f, int32_t channels, int32_t bits) {
    std::vector<std::vector<uint16_t>> rows(size_t(channels),
                                            std::vector<uint16_t>(size_t(f.width)));
    // Holds one pointer for each channel into rows, which must not be resized while these are in
    // use.
    std::vector<uint16_t*> at;
    for (auto& r : rows) at.push_back(r.data());
    for (int32_t y = 0; y < f.height; ++y) {
        for (int32_t c = 0; c < channels; ++c)
            for (int32_t x = 0; x < f.width; ++x)
                rows[size_t(c)][size_t(x)] = floatSample(c, x, y, bits);
        f.putRow({0, y}, f.width, at.data(), false);
    }
}

// The float's pixels land in the new document's layer unchanged, whatever its model and depth.
TEST_F(PinselFixture, FloatOnTheEmptyAreaBecomesANewDocumentOfItsPixels) {
    // A CMYK float's copy passes through the colour-matching tables.
    static JQ::ColorMatchTables tables;
    // The tables have to be filled and installed before the loop, whose first case is the CMYK
    // one.
    colortest::fillPattern(tables, 19);
    JQ::cmm::initColorMatchTables(tables);
    struct Case {
        bool cmyk;
        int32_t bits;
        bool withOpacity;
    };
    const Case cases[] = {{true, 16, false}, {false, 8, true}, {false, 16, false}};
    shell.under = {BookWindowKind::mdiClient, nullptr};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cmyk ? "CMYK " : "RGB ") + std::to_string(c.bits));
        const int32_t channels = c.cmyk ? 4 : 3;
        // The two classes give different pointer types, so the cast supplies the common type that
        // the conditional needs.
        JQ::FBitmap* floating =
            c.cmyk ? static_cast<JQ::FBitmap*>(JQ::FBitmapCMYK::withPlanes(12, 7, 0, c.bits))
                   : new JQ::FBitmapRGB(12, 7, 0, c.bits, true);
        fillFloat(*floating, channels, c.bits);
        if (c.withOpacity) floating->newOpeque(0xFFFF, c.bits);
        floating->setOffset({30, 40}, false);
        // Clears what the previous pass left, so that a drop that delivers nothing cannot pass on
        // an old result.
        shell.pending.reset();
        shell.posted.clear();
        pinsel.dropFloat(&doc, {}, floating);
        ASSERT_TRUE(shell.pending);
        EXPECT_EQ(shell.pendingResolution, 72);
        EXPECT_EQ(shell.posted, std::vector<uint32_t>{1127});
        // The new document takes the float's own size, 12 by 7, without adding its offset of (30,
        // 40).
        EXPECT_EQ(shell.pending->width, 12);
        EXPECT_EQ(shell.pending->height, 7);
        JQ::FBitmap* data = dataGroupOf(*shell.pending);
        ASSERT_TRUE(data);
        // A single child means that no extra background layer was added, and the assertion also
        // guards the child(0) below.
        ASSERT_EQ(data->children().size(), 1u);
        JQ::FBitmap* layer = data->child(0);
        EXPECT_EQ(layer->kind(), c.cmyk ? JQ::kindCMYK : JQ::kindRGB);
        EXPECT_EQ(treeBitDepth(*layer), c.bits);
        EXPECT_STREQ(layer->name.c_str(), "新規ﾚｲﾔ");
        std::vector<std::vector<uint16_t>> rows(size_t(channels), std::vector<uint16_t>(12));
        std::vector<uint16_t*> at;
        for (auto& r : rows) at.push_back(r.data());
        for (int32_t y = 0; y < 7; ++y) {
            // Reads the rows with the same channel order that fillFloat wrote, so swapped
            // channels, shifted pixels or a lost low byte would show up as a differing sample.
            layer->getRow({0, y}, 12, at.data());
            for (int32_t ch = 0; ch < channels; ++ch)
                for (int32_t x = 0; x < 12; ++x)
                    ASSERT_EQ(rows[size_t(ch)][size_t(x)], floatSample(ch, x, y, c.bits))
                        << "channel " << ch << " at " << x << "," << y;
        }
    }
}

TEST_F(PinselFixture, UndeliverableFloatsAreDeleted) {
    for (BookWindowAt under : {BookWindowAt{BookWindowKind::view, &view},
                               BookWindowAt{BookWindowKind::mainFrame, nullptr},
                               BookWindowAt{BookWindowKind::other, nullptr}}) {
        // None of these targets can receive the float: the document's own view, the main frame and
        // a foreign window. The caller has already given up the pointer, so dropFloat itself must
        // delete the bitmap.
        shell.under = under;
        pinsel.dropFloat(&doc, {}, new JQ::FBitmapRGB(3, 3, 0, 8, true));  // freed (sanitizer)
    }
    pinsel.dropFloat(nullptr, {}, new JQ::FBitmapRGB(3, 3, 0, 8, true));
    // The fixture builds a new shell for each test, so anything found here could only come from
    // the drops above.
    EXPECT_FALSE(shell.pending);
    EXPECT_TRUE(shell.posted.empty());
}

}  // namespace
