/*
 * Checks contentBounds, which finds the smallest box holding every sample that differs from a
 * given value, on single planes and on multi-plane nodes. Planes start as a uniform fill with a
 * few pixels set on top, so uniform, mixed and edge-cut tiles all occur. Tables state expected
 * boxes, and a random test compares with a plain pixel scan. Boxes include their right and bottom
 * pixels. Each test calls installTreeServices before it makes a plane.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "engine/bitmap/node/fbitmap.h"
#include "engine/bitmap/tiles/pix_blk16.h"
#include "engine/tree/multi/fbitmap_rgb.h"
#include "engine/tree/scans/scans_test_support.h"
#include "engine/tree/scans/tree_services.h"

using namespace JQ;

namespace {

struct SetSample {
    int32_t x, y;
    uint16_t v;
};

std::unique_ptr<FBitmap> boundsTestPlane(int32_t w, int32_t h, uint16_t fill,
                                         const std::vector<SetSample>& pixels) {
    auto p = scanstest::filledPlane(w, h, fill);
    for (const SetSample& px : pixels) p->setPixel({px.x, px.y}, px.v, false);
    return p;
}

// Brute-force reference: the box of every sample that differs, read one by one.
BoundRect boxByPixels(FBitmap& p, uint16_t value) {
    BoundRect r;
    for (int32_t y = 0; y < p.height; ++y)
        for (int32_t x = 0; x < p.width; ++x) {
            if (p.getPixel({x, y}) == value) continue;
            // The first differing sample seeds a one-pixel box; widening the default box instead
            // would mix its initial coordinates into the result.
            if (!r.valid()) {
                r = BoundRect({x, y});
                continue;
            }
            r.left = std::min(r.left, x);
            r.right = std::max(r.right, x);
            r.top = std::min(r.top, y);
            r.bottom = std::max(r.bottom, y);
        }
    return r;
}

// Coordinates are compared even when no box is expected, so an invalid result must also have its
// four sides reset to zero.
void expectBounds(const BoundRect& got, bool valid, int32_t l, int32_t t, int32_t r, int32_t b) {
    EXPECT_EQ(got.valid(), valid);
    EXPECT_EQ(got.left, l);
    EXPECT_EQ(got.top, t);
    EXPECT_EQ(got.right, r);
    EXPECT_EQ(got.bottom, b);
}

}  // namespace

TEST(ContentBounds, TableOfPlanes) {
    installTreeServices();
    struct Case {
        const char* what;
        int32_t w, h;
        uint16_t fill;
        std::vector<SetSample> pixels;
        uint16_t value;
        bool valid;
        int32_t l, t, r, b;
    };
    // In the three-tile case the sides come from different pixels: left 5 from (5, 100), top 3 and
    // right 150 from (150, 3), bottom 190 from (70, 190).
    const std::vector<Case> cases = {
        {"all zero", 200, 150, 0, {}, 0, false, 0, 0, 0, 0},
        {"one pixel", 200, 150, 0, {{70, 5, 9}}, 0, true, 70, 5, 70, 5},
        {"pixels in three tiles",
         200,
         220,
         0,
         {{5, 100, 1}, {150, 3, 2}, {70, 190, 3}},
         0,
         true,
         5,
         3,
         150,
         190},
        {"full plane clipped to extent", 100, 100, 0xFFFF, {}, 0, true, 0, 0, 99, 99},
        {"against 0xFFFF", 100, 70, 0xFFFF, {{64, 65, 0}}, 0xFFFF, true, 64, 65, 64, 65},
        {"against 0xFFFF on zeros", 100, 70, 0, {}, 0xFFFF, true, 0, 0, 99, 69},
        {"uniform equal middle value", 130, 130, 0x1234, {}, 0x1234, false, 0, 0, 0, 0},
        {"middle value, one hole",
         130,
         130,
         0x1234,
         {{129, 128, 0}},
         0x1234,
         true,
         129,
         128,
         129,
         128},
        {"uniform other middle value", 90, 40, 0x1234, {}, 0x1235, true, 0, 0, 89, 39},
        {"corner pixels", 65, 65, 0, {{0, 64, 1}, {64, 0, 1}}, 0, true, 0, 0, 64, 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto p = boundsTestPlane(c.w, c.h, c.fill, c.pixels);
        BoundRect out;
        out.set(5, 5, 6, 6, false);  // stale content must not survive
        expectBounds(p->contentBounds(out, c.value), c.valid, c.l, c.t, c.r, c.b);
    }
}

TEST(ContentBounds, UniformFullTileAgainstZeroStaysInsideThePlane) {
    installTreeServices();
    auto p = boundsTestPlane(100, 100, 0, {});
    // The write also fills samples past row and column 99, so taking the tile's own extent as the
    // box would be wrong; the answer has to be clipped to the plane.
    p->writeTile(PixBlk16(0xFFFF), {64, 64}, false);  // the tile reaches 127 both ways
    BoundRect out;
    expectBounds(p->contentBounds(out, 0), true, 64, 64, 99, 99);
}

TEST(ContentBounds, MatchesPixelByPixelOnRandomPlanes) {
    installTreeServices();
    std::mt19937 rng(11);
    for (int round = 0; round < 20; ++round) {
        // Sizes run from 1 to 300, so a plane can be smaller than one tile or span up to five.
        const int32_t w = 1 + static_cast<int32_t>(rng() % 300);
        const int32_t h = 1 + static_cast<int32_t>(rng() % 300);
        const uint16_t base = (round % 3 == 0) ? 0 : (round % 3 == 1 ? 0xFFFF : 0x4000);
        std::vector<SetSample> pixels;
        const int n = static_cast<int>(rng() % 5);
        // Braced values are evaluated left to right, so x, y and v take their draws in that order
        // and the fixed seed repeats the same planes.
        for (int i = 0; i < n; ++i)
            pixels.push_back({static_cast<int32_t>(rng() % w), static_cast<int32_t>(rng() % h),
                              static_cast<uint16_t>(rng())});
        auto p = boundsTestPlane(w, h, base, pixels);
        // Odd rounds ask against the fill, so only set pixels count and none may differ. Even
        // rounds ask against its complement, 0x4000 giving 0xBFFF, so the untouched fill itself
        // differs.
        const uint16_t value = (round % 2) ? base : static_cast<uint16_t>(base ^ 0xFFFF);
        SCOPED_TRACE(testing::Message() << w << "x" << h << " value " << value);
        const BoundRect want = boxByPixels(*p, value);
        BoundRect got;
        // The result is read from the passed object here, while the table tests check the returned
        // box.
        p->contentBounds(got, value);
        if (want.valid())
            expectBounds(got, true, want.left, want.top, want.right, want.bottom);
        else
            expectBounds(got, false, 0, 0, 0, 0);
    }
}

TEST(ContentBounds, MultiPlaneNodesAnswerTheirPlanesContent) {
    installTreeServices();
    struct Colour {
        int32_t plane, x, y;
    };
    struct Case {
        const char* what;
        bool opacityPlane;
        std::vector<Colour> colours;   // set to 0x1234 in the named colour plane
        std::vector<IntPoint> opaque;  // set to 0xFFFF in the opacity plane
        bool valid;
        int32_t l, t, r, b;
    };
    // colour beyond the opaque part is not seen: the opacity plane alone decides
    const std::vector<Case> cases{
        {"opacity decides", true, {{0, 1, 1}, {2, 90, 70}}, {{10, 3}, {15, 8}}, true, 10, 3, 15, 8},
        {"nothing opaque", true, {{0, 1, 1}}, {}, false, 0, 0, 0, 0},
        {"union of colour planes",
         false,
         {{0, 70, 2}, {1, 4, 66}, {2, 80, 9}},
         {},
         true,
         4,
         2,
         80,
         66},
        {"all black", false, {}, {}, false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FBitmapRGB node(100, 80, 0, 16, true);
        if (c.opacityPlane) node.newOpeque(0, 16);
        // In the union case columns 70, 4, 80 and rows 2, 66, 9 come from three planes and give 4
        // to 80 and 2 to 66.
        for (const Colour& px : c.colours)
            node.plane(px.plane)->setPixel({px.x, px.y}, 0x1234, false);
        for (const IntPoint& p : c.opaque) node.opequePlane->setPixel(p, 0xFFFF, false);
        BoundRect out;
        out.set(5, 5, 6, 6, false);
        expectBounds(node.contentBounds(out, 0), c.valid, c.l, c.t, c.r, c.b);
    }
}
