/*
 * Checks the opacity tile that readOpequeTile builds from the parts its flags select: the node's
 * opacity plane, its mask, its extent, the layer opacity and its children. Small functions of x
 * and y describe the coverage of single parts; expected values are built from them and compared at
 * each sample of the tile. Children are checked apart, in a group where coverages join as a union
 * instead of a product.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/tree/ops/opacity_tile.h"
#include "engine/tree/ops/tree_ops_support.h"
#include "engine/tree/scans/tree_services.h"

using namespace JQ;
using namespace treeopstest;

namespace {

// A 100 x 80 plane whose opacity plane is 0x8000 left of x = 50 and full to the right, whose
// mask hides the rows 10 to 19, at layer opacity 0x8000.
std::unique_ptr<FBitmap> layeredPlane() {
    // The plane's own value 0x1234 isn't a coverage, so it must not show in an opacity tile.
    auto node = plane16(100, 80, 0x1234);
    auto opq = plane16(100, 80, 0xFFFF);
    paintRect(*opq, 0, 0, 49, 79, 0x8000);
    auto mask = plane16(100, 80, 0xFFFF);
    paintRect(*mask, 0, 10, 99, 19, 0);
    node->setOpeque(owned(std::move(opq)), false);
    node->setMask(owned(std::move(mask)), false);
    node->opacity = 0x8000;
    return node;
}

// Coverages multiply with full coverage keeping the other factor (the tiles' shortcut for
// pairs of full samples; the fixture's edges fall between pairs).
uint16_t coverProduct(uint16_t a, uint16_t b) {
    if (a == 0xFFFF) return b;
    if (b == 0xFFFF) return a;
    return product(a, b);
}

uint16_t own(int32_t x, int32_t) {
    return x < 50 ? 0x8000 : 0xFFFF;
}
uint16_t masked(int32_t, int32_t y) {
    return y >= 10 && y < 20 ? 0 : 0xFFFF;
}
uint16_t inside(int32_t x, int32_t y) {
    return x >= 0 && x < 100 && y >= 0 && y < 80 ? 0xFFFF : 0;
}

// want takes the node's coordinates, not the tile's: at origin (64, 64) the sample (36, 0) asks
// for (100, 64), the first column outside the plane.
struct OpacityCase {
    const char* why;
    int32_t flags;
    IntPoint origin;
    std::function<uint16_t(int32_t, int32_t)> want;
};

TEST(ReadOpequeTile, EachFlagAddsItsPartToThePlanesOpacity) {
    installTreeServices();
    auto node = layeredPlane();
    // 6, 10 and 15 combine flags, as their labels say: own with mask, own with clip, and all four.
    // With 15 the point (60, 12) lies in a masked row and gives 0.
    const OpacityCase cases[] = {
        {"own", FBitmap::opOwnOpacity, {0, 0}, own},
        {"mask alone sets", FBitmap::opMask, {0, 0}, masked},
        {"own and mask",
         6,
         {0, 0},
         [](int32_t x, int32_t y) { return coverProduct(own(x, y), masked(x, y)); }},
        {"extent at the corner", FBitmap::opClip, {64, 64}, inside},
        {"own clipped",
         10,
         {64, 64},
         [](int32_t x, int32_t y) { return coverProduct(own(x, y), inside(x, y)); }},
        {"layer opacity alone",
         FBitmap::opLayerOpacity,
         {0, 0},
         [](int32_t, int32_t) { return uint16_t{0x8000}; }},
        {"all of its own",
         15,
         {0, 0},
         [](int32_t x, int32_t y) {
             return coverProduct(coverProduct(own(x, y), masked(x, y)), 0x8000);
         }},
        {"outside the extent", 15, {128, 0}, [](int32_t, int32_t) { return uint16_t{0}; }},
        {"left of the extent",
         FBitmap::opClip,
         {-64, 0},
         [](int32_t, int32_t) { return uint16_t{0}; }},
    };
    for (const OpacityCase& c : cases) {
        // Starting from 0 shows that the first part chosen sets the tile; multiplied into it, the
        // result would stay 0.
        PixBlk16 out(0);
        readOpequeTile(*node, out, c.origin, c.flags);
        int wrong = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                wrong += out.getPix(x, y) != c.want(c.origin.x + x, c.origin.y + y);
        EXPECT_EQ(wrong, 0) << c.why;
        // A tile whose samples are all equal has to come back as one uniform value without a
        // sample block.
        EXPECT_FALSE(out.hasBlock() && out.allSamplesEqual())
            << c.why << ": equal samples compacted";
    }
}

TEST(ReadOpequeTile, ChildrenJoinAsTheUnionOfTheirCoverages) {
    TestGroup group(128, 64);
    group.appendChild(owned(plane16(50, 64, 1)), false);
    auto half = plane16(128, 64, 1);
    half->opacity = 0x8000;
    group.appendChild(owned(std::move(half)), false);
    auto hidden = plane16(128, 64, 1);
    hidden->visible = 0;
    group.appendChild(owned(std::move(hidden)), false);

    PixBlk16 out(0);
    readOpequeTile(group, out, {0, 0}, FBitmap::opChildren);
    // Column 10 lies in both visible children; column 60 is past the first, which ends at 49, and
    // gets the half-opaque one alone. The hidden child would make both full if it counted.
    EXPECT_EQ(out.getPix(10, 5), unionOf(0xFFFF, 0x8000));
    EXPECT_EQ(out.getPix(60, 5), unionOf(0, 0x8000));
    PixBlk16 right(0);
    readOpequeTile(group, right, {64, 0}, FBitmap::opChildren);
    EXPECT_TRUE(right.isUniform(0x8000)) << "only the half-opaque child reaches this tile";

    for (FBitmap* c : group.children()) c->visible = 0;
    PixBlk16 none(0);
    readOpequeTile(group, none, {0, 0}, FBitmap::opAll);
    EXPECT_TRUE(none.isUniform(0)) << "all children hidden";
}

}  // namespace
