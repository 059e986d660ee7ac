/*
 * Checks the root's list of edited layers and what is done with it: listing and masks, sorting,
 * moving, hit tests, undo records, and the mask, opacity and coverage built from the members. Most
 * tests start from EditScene, which installs the neighbour fakes and builds a small tree. The
 * fakes return records that name what they recorded, so the undo tests compare lists of names, and
 * two logging hooks show the order of merges and coverage transfers. Some tests list layers
 * through addToEditList, which sets flags and masks, others put them straight into editList when
 * only the membership matters. The last tests cover pending actions, paths, and merging and
 * coverage on real pixels.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/bitmap/runtime/jq_err.h"
#include "engine/bitmap/tiles/pix_blk1.h"
#include "engine/tree/root/fbitmap_root.h"
#include "engine/tree/root/root_test_support.h"

using namespace JQ;
using namespace roottest;

namespace {

// A root with a group "Data" holding n 8-bit layers c0 .. c(n-1).
struct EditScene {
    // Declared first so that the fakes are in place before the root is built and are destroyed
    // only after it.
    NeighbourFakes fakes;
    FBitmapRoot root{256, 256};
    FBitmapGroup* data = new FBitmapGroup(256, 256, 0);
    std::vector<FBitmap*> layers;

    explicit EditScene(int n) {
        data->name = String("data");
        root.appendChild(data, false);
        for (int i = 0; i < n; ++i) {
            const std::string name = "c" + std::to_string(i);
            layers.push_back(namedPlane(name.c_str(), 64, 64, 0));
            data->appendChild(layers.back(), false);
        }
    }
    std::vector<FBitmap*> editList() const { return {root.editList.begin(), root.editList.end()}; }
};

// The merges the fake tree operation saw: member name and the parent's recorder at the time.
std::vector<std::string>* mergeLog = nullptr;
// Counted from 0 over all merges logged: with 1, the second merge throws after it has been logged.
int failMergeOf = -1;  // index in the log at which the merge fails

void loggingMerge(FBitmap& layer) {
    // The recorder is read while the merge runs, because createEditUndo sets it on the parent only
    // for that time.
    const auto* r = dynamic_cast<LoggedRecord*>(layer.parent->recorder);
    mergeLog->push_back(std::string(layer.name.c_str()) + " under " + (r ? r->what() : "none"));
    if (static_cast<int>(mergeLog->size()) - 1 == failMergeOf) throwError(errMemory);
}

TEST(RootEditList, ToggleTwiceLeavesTheLayerOutWithItsMask) {
    EditScene s(1);
    FBitmap* layer = s.layers[0];
    layer->newOpeque(0, 8);  // the mask of a listed layer comes from its opacity plane
    s.root.addToEditList(layer, true);
    EXPECT_EQ(s.editList(), std::vector<FBitmap*>{layer});
    EXPECT_EQ(layer->inEditList, 1);
    ASSERT_NE(layer->editMask, nullptr);
    FBitmap* mask = layer->editMask;
    // The second argument asks for a toggle. Without it a listed layer is neither removed nor
    // listed twice.
    s.root.addToEditList(layer, false);  // already listed, no toggle: stays
    EXPECT_EQ(s.root.editList.count, 1);
    s.root.addToEditList(layer, true);
    EXPECT_EQ(s.root.editList.count, 0);
    EXPECT_EQ(layer->inEditList, 0);
    // Toggling a layer out keeps the same mask object, whereas removeFromEditList drops it, as the
    // next test shows.
    EXPECT_EQ(layer->editMask, mask);
}

TEST(RootEditList, RemoveDropsTheMaskAndTellsTheViews) {
    EditScene s(2);
    CountingView view;
    s.root.addView(&view, false);
    FBitmap* layer = s.layers[1];
    layer->newOpeque(0, 8);
    s.root.addToEditList(layer, false);
    // A layer that is not in the list must not trigger a refresh, so the count stays 0 until a
    // real removal.
    s.root.removeFromEditList(s.layers[0]);  // not listed: nothing
    EXPECT_EQ(view.refreshes, 0);
    s.root.removeFromEditList(layer);
    EXPECT_EQ(view.refreshes, 1);
    EXPECT_EQ(s.root.editList.count, 0);
    EXPECT_EQ(layer->editMask, nullptr);
    EXPECT_EQ(layer->inEditList, 0);
    s.root.removeView(&view, false, false);
}

TEST(RootEditList, ReleaseAndSetHandBackRecords) {
    EditScene s(3);
    for (FBitmap* l : s.layers) l->newOpeque(0, 8);
    s.root.addToEditList(s.layers[0], false);
    s.root.addToEditList(s.layers[1], false);
    std::unique_ptr<FBitmap::UndoBase> released(s.root.releaseEditList());
    // One record names all released members in list order; the list and the members' flags are
    // cleared at the same time.
    EXPECT_EQ(static_cast<LoggedRecord&>(*released).what(), "active- c0 c1");
    EXPECT_EQ(s.root.editList.count, 0);
    EXPECT_EQ(s.layers[0]->inEditList, 0);
    EXPECT_EQ(s.layers[1]->inEditList, 0);

    s.root.addToEditList(s.layers[0], false);
    std::vector<FBitmap*> next{s.layers[1], s.layers[2]};
    std::unique_ptr<EditUndoList> list(s.root.setEditList(next));
    // The old selection is recorded before the new one. The two steps stay separate records, so
    // each can be undone for itself.
    EXPECT_EQ(static_cast<FakeUndoList&>(*list).names(),
              (std::vector<std::string>{"active- c0", "active+ c1 c2"}));
    EXPECT_EQ(s.editList(), next);
    EXPECT_EQ(s.layers[0]->inEditList, 0);
    EXPECT_EQ(s.layers[1]->inEditList, 1);
    EXPECT_EQ(s.layers[2]->inEditList, 1);
}

TEST(RootEditList, ChildUndoTakesMembersOutFromTheLast) {
    EditScene s(4);
    EXPECT_EQ(s.root.createChildUndo(), nullptr);  // empty list
    // Listed by hand with the flag set, since no masks are needed here and the test wants to see
    // the flag cleared.
    s.root.editList.add(s.layers[1]);
    s.layers[1]->inEditList = 1;
    s.root.editList.add(s.layers[3]);
    s.layers[3]->inEditList = 1;
    std::unique_ptr<EditUndoList> list(s.root.createChildUndo());
    ASSERT_NE(list, nullptr);
    // The last member goes first, so the recorded indices are those of the full tree: taking c1
    // out first would turn c3's index from 3 into 2. Putting the children back in reverse order
    // then restores each at its old place.
    EXPECT_EQ(static_cast<FakeUndoList&>(*list).names(),
              (std::vector<std::string>{"active- c1 c3", "childDel 3 c3", "childDel 1 c1"}));
    EXPECT_EQ(s.data->childCount(), 2);
    EXPECT_EQ(s.layers[1]->parent, nullptr);
    EXPECT_EQ(s.layers[1]->inEditList, 0);
    EXPECT_EQ(s.layers[3]->inEditList, 0);
    EXPECT_EQ(s.root.editList.count, 0);
}

TEST(RootEditList, EditUndoMergesBottomUpThenRemovesTopDown) {
    EditScene s(6);
    std::vector<std::string> merges;
    mergeLog = &merges;
    failMergeOf = -1;
    rootNeighbours().mergeIntoParent = &loggingMerge;
    LoggedRecord before(s.fakes.records.log, "before");
    s.data->recorder = &before;
    // Listed in the wrong order on purpose; the merges below show that the list is sorted before
    // anything is drawn.
    s.root.editList.add(s.layers[5]);
    s.root.editList.add(s.layers[3]);
    std::unique_ptr<EditUndoList> list(s.root.createEditUndo(true));
    ASSERT_NE(list, nullptr);
    // Each merge runs with a tile record as the parent's recorder, not with the one named
    // "before", so the changed tiles end up in the undo list.
    EXPECT_EQ(merges, (std::vector<std::string>{"c3 under tiles data", "c5 under tiles data"}));
    // Tile records come first, one for each merge, then the release of the selection and the
    // removals. Removal starts at index 5 so that index 3 is still right when its turn comes.
    EXPECT_EQ(static_cast<FakeUndoList&>(*list).names(),
              (std::vector<std::string>{"tiles data", "tiles data", "active- c3 c5",
                                        "childDel 5 c5", "childDel 3 c3"}));
    EXPECT_EQ(s.data->recorder, &before);
    EXPECT_EQ(s.data->childCount(), 4);
    // The record on the stack is destroyed before the scene, so the group must not keep a pointer
    // to it.
    s.data->recorder = nullptr;
}

TEST(RootEditList, EditUndoPutsTheRecorderBackWhenAMergeFails) {
    EditScene s(3);
    std::vector<std::string> merges;
    mergeLog = &merges;
    // The first merge succeeds and the second throws, so there is a finished record to clean up as
    // well as the one in use.
    failMergeOf = 1;
    rootNeighbours().mergeIntoParent = &loggingMerge;
    LoggedRecord before(s.fakes.records.log, "before");
    s.data->recorder = &before;
    s.root.editList.add(s.layers[0]);
    s.root.editList.add(s.layers[2]);
    EXPECT_THROW(s.root.createEditUndo(false), Err);
    // The old recorder has to come back on the error path too; otherwise the group would go on
    // writing to a tile record that has been deleted.
    EXPECT_EQ(s.data->recorder, &before);
    EXPECT_EQ(merges.size(), 2u);
    // Both tile records were made; neither outlives the failed call.
    int deleted = 0;
    for (const std::string& line : s.fakes.records.log) deleted += line == "deleted tiles data";
    EXPECT_EQ(deleted, 2);
    s.data->recorder = nullptr;
    failMergeOf = -1;
}

TEST(RootEditList, EditUndoOfAnEmptyListIsNull) {
    EditScene s(1);
    EXPECT_EQ(s.root.createEditUndo(true), nullptr);
    // A member without a parent gives no record, so no list either.
    std::unique_ptr<FBitmap> loose(namedPlane("loose", 8, 8, 0));
    s.root.editList.add(loose.get());
    EXPECT_EQ(s.root.createEditUndo(true), nullptr);
    // The loose layer is destroyed before the root, so the list must let go of it first.
    s.root.editList.clear();
}

TEST(RootEditList, SortOrdersEachParentsMembersAmongTheirOwnSlots) {
    EditScene s(4);
    auto* other = new FBitmapGroup(64, 64, 0);
    s.root.appendChild(other, false);
    FBitmap* o0 = namedPlane("o0", 8, 8, 0);
    FBitmap* o1 = namedPlane("o1", 8, 8, 0);
    other->appendChild(o0, false);
    other->appendChild(o1, false);
    std::unique_ptr<FBitmap> loose(namedPlane("loose", 8, 8, 0));
    // Hidden members are not sorted, so c0 must stay in its slot although it is the lowest child
    // of its parent.
    s.layers[0]->setVisible(false);
    const std::vector<FBitmap*> order{s.layers[3], o1, s.layers[0], loose.get(),
                                      s.layers[1], o0, nullptr,     s.layers[2]};
    for (FBitmap* m : order) s.root.editList.add(m);
    s.root.sortEditList();
    // The visible members of "data" hold slots 0, 4 and 7; c3, c1, c2 become c1, c2, c3 in just
    // those slots. Slots 1 and 5 likewise go from o1, o0 to o0, o1. The hidden, the parentless and
    // the null entry keep slots 2, 3 and 6.
    EXPECT_EQ(s.editList(), (std::vector<FBitmap*>{s.layers[1], o0, s.layers[0], loose.get(),
                                                   s.layers[2], o1, nullptr, s.layers[3]}));
    s.root.editList.clear();
}

TEST(RootEditList, HitTestReadsTheMembersOpacity) {
    EditScene s(0);
    FBitmap* layer = namedPlane("hit", 128, 64, 0);
    layer->newOpeque(0, 8);
    for (int y = 5; y < 10; ++y) {
        // Columns from 70 on lie in the second tile column, so a test that looked only at the
        // first tile would fail.
        for (int x = 70; x < 80; ++x) layer->opequePlane->setPixel({x, y}, 0xFFFF, false);
    }
    layer->setOffset({3, 0}, false);
    s.root.appendChild(layer, false);
    s.root.editList.add(layer);
    struct Case {
        IntPoint p;
        bool want;
    };
    // The layer's offset of 3 is subtracted first: 76 becomes column 73, which is set, 82 becomes
    // 79, the last one set, and 72 becomes 69, just outside. Row 4 lies above the patch, and 500
    // is beyond the layer.
    for (const Case& c : std::vector<Case>{{{76, 7}, true},
                                           {{82, 9}, true},
                                           {{72, 7}, false},
                                           {{76, 4}, false},
                                           {{500, 7}, false}}) {
        EXPECT_EQ(s.root.hitTestEditList(c.p), c.want) << c.p.x << "," << c.p.y;
    }
    layer->setVisible(false);
    // A hidden member is not hit, even at a point that was a hit before.
    EXPECT_FALSE(s.root.hitTestEditList({76, 7}));
}

TEST(RootEditList, MovingKeepsLayerMasksInPlace) {
    EditScene s(2);
    s.layers[0]->newMask(0, 8);
    s.layers[1]->setVisible(false);
    s.root.editList.add(s.layers[0]);
    s.root.editList.add(s.layers[1]);
    s.root.moveEditedLayers({0, 0}, true);
    EXPECT_EQ(s.layers[0]->offset.x, 0);
    s.root.moveEditedLayers({5, -2}, true);
    EXPECT_EQ(s.layers[0]->offset.x, 5);
    EXPECT_EQ(s.layers[0]->offset.y, -2);
    // A mask's offset is relative to its layer, so moving the layer by (5, -2) while the mask
    // stays in place changes the mask's offset by (-5, 2).
    EXPECT_EQ(s.layers[0]->mask->offset.x, -5);
    EXPECT_EQ(s.layers[0]->mask->offset.y, 2);
    EXPECT_EQ(s.layers[1]->offset.x, 0);  // hidden members stay
    s.root.moveEditedLayers({1, 1}, false);
    EXPECT_EQ(s.layers[0]->offset.x, 6);
    // Without the flag the mask travels along: the layer goes from 5 to 6 and the relative offset
    // remains -5.
    EXPECT_EQ(s.layers[0]->mask->offset.x, -5);
}

// A layer of 128 x 64 inside "Data" moved to (10, 0), whose opacity plane is set only over
// columns 70..79, rows 5..9: its edit mask lies in its second tile column.
struct MaskScene : EditScene {
    FBitmap* layer = namedPlane("masked", 128, 64, 0);
    MaskScene() : EditScene(0) {
        data->setOffset({10, 0}, false);
        layer->newOpeque(0, 8);
        for (int y = 5; y < 10; ++y) {
            for (int x = 70; x < 80; ++x) layer->opequePlane->setPixel({x, y}, 0xFFFF, false);
        }
        data->appendChild(layer, false);
        // Done last, because the edit mask is made from the opacity plane when the layer is
        // listed.
        root.addToEditList(layer, false);
    }
};

TEST(RootEditList, TouchedTilesFollowTheMaskAcrossStraddledTiles) {
    MaskScene s;
    struct Case {
        IntPoint p;
        bool want;
    };
    // The group's 10 is subtracted to reach layer coordinates: (64, 0) covers columns 54 to 117
    // and so reaches the second tile column, which holds the mask, while (0, 0) covers -10 to 53
    // and finds only the empty first one.
    for (const Case& c : std::vector<Case>{{{0, 0}, false},       // layer tiles -64 and 0
                                           {{64, 0}, true},       // straddles 0 and 64
                                           {{74, 0}, true},       // exactly layer tile 64
                                           {{138, 0}, false},     // layer tile 128: off the plane
                                           {{74, 64}, false}}) {  // below the plane
        EXPECT_EQ(s.root.editListTouchesTile(c.p), c.want) << c.p.x << "," << c.p.y;
    }
    s.layer->setVisible(false);
    EXPECT_FALSE(s.root.editListTouchesTile({74, 0}));
}

TEST(RootEditList, MaskTileIsTheUnionAtTheMembersAbsoluteOffset) {
    MaskScene s;
    // Starts full so that the call has to clear the tile itself; pixels left over would show up as
    // 0xFFFF outside the patch.
    PixBlk1 out(0xFFFF);
    s.root.editListMaskTile(out, {64, 0});  // layer position (54, 0): columns 70..79 at 16..25
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            // Layer column 70 lands at 70 - 54 = 16 and column 79 at 25; the rows are unchanged,
            // since the group is moved only sideways.
            const bool inside = x >= 16 && x <= 25 && y >= 5 && y <= 9;
            ASSERT_EQ(out.getPixel(x, y), inside ? 0xFFFF : 0) << x << "," << y;
        }
    }
    // A second, hidden member adds nothing; a visible full one covers all.
    FBitmap* full = namedPlane("full", 64, 64, 0);
    full->newOpeque(0xFFFF, 8);
    s.root.appendChild(full, false);
    s.root.addToEditList(full, false);
    full->setVisible(false);
    s.root.editListMaskTile(out, {64, 0});
    EXPECT_TRUE(out.hasBits());
    full->setVisible(true);
    s.root.editListMaskTile(out, {0, 0});
    // A tile that is covered entirely must collapse to a single value and carry no bit block.
    EXPECT_FALSE(out.hasBits());
    EXPECT_EQ(out.value, 0xFFFF);
}

// Works out the expected union separately from the code under test. For 0x6000 and 0x8000 it is
// 65535 - 40959 * 32767 / 65536 = 65535 - 20478 = 45057, more than either value alone.
uint16_t screenReference(uint16_t a, uint16_t b) {
    return static_cast<uint16_t>(65535 - ((65535 - a) * (65535 - b)) / 65536);
}

TEST(RootEditList, OpacityTileIsTheScreenUnionOfTheMembers) {
    EditScene s(0);
    s.data->setOffset({10, 0}, false);
    FBitmap* half = namedPlane("half", 64, 64, 0);
    // The group's offset puts this layer at columns 10 to 73, so column 5 of the tile is outside
    // it and column 15 inside.
    half->newOpeque(0x6000, 16);
    s.data->appendChild(half, false);
    FBitmap* patch = namedPlane("patch", 32, 32, 0);
    patch->newOpeque(0x8000, 16);
    patch->setOffset({20, 20}, false);
    s.root.appendChild(patch, false);
    s.root.editList.add(half);
    s.root.editList.add(patch);
    PixBlk16 out(0xFFFF);
    s.root.editListOpacityTile(out, {0, 0});
    const uint16_t halfLevel = 0x6000;
    struct Case {
        int x, y;
        uint16_t want;
    };
    // The patch covers 20 to 51 both ways, so (51, 51) is its last pixel. At (60, 60) only the
    // other layer is left.
    for (const Case& c : std::vector<Case>{{5, 5, 0},
                                           {15, 5, halfLevel},
                                           {25, 25, screenReference(halfLevel, 0x8000)},
                                           {60, 60, halfLevel},
                                           {51, 51, screenReference(halfLevel, 0x8000)}}) {
        EXPECT_EQ(out.getPix(c.x, c.y), c.want) << c.x << "," << c.y;
    }
}

std::vector<std::string>* transferLog = nullptr;

void loggingTransfer(FBitmap& target, FBitmap& source) {
    // Size and offset of the source are logged at the time of the call, since the offset is
    // changed only for the transfer.
    transferLog->push_back(std::to_string(target.width) + " <- " + std::to_string(source.width) +
                           "x" + std::to_string(source.height) + " at " +
                           std::to_string(source.offset.x) + "," + std::to_string(source.offset.y));
}

TEST(RootEditList, CoverageStampsEachVisibleMemberAtItsAbsoluteOffset) {
    EditScene s(0);
    std::vector<std::string> transfers;
    transferLog = &transfers;
    rootNeighbours().transferCoverage = &loggingTransfer;
    s.data->setOffset({10, 0}, false);
    FBitmap* withOpeque = namedPlane("a", 48, 40, 0);
    withOpeque->newOpeque(0xFFFF, 8);
    withOpeque->setOffset({1, 2}, false);
    s.data->appendChild(withOpeque, false);
    FBitmap* bare = namedPlane("b", 32, 30, 0);
    bare->setOffset({20, 20}, false);
    s.root.appendChild(bare, false);
    FBitmap* hidden = namedPlane("c", 8, 8, 0);
    hidden->setVisible(false);
    s.root.appendChild(hidden, false);
    // The third member is hidden and must leave no line in the transfer log.
    for (FBitmap* m : {withOpeque, bare, hidden}) s.root.editList.add(m);
    std::unique_ptr<FBitmap> coverage(s.root.editListCoverage(8));
    ASSERT_NE(coverage, nullptr);
    EXPECT_EQ(coverage->kind(), kind8Bit);
    // The coverage is as large as the root, not as the members, so that it can be addressed in
    // root coordinates.
    EXPECT_EQ(coverage->width, 256);
    // The first offset is the group's 10 plus the layer's own 1, and 2 downwards. The layer
    // without an opacity plane still takes part, with its own size.
    EXPECT_EQ(transfers,
              (std::vector<std::string>{"256 <- 48x40 at 11,2", "256 <- 32x30 at 20,20"}));
    EXPECT_EQ(withOpeque->opequePlane->offset.x, 0);  // put back
    EXPECT_EQ(withOpeque->opequePlane->offset.y, 0);
}

TEST(RootPending, ActionsCommitNewestFirstAndAreDeleted) {
    std::vector<std::string> log;
    FBitmapRoot root(8, 8);
    // With nothing pending the call reports false; after real commits it returns true.
    EXPECT_FALSE(root.commitPendingAids(1));
    root.pushPendingAid(nullptr);
    // Pushing null adds no entry, so a pending action, once found, can be used without a check.
    EXPECT_EQ(root.pendingAid(), nullptr);
    auto* a = new FakeAid(log, "a");
    auto* b = new FakeAid(log, "b");
    root.pushPendingAid(a);
    root.pushPendingAid(b);
    EXPECT_EQ(root.pendingAid(), b);
    root.popPendingAid();  // dropped, not deleted
    EXPECT_EQ(root.pendingAid(), a);
    EXPECT_TRUE(log.empty());
    // Still alive after the pop, so it can be pushed again; had the pop deleted it, the log would
    // not have been empty.
    root.pushPendingAid(b);
    EXPECT_TRUE(root.commitPendingAids(7));
    // Each action is deleted right after its own commit and before the next one runs, and the
    // argument 7 reaches them all.
    EXPECT_EQ(log, (std::vector<std::string>{"commit b 7", "delete b", "commit a 7", "delete a"}));
    EXPECT_EQ(root.pendingAids.count, 0);
}

TEST(RootPaths, ListedOnceTheViewsHearAndTheRootDeletesThem) {
    int deletions = 0;
    auto* p = new FakePath;
    auto* q = new FakePath;
    auto* r = new FakePath;
    p->deletions = q->deletions = r->deletions = &deletions;
    {
        FBitmapRoot root(8, 8);
        FBitmap* layer = namedPlane("layer", 8, 8, 0);
        root.appendChild(layer, false);
        CountingView view;
        layer->addView(&view, false);  // views below the root hear too
        root.addPath(p);
        // The second call is ignored: the path is listed once and the views hear of it once.
        root.addPath(p);
        root.insertPath(0, q);
        root.insertPath(-1, r);
        // Index 0 puts q in front of p, and -1 puts r at the end.
        EXPECT_EQ(std::vector<FStroke::Basis*>(root.paths.begin(), root.paths.end()),
                  (std::vector<FStroke::Basis*>{q, p, r}));
        EXPECT_EQ(view.added, std::vector<FStroke::Basis*>{p});
        // The views receive the index as the caller gave it, so -1 arrives as -1 and not as the
        // position 2 it stands for.
        EXPECT_EQ(view.insertedAt, (std::vector<int32_t>{0, -1}));
        root.removePath(p);
        root.removePath(p);
        EXPECT_EQ(view.removed, std::vector<FStroke::Basis*>{p});
        EXPECT_EQ(root.paths.count, 2);
        // The view goes out of scope before the root and the layer do, so it has to be taken off
        // here.
        layer->removeView(&view, false, false);
    }
    EXPECT_EQ(deletions, 2);  // q and r; p was handed back
    delete p;
}

}  // namespace

namespace {

TEST(RootEditList, EditUndoDrawsMembersIntoTheirParentsPixels) {
    EditScene s(0);
    FBitmap* base = namedPlane("base", 64, 64, 0);
    s.data->appendChild(base, false);
    FBitmap* member = namedPlane("member", 16, 16, 0xFFFF);
    member->setOffset({8, 8}, false);
    base->appendChild(member, false);
    s.root.editList.add(member);
    std::unique_ptr<EditUndoList> list(s.root.createEditUndo(false));
    ASSERT_NE(list, nullptr);
    // The argument false leaves out the release and the removals, so only the parent's tile record
    // is in the list.
    EXPECT_EQ(static_cast<FakeUndoList&>(*list).names(), std::vector<std::string>{"tiles base"});
    // The member is 16 wide and stands at 8, so it fills 8 to 23. The four reads test its first
    // and last pixel and the neighbours just outside.
    EXPECT_EQ(base->getPixel({8, 8}), 0xFFFF);
    EXPECT_EQ(base->getPixel({23, 23}), 0xFFFF);
    EXPECT_EQ(base->getPixel({7, 8}), 0);
    EXPECT_EQ(base->getPixel({24, 23}), 0);
    EXPECT_EQ(base->childCount(), 1);  // merged, not removed
}

TEST(RootEditList, CoverageScreensOpacityPlanesIntoTheNewPlane) {
    EditScene s(0);
    // The group's offset makes the test fail if only the layer's own position were used.
    s.data->setOffset({10, 0}, false);
    FBitmap* layer = namedPlane("a", 48, 40, 0);
    layer->newOpeque(0, 8);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x) layer->opequePlane->setPixel({x, y}, 0xFFFF, false);
    }
    layer->setOffset({1, 2}, false);
    s.data->appendChild(layer, false);
    s.root.editList.add(layer);
    std::unique_ptr<FBitmap> coverage(s.root.editListCoverage(8));
    ASSERT_NE(coverage, nullptr);
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 24; ++x) {
            // The 6 x 4 patch in the layer's corner lands at 10 + 1 = 11 and 2, so it covers
            // columns 11 to 16 and rows 2 to 5.
            const bool inside = x >= 11 && x < 17 && y >= 2 && y < 6;
            ASSERT_EQ(coverage->getPixel({x, y}), inside ? 0xFFFF : 0) << x << "," << y;
        }
    }
    // The plane's own offset must be back at 0 after the transfer, or the layer's opacity would
    // stay shifted.
    EXPECT_EQ(layer->opequePlane->offset.x, 0);
}

}  // namespace
