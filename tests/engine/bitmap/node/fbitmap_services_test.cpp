// The base operations that hand their work to services installed by later parts of the
// library: a missing service is an error, except where the node has nothing to do.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/bitmap/node/fbitmap.h"
#include "engine/bitmap/runtime/jq_err.h"
#include "engine/bitmap/runtime/mem_arc.h"
#include "engine/bitmap/support/fbitmap_fakes.h"
#include "engine/bitmap/tiles/pix_blk8.h"

namespace JQ {
namespace {

using namespace JQ::testing;

class NoPath : public FStroke::Basis {
  public:
    void setEditable(bool) override {}
    int32_t refreshUnits() override { return 0; }
};

TEST(FBitmapServices, AMissingServiceRaises) {
    const ServicesScope none;
    FakeGroup group;
    FakePlane plane(10, 10);
    plane.path = make<NoPath>();
    uint8_t bytes[16] = {};
    MemArc arc(bytes, sizeof bytes);
    PixBlk16 tile(7);
    PixBlk8 tile8;
    BoundRect b;
    const struct {
        const char* what;
        std::function<void()> call;
    } cases[] = {
        {"save", [&] { group.save(arc, nullptr); }},
        {"convert", [&] { delete group.convert(nullptr, 2, 8, true, true, true, false); }},
        {"composite tile",
         [&] {
             group.readTile16(tile, {0, 0});
         }},
        {"composite tile, 8 bits",
         [&] {
             group.readTile8(tile8, {0, 0});
         }},
        {"content bounds of a plane", [&] { plane.contentBounds(b, 0); }},
        {"path of a plane", [&] { plane.syncStroke(); }},
    };
    for (const auto& c : cases) {
        try {
            c.call();
            ADD_FAILURE() << c.what << ": no error";
        } catch (Err e) {
            EXPECT_EQ(e, errNoTileBuffer) << c.what;
        }
    }
    EXPECT_EQ(arc.position, 0);
    EXPECT_TRUE(tile.isUniform(7));  // left as it was
}

TEST(FBitmapServices, InstalledServicesDoTheWork) {
    const ServicesScope scope;
    FBitmap::services().saveLayer = [](FBitmap& n, ARCBase& a, FBitmap::Progress*) {
        a.writeInt(n.width);
    };
    FBitmap::services().convert = [](FBitmap& n, FBitmap*, int32_t model, int32_t bits, bool, bool,
                                     bool, bool) -> FBitmap* {
        return new FakePlane(n.width + model, n.height + bits);
    };
    FakePlane plane(10, 20);
    uint8_t bytes[4] = {};
    MemArc arc(bytes, sizeof bytes);
    plane.save(arc, nullptr);
    EXPECT_EQ(arc.position, 4);
    EXPECT_EQ(bytes[0], 10);
    std::unique_ptr<FBitmap> converted(plane.convert(nullptr, 2, 8, false, false, false, false));
    ASSERT_NE(converted, nullptr);
    EXPECT_EQ(converted->width, 12);
    EXPECT_EQ(converted->height, 28);
}

// Where the node has nothing to do, no service is needed.
TEST(FBitmapServices, NothingToDoNeedsNoService) {
    const ServicesScope none;
    // A node that is not a plane answers its bounds as its content bounds.
    FakeGroup group;
    FakePlane* child = make<FakePlane>(10, 10);
    group.appendChild(child, false);
    child->setOffset({-5, 3}, true);
    BoundRect b;
    EXPECT_EQ(group.contentBounds(b, 0), rect(-5, 3, 4, 12));
    // A plane without a path has nothing to bring up to date before a read.
    child->paint(0, 0, 9, 9, 0x1234);
    child->syncStroke();
    PixBlk16 t;
    child->getBlkChecked(t, {0, 0});
    EXPECT_EQ(t.getPix(9, 9), 0x1234);
    // Redrawing after a companion change takes the whole plane while no scan is installed.
    FakeView view;
    group.addView(&view, false);
    FakePlane* floating = make<FakePlane>(10, 10);
    child->setFloating(floating);
    EXPECT_EQ(view.calls.back(), "rect -5,3,4,12");
    child->deleteFloating();
    group.removeView(&view, false, false);
}

}  // namespace
}  // namespace JQ
