// Text along a path: square glyphs from a fake font, laid along a straight unit, composited run
// by run in their colours over a cleared area. Positions follow from the glyph squares (8 x 8
// above the baseline, advance 10) placed at the path's start.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/bitmap/node/stroke_view.h"
#include "engine/bitmap/runtime/jq_err.h"
#include "engine/bitmap/runtime/jq_global.h"
#include "engine/tree/multi/fbitmap_rgb.h"
#include "engine/tree/scans/tree_services.h"
#include "engine/tree/stroke/path_text.h"

namespace {

using namespace JQ;

// Every glyph is the square (0, -8)-(8, 0) with advance 10.
class SquareFont : public JQGlobal::Env {
  public:
    void createFont(const char* face, int32_t height, bool, int32_t) override {
        faces.emplace_back(face);
        heights.push_back(height);
    }
    // The glyph code is ignored, so both letters have the same shape and only position and colour
    // tell the runs apart. Negative y is above the baseline: on a path at y = 50 the square fills
    // rows 42 to 49. The advance of 10 leaves a gap of two columns after each square.
    void glyphOutline(uint32_t, TmpPolyPolygon& outline, float* advance) override {
        TmpPolygon square(1);
        for (const TmpPoint p : {TmpPoint{0, -8}, TmpPoint{8, -8}, TmpPoint{8, 0}, TmpPoint{0, 0}})
            square.add(p);
        outline.add(square);
        *advance = 10;
    }
    std::vector<std::string> faces;
    std::vector<int32_t> heights;
};

class TwoRuns : public FStroke::AttrString {
  public:
    // The order of the items matters: a colour item applies to the characters after it, so the
    // first run stays black and the second turns red.
    TwoRuns() {
        items_[0].kind = FStroke::TextItem::characters;
        items_[0].codes = first_;
        items_[1].kind = FStroke::TextItem::colour;
        items_[1].red = 0xFFFF;
        items_[2].kind = FStroke::TextItem::characters;
        items_[2].codes = second_;
    }
    FRectF bounds() const override { return FRectF{10, 40, 110, 50, 1}; }
    std::span<const FStroke::TextItem> items() const override { return items_; }
    // Two glyphs of advance 10 make the width of 20; the zeros that end the runs are not counted.
    int32_t measure(float& width, int32_t& glyphs, float& bare) const override {
        width = bare = 20;
        glyphs = 2;
        return glyphs;
    }

  private:
    uint16_t first_[2] = {'A', 0};
    uint16_t second_[2] = {'B', 0};
    FStroke::TextItem items_[3];
};

// One straight Bezier unit from (10, 50) to (110, 50) carrying the text.
class TextPath : public FStroke::Basis {
  public:
    // Keeps every call in order, so a test can check both the value and how often it was passed
    // on.
    void setEditable(bool e) override { editable.push_back(e); }
    int32_t refreshUnits() override { return 0; }
    // The inner control points are not at even thirds, so the curve parameter is not proportional
    // to length: a tenth of the parameter gives x = 19.28, a tenth of the length x = 20. The
    // second glyph is expected at 20, so it has to be placed by length.
    void collectUnits(std::vector<FStroke::UnitEntry>& out) override {
        FStroke::UnitEntry unit;
        for (const TmpPoint p :
             {TmpPoint{10, 50}, TmpPoint{40, 50}, TmpPoint{80, 50}, TmpPoint{110, 50}})
            unit.controlPoints.add(p);
        // Points into this path, so the path has to outlive the units it hands out.
        unit.text = &text;
        out.push_back(std::move(unit));
    }
    TwoRuns text;
    std::vector<bool> editable;
};

// The saved values are member initialisers and so are read before the constructor body installs
// anything. A test should create the fixture first, so that its layers are destroyed before the
// services are put back.
struct PathTextFixture {
    SquareFont font;
    JQGlobal::Env* savedEnv = JQGlobal::environment();
    PathTextServices savedServices = pathTextServices();
    void (*savedSync)(FBitmap&) = FBitmap::services().syncStroke;

    PathTextFixture() {
        installTreeServices();
        installPathText();
        JQGlobal::setEnvironment(&font);
        // Set after the installs, so that nothing they store can replace it. Each call makes a new
        // TextPath, which is what allows the downcast in the tests.
        pathTextServices().newEmptyPath = [] { return static_cast<FStroke::Basis*>(new TextPath); };
    }
    // The body runs before the members are destroyed, so the environment no longer points at the
    // font by the time the font goes.
    ~PathTextFixture() {
        JQGlobal::setEnvironment(savedEnv);
        pathTextServices() = savedServices;
        FBitmap::services().syncStroke = savedSync;
    }
};

// A white 16-bit RGB layer with a full opacity plane.
std::unique_ptr<FBitmap> whiteLayer(int32_t w, int32_t h) {
    auto layer = std::make_unique<FBitmapRGB>(w, h, 0, 16, true);
    PixVec white;
    for (int i = 0; i < 3; ++i) white.add(0xFFFF);
    layer->fill(white, 0);
    std::unique_ptr<FBitmap> opacity(FBitmap::createPlane(w, h, 0, 16, nullptr));
    opacity->fill(PixVec(0xFFFF), 0);
    layer->setOpeque(opacity.release(), false);
    return layer;
}

struct Sample {
    uint16_t r, g, b, opacity;
    friend bool operator==(const Sample&, const Sample&) = default;
};

// Reads opequePlane without a check, so the node needs an opacity plane, as whiteLayer gives it.
Sample sampleAt(FBitmap& node, IntPoint p) {
    PixVec v;
    node.getColor(p, v);
    return {v.get(0), v.get(1), v.get(2), node.opequePlane->getPixel(p)};
}

TEST(PathText, EnsureStrokeGivesOnePathWithItsView) {
    PathTextFixture fixture;
    auto layer = whiteLayer(64, 64);
    // Set before ensureStroke, which passes the flag on to the new path; the recorded list must
    // then hold exactly one true.
    layer->editable = 1;
    ensureStroke(*layer);
    ASSERT_NE(layer->path, nullptr);
    ASSERT_NE(layer->pathView, nullptr);
    FStroke::Basis* path = layer->path;
    // Path, view and node must be linked in a ring: the path lists the view, the view names the
    // node, and the node holds both.
    EXPECT_EQ(path->views.count, 1);
    EXPECT_EQ(path->views.data[0], layer->pathView);
    EXPECT_EQ(layer->pathView->node, layer.get());
    EXPECT_EQ(static_cast<TextPath*>(path)->editable, (std::vector<bool>{true}));
    ensureStroke(*layer);
    EXPECT_EQ(layer->path, path) << "kept";

    // With no maker for paths the call must throw and leave the node without a path. The fixture
    // puts the old services back afterwards.
    pathTextServices().newEmptyPath = nullptr;
    auto bare = whiteLayer(8, 8);
    EXPECT_THROW(ensureStroke(*bare), Err);
    EXPECT_EQ(bare->path, nullptr);
}

TEST(PathText, RunsAreCompositedInTheirColoursOverTheClearedArea) {
    PathTextFixture fixture;
    auto layer = whiteLayer(128, 80);
    ensureStroke(*layer);
    // Needs the view made by ensureStroke. The area grows by one on each side before it is
    // cleared, and it covers both glyphs, at columns 10 to 17 and 20 to 27.
    layer->pathView->dirtyBounds = FRectF{10, 40, 60, 52, 1};
    layer->syncStroke();  // the area cleared is (9, 39)-(61, 53)

    const Sample black{0, 0, 0, 0xFFFF}, red{0xFFFF, 0, 0, 0xFFFF},
        white{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    struct Case {
        IntPoint p;
        Sample want;
        const char* why;
    };
    // The samples sit close to the edges: (10, 42) and (17, 49) are the extreme corners of the
    // first square, column 19 is in the gap before the second, and row 51 is below the squares but
    // still inside the cleared area.
    const Case cases[] = {
        {{13, 45}, black, "the first glyph, before the colour item"},
        {{10, 42}, black, "its top-left corner"},
        {{17, 49}, black, "its bottom-right corner"},
        {{23, 45}, red, "the second glyph, one advance on"},
        {{19, 45}, {0, 0, 0, 0}, "between the glyphs: cleared"},
        {{40, 40}, {0, 0, 0, 0}, "inside the area, no glyph: cleared"},
        {{13, 51}, {0, 0, 0, 0}, "below the baseline: cleared"},
        {{70, 45}, white, "outside the area: untouched"},
        {{5, 45}, white, "before the area"},
    };
    for (const Case& c : cases) EXPECT_EQ(sampleAt(*layer, c.p), c.want) << c.why;
    ASSERT_FALSE(fixture.font.faces.empty());
    // No item of TwoRuns names a face or a height, so these are the values used when the text
    // gives none. The face is compared byte by byte.
    EXPECT_EQ(fixture.font.faces[0], "\x82\x6c\x82\x72 \x96\xbe\x92\xa9");
    EXPECT_EQ(fixture.font.heights[0], 100);

    // Taken once: a second read renders nothing more.
    layer->fill(
        [] {
            // A value that neither the clearing nor the glyphs produce, so any further rendering
            // at (13, 45) would change it.
            PixVec v;
            for (int i = 0; i < 3; ++i) v.add(0x1234);
            return v;
        }(),
        0);
    layer->syncStroke();
    EXPECT_EQ(sampleAt(*layer, {13, 45}).r, 0x1234);
}

}  // namespace
