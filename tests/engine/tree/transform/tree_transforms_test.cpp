// Whole-document transforms on a small tree: every layer's pixels land where the document's
// transform sends them, the undo list toggles between before and after, and an error takes back
// what was done.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/bitmap/runtime/jq_err.h"
#include "engine/tree/icon/cache_icon.h"
#include "engine/tree/root/fbitmap_group.h"
#include "engine/tree/scans/tree_services.h"
#include "engine/tree/transform/transform_undo.h"
#include "engine/tree/transform/tree_transforms.h"
#include "tests/engine/tree/transform/fake_transform_records.h"
#include "tests/engine/tree/transform/transform_test_support.h"

namespace tree_transforms_test {

using namespace transformtest;

// A 100 x 40 folder holding a full-size layer and a 30 x 20 layer at (10, 5).
struct Document {
    // Declared before the layer pointers, which the tests use without owning; the layers are
    // released into the folder.
    JQ::FBitmapGroup folder{100, 40, 0};
    FBitmap* full = nullptr;
    FBitmap* small = nullptr;
    Document() {
        full = paintedLayer(100, 40, true).release();
        small = paintedLayer(30, 20, true).release();
        folder.appendChild(full, false);
        folder.appendChild(small, false);
        small->setOffset({10, 5}, false);
    }
};

// What one layer looked like at one moment, with pixels row by row, so (x, y) is at y * w + x.
// Being a copy, it stays valid while the layer is changed.
struct LayerState {
    IntPoint offset;
    int32_t w, h;
    std::vector<Pixel> pixels;
    bool operator==(const LayerState& o) const {
        return offset.x == o.offset.x && offset.y == o.offset.y && w == o.w && h == o.h &&
               pixels == o.pixels;
    }
};

LayerState stateOf(FBitmap& layer) {
    LayerState s{layer.offset, layer.width, layer.height, {}};
    for (int y = 0; y < layer.height; ++y)
        for (int x = 0; x < layer.width; ++x) s.pixels.push_back(pixelAt(layer, x, y));
    return s;
}

// Full layer first, small one second; expectMoved pairs the states with its layers by this order.
std::vector<LayerState> snapshot(Document& d) {
    return {stateOf(*d.full), stateOf(*d.small)};
}

// Every pixel of each layer before the change sits at the document point move(X, Y) after it.
void expectMoved(const std::vector<LayerState>& before, Document& d,
                 const std::function<IntPoint(IntPoint)>& move, const char* why) {
    // Works in document coordinates, so a wrong offset fails as surely as a wrong pixel. For one
    // clockwise turn, pixel (0, 0) of the small layer is at (10, 5) and must move to (34, 10);
    // with the layer now at (15, 10), that is its local pixel (19, 0).
    FBitmap* layers[2] = {d.full, d.small};
    for (int i = 0; i < 2; ++i) {
        const LayerState& s = before[i];
        FBitmap& now = *layers[i];
        for (int y = 0; y < s.h; ++y) {
            for (int x = 0; x < s.w; ++x) {
                const IntPoint doc = move({s.offset.x + x, s.offset.y + y});
                const IntPoint local{doc.x - now.offset.x, doc.y - now.offset.y};
                // Leaves this helper before pixelAt can be asked for a place outside the layer. A
                // failed ASSERT returns from the helper alone, and the calling test goes on.
                ASSERT_TRUE(local.x >= 0 && local.y >= 0 && local.x < now.width &&
                            local.y < now.height)
                    << why << " layer " << i << " pixel " << x << "," << y;
                ASSERT_EQ(pixelAt(now, local.x, local.y), s.pixels[size_t(y) * s.w + x])
                    << why << " layer " << i << " pixel " << x << "," << y;
            }
        }
    }
}

void expectToggles(UndoRecord& list, Document& d, const std::vector<LayerState>& before,
                   const char* why) {
    // Taken before the first apply, as the second one must come back to exactly this state.
    const std::vector<LayerState> after = snapshot(d);
    list->apply(true);
    EXPECT_TRUE(snapshot(d) == before) << why << ": one apply restores the state before";
    // The snapshots cover the two layers alone, so the folder's size needs its own check; callers
    // must start from the 100 wide Document.
    EXPECT_EQ(d.folder.width, 100) << why;
    list->apply(true);
    EXPECT_TRUE(snapshot(d) == after) << why << ": a second apply restores the state after";
}

// Counts progress calls: total stays -1 if begin is not called, and ends shows whether end came
// exactly once.
class Counting : public FBitmap::Progress {
  public:
    int total = -1, steps = 0, ends = 0;
    void begin(int32_t t, const char*) override { total = t; }
    void step(int32_t n) override { steps += n; }
    // The comma counts the call and then returns 0.
    int32_t end() override { return ++ends, 0; }
};

TEST(TreeTransforms, QuarterTurnsMoveEveryLayerAndToggle) {
    FakeTransformRecords records;
    // A new document for each count keeps one turn from building on another.
    for (int turns : {1, 2, 3}) {
        Document d;
        const auto before = snapshot(d);
        Counting progress;
        UndoRecord list = JQ::rotateTree90(d.folder, turns, true, true, &progress);
        ASSERT_TRUE(list);
        EXPECT_EQ(progress.total, 3);  // the folder and its two layers
        EXPECT_EQ(progress.steps, 3);
        EXPECT_EQ(progress.ends, 1);
        EXPECT_EQ(d.folder.width, turns == 2 ? 100 : 40);
        expectMoved(
            before, d,
            [turns](IntPoint p) {
                // The document form of the turns, from the 100 x 40 size before the change: 39 is
                // height - 1 and 99 is width - 1.
                switch (turns) {
                    case 1:
                        return IntPoint{39 - p.y, p.x};
                    case 2:
                        return IntPoint{99 - p.x, 39 - p.y};
                    default:
                        return IntPoint{p.y, 99 - p.x};
                }
            },
            "turn");
        expectToggles(list, d, before, "turn");
    }
}

TEST(TreeTransforms, MirrorsMoveEveryLayerAndToggle) {
    FakeTransformRecords records;
    struct {
        bool tb, lr;
    } cases[] = {{true, false}, {false, true}, {true, true}};
    for (auto c : cases) {
        Document d;
        const auto before = snapshot(d);
        // A locked layer must be mirrored with the rest of the tree and come out locked.
        d.small->editable = 0;
        UndoRecord list = JQ::mirrorTree(d.folder, c.tb, c.lr, true, true, nullptr);
        ASSERT_TRUE(list);
        EXPECT_EQ(d.small->editable, 0);  // made editable for the mirror alone
        // Unlocked again before the toggles, since FakeMirror replays through plain mirror and not
        // mirrorEditable.
        d.small->editable = 1;
        expectMoved(
            before, d,
            [c](IntPoint p) {
                // Mirrors about the document and not the layer: the small layer's left edge at x =
                // 10 goes to 89, so its offset changes along with its pixels.
                return IntPoint{c.lr ? 99 - p.x : p.x, c.tb ? 39 - p.y : p.y};
            },
            "mirror");
        expectToggles(list, d, before, "mirror");
    }
    Document d;
    // With nothing to do the result is an empty list, not null; null is what a failed transform
    // returns, as the error test below shows.
    UndoRecord none = JQ::mirrorTree(d.folder, false, false, true, true, nullptr);
    ASSERT_TRUE(none);
    EXPECT_TRUE(static_cast<FakeList&>(*none).records.empty());
}

// The undo code's own records (as installed at start-up), turns and mirrors replaying through
// the transforms, toggle the document as the test records do.
TEST(TreeTransforms, RealUndoRecordsToggleTurnsAndMirrors) {
    // Replaces the test records with the program's own for this test, so no FakeTransformRecords
    // is made here.
    JQ::installTransformUndo();
    for (int turns : {1, 2, 3}) {
        Document d;
        const auto before = snapshot(d);
        UndoRecord list = JQ::rotateTree90(d.folder, turns, true, true, nullptr);
        ASSERT_TRUE(list);
        expectToggles(list, d, before, "turn");
    }
    // tb and !tb give one mirror of each kind: left-right first, then top-bottom.
    for (const bool tb : {false, true}) {
        Document d;
        const auto before = snapshot(d);
        UndoRecord list = JQ::mirrorTree(d.folder, tb, !tb, true, true, nullptr);
        ASSERT_TRUE(list);
        expectToggles(list, d, before, "mirror");
    }
    // The registration is global, and WithoutRecordsTheEngineRefuses needs it empty.
    JQ::setTransformRecords(nullptr);
}

TEST(TreeTransforms, CanvasGrowsAroundTheContent) {
    FakeTransformRecords records;
    Document d;
    const auto before = snapshot(d);
    // The old content moves by (5, 7) inside the new 120 x 60 area, so the small layer goes from
    // (10, 5) to (15, 12).
    UndoRecord list = JQ::resizeTreeCanvas(d.folder, 120, 60, {5, 7}, true, true, nullptr);
    ASSERT_TRUE(list);
    EXPECT_EQ(d.folder.width, 120);
    EXPECT_EQ(d.full->width, 120);
    EXPECT_EQ(d.full->height, 60);
    EXPECT_EQ(d.small->width, 30);  // other sizes keep their size and move
    expectMoved(
        before, d,
        [](IntPoint p) {
            return IntPoint{p.x + 5, p.y + 7};
        },
        "canvas");
    // The old content now covers x 5 to 104 and y 7 to 46; (2, 2) lies before it and (110, 50)
    // past it.
    EXPECT_EQ(pixelAt(*d.full, 2, 2).a, 0);  // new area: transparent
    EXPECT_EQ(pixelAt(*d.full, 110, 50).a, 0);
    expectToggles(list, d, before, "canvas");
}

// Resampling by repetition: the test's own stand-in for the storage code's resizing.
FBitmap* repeatResize(FBitmap& node, int32_t w, int32_t h, bool, int32_t, FBitmap::Progress*) {
    // Takes the nearest earlier source sample by integer division. The result keeps an opacity
    // plane only if the source had one, and the caller owns it.
    auto out = makeLayer(w, h, node.opequePlane != nullptr);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            setPixel(*out, x, y, pixelAt(node, x * node.width / w, y * node.height / h));
    return out.release();
}

// Number of resizes that succeed before one fails; set it before each use.
int resizesLeft = 0;
FBitmap* failingResize(FBitmap& node, int32_t w, int32_t h, bool o, int32_t i,
                       FBitmap::Progress* p) {
    // Compares first and counts down after: starting from 1, the first call passes and the second
    // throws. The count is then -1, so later calls pass.
    if (resizesLeft-- == 0) JQ::throwError(JQ::errMemory);
    return repeatResize(node, w, h, o, i, p);
}

TEST(TreeTransforms, ScalingResizesEveryLayer) {
    FakeTransformRecords records;
    auto& services = FBitmap::services();
    const auto saved = services.createResized;
    // The service table is shared by the whole program, so the saved entry is put back at the end
    // of the test.
    services.createResized = repeatResize;
    Document d;
    const auto before = snapshot(d);
    // Different factors for the two directions, so that exchanged axes would show.
    UndoRecord list = JQ::scaleTree(d.folder, 2, 0.5f, true, true, nullptr, 0);
    ASSERT_TRUE(list);
    EXPECT_EQ(d.folder.width, 200);
    EXPECT_EQ(d.folder.height, 20);
    EXPECT_EQ(d.small->width, 60);
    EXPECT_EQ(d.small->height, 10);
    EXPECT_EQ(d.small->offset.x, 20);
    // 5 * 0.5 is 2.5, and the offset is expected as the whole number 2.
    EXPECT_EQ(d.small->offset.y, 2);
    // Pixel (3, 3) of the 60 x 10 result comes from x = 3 * 30 / 60 = 1 and y = 3 * 20 / 10 = 6 of
    // the 30 x 20 original.
    EXPECT_EQ(pixelAt(*d.small, 3, 3), before[1].pixels[size_t(6) * 30 + 1]);
    expectToggles(list, d, before, "scale");
    services.createResized = saved;
}

TEST(TreeTransforms, AnErrorTakesBackWhatWasDone) {
    FakeTransformRecords records;
    auto& services = FBitmap::services();
    const auto saved = services.createResized;
    services.createResized = failingResize;
    resizesLeft = 1;  // the small layer is resized, the full one fails
    Document d;
    const auto before = snapshot(d);
    Counting progress;
    // An error part of the way through is not passed on: the caller gets a null list, and progress
    // is still ended once.
    EXPECT_FALSE(JQ::scaleTree(d.folder, 2, 2, true, true, &progress, 0));
    EXPECT_EQ(progress.ends, 1);
    // The layer resized before the failure must be back to its old size, offset and pixels.
    EXPECT_TRUE(snapshot(d) == before);
    EXPECT_EQ(d.folder.width, 100);
    services.createResized = saved;
}

TEST(TreeTransforms, WithoutRecordsTheEngineRefuses) {
    Document d;
    try {
        // No records object is registered here, so the transform throws to the caller instead of
        // returning null, and the document keeps its size.
        JQ::rotateTree90(d.folder, 1, true, true, nullptr);
        ADD_FAILURE() << "no error";
    } catch (JQ::Err e) {
        EXPECT_EQ(e, JQ::errNoTileBuffer);
    }
    EXPECT_EQ(d.folder.width, 100);
}

TEST(TreeTransforms, TargetsAreCollectedDepthFirstWithoutColourPlanes) {
    Document d;
    // A mask is a target of its own, listed right after its layer.
    d.small->newMask(0, 8);
    std::vector<JQ::TransformTarget> targets;
    JQ::collectTransformTargets(d.folder, targets, true, true, true, true);
    // The folder, two layers and one mask. The layers' opacity planes are not listed, although
    // both layers have one.
    ASSERT_EQ(targets.size(), 4u);
    EXPECT_EQ(targets[0].bitmap, &d.folder);
    // The folder is listed for its size and has no pixels of its own to transform.
    EXPECT_FALSE(targets[0].ownPixels);
    EXPECT_EQ(targets[1].bitmap, d.full);
    EXPECT_TRUE(targets[1].ownPixels);
    EXPECT_EQ(targets[2].bitmap, d.small);
    EXPECT_EQ(targets[3].bitmap, d.small->mask);
}

TEST(TreeTransforms, ChildLayersMergeIntoTheirLayer) {
    Document d;
    // Opaque and as large as its parent, so after the merge its colour must replace the parent's
    // everywhere.
    auto* child = makeLayer(100, 40, false).release();
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 100; ++x) setPixel(*child, x, y, {1000, 2000, 3000, 0xFFFF});
    d.full->appendChild(child, false);
    JQ::mergeChildLayers(d.folder);
    EXPECT_EQ(d.full->childCount(), 0);
    EXPECT_EQ(pixelAt(*d.full, 7, 7).r, 1000);
    // Only layers inside a layer are merged; the folder's own children stay separate.
    EXPECT_EQ(d.folder.childCount(), 2);
}

// A 128 x 64 layer, red on the left half and blue on the right, with an icon and the dirty maps
// its compositing leaves; a quarter turn makes it 64 x 128, red above blue, and its undo (the
// program's own records) makes it 128 x 64 again.
TEST(TreeTransforms, AfterATurnAndItsUndoTheIconAndDirtyMapsFollowTheNewSize) {
    JQ::installTreeServices();
    JQ::installTransformUndo();
    JQ::FBitmapGroup folder{128, 64, 0};
    FBitmap* layer = makeLayer(128, 64, false).release();
    folder.appendChild(layer, false);
    constexpr Pixel red{0xFFFF, 0, 0, 0xFFFF}, blue{0, 0, 0xFFFF, 0xFFFF};
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 128; ++x) setPixel(*layer, x, y, x < 64 ? red : blue);
    // Built by hand in place of real compositing, so that the turn has old maps to drop.
    layer->tileCache = std::make_unique<FBitmap::CacheFBitmap>(layer).release();
    layer->parentTileCache = std::make_unique<FBitmap::CacheFBitmap>(layer).release();
    // Declared after the folder and so destroyed before it, which is why the view is removed at
    // the end of the test.
    FBitmap::CacheIcon icon(layer, 32, 32);
    layer->addView(&icon, false);
    // The icon's red and blue samples (0 or 255) at icon pixel (x, y) of its picture.
    const auto colours = [&](int x, int y) {
        // Brings the picture up to date before reading, so each look shows the layer as it is now.
        icon.update(100);
        const auto at = [&](int ch) {
            // Samples lie channel after channel, pixelCount apart, in rows of 32; the margins skip
            // the border around the drawn picture.
            return int(icon.pixels[size_t(ch * icon.pixelCount + (icon.marginY + y) * 32 +
                                          icon.marginX + x)]);
        };
        return std::pair{at(0), at(2)};
    };
    const std::pair redSample{255, 0}, blueSample{0, 255};
    ASSERT_EQ(colours(0, 8), redSample);

    UndoRecord list = JQ::rotateTree90(folder, 1, true, true, nullptr);
    ASSERT_TRUE(list);
    ASSERT_EQ(layer->width, 64);
    ASSERT_EQ(layer->height, 128);
    EXPECT_EQ(layer->tileCache, nullptr) << "a map of the old tile grid";
    EXPECT_EQ(layer->parentTileCache, nullptr);
    icon.update(100);
    EXPECT_EQ(icon.drawnWidth, 16);
    EXPECT_EQ(icon.drawnHeight, 32);
    // The 64 x 128 layer is drawn at a quarter of its size, 16 x 32. Red covers layer rows 0 to
    // 63, hence icon rows 0 to 15, and the rows on both sides of the border must be pure.
    for (int y : {0, 15}) EXPECT_EQ(colours(8, y), redSample) << y;
    for (int y : {16, 31}) EXPECT_EQ(colours(8, y), blueSample) << y;

    list->apply(true);  // undone
    ASSERT_EQ(layer->width, 128);
    icon.update(100);
    EXPECT_EQ(icon.drawnWidth, 32);
    EXPECT_EQ(icon.drawnHeight, 16);
    for (int x : {0, 15}) EXPECT_EQ(colours(x, 8), redSample) << x;
    for (int x : {16, 31}) EXPECT_EQ(colours(x, 8), blueSample) << x;
    // The layer was given the address of a local icon and must not keep it once the icon is gone.
    layer->removeView(&icon, false, false);
    JQ::setTransformRecords(nullptr);
}

}  // namespace tree_transforms_test
