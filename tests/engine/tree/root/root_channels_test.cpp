/*
 * Checks the extra channels a root holds: their indexing, how they are attached and detached,
 * their selection caches and how they are copied. setPlane links a channel to the root and gives
 * it a cache, which is kept in auxObject and also listed among the channel's views; replacing or
 * removing the channel undoes all of this and leaves the channel to the caller. CountingView,
 * added to the root, shows which changes cause redraws. The remaining tests cover the defaults of
 * a new root, conversion, and the list of floating selections.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/bitmap/planes/bitmap_cache.h"
#include "engine/tree/root/fbitmap_root.h"
#include "engine/tree/root/root_test_support.h"

using namespace JQ;
using namespace roottest;

namespace {

// The cast relies on auxObject of a channel holding its selection cache; the result is null once
// the channel is detached.
FBitmap::Cache* cacheOf(FBitmap& channel) {
    return static_cast<FBitmap::Cache*>(channel.auxObject.get());
}

bool hasView(FBitmap& node, FBitmap::Cache* view) {
    for (FBitmap::Cache* v : node.views) {
        if (v == view) return true;
    }
    return false;
}

TEST(RootChannels, NewRootDefaults) {
    FBitmapRoot root(300, 200);
    EXPECT_EQ(root.kind(), kindRoot);
    EXPECT_TRUE(root.isGroup());
    EXPECT_EQ(root.defaultValue(), 0);
    EXPECT_EQ(root.tag, 1);
    // A root is its own root, so code that follows this pointer needs no special case at the top
    // of the tree.
    EXPECT_EQ(root.root, &root);
    EXPECT_EQ(root.planeCount(), 0);
    EXPECT_EQ(root.activeChannel, 0);
    EXPECT_EQ(root.channelViewMode, 16);
    EXPECT_EQ(root.editList.count, 0);
    EXPECT_EQ(root.paths.count, 0);
    EXPECT_EQ(root.currentPath, nullptr);
    EXPECT_EQ(root.memorySize(), 2664);
    EXPECT_TRUE(root.reservedTiles.r.isUniform(0));
    EXPECT_TRUE(root.reservedTiles.g.isUniform(0));
    EXPECT_TRUE(root.reservedTiles.b.isUniform(255));
    EXPECT_TRUE(root.reservedTile.isUniform(0x8000));
    FBitmapGroup group(1, 1, 0);
    EXPECT_TRUE(root.isCompatible(FBitmapRoot(2, 2)));
    EXPECT_FALSE(root.isCompatible(group));
}

TEST(RootChannels, IndicesOutsideTheChannelsDoNothing) {
    NeighbourFakes fakes;
    FBitmapRoot root(64, 64);
    // Appending makes an empty slot: the count grows, while plane() stays null until setPlane
    // fills it.
    EXPECT_EQ(root.appendPlane(), 0);
    EXPECT_EQ(root.insertPlane(-1), 1);  // a negative index appends
    std::unique_ptr<FBitmap> stray(namedPlane("stray", 64, 64, 0));
    // With two channels, 2 is the first index past the end. It is refused here by each of these
    // calls, although insertPlane accepts it below.
    for (int32_t bad : {-1, 2, 100}) {
        EXPECT_EQ(root.plane(bad), nullptr) << bad;
        root.setPlane(bad, stray.get());
        root.replacePlane(bad, stray.get());
        root.removePlane(bad);
        EXPECT_EQ(root.planeCount(), 2) << bad;
        // A refused channel must not be half attached: it still has no parent, and the test still
        // owns it.
        EXPECT_EQ(stray->parent, nullptr) << bad;
    }
    // An insert position may be at most the count. With two channels 3 would leave a gap, so the
    // result is -1 and nothing grows.
    EXPECT_EQ(root.insertPlane(3), -1);
    EXPECT_EQ(root.planeCount(), 2);
    EXPECT_EQ(root.insertPlane(2), 2);  // at the end is inside
    EXPECT_EQ(root.planeCount(), 3);
}

TEST(RootChannels, InsertMovesLaterChannelsUp) {
    NeighbourFakes fakes;
    FBitmapRoot root(64, 64);
    root.appendPlane();
    root.appendPlane();
    FBitmap* a = namedPlane("a", 64, 64, 0);
    FBitmap* b = namedPlane("b", 64, 64, 0);
    root.setPlane(0, a);
    root.setPlane(1, b);
    EXPECT_EQ(root.insertPlane(1), 1);
    EXPECT_EQ(root.plane(0), a);
    // The new slot is empty, and b has moved from index 1 to 2.
    EXPECT_EQ(root.plane(1), nullptr);
    EXPECT_EQ(root.plane(2), b);
}

TEST(RootChannels, ReplacingAttachesTheNewChannelAndHandsTheOldOneBack) {
    NeighbourFakes fakes;
    FBitmapRoot root(128, 128);
    CountingView view;
    root.addView(&view, false);
    root.appendPlane();
    // Filled with 0xFFFF so that the channel has content and its bounds are valid; at view mode 16
    // an empty one would cause no redraw.
    FBitmap* first = namedPlane("first", 128, 128, 0xFFFF);
    root.setPlane(0, first);
    EXPECT_EQ(first->parent, &root);
    EXPECT_EQ(first->root, &root);
    EXPECT_EQ(first->isPlaneOfOwner, 1);
    FBitmap::Cache* cache = cacheOf(*first);
    ASSERT_NE(cache, nullptr);
    // The cache must be registered as a view too, since the channel reports its changes to its
    // views.
    EXPECT_TRUE(hasView(*first, cache));
    EXPECT_GT(view.treeRects, 0);

    // The same channel again: nothing redrawn, no new cache.
    const int rects = view.treeRects;
    root.setPlane(0, first);
    EXPECT_EQ(view.treeRects, rects);
    EXPECT_EQ(cacheOf(*first), cache);

    // The test takes over the first channel, because replacePlane detaches the old one without
    // deleting it.
    std::unique_ptr<FBitmap> old(first);
    FBitmap* second = namedPlane("second", 128, 128, 0xFFFF);
    root.replacePlane(0, second);
    EXPECT_EQ(root.plane(0), second);
    EXPECT_EQ(old->parent, nullptr);
    EXPECT_EQ(old->root, nullptr);
    EXPECT_EQ(old->isPlaneOfOwner, 0);
    // The cache has to leave both places, auxObject and the view list; one left behind in the
    // views would be notified after its deletion.
    EXPECT_EQ(cacheOf(*old), nullptr);
    EXPECT_EQ(old->views.count, 0);
    EXPECT_GT(view.treeRects, rects);

    // Removing the last channel shortens the array; the channel lives on, detached.
    std::unique_ptr<FBitmap> removed(second);
    root.removePlane(0);
    EXPECT_EQ(root.planeCount(), 0);
    EXPECT_EQ(removed->parent, nullptr);
    EXPECT_EQ(cacheOf(*removed), nullptr);
    // The view is declared after the root and so is destroyed first; it must be taken off before
    // that.
    root.removeView(&view, false, false);
}

TEST(RootChannels, ViewModeOtherThan16RedrawsTheWholeNewChannel) {
    NeighbourFakes fakes;
    for (int32_t mode : {16, 3}) {
        FBitmapRoot root(128, 128);
        root.channelViewMode = mode;
        CountingView view;
        root.addView(&view, false);
        root.appendPlane();
        root.setPlane(0, namedPlane("empty", 128, 128, 0));  // no content: bounds invalid
        // At mode 16 only the bounds of the content are redrawn, which is nothing for an empty
        // channel. At mode 3 one rectangle is sent all the same.
        EXPECT_EQ(view.treeRects, mode == 16 ? 0 : 1) << mode;
        root.removeView(&view, false, false);
    }
}

TEST(RootChannels, UpdateCachesGivesEveryChannelANewCache) {
    NeighbourFakes fakes;
    int made = 0;
    // The lambda captures nothing, so it reaches the local count through a static pointer.
    static int* counter = nullptr;
    counter = &made;
    rootNeighbours().newSelectionCache = [](FBitmap& channel) -> FBitmap::Cache* {
        ++*counter;
        return new FBitmap::CacheFBitmap(&channel);
    };
    FBitmapRoot root(64, 64);
    CountingView view;
    root.addView(&view, false);
    root.appendPlane();
    root.appendPlane();
    root.setPlane(1, namedPlane("c", 64, 64, 0));
    FBitmap::Cache* before = cacheOf(*root.plane(1));
    // Only slot 1 is filled. The empty slot 0 gets no cache, neither now nor in updateCaches,
    // which is why the count goes from 1 to 2 and not to 3.
    EXPECT_EQ(made, 1);
    root.updateCaches();
    EXPECT_EQ(made, 2);
    EXPECT_NE(cacheOf(*root.plane(1)), before);
    // The old cache must have been taken off the views; a count of 2 would mean that it is still
    // listed.
    EXPECT_EQ(root.plane(1)->views.count, 1);
    EXPECT_TRUE(hasView(*root.plane(1), cacheOf(*root.plane(1))));
    EXPECT_EQ(view.treeValues, 1);
    root.removeView(&view, false, false);
}

TEST(RootChannels, ConvertCopiesChannelsAndPathsOnly) {
    NeighbourFakes fakes;
    FBitmapRoot root(64, 32);
    root.appendPlane();
    root.appendPlane();
    FBitmap* channel = namedPlane("sel", 40, 30, 0);
    channel->setPixel({3, 4}, 0xFFFF, false);
    channel->setOffset({5, 6}, false);
    channel->newOpeque(0x4000, 8);
    root.setPlane(1, channel);
    auto* path = new FakePath;
    path->name = "p";
    root.addPath(path);
    root.activeChannel = 1;
    root.channelViewMode = 3;
    FBitmap* layer = namedPlane("layer", 8, 8, 0);
    root.appendChild(layer, false);
    root.editList.add(layer);

    // The copy is a new object owned by the caller, built from the root's 64 x 32 and not from the
    // channel's 40 x 30.
    std::unique_ptr<FBitmap> converted(root.convert(nullptr, 3, 16, true, true, true, true));
    auto& copy = dynamic_cast<FBitmapRoot&>(*converted);
    EXPECT_EQ(copy.width, 64);
    EXPECT_EQ(copy.height, 32);
    ASSERT_EQ(copy.planeCount(), 2);
    // Empty slots are kept, so that channel indices mean the same in the copy.
    EXPECT_EQ(copy.plane(0), nullptr);
    FBitmap* c = copy.plane(1);
    ASSERT_NE(c, nullptr);
    EXPECT_NE(c, channel);
    EXPECT_EQ(c->parent, &copy);
    EXPECT_EQ(c->width, 40);
    EXPECT_EQ(c->offset.x, 5);
    EXPECT_EQ(c->offset.y, 6);
    EXPECT_EQ(c->getPixel({3, 4}), 0xFFFF);
    EXPECT_EQ(c->getPixel({4, 4}), 0);
    ASSERT_NE(c->opequePlane, nullptr);
    // An 8-bit plane keeps only the high byte of 0x4000, which is 0x40, and reads it back repeated
    // in both bytes: 0x4040.
    EXPECT_EQ(c->opequePlane->getPixel({0, 0}), 0x4040);
    ASSERT_EQ(copy.paths.count, 1);
    EXPECT_NE(copy.paths[0], path);
    EXPECT_STREQ(copy.paths[0]->pathName(), "p");
    EXPECT_EQ(copy.childCount(), 0);
    EXPECT_EQ(copy.editList.count, 0);
    // Layers, edit list, active channel and view mode are state of the source and come out as in a
    // new root, although all were set above.
    EXPECT_EQ(copy.activeChannel, 0);
    EXPECT_EQ(copy.channelViewMode, 16);
}

TEST(RootChannels, FloatingSelectionsAreListedWhileTheirLayersAreInTheTree) {
    NeighbourFakes fakes;
    FBitmapRoot root(64, 64);
    FBitmap* layer = namedPlane("layer", 16, 16, 0);
    root.appendChild(layer, false);
    layer->newFloating(0, 8);
    ASSERT_EQ(root.floatingList.count, 1);
    EXPECT_EQ(root.floatingList[0], layer->floating);
    root.removeChild(0, false);
    // The layer keeps its floating selection while it is out of the tree; only the root's list
    // forgets it, and appending the layer again lists it once more.
    EXPECT_EQ(root.floatingList.count, 0);
    root.appendChild(layer, false);
    EXPECT_EQ(root.floatingList.count, 1);
    layer->deleteFloating();
    EXPECT_EQ(root.floatingList.count, 0);
}

}  // namespace
