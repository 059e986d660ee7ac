/*
 * Changes FBitmap nodes through their own operations and checks both the resulting state and what
 * the node tells its surroundings. A test builds fake planes, groups or multi-plane nodes,
 * attaches a FakeView that logs invalidations and a FakeListener that appends events to a journal,
 * and then compares these logs with exact expected lists. The logs are cleared after the setup
 * wherever later indexes or sizes count from the step under test. Children, masks and attachments
 * are handed over as raw pointers and belong to the node from then on, so live counters and
 * destructor counters show who deletes them. Each test opens with a ServicesScope, declared before
 * its nodes and therefore destroyed after them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/bitmap/node/fbitmap.h"
#include "engine/bitmap/support/fbitmap_fakes.h"
#include "engine/bitmap/tiles/pix_blk8.h"

namespace JQ {
namespace {

using namespace JQ::testing;

TEST(FBitmap, NewNodeHasTheInitialAttributes) {
    const ServicesScope clean;
    FakePlane n(30, 20, kind8Bit, 7);
    EXPECT_EQ(n.width, 30);
    EXPECT_EQ(n.height, 20);
    EXPECT_EQ(n.tag, 7);
    EXPECT_EQ(n.composeMode, 1);
    EXPECT_EQ(n.opacity, 0xFFFF);
    EXPECT_EQ(n.visible, 1);
    EXPECT_EQ(n.editable, 1);
    EXPECT_EQ(n.channelsStale, 1);
    EXPECT_EQ(n.colorValue.model, 1);
    EXPECT_EQ(n.colorValue.grey, 0xFFFF);
    EXPECT_EQ(n.colorValue.rgb, FColor16(0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF));
    EXPECT_EQ(n.blankColor, FColor16(0, 0, 0, 0xFFFF));
    EXPECT_EQ(n.channelColors.size(), 0);
    EXPECT_EQ(n.views.growBy, 16);
    BoundRect b;
    // Bounds are inclusive: a node 30 wide and 20 high at offset 0 ends at column 29 and row 19.
    EXPECT_EQ(n.getBounds(b), rect(0, 0, 29, 19));
    uint16_t u = 0;
    // The value comes back through the reference while the result says whether there is one; u
    // starts at 0, so 0xFFFF can come from nowhere but the call.
    EXPECT_TRUE(n.uniformOpeque(u));
    EXPECT_EQ(u, 0xFFFF);
    EXPECT_EQ(n.tileValue2({0, 0}, 0), kMixedTile);
}

// Children change only through the node's own operations, which attach them and send events.
template <typename Node>
concept AddsChildrenDirectly = requires(Node& node, Node* c) {
    // The concept is true when this expression compiles for the given node type. Access checks
    // count here, so an add that callers may not reach makes it false instead of stopping the
    // build.
    node.add(c);
};
static_assert(!AddsChildrenDirectly<FBitmap>);
// A conversion to the array type would open the same door, because a child added through an Array
// pointer would get no parent or root and no event would be sent.
static_assert(!std::is_convertible_v<FBitmap*, Array<FBitmap*>*>);

TEST(FBitmap, InsertAppendAndRemoveChildrenWithEvents) {
    const ServicesScope clean;
    std::vector<Event> journal;
    FakeListener gl(&journal, "group");  // outlives the nodes it listens to
    FakeGroup g;
    g.addListener(&gl);
    FBitmap* a = make<FakePlane>(10, 10);
    FBitmap* b = make<FakePlane>(10, 10);
    FBitmap* c = make<FakePlane>(10, 10);
    EXPECT_EQ(g.appendChild(a, true), 0);
    EXPECT_EQ(g.appendChild(b, true), 1);
    // Drops the events of the two appends, so that those of the next insertion stand at indexes 0
    // and 1.
    journal.clear();
    // Index -1 means append: with a and b at 0 and 1, c lands at 2 and 2 is returned. The event
    // still carries the index as requested, -1, so a listener can't read the final position from
    // it.
    EXPECT_EQ(g.insertChild(-1, c, true), 2);
    EXPECT_EQ(g.child(2), c);
    ASSERT_EQ(journal.size(), 2u);
    EXPECT_EQ(journal[0], (Event{evChildInserted, &g, c, -1, "group"}));
    EXPECT_EQ(journal[1], (Event{evInserted, c, nullptr, 0, "group"}));  // climbs to the parent
    EXPECT_EQ(c->parent, &g);

    FBitmap* d = make<FakePlane>(10, 10);
    // Inserting at 1 moves b from 1 to 2 and c from 2 to 3, and nothing is overwritten.
    EXPECT_EQ(g.insertChild(1, d, false), 1);
    EXPECT_EQ(g.child(0), a);
    EXPECT_EQ(g.child(1), d);
    EXPECT_EQ(g.child(2), b);
    EXPECT_EQ(g.child(3), c);

    journal.clear();
    g.removeChild(1, true);
    ASSERT_EQ(journal.size(), 3u);
    // The order matters to listeners. evTakenOut comes from d but is heard by the group's
    // listener, so it has to be sent while d still links to its parent; the parent and root are
    // expected to be null once the call is over.
    EXPECT_EQ(journal[0], (Event{evChildRemoving, &g, d, 1, "group"}));
    EXPECT_EQ(journal[1], (Event{evTakenOut, d, nullptr, 0, "group"}));
    EXPECT_EQ(journal[2], (Event{evChildRemoved, &g, d, 1, "group"}));
    EXPECT_EQ(g.childCount(), 3);
    EXPECT_EQ(d->parent, nullptr);
    EXPECT_EQ(d->root, nullptr);
    delete d;  // removal does not delete
}

TEST(FBitmap, RenamingInOtherLetterCaseChangesNothing) {
    const ServicesScope clean;
    std::vector<Event> journal;
    FakeListener l(&journal, "n");
    FakePlane n(4, 4);
    n.addListener(&l);
    n.setName(String("Layer"));
    n.setName(String("LAYER"));
    n.setName(String("layer"));
    // Three calls give one event: the first changes the empty name, the other two compare equal to
    // it without regard to letter case. The stored spelling is therefore the first one given.
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_EQ(journal[0].code, evName);
    EXPECT_STREQ(n.name.c_str(), "Layer");
    FakePlane m(4, 4);
    // The second plane reports to the same journal, so a size that stays at 1 shows that this
    // plane sent nothing.
    m.addListener(&l);
    m.setName(String());  // two empty names are equal
    EXPECT_EQ(journal.size(), 1u);
}

TEST(FBitmap, OpacityInvalidatesOnlyWhereTheLayerShows) {
    const ServicesScope clean;
    FakeGroup g;
    FakeView view;
    g.addView(&view, false);
    FakePlane* p = make<FakePlane>(64, 64);
    // Written straight into the field, so the setter below starts from 0 without an earlier change
    // being announced.
    p->opacity = 0;
    g.appendChild(p, false);
    // The view notes the opacity this plane has at the moment of each invalidation, which tells
    // whether the call came before or after the field was changed.
    view.watched = p;
    view.rects.clear();
    p->setOpacity(0x8000);  // from 0: invalidated only after the change
    EXPECT_FALSE(view.opacityAtMark.empty());
    for (uint16_t o : view.opacityAtMark) EXPECT_EQ(o, 0x8000);
    view.opacityAtMark.clear();
    p->setOpacity(0);  // to 0: only before
    EXPECT_FALSE(view.opacityAtMark.empty());
    for (uint16_t o : view.opacityAtMark) EXPECT_EQ(o, 0x8000);
    view.opacityAtMark.clear();
    // From 0 to 0 the layer shows neither before nor after, so there is nothing to redraw.
    p->setOpacity(0);
    EXPECT_TRUE(view.opacityAtMark.empty());
    g.removeView(&view, false, false);
}

TEST(FBitmap, GroupBoundsAreTheUnionOfVisibleChildren) {
    const ServicesScope clean;
    FakeGroup g;
    BoundRect b;
    // A group without children has no extent at all, and that is answered with an invalid
    // rectangle, not with one at the origin.
    EXPECT_FALSE(g.getBounds(b).valid());
    FakePlane* a = make<FakePlane>(10, 10);
    FakePlane* c = make<FakePlane>(5, 5);
    g.appendChild(a, false);
    g.appendChild(c, false);
    c->setOffset({-20, 30}, true);
    // The first child covers 0 to 9 on both axes; the second, 5 x 5 at (-20, 30), covers columns
    // -20 to -16 and rows 30 to 34. The union runs from (-20, 0) to (9, 34).
    EXPECT_EQ(g.getBounds(b), rect(-20, 0, 9, 34));
    a->setVisible(false);
    EXPECT_EQ(g.getBounds(b), rect(-20, 30, -16, 34));
    c->setVisible(false);
    EXPECT_FALSE(g.getBounds(b).valid());
    // Without update only the offset changes; the cache is not marked stale.
    a->setVisible(true);
    // Fills the cache with the child at its old place. Without this call the last check would
    // compute the bounds afresh and find the child at 100 to 109.
    g.getBounds(b);
    a->setOffset({100, 100}, false);
    EXPECT_EQ(g.getBounds(b), rect(0, 0, 9, 9));
}

TEST(FBitmap, PlaneFactory) {
    const ServicesScope clean;
    FakePlane oneBit(2, 2, kind1Bit);
    FakePlane sixteen(2, 2, kind16Bit);
    FakeMulti rgb(2, 2);
    // A depth of 0 takes the depth from the model, and a multi-plane model gives 8 bits. An
    // explicit depth wins over the model, as with 16 bits beside a 1-bit model. Depth 4, or depth
    // 0 without a model, yields no plane.
    const struct {
        int32_t bits;
        const FBitmap* model;
        int32_t kind;  // 0: no plane
    } cases[] = {
        {4, nullptr, 0},          {0, nullptr, 0},        {0, &oneBit, kind1Bit},
        {0, &sixteen, kind16Bit}, {0, &rgb, kind8Bit},    {16, &oneBit, kind16Bit},
        {1, nullptr, kind1Bit},   {8, nullptr, kind8Bit}, {16, nullptr, kind16Bit},
    };
    for (const auto& c : cases) {
        // The factory hands ownership to the caller; the unique_ptr also copes with the null
        // results, so the early continue needs no cleanup.
        std::unique_ptr<FBitmap> p(FBitmap::createPlane(8, 9, 3, c.bits, c.model));
        if (c.kind == 0) {
            EXPECT_EQ(p, nullptr) << c.bits;
            continue;
        }
        ASSERT_NE(p, nullptr) << c.bits;
        EXPECT_EQ(p->kind(), c.kind) << c.bits;
        EXPECT_EQ(p->tag, 3);
        EXPECT_EQ(p->width, 8);
        EXPECT_EQ(p->height, 9);
    }
}

TEST(FBitmap, SampleBitsSearchesTheFirstPlane) {
    const ServicesScope clean;
    FakeGroup solid;
    // The argument is the fallback for a node in which no plane is found, so the empty group
    // returns the 8 it was given.
    EXPECT_EQ(solid.sampleBits(8), 8);
    FakeMulti rgb(4, 4);
    rgb.addPlane(make<FakePlane>(4, 4, kind16Bit));
    rgb.addPlane(make<FakePlane>(4, 4, kind8Bit));
    // The first plane decides: its 16 bits are returned although the second plane has 8 and the
    // fallback is 8 as well.
    EXPECT_EQ(rgb.sampleBits(8), 16);
    FakePlane one(2, 2, kind1Bit);
    EXPECT_EQ(one.sampleBits(0), 1);
    EXPECT_EQ(rgb.planes[0]->parent, &rgb);
}

TEST(FBitmap, RootRegistrationFollowsLinking) {
    const ServicesScope clean;
    FakeRoot root;
    FakeGroup* folder = make<FakeGroup>();
    FakePlane* layer = make<FakePlane>(10, 10);
    FakePlane* mask = make<FakePlane>(10, 10);
    layer->setMask(mask, false);
    // The flag is set while the layer has no root. It records that the layer belongs in an edit
    // list, and the entry itself is made when a root is linked above it.
    layer->inEditList = 1;
    folder->appendChild(layer, false);
    EXPECT_EQ(layer->root, nullptr);
    // Linking one folder has to reach its whole subtree, including the mask, which hangs on the
    // layer as a companion and is not in the child list. Of these nodes the layer alone carries
    // the flag, so the edit list gets one entry.
    root.appendChild(folder, false);
    EXPECT_EQ(folder->root, &root);
    EXPECT_EQ(layer->root, &root);
    EXPECT_EQ(mask->root, &root);
    EXPECT_EQ(root.editList, (std::vector<FBitmap*>{layer}));
    int32_t slot = -1;
    EXPECT_TRUE(layer->findInRootList(slot));
    EXPECT_EQ(slot, 0);

    // Taking the layer out keeps its membership flag; putting it back restores the entry.
    folder->removeChild(0, true);
    EXPECT_TRUE(root.editList.empty());
    EXPECT_EQ(layer->inEditList, 1);
    EXPECT_EQ(mask->root, nullptr);
    folder->insertChild(0, layer, true);
    EXPECT_EQ(root.editList, (std::vector<FBitmap*>{layer}));

    // Floating selections join the root's list.
    FakePlane* f = make<FakePlane>(10, 10);
    layer->setFloating(f);
    EXPECT_EQ(root.floatings, (std::vector<FBitmap*>{f}));
    EXPECT_EQ(f->parent, layer);
    // The selection is deleted by this call, so the root's list has to lose its entry too, or it
    // would keep a pointer to a dead plane.
    layer->deleteFloating();
    EXPECT_TRUE(root.floatings.empty());
    EXPECT_EQ(layer->floating, nullptr);
}

TEST(FBitmap, CompanionPlanes) {
    const ServicesScope clean;
    std::vector<Event> journal;
    FakeListener l(&journal, "layer");
    FakePlane layer(100, 50, kind16Bit, 9);
    layer.addListener(&l);
    // The arguments are the fill value and the depth. Size and tag come from the layer, here 100 x
    // 50 and 9, while the depth is 8 although the layer itself has 16 bits.
    layer.newMask(0xFFFF, 8);
    ASSERT_NE(layer.mask, nullptr);
    EXPECT_EQ(layer.mask->kind(), kind8Bit);
    EXPECT_EQ(layer.mask->width, 100);
    EXPECT_EQ(layer.mask->tag, 9);
    // The far corner is read to show that the fill covers the whole plane, up to column 99 and row
    // 49.
    EXPECT_EQ(layer.mask->getPixel({99, 49}), 0xFFFF);
    EXPECT_EQ(layer.mask->parent, &layer);
    EXPECT_EQ(journal.back(), (Event{evMaskReplaced, &layer, layer.mask, 0, "layer"}));

    layer.newOpeque(0x1234, 4);  // no such depth: left without the companion
    EXPECT_EQ(layer.opequePlane, nullptr);

    // A borrowed opacity plane is let go, never deleted.
    FakePlane borrowed(100, 50);
    // This plane lives on the stack, so deleting it through the layer would be an error; the flag
    // set next is what tells the layer to let go of the pointer without deleting.
    layer.opequePlane = &borrowed;
    layer.opequeBorrowed = 1;
    layer.newOpeque(0x8000, 16);
    ASSERT_NE(layer.opequePlane, nullptr);
    EXPECT_EQ(layer.opequePlane->kind(), kind16Bit);
    EXPECT_EQ(layer.opequePlane->getPixel({0, 0}), 0x8000);
    EXPECT_NE(layer.opequePlane, &borrowed);
    // The replacement was made by the layer and belongs to it, so the flag has to be cleared with
    // the swap, or the new plane would never be freed.
    EXPECT_EQ(layer.opequeBorrowed, 0);
    EXPECT_EQ(borrowed.width, 100);  // still alive
    layer.newFloating(0xFFFF, 1);
    ASSERT_NE(layer.floating, nullptr);
    EXPECT_EQ(layer.floating->kind(), kind1Bit);
    // Pixels are read in the 16-bit range whatever the depth, so a set pixel of a 1-bit plane
    // reads as 0xFFFF.
    EXPECT_EQ(layer.floating->getPixel({50, 25}), 0xFFFF);

    // Copy with attributes: the opacity plane only on request, the colour always.
    layer.colorValue.name.set("Alpha");
    std::unique_ptr<FBitmap> bare(layer.copyWithAttributes(20, 10, 1, false));
    EXPECT_EQ(bare->opequePlane, nullptr);
    EXPECT_STREQ(bare->colorValue.name.c_str(), "Alpha");
    EXPECT_EQ(bare->width, 20);
    // With the last argument true the copy gets an opacity plane of its own, sized to the copy's
    // width of 20 and not the layer's 100, with the copy as its parent.
    std::unique_ptr<FBitmap> full(layer.copyWithAttributes(20, 10, 1, true));
    ASSERT_NE(full->opequePlane, nullptr);
    EXPECT_EQ(full->opequePlane->width, 20);
    EXPECT_EQ(full->opequePlane->parent, full.get());
}

TEST(FBitmap, DestructionNotifiesAndDeletesWhatItOwns) {
    const ServicesScope clean;
    std::vector<Event> journal;
    FakeListener l(&journal, "child");
    auto g = std::make_unique<FakeGroup>();
    FakePlane* c = make<FakePlane>(4, 4);
    g->appendChild(c, false);
    c->addListener(&l);
    // The counter is static and shared with other tests, so it is set to zero before the objects
    // are made.
    FakeStroke::live = 0;
    {
        Array<GStroke*> objects;
        objects.add(make<FakeStroke>());
        // The node takes the objects over. The array dies at the end of this block, and the count
        // of 1 afterwards shows that it no longer had a say in their lifetime.
        c->addAttachment(2, objects, false);
    }
    EXPECT_EQ(FakeStroke::live, 1);
    g.reset();
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_EQ(journal[0].code, evDestroyed);
    EXPECT_EQ(journal[0].source, c);
    // Besides the event the listener is told once that it is detached, so it can forget the node
    // before the pointer goes stale.
    EXPECT_EQ(l.detachedCalls, 1);
    EXPECT_EQ(FakeStroke::live, 0);
}

TEST(FBitmap, AttachmentRows) {
    const ServicesScope clean;
    FakePlane n(4, 4);
    FakeView view;
    n.addView(&view, false);
    FakeStroke::live = 0;
    Array<GStroke*> objects;
    objects.add(make<FakeStroke>());
    objects.add(make<FakeStroke>());
    // A negative row would index before the rows: refused, the objects stay with the caller.
    n.addAttachment(-1, objects, true);
    EXPECT_EQ(n.attachmentRows.count, 0);
    EXPECT_EQ(objects.count, 2);
    EXPECT_EQ(view.feedback, 0);
    // Naming row 1 on a node without rows creates rows 0 and 1, with row 0 empty. The objects move
    // in, which leaves the caller's array with count 0 and no data.
    n.addAttachment(1, objects, true);
    EXPECT_EQ(objects.count, 0);
    EXPECT_EQ(objects.data, nullptr);
    // One feedback call for each object: two for the addition, and two more when the row is
    // cleared below, which makes 4.
    EXPECT_EQ(view.feedback, 2);
    ASSERT_NE(n.attachmentRow(1), nullptr);
    EXPECT_EQ(n.attachmentRow(0)->count, 0);
    EXPECT_EQ(n.attachmentRow(2), nullptr);
    FBitmap::AttachmentRow copy(*n.attachmentRow(1));  // deep copy
    // The copied row holds clones: 2 objects in the node and 2 in the copy. Clearing the node's
    // row deletes its own pair and leaves the copy's pair alive.
    EXPECT_EQ(FakeStroke::live, 4);
    EXPECT_EQ(n.clearAttachments(1, true), 2);
    EXPECT_EQ(view.feedback, 4);
    EXPECT_EQ(FakeStroke::live, 2);
    // Clearing a row that does not exist reports 0 removed objects and leaves the rows alone.
    EXPECT_EQ(n.clearAttachments(7, true), 0);
    n.removeView(&view, false, false);
}

// Setting a value the node already has invalidates nothing and sends no event.
TEST(FBitmap, SettingAnUnchangedValueDoesNothing) {
    const ServicesScope clean;
    std::vector<Event> journal;
    FakeListener l(&journal, "group");
    FakeGroup g;
    FakeView view;
    g.addView(&view, false);
    g.addListener(&l);
    FakePlane* layer = make<FakePlane>(100, 100);
    g.appendChild(layer, false);
    FakePlane* m = make<FakePlane>(100, 100);
    FakePlane* op = make<FakePlane>(100, 100);
    op->paint(0, 0, 99, 99, 0xFFFF);
    layer->setMask(m, false);
    layer->setOpeque(op, false);
    FColorValue red(FColor16(0xFFFF, 0, 0, 0xFFFF));
    red.name.set("Red");
    red.name2.set("R");
    layer->setColorValue(red);
    layer->setName(String("Layer"));
    layer->setOpacity(0x8000);
    layer->setComposeMode(3);
    layer->setOffset({5, 6}, true);

    struct Case {
        const char* what;
        std::function<void()> set;
    };
    const Case cases[] = {
        {"colour", [&] { layer->setColorValue(FColorValue(red)); }},
        {"mask", [&] { layer->setMask(m, true); }},
        {"opacity plane", [&] { layer->setOpeque(op, true); }},
        {"name", [&] { layer->setName(String("Layer")); }},
        {"opacity", [&] { layer->setOpacity(0x8000); }},
        {"compose mode", [&] { layer->setComposeMode(3); }},
        {"visibility", [&] { layer->setVisible(true); }},
        {"lock", [&] { layer->setEditable(true); }},
        {"offset",
         [&] {
             layer->setOffset({5, 6}, true);
         }},
        {"size", [&] { layer->setSize(100, 100); }},
    };
    for (const Case& c : cases) {
        // Both logs are cleared for each case, so neither the setup nor an earlier case can be
        // mistaken for the setter being tried.
        view.calls.clear();
        journal.clear();
        c.set();
        EXPECT_TRUE(view.calls.empty()) << c.what;
        EXPECT_TRUE(journal.empty()) << c.what;
    }
    // Passing the pointer the layer already holds must not release it first. Mask and opacity
    // plane are still alive and attached.
    EXPECT_EQ(m->parent, layer);
    EXPECT_EQ(op->parent, layer);

    // Another name is a change, although the colour is the same.
    FColorValue renamed(red);
    // Colour names are compared with their letter case: "R" to "r" counts as a change here, unlike
    // the node name in setName.
    renamed.name2.set("r");
    view.calls.clear();
    layer->setColorValue(renamed);
    EXPECT_FALSE(view.calls.empty());
    // The view was declared after the group and is destroyed before it, so it is taken out first;
    // otherwise the group would hold a dangling pointer.
    g.removeView(&view, false, false);
    g.removeListener(&l);
}

TEST(FBitmap, MemoryFootprint) {
    const ServicesScope clean;
    FakePlane n(4, 4);
    EXPECT_EQ(n.memoryFootprint(false), 744 + 16 + 16 + 36 + 16);
    // Three letters and the terminator need 4 bytes, so the fourth term grows from 36 to 40 and
    // the others stay.
    n.name.set("abc");
    EXPECT_EQ(n.memoryFootprint(false), 744 + 16 + 16 + 40 + 16);
    FakeView v;
    n.addView(&v, false);  // the views array now has a block of 17
    EXPECT_EQ(n.memoryFootprint(false), 744 + 16 + 33 + 40 + 16);
    n.removeView(&v, false, false);
    auto g = std::make_unique<FakeGroup>();
    g->appendChild(make<FakePlane>(1, 1), false);
    const int64_t alone = g->memoryFootprint(false);
    // Counting with children adds exactly what the bare plane had in the first check: 744 + 16 +
    // 16 + 36 + 16 = 828.
    EXPECT_EQ(g->memoryFootprint(true), alone + 828);
}

// getColor of the base node reads the tiles of getTiles at the floored tile origin.
TEST(FBitmap, BaseColorUsesFlooredTileCoordinates) {
    const ServicesScope clean;
    class Tiled : public FakeGroup {
      public:
        IntPoint asked{0, 0};
        void getTiles(TileList& out, IntPoint o) override {
            // Keeps the requested origin, so the test can see the rounding as well as the colour
            // it leads to.
            asked = o;
            out = TileList();
            PixBlk16 t(0);
            t.setSample(63, 0, 0x4444);
            out.append(t);
            out.append(PixBlk16(0x1111));
        }
    } node;
    PixVec v;
    // Column -1 floors to the tile origin -64 and is column 63 within that tile; row -64 is an
    // origin itself and becomes row 0. The first tile holds 0x4444 at exactly (63, 0) and 0
    // elsewhere, so rounding toward zero would not find it.
    node.getColor({-1, -64}, v);
    EXPECT_EQ(node.asked.x, -64);
    EXPECT_EQ(node.asked.y, -64);
    ASSERT_EQ(v.size(), 2);
    EXPECT_EQ(v.get(0), 0x4444);
    // One component is taken from each tile in the list, so the uniform second tile supplies the
    // second value.
    EXPECT_EQ(v.get(1), 0x1111);
    EXPECT_EQ(node.getPixel({63, 0}), 0x4444);
}

// Tallies that the fakes below update, some of them from their destructors, so a Counters object
// has to outlive the node that owns them. The -1 in editable means that setEditable was not called
// yet.
struct Counters {
    int pathDeleted = 0, editable = -1, refreshed = 0, buffersReleased = 0, cacheDeleted = 0,
        auxDeleted = 0, synced = 0;
};

// Stands in for a path owned by a node and reports its deletion, its lock state and its refreshes.
// refreshUnits returns the running count, so its result differs from call to call.
class FakePath : public FStroke::Basis {
  public:
    Counters* c;
    explicit FakePath(Counters* k) : c(k) {}
    ~FakePath() override { ++c->pathDeleted; }
    void setEditable(bool e) override { c->editable = e; }
    int32_t refreshUnits() override { return ++c->refreshed; }
};

class FakeRenderCache : public RenderCacheTable {
  public:
    Counters* c;
    explicit FakeRenderCache(Counters* k) : c(k) {}
    ~FakeRenderCache() override { ++c->cacheDeleted; }
    void releaseBuffers() override { ++c->buffersReleased; }
};

// Has no base class, unlike the two fakes above, so its destructor runs only if the holder deletes
// it by its real type.
struct FakeAux {
    Counters* c;
    explicit FakeAux(Counters* k) : c(k) {}
    ~FakeAux() { ++c->auxDeleted; }
};

TEST(FBitmap, OwnedObjectsOfOtherSubsystems) {
    const ServicesScope clean;
    Counters c;
    {
        FakePlane n(10, 10);
        n.path = make<FakePath>(&c);
        n.renderCache = make<FakeRenderCache>(&c);
        n.auxObject.reset(make<FakeAux>(&c));
        ASSERT_NE(n.auxObject.get(), nullptr);
        n.setEditable(false);
        EXPECT_EQ(c.editable, 0);
        FakePlane other(10, 10);
        // The second plane has no path, so this also covers a swap in which one side alone owns
        // one.
        EXPECT_EQ(n.swapContentAndPath(other, false), 1);
        // Child list changes release the cached composites.
        n.appendChild(make<FakePlane>(1, 1), false);
        EXPECT_EQ(c.buffersReleased, 1);
        // A path is brought up to date before guarded reads.
        FBitmap::services().syncStroke = [](FBitmap& node) {
            ++static_cast<FakePath*>(node.path)->c->synced;
        };
        PixBlk16 t;
        n.getBlkChecked(t, {0, 0});
        EXPECT_EQ(c.synced, 1);
    }
    EXPECT_EQ(c.pathDeleted, 1);
    // One release came from the appended child; the second has happened by the time the node is
    // gone, along with the deletion of the cache.
    EXPECT_EQ(c.buffersReleased, 2);
    EXPECT_EQ(c.cacheDeleted, 1);
    EXPECT_EQ(c.auxDeleted, 1);
}

TEST(FBitmap, SizeChangeDropsCachesAndTellsViews) {
    const ServicesScope clean;
    std::vector<Event> journal;
    FakeListener l(&journal, "n");
    Counters c;
    // Overrides updateCaches with a counter. The count of 1 at the end covers both size calls, so
    // the one that kept 64 x 64 did not trigger it.
    class Counting : public FakePlane {
      public:
        int updates = 0;
        Counting() : FakePlane(64, 64) {}
        void updateCaches() override { ++updates; }
    } n;
    FakeView view;
    n.addView(&view, false);
    n.addListener(&l);
    n.tileCache = make<FBitmap::CacheFBitmap>(&n);
    n.renderCache = make<FakeRenderCache>(&c);
    n.setSize(64, 64);
    EXPECT_TRUE(journal.empty());
    n.setWidth(200);
    EXPECT_EQ(n.width, 200);
    // Both caches belong to the old width of 64. They are deleted and the pointers cleared, so
    // that later reads cannot use tiles of the wrong size.
    EXPECT_EQ(n.tileCache, nullptr);
    EXPECT_EQ(n.renderCache, nullptr);
    EXPECT_EQ(c.cacheDeleted, 1);
    EXPECT_EQ(view.calls, (std::vector<std::string>{"resize"}));
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_EQ(journal[0].code, evSize);
    EXPECT_EQ(n.updates, 1);
    n.removeView(&view, false, false);
    n.removeListener(&l);
}

TEST(FBitmap, ColorValueMarksChannelsStaleWithoutEvent) {
    const ServicesScope clean;
    std::vector<Event> journal;
    FakeListener l(&journal, "owner");
    FakeMulti owner(10, 10);
    FakePlane* p = make<FakePlane>(10, 10);
    owner.addPlane(p);
    owner.addListener(&l);
    FakeView view;
    p->addView(&view, false);
    // Both flags are lowered first, because a new node starts with its channels stale and the test
    // could not tell a mark from the initial state.
    owner.channelsStale = 0;
    p->channelsStale = 0;
    FColorValue red(FColor16(0xFFFF, 0, 0, 0xFFFF));
    red.name.set("Red");
    p->setColorValue(red);
    EXPECT_EQ(p->channelsStale, 1);
    // The mark also climbs to the parent, whose channels depend on the colour of its planes.
    EXPECT_EQ(owner.channelsStale, 1);
    EXPECT_STREQ(p->colorValue.name.c_str(), "Red");
    EXPECT_EQ(p->colorValue.model, 2);
    EXPECT_EQ(view.calls, (std::vector<std::string>{"all"}));
    EXPECT_TRUE(journal.empty());
    // A null child is refused with -1, an index no real child can have.
    EXPECT_EQ(owner.appendChild(nullptr, true), -1);
    p->removeView(&view, false, false);
    owner.removeListener(&l);
}

TEST(FBitmap, OwnOpacityOfGeneratedKinds) {
    const ServicesScope clean;
    class Generated : public FakeGroup {
      public:
        Generated() { unbounded = 0; }
        bool hasOwnOpeque(IntPoint o) override { return o.x == 0; }
        uint16_t ownOpequeValue(IntPoint) override { return 0x4000; }
    } gen;
    // With the node no longer unbounded its size counts; 128 makes two tiles on each axis, so both
    // origins asked for below lie inside.
    gen.width = gen.height = 128;
    const int32_t flags = FBitmap::opAll & ~FBitmap::opLayerOpacity;
    EXPECT_EQ(gen.tileOpacityClass({0, 0}, flags), 0x4000);
    EXPECT_EQ(gen.tileOpacityClass({64, 0}, flags), 0);  // default value 0 and no children
    class Filter : public FakePlane {
      public:
        Filter() : FakePlane(64, 64) {}
        bool isFilterBitmap() const override { return true; }
    } filter;
    // A filter's tile is reported as mixed although nothing was painted on it, so callers cannot
    // take the shortcut for a uniform tile.
    EXPECT_EQ(filter.tileOpacityClass({0, 0}, flags), kMixedTile);
}

// The base 8-bit tile keeps the high byte of the composite grey tile: b reads back as b x 257.
TEST(FBitmap, BaseTile8KeepsTheHighByte) {
    const ServicesScope clean;
    FakeGroup g;
    // Supplies one uniform tile at column 0 and one mixed tile elsewhere, so that both ways of
    // narrowing to 8 bits are taken.
    FBitmap::services().compositeGreyTile = [](FBitmap&, PixBlk16& out, IntPoint o) {
        out.setUniform(0);
        if (o.x == 0) {
            out.setUniform(0x12AB);
            return;
        }
        out.setSample(0, 0, 0x00FF);
        out.setSample(1, 0, 0xFF00);
        out.setSample(2, 0, 0xFFFF);
    };
    PixBlk8 t8;
    g.readTile8(t8, {0, 0});
    EXPECT_FALSE(t8.hasBlock());
    // The high byte of 0x12AB is 0x12, and 0x12 x 257 is 0x1212. The low byte is dropped, not
    // rounded; the uniform tile stays uniform and needs no block.
    EXPECT_EQ(t8.value, 0x1212);
    g.readTile8(t8, {64, 0});
    PixBlk16 wide;
    wide.copyFrom(t8);
    // Widening shows the loss at the edges: 0x00FF has high byte 0 and reads back as 0, while
    // 0xFF00 has 0xFF and becomes 0xFFFF, the same as the sample that was 0xFFFF already.
    EXPECT_EQ(wide.getPix(0, 0), 0x0000);
    EXPECT_EQ(wide.getPix(1, 0), 0xFFFF);
    EXPECT_EQ(wide.getPix(2, 0), 0xFFFF);
}

TEST(FBitmap, AbsoluteOffsetAndIndexEdges) {
    const ServicesScope clean;
    FakeGroup top;
    top.offset = {1000, 1000};  // a top node's own offset counts as well
    FakeGroup* mid = make<FakeGroup>();
    FakePlane* leaf = make<FakePlane>(4, 4);
    top.appendChild(mid, false);
    mid->appendChild(leaf, false);
    mid->setOffset({10, 20}, true);
    leaf->setOffset({-3, 4}, true);
    IntPoint p;
    // The offsets of all three levels add up: 1000 + 10 - 3 = 1007 and 1000 + 20 + 4 = 1024. With
    // true the node's own offset is left out, which gives 1010 and 1020.
    EXPECT_EQ(leaf->absoluteOffset(p, false).x, 1007);
    EXPECT_EQ(p.y, 1024);
    EXPECT_EQ(leaf->absoluteOffset(p, true).x, 1010);
    EXPECT_EQ(p.y, 1020);
    // An index past the end appends; removing a missing index does nothing.
    FakePlane* extra = make<FakePlane>(1, 1);
    EXPECT_EQ(mid->insertChild(9, extra, false), 1);
    mid->removeChild(5, true);
    mid->removeChild(-1, true);
    EXPECT_EQ(mid->childCount(), 2);
}

}  // namespace
}  // namespace JQ
