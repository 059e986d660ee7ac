// A text layer's own path, as the program makes it, draws its text into the layer: the path
// hands out each chain with its control points and text, the text knows the area it covers, and
// a moved chain is drawn again where it went and cleared where it was. Glyphs are squares from a
// fake font (8 x 8 above the baseline, advance 10), so their pixels follow from the segment.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/bitmap/node/stroke_view.h"
#include "engine/bitmap/runtime/jq_global.h"
#include "engine/stroke/path_record.h"
#include "engine/stroke/text/attr_string_body.h"
#include "engine/stroke/text/fat_values.h"
#include "engine/tree/multi/fbitmap_rgb.h"
#include "engine/tree/scans/tree_services.h"
#include "engine/tree/stroke/path_text.h"
#include "tests/engine/stroke/path_fixture.h"

namespace {

using namespace path_test;

class SquareFont : public JQGlobal::Env {
  public:
    SquareFont() : saved_(JQGlobal::environment()) { JQGlobal::setEnvironment(this); }
    ~SquareFont() override { JQGlobal::setEnvironment(saved_); }
    SquareFont(const SquareFont&) = delete;
    SquareFont& operator=(const SquareFont&) = delete;
    void createFont(const char*, int32_t, bool, int32_t) override {}
    void glyphOutline(uint32_t, TmpPolyPolygon& outline, float* advance) override {
        TmpPolygon square(1);
        for (const TmpPoint p : {TmpPoint{0, -8}, TmpPoint{8, -8}, TmpPoint{8, 0}, TmpPoint{0, 0}})
            square.add(p);
        outline.add(square);
        if (advance) *advance = 10;
    }

  private:
    JQGlobal::Env* saved_;
};

AttrStringBody* textAB() {
    auto* text = new AttrStringBody;
    text->append(std::make_unique<FatString>(std::vector<uint16_t>{'A', 'B'}));
    return text;
}

class TextLayerPath : public ::testing::Test {
  protected:
    void SetUp() override {
        installTreeServices();
        FStroke::installPathRecordReader();
        layer = std::make_unique<FBitmapRGB>(200, 100, 0, 8, true);
        FBitmap* opacity = FBitmap::createPlane(200, 100, 0, 8, nullptr);
        opacity->fill(PixVec(0), 0);
        layer->setOpeque(opacity, true);
        ensureStroke(*layer);
    }

    // Whether the layer covers the pixel, read as the tree reads it (the text drawn first).
    bool covered(int32_t x, int32_t y) {
        layer->syncStroke();
        return layer->opequePlane->getPixel({x, y}) != 0;
    }

    // The glyph squares of "AB" standing on the baseline y from x: [x, x + 8] and
    // [x + 10, x + 18], rows y - 8 to y; each is checked inside and just outside.
    void expectAB(int32_t x, int32_t y, const char* why) {
        for (const int32_t left : {x, x + 10}) {
            EXPECT_TRUE(covered(left + 4, y - 4)) << why << " inside the glyph at " << left;
            EXPECT_FALSE(covered(left + 4, y - 11)) << why << " above the glyph at " << left;
        }
        EXPECT_FALSE(covered(x + 30, y - 4)) << why << " after the text";
    }

    SquareFont font;
    std::unique_ptr<FBitmap> layer;
};

TEST_F(TextLayerPath, TheLayersPathHandsOutEachChainWithItsControlPointsAndText) {
    Basis& path = *layer->path;
    UnitBez* first = addLine(path, {20, 50}, {60, 50});
    addLine(path, {60, 50}, {100, 50}, first);
    AttrStringBody* text = textAB();
    EXPECT_FALSE(text->bounds().valid()) << "held by no segment, the text covers nothing";
    first->setAttr(text, 0);
    path.insert(text);
    UnitBez* ring = addLine(path, {10, 10}, {30, 10});
    UnitBez* back = addLine(path, {30, 10}, {10, 10}, ring);
    back->chainNext = ring;
    ring->chainPrev = back;

    std::vector<UnitEntry> units;
    path.collectUnits(units);
    ASSERT_EQ(units.size(), 2u);
    EXPECT_EQ(units[0].controlPoints.count, 7) << "two segments: 3 * 2 + 1 points";
    EXPECT_EQ(units[0].controlPoints.closed, 0);
    EXPECT_EQ(units[0].text, text);
    EXPECT_EQ(units[0].polygons.count, 2) << "one flattened polygon per segment";
    EXPECT_EQ(units[1].controlPoints.closed, 1) << "the ring";
    EXPECT_EQ(units[1].text, nullptr);

    // The glyphs' area (20, 42) - (38, 50) lies within what the text says it covers.
    const FRectF area = text->bounds();
    ASSERT_TRUE(area.valid());
    FRectF ordered;
    ordered.assign(area, true);
    EXPECT_LE(ordered.x0, 20);
    EXPECT_LE(ordered.y0, 42);
    EXPECT_GE(ordered.x1, 38);
    EXPECT_GE(ordered.y1, 50);
}

TEST_F(TextLayerPath, TheTextIsDrawnAndDrawnAgainWhereItsChainMoves) {
    Basis& path = *layer->path;
    // As the path-text tool builds it: the text is attached, then the segment inserted.
    AttrStringBody* text = textAB();
    Pt* points[4] = {new Pt({20, 50}), new Pt({20, 50}), new Pt({120, 50}), new Pt({120, 50})};
    for (Pt* p : points) path.insert(p);
    auto* segment = new UnitBez(points[0], points[1], points[2], points[3]);
    segment->setAttr(text, 0);
    path.insert(text);
    path.insert(segment);
    expectAB(20, 50, "placed");

    const TmpPoint down{0, 30};
    delete path.transform(false, false, false, 1, 1, 0, &down, nullptr, true, true);
    expectAB(20, 80, "moved down");
    EXPECT_FALSE(covered(24, 46)) << "cleared where it was";

    // Attached to a segment that held no text, the text appears there.
    UnitBez* plain = addLine(path, {100, 30}, {180, 30});
    EXPECT_FALSE(covered(104, 26));
    plain->setAttr(textAB(), 0);
    path.insert(plain->attrs[0]);
    expectAB(100, 30, "attached later");
}

}  // namespace
