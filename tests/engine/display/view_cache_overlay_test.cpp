// What a view cache shows over the picture and passes to the painting engine: feedback outlines,
// path overlays, the stroke overlay, the handle under the pointer and the view's aids during an
// event.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/display/cache/view_input.h"
#include "engine/display/wdc/outline_shapes.h"
#include "tests/engine/display/view_cache_fixture.h"

namespace JQ {
namespace {

using testing::ViewDocument;
using testing::ViewRgba;

// Opaque black, 2 x 2 screen tiles at zoom 1, so tile (1, 1) is the last one and a mark there
// shows that a redraw request reaches the far corner.
ViewDocument plainDocument() {
    return ViewDocument(128, 128, [](int32_t, int32_t) { return ViewRgba{0, 0, 0, 0xFFFF}; });
}

// Does nothing of its own: the tests need only its address and the list of views registered with
// it.
class OverlayPath : public FStroke::Basis {
  public:
    void setEditable(bool) override {}
    int32_t refreshUnits() override { return 0; }
};

// The clone carries over number alone. Offset, anchoring and tag are left out on purpose, so
// finding them on a stored overlay proves that addOverlay copies them itself.
class OverlayOutline : public GStroke {
  public:
    explicit OverlayOutline(int32_t n) : number(n) {}
    GStroke* clone() const override { return new OverlayOutline(number); }
    int32_t number;
};

// Keeps the order of the items, which matters to the hit test below: the handles to be skipped
// stand ahead of the one to be found.
void addHandles(FBitmap& bitmap, int32_t row, std::vector<GStroke*> items) {
    Array<GStroke*> objects;
    for (GStroke* g : items) objects.add(g);
    bitmap.addAttachment(row, objects, false);
}

// A handle square (-3, -3) .. (5, 5) screen pixels at a document anchor.
GStroke* handle(TmpPoint at, int32_t tag, bool anchored = true) {
    // release gives up the smart pointer's ownership, so whoever receives the raw handle has to
    // take it over.
    GStroke* h = GStrokeRect::makeHandle(at, 0, tag).release();
    h->anchored = anchored ? 1 : 0;
    return h;
}

// Anchors and pointer positions are document pixels, but a handle keeps its size on the screen, so
// its reach shrinks as the zoom grows. The right edge for anchor x 20 lies at 20 + 5 / zoom: 25 at
// zoom 1, 22.5 at zoom 2 and 21.25 at zoom 4.
TEST(ViewCacheHitTest, AnswersTheStoredTagOfAnchoredHandles) {
    ViewDocument doc = plainDocument();
    CacheView view(&doc.root);
    EXPECT_EQ(view.hitTestAttachments({5, 5}), -1) << "no rows";
    addHandles(doc.root, 0,
               {handle({20, 30}, 4, false),  // never hit: not anchored
                handle({20, 30}, -1),        // never hit: no tag
                new OverlayOutline(1),       // no rectangle
                handle({20, 30}, 7)});
    addHandles(doc.root, 1, {handle({0, 0}, 9)});
    struct Case {
        double zoom;
        TmpPoint at;
        int32_t want;
    };
    const Case cases[] = {
        {1, {20, 30}, 7},  // the tag, not the position (fourth) in the row
        {1, {17, 27}, 7},  // edges count
        {1, {25, 35}, 7},         {1, {25.5f, 30}, -1}, {1, {1, 1}, 9},  // the second row
        {2, {18.5f, 28.5f}, 7},  // at zoom 2 the 8 x 8 square covers 4 x 4 document pixels
        {2, {22.5f, 32.5f}, 7},   {2, {22.6f, 30}, -1}, {2, {18.4f, 30}, -1},
        {4, {21.25f, 31.25f}, 7}, {4, {21.3f, 30}, -1},
    };
    for (const Case& c : cases) {
        // The same handles serve all cases, so the answer has to follow the zoom in force at the
        // time of the call.
        view.setZoom(c.zoom);
        EXPECT_EQ(view.hitTestAttachments(c.at), c.want)
            << "zoom " << c.zoom << " at " << c.at.x << "," << c.at.y;
    }
}

// addOverlay returns the number of overlays now held and clearOverlays the number removed. The
// caller's outline can therefore live on the stack and be added twice.
TEST(ViewCacheOverlays, FeedbackOutlinesAreIndependentCopies) {
    ViewDocument doc = plainDocument();
    CacheView view(&doc.root);
    OverlayOutline outline(3);
    outline.dx = 2.5f;
    outline.anchored = 1;
    outline.tag = 6;
    EXPECT_EQ(view.addOverlay(outline), 1);
    EXPECT_EQ(view.addOverlay(outline), 2);
    ASSERT_EQ(view.temporaryShapes()->count, 2);
    GStroke* a = view.overlays[0];
    GStroke* b = view.overlays[1];
    EXPECT_NE(a, b);
    EXPECT_NE(a, &outline);
    EXPECT_EQ(a->dx, 2.5f);
    EXPECT_EQ(b->anchored, 1);
    EXPECT_EQ(b->tag, 6) << "the placement is copied onto the clone";
    // number arrives through clone, unlike the placement fields checked above.
    EXPECT_EQ(static_cast<OverlayOutline*>(b)->number, 3);
    EXPECT_EQ(view.clearOverlays(), 2);
    EXPECT_EQ(view.overlays.count, 0);
}

TEST(ViewCacheOverlays, PathOverlaysFollowTheRootsPaths) {
    ViewDocument doc = plainDocument();
    auto* first = new OverlayPath;
    auto* second = new OverlayPath;
    // Both paths join the root before the view exists, so the view has to pick them up, in the
    // same order, while it is built.
    doc.root.addPath(first);
    doc.root.addPath(second);
    CacheView view(&doc.root);
    ASSERT_EQ(view.pathOverlays.size(), 2u);
    EXPECT_EQ(view.pathOverlays[0]->path, first);
    EXPECT_EQ(view.pathOverlays[1]->path, second);
    EXPECT_EQ(first->views.count, 1) << "registered with its path";

    view.setZoom(2);
    EXPECT_EQ(view.pathOverlays[0]->scale, 2.0);
    auto* third = new OverlayPath;
    // The zoom change has marked tiles, so the map is cleared to make the insertion's own redraw
    // request visible.
    view.redrawMap->markAll(false);
    // Inserted in the middle: second moves to index 2, and the new overlay must start at the
    // current zoom instead of 1.
    view.insertPathView(1, third);
    EXPECT_EQ(view.pathOverlays[1]->path, third);
    EXPECT_EQ(view.pathOverlays[1]->scale, 2.0);
    EXPECT_TRUE(view.redrawMap->isMarked({0, 0}));
    // A null path adds no overlay, so the count stays at three.
    view.insertPathView(-1, nullptr);
    EXPECT_EQ(view.pathOverlays.size(), 3u);

    // The overlay is found by its path, not by an index, and the later ones move down: third to 0
    // and second to 1.
    view.removePathView(first);
    ASSERT_EQ(view.pathOverlays.size(), 2u);
    EXPECT_EQ(view.pathOverlays[0]->path, third);
    EXPECT_EQ(first->views.count, 0) << "unregistered when deleted";

    // State: changed once, then the same state finds nothing and asks for no redraw.
    view.redrawMap->markAll(false);
    view.setPathOverlayState(second, true);
    EXPECT_EQ(view.pathOverlays[1]->state, 1);
    EXPECT_TRUE(view.redrawMap->isMarked({0, 0}));
    view.redrawMap->markAll(false);
    view.setPathOverlayState(second, true);
    EXPECT_FALSE(view.redrawMap->isMarked({0, 0}));
    // An overlay unregisters from its path when deleted, so the overlays must go while third is
    // still alive. The test deletes third itself because it was never added to the root.
    view.pathOverlays.clear();
    delete third;
}

// The view is declared after the document and so dies first, while the layer and its path still
// exist for the overlay to unregister from.
TEST(ViewCacheOverlays, StrokeViewFollowsTheStrokeObject) {
    ViewDocument doc = plainDocument();
    CacheView view(&doc.root);
    auto* path = new OverlayPath;
    doc.layer->path = path;  // owned by the layer
    view.redrawMap->markAll(false);
    view.setStrokeView(doc.layer);
    ASSERT_NE(view.strokeOverlay, nullptr);
    EXPECT_EQ(view.strokeOverlay->path, path);
    EXPECT_TRUE(view.redrawMap->isMarked({1, 1}));

    view.redrawMap->markAll(false);
    view.setStrokeView(doc.layer);
    EXPECT_FALSE(view.redrawMap->isMarked({1, 1})) << "the same object changes nothing";

    // Null removes the overlay and takes it off the path's list, and a redraw is needed to erase
    // what it had drawn.
    view.setStrokeView(nullptr);
    EXPECT_EQ(view.strokeOverlay, nullptr);
    EXPECT_EQ(path->views.count, 0);
    EXPECT_TRUE(view.redrawMap->isMarked({1, 1}));

    // The root's first child is the group, which has no path. The view still remembers it as the
    // stroke object but has nothing to show for it.
    FBitmap* withoutPath = doc.root.child(0);
    view.setStrokeView(withoutPath);
    EXPECT_EQ(view.strokeOverlay, nullptr);
    EXPECT_EQ(view.strokeObject, withoutPath);
}

// Records what the painting engine saw during each event.
class RecordingInput : public PaintInput {
  public:
    void setGrid(float x, float y, bool snap) override {
        gridX = x;
        gridY = y;
        snapping = snap;
    }
    void setDrafterOverlay(FStroke::View* o) override { overlay = o; }
    void buttonDown(int32_t, TmpPoint, int32_t, int32_t, int32_t hit) override {
        seen("down", hit);
    }
    void buttonUp(int32_t, TmpPoint, int32_t, int32_t, int32_t hit) override { seen("up", hit); }
    void mouseMove(int32_t, TmpPoint, int32_t, int32_t, int32_t hit) override { seen("move", hit); }
    // Key events carry no hit, so -2 is logged to keep them apart from -1, the answer for a
    // pointer that touches no handle.
    void keyDown(int32_t, int32_t, int32_t) override { seen("key down", -2); }
    void keyUp(int32_t, int32_t, int32_t) override { seen("key up", -2); }

    struct Seen {
        std::string event;
        int32_t hit;
        float gridX, gridY;
        bool snap;
        FStroke::View* overlay;
    };
    // Copies the aids at the moment of the event, so a later reset by the view cannot change what
    // was logged.
    void seen(const char* e, int32_t hit) {
        log.push_back({e, hit, gridX, gridY, snapping, overlay});
    }

    // These starting values differ from the 16, 12, true and path overlay that the test expects,
    // so an event delivered without the view's aids would show in the log.
    float gridX = 1, gridY = 1;
    bool snapping = false;
    FStroke::View* overlay = nullptr;
    std::vector<Seen> log;
};

// The view lends the engine its grid, snapping and first path overlay for the length of each call.
// The handle at (3, 3) spans 0 .. 8 at zoom 1, so the presses there hit tag 5 and the move to x 30
// misses.
TEST(ViewCacheInput, EventsSeeTheViewsAidsOnlyWhileHandled) {
    ViewDocument doc = plainDocument();
    doc.root.addPath(new OverlayPath);
    CacheView view(&doc.root);
    view.setGridSpacing(16, 12);
    view.setSnapToGrid(true);
    addHandles(doc.root, 0, {handle({3, 3}, 5)});
    RecordingInput engine;
    view.buttonDown(engine, 1, {3, 3}, 0, 0);
    view.mouseMove(engine, 1, {30, 3}, 0, 0);
    view.buttonUp(engine, 1, {3, 3}, 0, 0);
    view.keyDown(engine, 65, 0, 0);
    view.keyUp(engine, 65, 0, 0);
    ASSERT_EQ(engine.log.size(), 5u);
    const int32_t hits[] = {5, -1, 5, -2, -2};
    for (size_t i = 0; i < engine.log.size(); ++i) {
        const auto& s = engine.log[i];
        EXPECT_EQ(s.hit, hits[i]) << s.event;
        EXPECT_EQ(s.gridX, 16) << s.event;
        EXPECT_EQ(s.gridY, 12) << s.event;
        EXPECT_TRUE(s.snap) << s.event;
        EXPECT_EQ(s.overlay, view.pathOverlays[0].get()) << s.event;
    }
    // After the last event the engine is back at its resting values: spacing 1, no snapping and no
    // pointer to an overlay that the view owns.
    EXPECT_EQ(engine.gridX, 1);
    EXPECT_EQ(engine.gridY, 1);
    EXPECT_FALSE(engine.snapping);
    EXPECT_EQ(engine.overlay, nullptr);
}

}  // namespace
}  // namespace JQ
