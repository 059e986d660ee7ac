/*
 * Builds small node trees from fakes and checks how a change travels through them. Events and
 * invalidated areas climb from a node to its ancestors, areas being shifted by each offset on the
 * way and also reaching tile caches and dependents, while tree-wide calls run downward with
 * offsets subtracted. Listeners and views log what they hear, and the tests compare those logs.
 * The later tests cover the opacity class of a tile (0 for nothing shown, 0xFFFF for full,
 * kMixedTile otherwise), which decides the tiles that invalidateBounds reports. Listeners and
 * views on the stack are unregistered before a test ends, so that no node keeps a pointer to a
 * dead one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/bitmap/node/fbitmap.h"
#include "engine/bitmap/support/fbitmap_fakes.h"

namespace JQ {
namespace {

using namespace JQ::testing;

// A plane of an RGB owner inside a folder inside a root.
struct Tree {
    FakeRoot root;
    FakeGroup* folder = make<FakeGroup>();
    FakeMulti* owner = make<FakeMulti>(200, 100);
    FakePlane* plane = make<FakePlane>(200, 100);
    Tree() {
        owner->addPlane(plane);
        folder->appendChild(owner, false);
        root.appendChild(folder, false);
    }
};

TEST(ChangeNotify, EventsClimbToTheRootInOrder) {
    const ServicesScope clean;
    Tree t;
    std::vector<Event> journal;
    // All four listeners write to one journal, which is what makes the order between nodes
    // visible.
    FakeListener lp(&journal, "plane"), lo(&journal, "owner"), lf(&journal, "folder"),
        lr(&journal, "root");
    t.plane->addListener(&lp);
    t.owner->addListener(&lo);
    t.folder->addListener(&lf);
    t.root.addListener(&lr);
    // The source and the index are passed on unchanged at every level: the root's listener still
    // sees the plane as the source.
    t.plane->notify(evPlanesChanged, t.plane, nullptr, 3);
    ASSERT_EQ(journal.size(), 4u);
    const char* order[] = {"plane", "owner", "folder", "root"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(journal[static_cast<size_t>(i)].who, order[i]);
        EXPECT_EQ(journal[static_cast<size_t>(i)].source, t.plane);
        EXPECT_EQ(journal[static_cast<size_t>(i)].index, 3);
    }
    // Adding a listener twice and removing one that belongs to another node both answer -1 and
    // leave the list as it was.
    EXPECT_EQ(t.plane->addListener(&lp), -1);
    EXPECT_EQ(t.plane->listeners.count, 1);
    EXPECT_EQ(t.plane->removeListener(&lo), -1);
    // The listeners were declared after the tree and so are destroyed before it; the lists must
    // not point to them while the nodes are torn down.
    for (FBitmap* n : {static_cast<FBitmap*>(t.plane), static_cast<FBitmap*>(t.owner),
                       static_cast<FBitmap*>(t.folder), static_cast<FBitmap*>(&t.root)})
        n->listeners.clear();
}

// A listener may unregister itself during delivery; the others still hear the event.
TEST(ChangeNotify, ListenerMayLeaveDuringDelivery) {
    const ServicesScope clean;
    std::vector<Event> journal;
    FakePlane node(4, 4);
    class Leaver : public FakeListener {
      public:
        FBitmap* node;
        Leaver(std::vector<Event>* j, FBitmap* n) : FakeListener(j, "leaver"), node(n) {}
        void event(int32_t code, FBitmap* s, void* a, int32_t i, int32_t e1, int32_t e2) override {
            // The event is logged before leaving, so the journal shows both the delivery and the
            // departure.
            FakeListener::event(code, s, a, i, e1, e2);
            node->removeListener(this);
        }
    } leaver(&journal, &node);
    FakeListener after(&journal, "after");
    node.addListener(&leaver);
    node.addListener(&after);
    // One change gives one event, heard by both. The first listener's removal moves the second
    // into its slot, where a walk that simply stepped to the next index would miss it.
    node.setEditable(false);
    ASSERT_EQ(journal.size(), 2u);
    EXPECT_EQ(journal[1].who, "after");
    EXPECT_EQ(node.listeners.count, 1);
    node.removeListener(&after);
}

TEST(ChangeNotify, ViewsRegisterOnceAndAnnounceThemselves) {
    const ServicesScope clean;
    std::vector<Event> journal;
    FakePlane node(4, 4);
    FakeListener l(&journal, "n");
    node.addListener(&l);
    auto* v = make<FakeView>();
    EXPECT_EQ(node.addView(v, true), 0);
    // A repeated view is refused and not announced: the journal still holds one event.
    EXPECT_EQ(node.addView(v, true), -1);
    EXPECT_EQ(journal.size(), 1u);
    EXPECT_EQ(journal[0].code, evViewAdded);
    EXPECT_EQ(journal[0].argument, v);
    EXPECT_TRUE(node.removeView(v, true, true));  // deletes the view
    EXPECT_EQ(journal.back().code, evViewRemoved);
    FakeView w;
    // A view that was never added gives false.
    EXPECT_FALSE(node.removeView(&w, false, true));
    node.removeListener(&l);
}

TEST(ChangeNotify, InvalidationClimbsWithOffsets) {
    const ServicesScope clean;
    FakeGroup top;
    FakeView topView;
    top.addView(&topView, false);
    FakeGroup* mid = make<FakeGroup>();
    FakePlane* leaf = make<FakePlane>(300, 300);
    top.appendChild(mid, false);
    mid->appendChild(leaf, false);
    // Offsets add up on the way to the top: the leaf's origin lies at (10, 20) in mid and at (110,
    // 20) in top.
    mid->setOffset({100, 0}, false);
    leaf->setOffset({10, 20}, false);
    FakeView leafView;
    leaf->addView(&leafView, false);
    // The two caches use different coordinates: tileCache those of the leaf, parentTileCache those
    // of mid. Both are cleared so that only marks made by the calls under test show.
    leaf->tileCache = make<FBitmap::CacheFBitmap>(leaf);
    leaf->tileCache->markAll(false);
    leaf->parentTileCache = make<FBitmap::CacheFBitmap>(mid);
    leaf->parentTileCache->markAll(false);
    FakePlane dependent(300, 300);
    FakeView depView;
    dependent.addView(&depView, false);
    // A dependent is not an ancestor, so its views get the area in the leaf's own coordinates,
    // with no offset added.
    leaf->dependents.add(&dependent);
    // Building the tree may already have logged calls, which would spoil the exact comparisons
    // below.
    topView.calls.clear();

    leaf->invalidate(rect(0, 0, 9, 9), true);
    EXPECT_EQ(leafView.calls, (std::vector<std::string>{"rect 0,0,9,9"}));
    EXPECT_EQ(topView.calls, (std::vector<std::string>{"rect 110,20,119,29"}));
    EXPECT_EQ(depView.calls, (std::vector<std::string>{"rect 0,0,9,9"}));
    EXPECT_TRUE(leaf->tileCache->isMarked({0, 0}));
    EXPECT_FALSE(leaf->tileCache->isMarked({1, 0}));
    EXPECT_TRUE(leaf->parentTileCache->isMarked({0, 0}));  // 10,20 in the parent
    leaf->parentTileCache->markAll(false);
    // Tiles are 64 pixels wide, so this pixel is in tile 0, 0 of the leaf but in tile 1, 1 of the
    // parent, as 70 and 80 both lie in 64..127.
    leaf->invalidate(rect(60, 60, 60, 60), true);
    EXPECT_TRUE(leaf->parentTileCache->isMarked({1, 1}));  // 70, 80 in the parent

    // A pixel and the whole node take the same path.
    leaf->tileCache->markAll(false);
    leaf->parentTileCache->markAll(false);
    topView.calls.clear();
    depView.calls.clear();
    leaf->invalidatePoint({60, 50}, true);
    EXPECT_EQ(topView.calls, (std::vector<std::string>{"point 170,70"}));
    EXPECT_EQ(depView.calls, (std::vector<std::string>{"point 60,50"}));
    EXPECT_TRUE(leaf->tileCache->isMarked({0, 0}));
    EXPECT_FALSE(leaf->parentTileCache->isMarked({0, 0}));
    EXPECT_TRUE(leaf->parentTileCache->isMarked({1, 1}));  // 70, 70 in the parent
    leaf->tileCache->markAll(false);
    leaf->parentTileCache->markAll(false);
    topView.calls.clear();
    depView.calls.clear();
    leaf->invalidateAll(true);
    EXPECT_EQ(topView.calls, (std::vector<std::string>{"all"}));
    EXPECT_EQ(depView.calls, (std::vector<std::string>{"all"}));
    // The last tile of a 300 pixel leaf is 299 / 64 = 4 in each direction.
    EXPECT_TRUE(leaf->tileCache->isMarked({4, 4}));
    EXPECT_TRUE(leaf->parentTileCache->isMarked({1, 0}));
    // An invalid rectangle reaches the parent as the pixel at the offset.
    topView.calls.clear();
    // The first offset turns the invalid rectangle into the valid pixel (10, 20), and the next
    // moves it by (100, 0) like any other.
    leaf->invalidate(BoundRect(), true);
    EXPECT_EQ(topView.calls, (std::vector<std::string>{"rect 110,20,110,20"}));

    // The dependent is a local that is destroyed before the tree, so the leaf must let go of it
    // first.
    leaf->dependents.clear();
    leaf->removeView(&leafView, false, false);
    top.removeView(&topView, false, false);
    dependent.removeView(&depView, false, false);
}

TEST(ChangeNotify, PlanesOfARootTellTheViewsAndDependents) {
    const ServicesScope clean;
    FakeRoot root;
    FakeView rootView, depView;
    root.addView(&rootView, false);
    FakeGroup follower;
    follower.addView(&depView, false);
    root.dependents.add(&follower);
    FakePlane* selection = make<FakePlane>(64, 64);
    // The flag makes the root's views hear plane calls instead of ordinary rectangles. The area is
    // still shifted by the plane's offset, 0 + 5 = 5 and 1 + 5 = 6, and the root's dependents are
    // told the same.
    selection->isPlaneOfOwner = 1;
    root.attachSub(selection);
    selection->offset = {5, 5};
    selection->invalidate(rect(0, 0, 1, 1), true);
    EXPECT_EQ(rootView.calls, (std::vector<std::string>{"plane 5,5,6,6"}));
    EXPECT_EQ(depView.calls, (std::vector<std::string>{"plane 5,5,6,6"}));
    selection->invalidatePoint({0, 0}, true);
    selection->invalidateAll(true);
    // The logs are not cleared between the calls, so the list holds all three in order.
    const std::vector<std::string> told{"plane 5,5,6,6", "planePoint", "planeAll"};
    EXPECT_EQ(rootView.calls, told);
    EXPECT_EQ(depView.calls, told);
    root.detachSub(selection);
    // Once detached, the plane no longer belongs to the root and is deleted here.
    delete selection;
    root.dependents.clear();
    root.removeView(&rootView, false, false);
    follower.removeView(&depView, false, false);
}

TEST(ChangeNotify, TreeWalksReachEveryViewBelow) {
    const ServicesScope clean;
    FakeGroup top;
    FakeView v0, v1, v2;
    top.addView(&v0, false);
    FakePlane* child = make<FakePlane>(10, 10);
    FakePlane* mask = make<FakePlane>(10, 10);
    top.appendChild(child, false);
    child->offset = {10, 0};
    child->setMask(mask, false);
    mask->offset = {1, 1};
    child->addView(&v1, false);
    mask->addView(&v2, false);
    // Going down, offsets are subtracted: the child sees x from 20 - 10 = 10. The mask's offset
    // counts from the same origin as its owner's, not from the owner, so it sees 20 - 1 = 19
    // rather than 10 - 1 = 9.
    top.invalidateRectTree(rect(20, 20, 30, 30), true);
    EXPECT_EQ(v0.calls.back(), "tree 20,20,30,30");
    EXPECT_EQ(v1.calls.back(), "tree 10,20,20,30");
    EXPECT_EQ(v2.calls.back(), "tree 19,19,29,29");
    top.invalidatePointTree({11, 0}, true);
    EXPECT_EQ(v1.calls.back(), "tree 1,0,1,0");
    top.broadcastToViews(7);
    EXPECT_EQ(v2.calls.back(), "value 7");
    v1.calls.clear();
    top.broadcastViewRefresh();
    top.broadcastViewReset();
    // Two broadcasts leave three entries, so this pins down both the calls and their order.
    EXPECT_EQ(v1.calls, (std::vector<std::string>{"refresh", "followUp", "step"}));
    top.removeView(&v0, false, false);
    child->removeView(&v1, false, false);
    mask->removeView(&v2, false, false);
}

// The second argument selects which properties take part, and the position is in pixels, not tile
// indices. Clearing bit 1 leaves the layer's opacity out: with opacity 0 the class is 0 when the
// bit is set and 0xFFFF when it is not.
TEST(ChangeNotify, TileOpacityClasses) {
    const ServicesScope clean;
    FakePlane layer(128, 128);
    const IntPoint t0{0, 0};
    const int all = FBitmap::opAll;
    EXPECT_EQ(layer.tileOpacityClass(t0, all), kMixedTile);  // bit 1 never answers full
    EXPECT_EQ(layer.tileOpacityClass(t0, all & ~FBitmap::opLayerOpacity), 0xFFFF);
    EXPECT_EQ(layer.tileOpacityClass({128, 0}, all), 0);               // outside the bounds
    // The tile spans 96..159 and the layer ends at 127.
    EXPECT_EQ(layer.tileOpacityClass({96, 0}, all & ~1), kMixedTile);  // partly inside
    layer.composeMode = 2;
    EXPECT_EQ(layer.tileOpacityClass(t0, all & ~1), kMixedTile);
    layer.composeMode = 1;
    layer.opacity = 0;
    EXPECT_EQ(layer.tileOpacityClass(t0, all), 0);
    EXPECT_EQ(layer.tileOpacityClass(t0, all & ~1), 0xFFFF);
    layer.opacity = 0xFFFF;
    layer.visible = 0;
    EXPECT_EQ(layer.tileOpacityClass(t0, all & ~1), 0);
    layer.visible = 1;

    // The opacity plane decides the node's own part.
    FakePlane* op = make<FakePlane>(128, 128);
    layer.setOpeque(op, false);
    // A new opacity plane holds nothing, so the tile is empty until painted. Filling all 64 by 64
    // pixels makes it full, and a single pixel of another value then makes it mixed.
    EXPECT_EQ(layer.tileOpacityClass(t0, all & ~1), 0);
    op->paint(0, 0, 63, 63, 0xFFFF);
    EXPECT_EQ(layer.tileOpacityClass(t0, all & ~1), 0xFFFF);
    op->paint(0, 0, 0, 0, 0x100);
    EXPECT_EQ(layer.tileOpacityClass(t0, all & ~1), kMixedTile);
    EXPECT_EQ(layer.tileOpacityClass(t0, all & ~1 & ~FBitmap::opOwnOpacity), 0xFFFF);

    // A mask that shows nothing at the tile (here: moved away) hides it.
    FakePlane* m = make<FakePlane>(128, 128);
    layer.setMask(m, false);
    m->offset = {200, 0};
    EXPECT_EQ(layer.tileOpacityClass(t0, all & ~1), 0);
    // Without the mask the answer is mixed, not full, because the opacity plane still has its one
    // odd pixel. A hidden mask is ignored in the same way.
    EXPECT_EQ(layer.tileOpacityClass(t0, all & ~1 & ~FBitmap::opMask), kMixedTile);
    m->visible = 0;
    EXPECT_EQ(layer.tileOpacityClass(t0, all & ~1), kMixedTile);

    // A group shows what its children show.
    FakeGroup g;
    EXPECT_EQ(g.tileOpacityClass(t0, all), 0);
    FakePlane* c = make<FakePlane>(64, 64);
    g.appendChild(c, false);
    EXPECT_EQ(g.tileOpacityClass(t0, all), kMixedTile);  // the child's bit 1 rule
    c->offset = {64, 0};
    // The offset was written straight to the field, so the group has to be told that its bounds
    // are out of date.
    g.markBoundsStale();
    // With the clip to the group's bounds left out, the 0 comes from the child, which now covers
    // only x 64..127.
    EXPECT_EQ(g.tileOpacityClass(t0, all & ~FBitmap::opClip), 0);
    EXPECT_EQ(g.tileOpacityClass({64, 0}, all), kMixedTile);
}

TEST(ChangeNotify, AreaOpacityClass) {
    const ServicesScope clean;
    FakePlane layer(256, 128);
    layer.opacity = 0x8000;
    // The last two arguments count tiles across and down; an area of no tiles shows nothing.
    EXPECT_EQ(layer.areaOpacityClass({0, 0}, 0, 2), 0);
    EXPECT_EQ(layer.areaOpacityClass({0, 0}, 4, 2), kMixedTile);
    FakePlane* op = make<FakePlane>(256, 128);
    layer.setOpeque(op, false);
    EXPECT_EQ(layer.areaOpacityClass({0, 0}, 4, 2), 0);  // nothing shows anywhere
    // Pixel 200 lies in tile column 200 / 64 = 3, so an area four tiles wide includes it and one
    // three tiles wide, ending at pixel 191, does not.
    op->paint(200, 0, 200, 0, 0xFFFF);
    EXPECT_EQ(layer.areaOpacityClass({0, 0}, 4, 2), kMixedTile);
    EXPECT_EQ(layer.areaOpacityClass({0, 0}, 3, 2), 0);
}

// Only the tiles where the layer shows are invalidated, merged into runs per row.
TEST(ChangeNotify, InvalidateBoundsSkipsEmptyTiles) {
    const ServicesScope clean;
    FakeGroup g;
    FakeView view;
    g.addView(&view, false);
    FakePlane* layer = make<FakePlane>(1000, 1000);
    g.appendChild(layer, false);
    FakePlane* op = make<FakePlane>(1000, 1000);
    op->paint(300, 300, 309, 309, 0xFFFF);
    layer->setOpeque(op, false);
    // Content bounds of a plane: the scan comes with the plane code; here the square.
    FBitmap::services().contentBounds = [](FBitmap& n, BoundRect& out, uint16_t) -> BoundRect& {
        auto& p = static_cast<FakePlane&>(n);
        out = BoundRect();
        for (int32_t y = 0; y < p.height; ++y)
            for (int32_t x = 0; x < p.width; ++x)
                if (p.at(x, y)) {
                    if (!out.valid()) out = BoundRect(IntPoint{x, y});
                    out.left = std::min(out.left, x);
                    out.right = std::max(out.right, x);
                    out.top = std::min(out.top, y);
                    out.bottom = std::max(out.bottom, y);
                }
        return out;
    };
    view.calls.clear();
    layer->invalidateBounds({0, 0}, true);
    // The content lies within one tile, 256..319 each way, and the reported area is cut down to
    // the content itself.
    EXPECT_EQ(view.calls, (std::vector<std::string>{"rect 300,300,309,309"}));

    // Two tiles side by side form one run; a run ending in an empty tile is not clipped.
    op->paint(380, 300, 380, 300, 0xFFFF);
    op->paint(500, 300, 500, 300, 0xFFFF);
    view.calls.clear();
    layer->invalidateBounds({1, 2}, true);
    // Tile columns 4 and 5 show, 6 is empty and 7 shows. The first run ends at the empty column
    // and goes out as whole tiles, 256..383 by 256..319. The second reaches the last content
    // column and is cut to the content, 448..500 by 300..309. The offset (1, 2) is then added to
    // both.
    EXPECT_EQ(view.calls,
              (std::vector<std::string>{"rect 257,258,384,321", "rect 449,302,501,311"}));

    // Without the scan the node's own bounds stand in, and still only covered tiles go.
    FBitmap::services().contentBounds = nullptr;
    view.calls.clear();
    layer->invalidateBounds({0, 0}, true);
    // The bounds now reach far past the painted tiles, so both runs end at an empty tile and go
    // out whole.
    EXPECT_EQ(view.calls,
              (std::vector<std::string>{"rect 256,256,383,319", "rect 448,256,511,319"}));
    g.removeView(&view, false, false);
}

// The mask is consulted only when its bounds match the node's.
TEST(ChangeNotify, InvalidateBoundsConsultsAMaskOfTheSameBounds) {
    const ServicesScope clean;
    for (int32_t maskSize : {128, 64}) {
        FakeGroup g;
        FakeView view;
        g.addView(&view, false);
        FakePlane* layer = make<FakePlane>(128, 128);
        g.appendChild(layer, false);
        FakePlane* m = make<FakePlane>(maskSize, maskSize);
        // Only the size differs between the two passes; the offset hides the layer completely if
        // the mask is consulted.
        m->offset = {500, 0};  // shows nothing over the layer
        layer->setMask(m, false);
        view.calls.clear();
        layer->invalidateBounds({0, 0}, true);
        if (maskSize == 128) {
            EXPECT_TRUE(view.calls.empty());
        } else {
            // The smaller mask is not consulted, so all four tiles go out: the two in a row are
            // merged, but the rows stay separate calls.
            EXPECT_EQ(view.calls,
                      (std::vector<std::string>{"rect 0,0,127,63", "rect 0,64,127,127"}));
        }
        g.removeView(&view, false, false);
    }
}

}  // namespace
}  // namespace JQ
