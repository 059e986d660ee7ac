// The root's undo builders with the tree's own records.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/tree/root/fbitmap_group.h"
#include "engine/tree/root/fbitmap_root.h"
#include "engine/tree/root/root_test_support.h"
#include "engine/tree/scans/tree_services.h"
#include "engine/tree/undo/undo_list.h"
#include "engine/tree/undo/undo_test_support.h"

using namespace JQ;
using namespace undotest;

namespace root_records_test {

// A root whose folder holds a background and two layers over it; no fakes for the records.
struct Document {
    FBitmapRoot root{200, 150};
    FBitmapGroup* data = new FBitmapGroup(200, 150, 0);
    FBitmap* background = patternedPlane(200, 150, 8, 1);
    std::vector<FBitmap*> layers;

    // The initialisers copy the shared hooks before the body replaces them, so the destructor can
    // put back what was there.
    Document()
        : savedNeighbours_(rootNeighbours()), savedMask_(FBitmap::services().create1BitMask) {
        installTreeServices();
        // These two hooks are set after installTreeServices so that its own setup cannot replace
        // them.
        rootNeighbours().undoRecords = nullptr;
        FBitmap::services().create1BitMask = &roottest::fakeCreate1BitMask;
        root.appendChild(data, false);
        data->appendChild(background, false);
        // Floating layers are children of the layer they will be merged into.
        for (int i = 0; i < 2; ++i) {
            FBitmap* floating = patternedPlane(70, 60, 8, static_cast<uint16_t>(100 + i));
            // The layers start at x = 30 and x = 80 and are 70 wide, so they overlap in columns 80
            // to 99.
            floating->setOffset({30 + 50 * i, 20}, false);
            background->appendChild(floating, false);
            layers.push_back(floating);
        }
    }
    // The body runs before the members are destroyed, so the tree is torn down with the saved
    // hooks already back.
    ~Document() {
        rootNeighbours() = savedNeighbours_;
        FBitmap::services().create1BitMask = savedMask_;
    }

  private:
    RootNeighbours savedNeighbours_;
    FBitmap* (*savedMask_)(FBitmap&, bool, int32_t);
};

TEST(RootRecords, SetEditListUndoRestoresThePreviousMembers) {
    Document d;
    d.root.addToEditList(d.layers[0], false);
    const auto before = describe(d.root);
    // setEditList makes the change and returns the record of it, which the caller owns. The first
    // apply therefore undoes and the second redoes.
    std::unique_ptr<EditUndoList> list(d.root.setEditList(std::vector<FBitmap*>{d.layers[1]}));
    ASSERT_NE(dynamic_cast<FBitmap::UndoAry*>(list.get()), nullptr);
    const auto after = describe(d.root);
    list->apply(true);
    EXPECT_EQ(describe(d.root), before);
    EXPECT_EQ(d.root.editList.count, 1);
    EXPECT_EQ(d.root.editList[0], d.layers[0]);
    list->apply(true);
    EXPECT_EQ(describe(d.root), after);
    EXPECT_EQ(d.root.editList[0], d.layers[1]);
}

TEST(RootRecords, CommittingTheEditListUndoesAsOneEntry) {
    Document d;
    for (FBitmap* l : d.layers) d.root.addToEditList(l, false);
    const auto before = describe(d.root);
    // The commit merges both floating layers into the background, which loses its children. One
    // apply has to bring back samples, children and list membership together.
    std::unique_ptr<EditUndoList> list(d.root.createEditUndo(true));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(d.background->childCount(), 0);
    EXPECT_EQ(d.background->recorder, nullptr);  // the previous recorder is back
    const auto after = describe(d.root);
    // Without a visible change the comparison after the undo would hold even if apply did nothing.
    ASSERT_NE(after, before);
    list->apply(true);
    EXPECT_EQ(describe(d.root), before);
    EXPECT_EQ(d.root.editList.count, 2);
    list->apply(true);
    EXPECT_EQ(describe(d.root), after);
}

}  // namespace root_records_test
