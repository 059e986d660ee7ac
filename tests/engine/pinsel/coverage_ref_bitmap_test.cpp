// A bitmap reference lets go of its layer when the layer goes away or leaves its parent, and
// only then.

#include <gtest/gtest.h>

#include <memory>

#include "engine/bitmap/node/fbitmap.h"
#include "engine/pinsel/coverage/ref_bitmap.h"

namespace JQ::Pinsel {
namespace {

std::unique_ptr<FBitmap> plane() {
    return std::unique_ptr<FBitmap>(FBitmap::createPlane(8, 8, 0, 16, nullptr));
}

int32_t timesListed(const FBitmap& b, const FBStat* listener) {
    int32_t n = 0;
    for (const FBStat* l : b.listeners) n += l == listener ? 1 : 0;
    return n;
}

TEST(RefBitmap, SetRegistersOnceAndNullLeaves) {
    auto a = plane();
    auto b = plane();
    RefBitmap ref;
    ref.set(a.get());
    ref.set(a.get());
    EXPECT_EQ(timesListed(*a, &ref), 1);
    ref.set(b.get());
    EXPECT_EQ(timesListed(*a, &ref), 0);
    EXPECT_EQ(timesListed(*b, &ref), 1);
    ref.set(nullptr);
    EXPECT_EQ(ref.bitmap, nullptr);
    EXPECT_EQ(timesListed(*b, &ref), 0);
}

TEST(RefBitmap, DestroyedBitmapEmptiesTheReference) {
    auto ref = std::make_unique<RefBitmap>();
    auto b = plane();
    ref->set(b.get());
    b.reset();
    EXPECT_EQ(ref->bitmap, nullptr);
    ref.reset();  // must not touch the destroyed bitmap (the sanitizer build checks)

    // Destroyed while the reference is gone already: the bitmap's list is clean.
    auto c = plane();
    {
        RefBitmap r;
        r.set(c.get());
    }
    EXPECT_EQ(c->listeners.count, 0);
}

TEST(RefBitmap, TakenOutLayerOnlyEmptiesItsOwnReferences) {
    auto parent = plane();
    FBitmap* layer = FBitmap::createPlane(4, 4, 0, 16, nullptr);
    FBitmap* child = FBitmap::createPlane(2, 2, 0, 16, nullptr);
    parent->appendChild(layer, true);
    layer->appendChild(child, true);

    RefBitmap onParent, onLayer, onLayerToo;
    onParent.set(parent.get());
    onLayer.set(layer);
    onLayerToo.set(layer);

    // A child of the held layer leaves and is destroyed: heard through the tree, ignored.
    layer->removeChild(0, true);
    delete child;
    EXPECT_EQ(onLayer.bitmap, layer);
    EXPECT_EQ(onParent.bitmap, parent.get());

    parent->removeChild(0, true);
    std::unique_ptr<FBitmap> owned(layer);
    EXPECT_EQ(onLayer.bitmap, nullptr);
    EXPECT_EQ(onLayerToo.bitmap, nullptr);
    EXPECT_EQ(onParent.bitmap, parent.get());
    EXPECT_EQ(timesListed(*layer, &onLayer), 0);
}

}  // namespace
}  // namespace JQ::Pinsel
