/*
 * Tests the undo records kind by kind, from the list that groups them to child, selection,
 * geometry, content and path changes. Most records describe a change that has already been made
 * and work as a toggle: the first apply undoes, the next redoes, and so on. The tests therefore
 * take a snapshot with describe, make the change, apply the record and compare, often several
 * times in a row. Ownership is checked with test classes that log or count their deletions. Shared
 * hooks that a test replaces are put back, since other tests use the same tables.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/bitmap/planes/fbitmap8.h"
#include "engine/tree/root/fbitmap_group.h"
#include "engine/tree/root/fbitmap_root.h"
#include "engine/tree/scans/tree_services.h"
#include "engine/tree/undo/undo_children.h"
#include "engine/tree/undo/undo_content.h"
#include "engine/tree/undo/undo_edit_list.h"
#include "engine/tree/undo/undo_geometry.h"
#include "engine/tree/undo/undo_list.h"
#include "engine/tree/undo/undo_path.h"
#include "engine/tree/undo/undo_selection.h"
#include "engine/tree/undo/undo_test_support.h"

using namespace JQ;
using namespace undotest;

namespace undo_records_test {

// A record that logs its applications and its deletion.
class Logged : public FBitmap::UndoBase {
  public:
    Logged(std::vector<std::string>& log, std::string name, int32_t bytes = 0)
        : log_(log), name_(std::move(name)), bytes_(bytes) {}
    ~Logged() override { log_.push_back("~" + name_); }
    void recordTile(int32_t, int32_t) override {}
    void apply(bool) override { log_.push_back(name_); }
    void discardData() override { log_.push_back("discard " + name_); }
    int32_t memorySize() override { return bytes_; }

  private:
    // Held by reference and written to even by the destructor, so the vector has to outlive the
    // record.
    std::vector<std::string>& log_;
    std::string name_;
    int32_t bytes_;
};

// An 8-bit plane that counts its deletions.
class CountedPlane : public FBitmap8Bit {
  public:
    CountedPlane(int* deaths, const char* name) : FBitmap8Bit(64, 64, 0), deaths_(deaths) {
        this->name = String(name);
    }
    ~CountedPlane() override { ++*deaths_; }

  private:
    // Points at a counter in the test, which must be declared before whatever may still own the
    // plane at the end.
    int* deaths_;
};

std::vector<std::string> childNames(const FBitmap& parent) {
    std::vector<std::string> out;
    for (FBitmap* c : parent.children()) out.emplace_back(c->name.c_str());
    return out;
}

TEST(UndoList, AppliesBackwardsThenForwardsAndOwnsItsRecords) {
    std::vector<std::string> log;
    {
        FBitmap::UndoAry list;
        list.append(new Logged(log, "a", 10));
        // A null record is ignored, so the count below is 2 and not 3.
        list.append(nullptr);
        list.append(new Logged(log, "b", 5));
        EXPECT_EQ(list.recordCount(), 2);
        // The records report 10 and 5; the 28 is what the list adds to them.
        EXPECT_EQ(list.memorySize(), 28 + 15);
        list.apply(true);
        list.apply(true);
        list.discardData();
    }
    // The undo runs the last record first, because later changes build on earlier ones, and the
    // redo runs in the original order. Discarding and deleting go from first to last.
    EXPECT_EQ(log,
              (std::vector<std::string>{"b", "a", "a", "b", "discard a", "discard b", "~a", "~b"}));
}

TEST(UndoList, AbsorbsOnlyMovesOfTheSameKind) {
    std::vector<std::string> log;
    auto oneRecordList = [](FBitmap::UndoBase* r) {
        auto* l = new FBitmap::UndoAry;
        l->append(r);
        return l;
    };
    FBitmap::UndoAry empty;
    Logged other(log, "other");
    // An empty list has no kind to match yet, so it accepts a record of another kind but still
    // refuses null.
    EXPECT_FALSE(empty.canAbsorb(nullptr));
    EXPECT_TRUE(empty.canAbsorb(&other));

    FBitmap::UndoAry moves;
    // The null root is enough here because these records are only asked about merging and are
    // never applied.
    moves.append(new FBitmap::UndoActiveChildMove(nullptr, 1, 2));
    FBitmap::UndoActiveChildMove move(nullptr, 3, 4);
    FBitmap::UndoOffsetSelection selMove(nullptr, {0, 0});
    std::unique_ptr<FBitmap::UndoAry> single(
        oneRecordList(new FBitmap::UndoActiveChildMove(nullptr, 5, 6)));
    std::unique_ptr<FBitmap::UndoAry> two(
        oneRecordList(new FBitmap::UndoActiveChildMove(nullptr, 5, 6)));
    // A list holding one move can be absorbed like the move itself; with a second move it is
    // refused, although both are of the matching kind.
    two->append(new FBitmap::UndoActiveChildMove(nullptr, 7, 8));
    EXPECT_TRUE(moves.canAbsorb(&move));
    EXPECT_TRUE(moves.canAbsorb(single.get()));
    EXPECT_FALSE(moves.canAbsorb(two.get()));
    EXPECT_FALSE(moves.canAbsorb(&selMove));
    EXPECT_FALSE(moves.canAbsorb(&other));

    FBitmap::UndoAry selections;
    selections.append(new FBitmap::UndoOffsetSelection(nullptr, {1, 1}));
    // Both kinds are constructed from an offset, but a plain offset is not a selection offset and
    // must not be merged with one.
    FBitmap::UndoOffset plainOffset(nullptr, {0, 0});
    EXPECT_TRUE(selections.canAbsorb(&selMove));
    EXPECT_FALSE(selections.canAbsorb(&plainOffset));
}

// Edited layers moved twice: the merged entry moves back by both offsets and forth again.
TEST(UndoList, MergedMovesUndoAsTheirParts) {
    FBitmapRoot root(256, 256);
    auto* data = new FBitmapGroup(256, 256, 0);
    root.appendChild(data, false);
    FBitmap* layer = patternedPlane(64, 64, 8, 1);
    data->appendChild(layer, false);
    // Membership is kept twice, in the root's list and in the layer's flag, and the two must
    // agree, so a test that sets it by hand sets both.
    root.editList.add(layer);
    layer->inEditList = 1;

    // Each move is carried out first and then described by a record, so the first apply has to
    // take it back.
    root.moveEditedLayers({5, 7}, true);
    auto* first = new FBitmap::UndoAry;
    first->append(new FBitmap::UndoActiveChildMove(&root, 5, 7));
    root.moveEditedLayers({-2, 10}, true);
    auto* second = new FBitmap::UndoAry;
    second->append(new FBitmap::UndoActiveChildMove(&root, -2, 10));
    ASSERT_TRUE(first->canAbsorb(second));
    first->absorb(second);  // second is deleted; its record moved over
    ASSERT_EQ(first->count, 2);

    first->apply(true);
    EXPECT_EQ(layer->offset.x, 0);
    EXPECT_EQ(layer->offset.y, 0);
    first->apply(true);
    // Both parts are made again: 5 - 2 = 3 and 7 + 10 = 17.
    EXPECT_EQ(layer->offset.x, 3);
    EXPECT_EQ(layer->offset.y, 17);
    delete first;
}

TEST(UndoEditList, MembershipToggles) {
    FBitmapRoot root(128, 128);
    FBitmap* layer = patternedPlane(64, 64, 8, 1);
    root.appendChild(layer, false);
    root.editList.add(layer);
    layer->inEditList = 1;
    const std::vector<FBitmap*> members{layer};
    // The last argument says that the layers are in the list now, so the first apply takes them
    // out and the second puts them back.
    FBitmap::UndoActiveChild active(&root, members, true);
    active.apply(true);
    EXPECT_EQ(root.editList.count, 0);
    EXPECT_EQ(layer->inEditList, 0);
    FBitmap* (*savedMask)(FBitmap&, bool, int32_t) = FBitmap::services().create1BitMask;
    // The layer is added back while the mask service returns null, so membership has to be
    // restored without a mask. The real service returns right after this one call.
    FBitmap::services().create1BitMask = [](FBitmap&, bool, int32_t) -> FBitmap* {
        return nullptr;
    };
    active.apply(true);
    FBitmap::services().create1BitMask = savedMask;
    EXPECT_EQ(root.editList.count, 1);
    EXPECT_EQ(layer->inEditList, 1);
    EXPECT_EQ(active.memorySize(), 32);

    FBitmap::UndoActiveChild none(&root, {}, true);  // no layers: only the flag changes
    none.apply(true);
    EXPECT_EQ(none.inList, 0);
    EXPECT_EQ(root.editList.count, 1);
}

TEST(UndoChildren, AddInsertAndDeleteToggleAndOwnWhatTheyHold) {
    int deaths = 0;
    FBitmapGroup parent(256, 256, 0);
    for (const char* n : {"a", "b", "c"}) parent.appendChild(new CountedPlane(&deaths, n), false);

    {
        FBitmap::UndoChildAdd add(&parent);  // "c" was the appended one
        add.apply(true);
        EXPECT_EQ(childNames(parent), (std::vector<std::string>{"a", "b"}));
        // While the record holds the child, the child's memory counts on top of the record's own
        // 24 bytes.
        EXPECT_GT(add.memorySize(), 24);
        add.apply(true);
        EXPECT_EQ(childNames(parent), (std::vector<std::string>{"a", "b", "c"}));
        EXPECT_EQ(add.memorySize(), 24);
        add.apply(true);  // destroyed while holding "c": deletes it
    }
    EXPECT_EQ(deaths, 1);

    FBitmap::UndoChildIns ins(&parent, 1);  // "b" was inserted at 1
    ins.apply(true);
    EXPECT_EQ(childNames(parent), (std::vector<std::string>{"a"}));
    ins.apply(true);  // index 1 exists again: back in place
    EXPECT_EQ(childNames(parent), (std::vector<std::string>{"a", "b"}));
    FBitmap::UndoChildIns late(&parent, 2);
    late.apply(true);  // no child at 2: nothing
    EXPECT_EQ(late.held, 0);

    // The earlier record at index 1 gave "b" back on its second apply and holds nothing, so this
    // one can take the same child.
    FBitmap::UndoChildIns gone(&parent, 1);
    gone.apply(true);  // takes "b"
    // The pointer takes ownership before the child is detached. It lives to the end of the test,
    // so this deletion does not enter the counts checked below.
    std::unique_ptr<FBitmap> a(parent.child(0));
    parent.removeChild(0, false);
    gone.apply(true);  // index 1 of an empty parent: appended
    EXPECT_EQ(childNames(parent), (std::vector<std::string>{"b"}));

    {
        // This record is handed a child that is outside the tree, so its first apply inserts. The
        // add and insert records start the other way round and take a child out.
        auto* removed = new CountedPlane(&deaths, "d");
        FBitmap::UndoChildDel del(&parent, 0, removed);
        del.apply(true);
        EXPECT_EQ(childNames(parent), (std::vector<std::string>{"d", "b"}));
    }
    EXPECT_EQ(deaths, 1);  // applied once: the child is the tree's
    {
        FBitmap::UndoChildDel del(&parent, 0, new CountedPlane(&deaths, "e"));
        del.discardData();
        // Checked while the record is still alive, so the deletion comes from discardData and not
        // from the destructor.
        EXPECT_EQ(deaths, 2);
    }
}

TEST(UndoSelection, NewAndDeletedChannelsToggle) {
    installTreeServices();
    FBitmapRoot root(128, 128);
    root.appendPlane();
    root.appendPlane();
    FBitmap* channel = patternedPlane(128, 128, 8, 3);
    root.setPlane(1, channel);

    FBitmap::UndoNewSelection made(&root, 1);
    made.apply(true);
    EXPECT_EQ(root.plane(1), nullptr);
    // The same address shows that the channel itself moves into the record and is not copied. Its
    // parent pointer and plane flag are cleared while it is out of the tree and set again on
    // return.
    EXPECT_EQ(made.held.get(), channel);
    EXPECT_EQ(channel->parent, nullptr);
    EXPECT_EQ(channel->isPlaneOfOwner, 0);
    made.apply(true);
    EXPECT_EQ(root.plane(1), channel);
    EXPECT_EQ(channel->parent, &root);
    EXPECT_EQ(channel->isPlaneOfOwner, 1);
    EXPECT_EQ(made.memorySize(), 24);

    {
        FBitmap::UndoDelSelection removed(&root, 1);  // takes the channel out at once
        EXPECT_EQ(root.plane(1), nullptr);
        // Because the constructor already removed the channel, the first apply restores it and the
        // second takes it out again.
        removed.apply(false);
        EXPECT_EQ(root.plane(1), channel);
        removed.apply(false);
    }  // destroyed holding the channel: deleted with the record (the sanitizer build checks)
    EXPECT_EQ(root.plane(1), nullptr);

    // The root has only slots 0 and 1, so applying to slot 5 finds nothing to take and the record
    // stays empty.
    FBitmap::UndoNewSelection beyond(&root, 5);
    beyond.apply(true);
    EXPECT_EQ(beyond.isHeld, 0);
}

TEST(UndoSelection, InvertingTwiceRestoresTheChannel) {
    installTreeServices();
    FBitmapRoot root(128, 128);
    root.appendPlane();
    root.setPlane(0, patternedPlane(128, 128, 8, 9));
    const auto before = describe(*root.plane(0));
    // The channel is inverted before the record is made. Inverting is its own inverse, so the root
    // and the slot index are all the record needs.
    root.plane(0)->invert(0);
    FBitmap::UndoRevSelection rev(&root, 0);
    rev.apply(true);
    EXPECT_EQ(describe(*root.plane(0)), before);
    rev.apply(true);
    EXPECT_NE(describe(*root.plane(0)), before);
    FBitmap::UndoRevSelection missing(&root, 3);
    missing.apply(true);  // nothing to invert
}

TEST(UndoGeometry, OffsetSizeTurnAndMirrorToggle) {
    // Stays installed for the whole test, because the turn and mirror records below reach their
    // transforms through this shared table.
    PlaneTransforms transforms;
    std::unique_ptr<FBitmap> plane(patternedPlane(150, 90, 16, 12));
    plane->setOffset({4, 5}, false);
    const auto original = describe(*plane);

    plane->setOffset({-3, 8}, true);
    // The record is given the previous offset and trades it with the current one: after the first
    // apply the plane has (4, 5) and the record (-3, 8).
    FBitmap::UndoOffset offset(plane.get(), {4, 5});
    offset.apply(true);
    EXPECT_EQ(describe(*plane), original);
    offset.apply(true);
    EXPECT_EQ(plane->offset.x, -3);
    // A third apply leaves the plane in its original state, which the next step starts from. The
    // size and turn steps end the same way.
    offset.apply(true);

    plane->setSize(100, 60);
    plane->setOffset({1, 1}, true);
    // Old size and old offset are restored as one step. The comparison covers all 150 by 90
    // samples, so those outside the reduced 100 by 60 area must come back too.
    FBitmap::UndoWidthHeight size(plane.get(), 150, 90, {4, 5}, true);
    size.apply(true);
    EXPECT_EQ(describe(*plane), original);
    size.apply(true);
    EXPECT_EQ(plane->width, 100);
    EXPECT_EQ(plane->offset.y, 1);
    size.apply(true);

    // A quarter turn made by the test; the record turns back by three and leaves 3.
    std::unique_ptr<FBitmap> turned(turnPlane(*plane, 1, true));
    turned->setOffset(plane->offset, true);
    // The plane object stays and trades content with the 90 by 150 copy, so a record made with its
    // address remains valid.
    plane->swapContentAndPath(*turned, true);
    const auto afterTurn = describe(*plane);
    FBitmap::UndoRot90 turn(plane.get(), 1);
    turn.apply(true);
    // One turn is undone by 4 - 1 = 3 further turns, and the record then stores 3. The redo turns
    // by 4 - 3 = 1 and stores 1 again.
    EXPECT_EQ(turn.turns, 3);
    EXPECT_EQ(describe(*plane), original);
    turn.apply(true);
    EXPECT_EQ(turn.turns, 1);
    EXPECT_EQ(describe(*plane), afterTurn);
    turn.apply(true);

    FBitmap::UndoRot90 none(plane.get(), 0);  // an identical copy is exchanged
    none.apply(true);
    EXPECT_EQ(describe(*plane), original);

    mirrorPlane(*plane, true, true, true);
    // Mirroring twice along the same axes gives the original back, so the two flags suffice and no
    // samples are stored.
    FBitmap::UndoRev rev(plane.get(), true, true);
    rev.apply(true);
    EXPECT_EQ(describe(*plane), original);
    EXPECT_EQ(rev.memorySize(), 16);
}

TEST(UndoGeometry, MissingTransformsAreRefused) {
    std::unique_ptr<FBitmap> plane(patternedPlane(64, 64, 8, 1));
    const UndoTransforms saved = undoTransforms();
    undoTransforms() = UndoTransforms{};
    FBitmap::UndoRot90 turn(plane.get(), 1);
    EXPECT_THROW(turn.apply(true), Err);
    // The failed apply leaves the count at 1, so the record still describes the same turn.
    EXPECT_EQ(turn.turns, 1);
    // Without a bitmap the record does nothing, even while the transforms are missing; it does not
    // throw.
    FBitmap::UndoRot90 noBitmap(nullptr, 1);
    noBitmap.apply(true);
    undoTransforms() = saved;
}

TEST(UndoContent, SwapsTheWholeContentBack) {
    std::unique_ptr<FBitmap> layer(patternedPlane(128, 64, 8, 1));
    auto* saved = patternedPlane(64, 128, 8, 2);
    const auto before = describe(*layer);
    const auto other = describe(*saved);
    // Puts both sides in the state the record expects: the layer shows the 64 by 128 content and
    // saved holds the 128 by 64 original.
    layer->swapContentAndPath(*saved, true);
    FBitmap::UndoSwapContent swap(layer.get(), saved, false);
    swap.apply(true);
    EXPECT_EQ(describe(*layer), before);
    swap.apply(true);
    EXPECT_EQ(describe(*layer), other);
    // The size is asked for after packing, so the packed form must still report the memory it
    // holds.
    swap.packData();
    EXPECT_GT(swap.memorySize(), 0);
    swap.discardData();
    EXPECT_EQ(swap.memorySize(), 0);
    swap.apply(true);  // nothing left to exchange
    EXPECT_EQ(describe(*layer), other);
}

// A path change that counts its applications and merges others of its kind.
class CountingPathUndo : public FStroke::Undo {
  public:
    explicit CountingPathUndo(int* applied) : applied_(applied) {}
    ~CountingPathUndo() override {
        // Merged changes belong to the change that absorbed them, so they are deleted together
        // with it.
        for (FStroke::Undo* m : merged) delete m;
    }
    void apply() override { ++*applied_; }
    // The cast yields null for another kind of change, and for a null argument, which converts to
    // false.
    bool canMerge(Undo* other) override { return dynamic_cast<CountingPathUndo*>(other); }
    void merge(Undo* other) override { merged.push_back(other); }
    std::vector<FStroke::Undo*> merged;

  private:
    int* applied_;
};

TEST(UndoPath, AppliesAndMergesThePathChange) {
    int applied = 0;
    // The record takes ownership. The raw pointer is kept only to look at the merged changes and
    // is valid as long as path lives.
    auto* inner = new CountingPathUndo(&applied);
    FBitmap::UndoPath path(inner);
    path.apply(true);
    EXPECT_EQ(applied, 1);
    EXPECT_EQ(path.memorySize(), 4);
    // Allocated on the heap because absorb deletes it; it must not be used after that call.
    auto* later = new FBitmap::UndoPath(new CountingPathUndo(&applied));
    std::vector<std::string> log;
    Logged unrelated(log, "x");
    EXPECT_FALSE(path.canAbsorb(&unrelated));
    ASSERT_TRUE(path.canAbsorb(later));
    path.absorb(later);  // takes the path change over, deletes the shell
    EXPECT_EQ(inner->merged.size(), 1u);
}

}  // namespace undo_records_test
