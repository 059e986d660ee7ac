// The wrapper's segments, poly-polygons, text outlines and whole-tree drawing, recorded.
#include <gtest/gtest.h>

#include <memory>

#include "engine/bitmap/tiles/tile_list.h"
#include "engine/display/wdc/outline_shapes.h"
#include "engine/display/wdc/wdc.h"
#include "engine/tree/root/root_test_support.h"
#include "tests/engine/display/wdc/recording_surface.h"
#include "tests/engine/tree/ops/tree_ops_support.h"

namespace JQ {
namespace {

using Strings = std::vector<std::string>;

// Records the joint poly-polygon forms and text, whose text is 10 x 6 pixels a character.
class ShapeSurface : public testing::RecordingSurface {
  public:
    // Both joint forms are logged as one call carrying all the polygons, so a test sees how the
    // points were grouped and not just which points were drawn.
    void polyPolygon(std::span<const IntPoint> p, std::span<const int32_t> counts,
                     ColorRef) override {
        calls.push_back("polypolygon" + list(p, counts));
    }
    void polyPolyline(std::span<const IntPoint> p, std::span<const int32_t> counts,
                      ColorRef) override {
        calls.push_back("polypolyline" + list(p, counts));
    }
    // The size grows with the text's length and is independent of any zoom: "ab" gives 20 x 6. A
    // size other than that in the log therefore comes from the wrapper's own scaling.
    IntPoint textExtent(std::string_view text) override { return {int32_t(text.size()) * 10, 6}; }
    void invertText(IntPoint at, std::string_view text, int32_t w, int32_t h) override {
        calls.push_back("text " + std::string(text) + " " + std::to_string(at.x) + "," +
                        std::to_string(at.y) + " " + std::to_string(w) + "x" + std::to_string(h));
    }

  private:
    // Writes the per-polygon point counts first, then a colon, then the points in one flat run. "
    // 3 2: ..." means that the first three points belong to one polygon and the next two to
    // another.
    static std::string list(std::span<const IntPoint> p, std::span<const int32_t> counts) {
        std::string s;
        for (int32_t n : counts) s += " " + std::to_string(n);
        s += ":";
        for (const IntPoint& q : p) s += " " + std::to_string(q.x) + "," + std::to_string(q.y);
        return s;
    }
};

TEST(WDCShapes, SegmentsAreTruncatedLines) {
    ShapeSurface s;
    // The negative coordinate tells truncation from rounding down: -1.5 must become -1, where a
    // floor would give -2. Likewise 1.9 must become 1, not the nearer 2.
    const TmpSegment segments[] = {{{1.9f, 2.2f}, {5.5f, -1.5f}}, {{0, 0}, {3, 3}}};
    WDC(s).drawSegments(segments, 0x0000FF);
    EXPECT_EQ(s.calls, (Strings{"move 1,2", "line 5,-1 #0000ff", "move 0,0", "line 3,3 #0000ff"}));
}

TEST(WDCShapes, PolyPolygonRepeatsClosedStartsOnlyWhenOutlined) {
    auto set = std::make_unique<GStrokePolyPolygon>();
    TmpPolygon triangle(1);  // closed
    triangle.add({0, 0});
    triangle.add({4, 0});
    triangle.add({0, 4});
    TmpPolygon open(0);
    open.add({1, 1});
    open.add({2.5f, 1});
    set->polygons.add(triangle);
    set->polygons.add(TmpPolygon(1));  // empty: contributes nothing
    set->polygons.add(open);
    // Copied before the flag is changed, so the outlined and the filled shape hold the same three
    // polygons and differ only in how they are drawn.
    auto filled = std::make_unique<GStrokePolyPolygon>(*set);
    filled->filled = 1;
    auto empty = std::make_unique<GStrokePolyPolygon>();

    Array<GStroke*> shapes;
    shapes.add(set.get());
    shapes.add(filled.get());
    shapes.add(empty.get());
    ShapeSurface s;
    // Each point is multiplied by the zoom and then moved by the origin: (4, 0) becomes 10 + 8, 20
    // + 0 = 18,20, and (2.5, 1) becomes 15,22. The outline must return to its start, so the closed
    // triangle counts 4 points there and 3 when filled. The shape without polygons adds no call,
    // which is why three shapes leave two entries.
    WDC(s).drawShape(shapes, {10, 20}, 2.0f, 0);
    EXPECT_EQ(s.calls, (Strings{
                           "polypolyline 4 2: 10,20 18,20 10,28 10,20 12,22 15,22",
                           "polypolygon 3 2: 10,20 18,20 10,28 12,22 15,22",
                       }));
}

TEST(WDCShapes, TextFollowsTheZoomUnlessAnchored) {
    auto label = std::make_unique<GStrokeString>("ab", TmpPoint{3, 4});
    auto pinned = std::make_unique<GStrokeString>("xyz", TmpPoint{-2, 1});
    // An anchored text zooms only its anchor: 100 + 2 x 5 - 2 = 108 across and 0 + 2 x 5 + 1 = 11
    // down. The plain label zooms its position instead, 100 + 2 x 3 = 106 and 2 x 4 = 8.
    pinned->anchored = 1;
    pinned->dx = 5;
    pinned->dy = 5;
    // A default-constructed string must leave no call behind.
    auto none = std::make_unique<GStrokeString>();
    Array<GStroke*> shapes;
    shapes.add(label.get());
    shapes.add(pinned.get());
    shapes.add(none.get());
    ShapeSurface s;
    WDC(s).drawShape(shapes, {100, 0}, 2.0f, 0x123456);
    EXPECT_EQ(s.calls, (Strings{
                           "text ab 106,8 40x12",   // position and size doubled
                           "text xyz 108,11 30x6",  // own size at 2 x anchor + position
                       }));
}

// A document of one opaque colour layer over part of it.
struct BitmapDoc {
    // Declared before the root, so the fakes are in place while the root is built and outlive it
    // on destruction.
    roottest::NeighbourFakes fakes;
    FBitmapRoot root;
    BitmapDoc(int32_t w, int32_t h, int32_t layerW, int32_t layerH) : root(w, h) {
        root.initDefaults();
        root.appendChild(treeopstest::colorLayer(layerW, layerH, 0xFFFF, 0x8000, 0).release(),
                         false);
    }
};

RgbTiles backgroundOf(uint16_t r, uint16_t g, uint16_t b) {
    RgbTiles t;
    t.reset(r, g, b);
    return t;
}

TEST(WDCBitmapRegion, EqualSizeBlitsAndOtherSizesStretch) {
    BitmapDoc doc(100, 50, 100, 50);
    const RgbTiles back = backgroundOf(0, 0, 0);
    ShapeSurface s;
    WDC dc(s);
    dc.drawBitmapRegion({7, 9}, doc.root, back, 100, 50, false, 0, false, 0);
    dc.drawBitmapRegion({7, 9}, doc.root, back, 200, 100, false, 0, false, 0);
    // The scale is turned into a target size, 100 x 0.5 by 50 x 0.5, and so takes the stretching
    // path.
    dc.drawBitmapScaled({0, 0}, doc.root, back, 0.5f, false, 0, false, 0);
    EXPECT_EQ(s.calls, (Strings{"dib 7,9 100x50", "stretch 7,9 200x100", "stretch 0,0 50x25"}));
    ASSERT_EQ(s.dibs.size(), 3u);
    EXPECT_EQ(s.dibs[0].width, 100);
    EXPECT_EQ(s.dibs[0].height, 50);
}

TEST(WDCBitmapRegion, LayerOverBackgroundAndTransparentTilesShowTheBackground) {
    // The layer covers 70 x 40 of a 150 x 80 document: the second tile column and the second
    // tile row are partly, and the last tile wholly, transparent.
    BitmapDoc doc(150, 80, 70, 40);
    // Three different high bytes, so a swapped channel shows up; these bytes, 12, 34 and 56 in
    // hexadecimal, are what the 8-bit pixels must hold.
    const RgbTiles back = backgroundOf(0x1200, 0x3400, 0x5600);
    ShapeSurface s;
    WDC(s).drawBitmapRegion({0, 0}, doc.root, back, 150, 80, false, 0, false, 0);
    ASSERT_EQ(s.dibs.size(), 1u);
    const testing::ReceivedDib& dib = s.dibs[0];
    ASSERT_EQ(dib.width, 150);
    ASSERT_EQ(dib.height, 80);
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 150; ++x) {
            // Rows are stored bottom up, so picture row 0 is the last one, 79. The step between
            // rows is the stride and not 150 x 3 = 450, since DIB rows are padded to a multiple of
            // four bytes.
            const uint8_t* px = &dib.bits[size_t(79 - y) * size_t(dib.stride) + size_t(x) * 3];
            const bool layer = x < 70 && y < 40;
            // The bytes lie in the order blue, green, red, so the layer's 0xFFFF, 0x8000, 0 is
            // expected as 00, 80, FF.
            const uint8_t want[3] = {uint8_t(layer ? 0x00 : 0x56), uint8_t(layer ? 0x80 : 0x34),
                                     uint8_t(layer ? 0xFF : 0x12)};
            ASSERT_EQ(px[0], want[0]) << x << "," << y;
            ASSERT_EQ(px[1], want[1]) << x << "," << y;
            ASSERT_EQ(px[2], want[2]) << x << "," << y;
        }
}

}  // namespace
}  // namespace JQ
