/*
 * Checks how AidSetFloat attaches a bitmap to a layer and what it commits, then which commands the
 * availability queries permit. A successful call adds the float as a child of the layer and to the
 * root's edit list, in one undo step that also contains the deselection. The position of the layer
 * in the tree decides whether the call does anything.
 */
#include <gtest/gtest.h>

#include "engine/pinsel/actions/aid_edit.h"
#include "engine/pinsel/actions/availability.h"
#include "tests/engine/pinsel/actions/action_support.h"

using namespace actiontest;

namespace {

TEST(ActionProtocol, SetFloatClearsTheSelectionAndOneUndoTakesTheFloatAway) {
    EnvScope scope;
    Doc doc(32, 32);
    select(doc, 2, 2, 9, 9);
    TestEngine e;
    doc.aim(e);
    auto* f = new FBitmapRGB(5, 5, 0, 16, true);
    e.runAid(new AidSetFloat(nullptr, doc.layer, f, 0), 0);
    EXPECT_EQ(doc.root->plane(0), nullptr) << "deselected";
    ASSERT_EQ(doc.root->editList.count, 1);
    EXPECT_EQ(doc.root->editList[0], f);
    // Both links are checked, since the edit list and the layer's children are separate and undo
    // has to clear both.
    EXPECT_EQ(doc.layer->child(0), f);
    ASSERT_EQ(e.committed.size(), 1u) << "one step, the deselection inside it";
    e.committed[0]->apply(true);
    EXPECT_EQ(doc.root->editList.count, 0);
    EXPECT_EQ(doc.layer->childCount(), 0);
    ASSERT_NE(doc.root->plane(0), nullptr);
    // The same undo brings the selection back: (5, 5) lies within the square from 2 to 9.
    EXPECT_EQ(doc.root->plane(0)->getPixel({5, 5}) >> 8, 0xFF);
}

TEST(ActionProtocol, SetFloatOnALayerInsideAGroupOnlyFinishes) {
    Doc doc(16, 16);
    auto* inner = new FBitmapRGB(16, 16, 0, 16, true);
    // The target hangs below another layer here, unlike the next test, where its parent is a group
    // directly under the root.
    doc.layer->appendChild(inner, false);
    TestEngine e;
    doc.aim(e);
    e.runAid(new AidSetFloat(nullptr, inner, new FBitmapRGB(4, 4, 0, 16, true), 0), 0);
    EXPECT_EQ(inner->childCount(), 0);
    EXPECT_TRUE(e.committed.empty());
    // Refusing must still end the action, or it would stay pending in the engine.
    EXPECT_EQ(e.pendingAid(), nullptr);
}

TEST(ActionProtocol, SetFloatOnALayerInTheDataGroupLiftsIt) {
    auto root = std::make_unique<FBitmapRoot>(16, 16);
    // The tree is root, group, layer. It is built by hand, so the engine's target and both roots
    // are set by hand too.
    auto* data = new FBitmapGroup(16, 16, 0);
    root->appendChild(data, false);
    auto* layer = new FBitmapRGB(16, 16, 0, 16, true);
    data->appendChild(layer, false);
    TestEngine e;
    e.target = layer;
    e.documentRoot = root.get();
    e.displayRoot = root.get();
    e.runAid(new AidSetFloat(nullptr, layer, new FBitmapRGB(4, 4, 0, 16, true), 0), 0);
    EXPECT_EQ(layer->childCount(), 1);
    EXPECT_EQ(root->editList.count, 1);
    EXPECT_EQ(e.committed.size(), 1u);
}

TEST(ActionProtocol, AvailabilityFollowsFloatsSelectionAndLinkedFloats) {
    EnvScope scope;
    Doc doc(32, 32);
    TestEngine e;
    doc.aim(e);
    struct Row {
        const char* name;
        bool (*query)(Engine&);
        // Expected answers for three document states: nothing, a selection without floats, and two
        // floats without a selection.
        bool none, selection, twoFloats;
    };
    const Row rows[] = {
        {"transform", canTransform, false, true, true},
        {"selection op", canSelectionOp, false, true, true},
        {"to float", canToFloat, false, true, false},
        {"has floats", hasFloats, false, false, true},
        {"clear", canClear, false, true, true},
        {"cut", canCut, false, true, false},
        {"copy", canCopy, false, true, false},
        {"duplicate", canDuplicate, false, true, false},
        {"select all", canSelectAll, true, true, true},
    };
    auto check = [&](int column) {
        for (const Row& r : rows) {
            const bool want = column == 0 ? r.none : column == 1 ? r.selection : r.twoFloats;
            // The message names the row and the state, as one loop checks the whole table.
            EXPECT_EQ(r.query(e), want) << r.name << " in state " << column;
        }
    };
    check(0);
    select(doc, 2, 2, 5, 5);
    check(1);
    // The right and bottom edges lie before the left and top, so no pixel is selected and the last
    // state has floats only.
    select(doc, 0, 0, -1, -1);
    // The third column holds for two floats; it says nothing about a single one.
    for (int i = 0; i < 2; ++i) {
        auto* f = new FBitmapRGB(4, 4, 0, 16, true);
        doc.layer->appendChild(f, false);
        doc.root->addToEditList(f, false);
    }
    check(2);
}

}  // namespace
