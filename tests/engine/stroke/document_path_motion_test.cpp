// The document's turns, mirrors, scaling and canvas changes carry its paths: a 300 x 200
// document's path from (20, 20) to (140, 150) lands where the picture's pixels go, undo puts it
// back and redo moves it again. A text layer is drawn again from its moved path instead of being
// turned as pixels under a path that stayed behind. Expected points are worked out by hand from
// where each operation sends a pixel corner.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/bitmap/node/stroke_view.h"
#include "engine/bitmap/runtime/jq_global.h"
#include "engine/storage/storage_services.h"
#include "engine/stroke/path_record.h"
#include "engine/stroke/text/attr_string_body.h"
#include "engine/stroke/text/fat_values.h"
#include "engine/tree/multi/fbitmap_rgb.h"
#include "engine/tree/multi/node_duplicate.h"
#include "engine/tree/root/fbitmap_root.h"
#include "engine/tree/scans/tree_services.h"
#include "engine/tree/stroke/path_text.h"
#include "engine/tree/transform/tree_transforms.h"
#include "path_fixture.h"

namespace {

using namespace path_test;

// Every glyph is the square (0, -8)-(8, 0) with advance 10.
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

// "AB" in red, reaching at most 12 pixels from the segment that holds it.
class GlyphText : public AttrString {
  public:
    FRectF bounds() const override {
        FRectF box{};
        if (!holders || holders->count == 0) return box;
        const auto* s = static_cast<const UnitBez*>((*holders)[0]);
        std::vector<TmpPoint> points;
        for (Pt* p : s->pts) points.push_back(p->position());
        box.boundsOf({points.data(), points.size()});
        return FRectF{box.x0 - 12, box.y0 - 12, box.x1 + 12, box.y1 + 12, 1};
    }
    std::span<const TextItem> items() const override { return items_; }
    int32_t measure(float& width, int32_t& glyphs, float& bare) const override {
        width = bare = 20;
        glyphs = 2;
        return glyphs;
    }

  private:
    static constexpr uint16_t kCodes[3] = {'A', 'B', 0};
    TextItem items_[2] = {{.kind = TextItem::colour, .red = 0xFFFF},
                          {.kind = TextItem::characters, .codes = kCodes}};
};

// A layer's path that hands its segments and their texts to the layer's text renderer.
class TextLayerPath : public Basis {
  public:
    TextLayerPath() : Basis(nullptr, 1) {}
    void collectUnits(std::vector<UnitEntry>& out) override {
        forEach([&out](Base* o) {
            if (o->kind() != kindUnitBez) return;
            auto* s = static_cast<UnitBez*>(o);
            UnitEntry unit;
            for (Pt* p : s->pts) unit.controlPoints.add(p->position());
            unit.text = static_cast<AttrString*>(s->attrs[0]);
            out.push_back(std::move(unit));
        });
    }
};

class DocumentPathMotion : public ::testing::Test {
  protected:
    void SetUp() override {
        installTreeServices();
        installStorageServices();
        installPathRecordReader();
        root = std::make_unique<FBitmapRoot>(300, 200);
        root->appendChild(new FBitmapRGB(300, 200, 0, 8, true), true);
        path = new Basis();
        line = addLine(*path, {20, 20}, {140, 150});
        root->addPath(path);
    }

    // The two anchors of the document path's one segment.
    std::vector<float> anchors() const {
        const TmpPoint a = line->pts[0]->position(), b = line->pts[3]->position();
        return {a.x, a.y, b.x, b.y};
    }

    // A layer of the root's size drawn from its own path: "AB" along (20, 100) - (120, 100).
    FBitmap& addTextLayer() {
        auto* layer = new FBitmapRGB(300, 200, 0, 8, true);
        FBitmap* opacity = FBitmap::createPlane(300, 200, 0, 8, nullptr);
        opacity->fill(PixVec(0), 0);
        layer->setOpeque(opacity, true);
        root->appendChild(layer, true);
        auto* own = new TextLayerPath;
        layer->pathView = new FBitmap::StrokeViewTmp(own, layer);
        layer->path = own;
        UnitBez* s = addSegment(*own, {20, 100}, {53, 100}, {87, 100}, {120, 100});
        auto* text = new GlyphText;
        s->setAttr(text, 0);
        layer->path->insert(text);
        layer->path->markDirty();  // the whole text, as the text tool leaves it
        layer->syncStroke();
        return *layer;
    }

    std::unique_ptr<FBitmapRoot> root;
    Basis* path = nullptr;
    UnitBez* line = nullptr;
};

void expectNear(const std::vector<float>& got, const std::vector<float>& want,
                const std::string& why) {
    ASSERT_EQ(got.size(), want.size()) << why;
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-3) << why << " #" << i;
}

// Bounds of the samples a text layer's opacity covers (left, top, right, bottom; all -1 when
// nothing is covered), after its path has drawn.
std::vector<int32_t> coveredBounds(FBitmap& layer) {
    layer.syncStroke();
    FBitmap& opacity = *layer.opequePlane;
    std::vector<int32_t> box{-1, -1, -1, -1};
    for (int32_t y = 0; y < opacity.height; ++y)
        for (int32_t x = 0; x < opacity.width; ++x) {
            if (opacity.getPixel({x, y}) == 0) continue;
            if (box[0] < 0) box = {x, y, x, y};
            box[0] = std::min(box[0], x), box[1] = std::min(box[1], y);
            box[2] = std::max(box[2], x), box[3] = std::max(box[3], y);
        }
    return box;
}

TEST_F(DocumentPathMotion, EachOperationMovesTheDocumentPathAndUndoPutsItBack) {
    struct Case {
        const char* name;
        std::function<UndoRecord(FBitmapRoot&)> run;
        std::vector<float> want;  // (x, y) of both anchors
        int32_t width, height;
    };
    const std::vector<Case> cases = {
        // A clockwise quarter turn sends (x, y) to (200 - y, x).
        {"right",
         [](FBitmapRoot& r) { return rotateTree90(r, 1, true, true, nullptr); },
         {180, 20, 50, 140},
         200,
         300},
        {"half",
         [](FBitmapRoot& r) { return rotateTree90(r, 2, true, true, nullptr); },
         {280, 180, 160, 50},
         300,
         200},
        // Anticlockwise: (x, y) to (y, 300 - x).
        {"left",
         [](FBitmapRoot& r) { return rotateTree90(r, 3, true, true, nullptr); },
         {20, 280, 150, 160},
         200,
         300},
        {"left right",
         [](FBitmapRoot& r) { return mirrorTree(r, false, true, true, true, nullptr); },
         {280, 20, 160, 150},
         300,
         200},
        {"top bottom",
         [](FBitmapRoot& r) { return mirrorTree(r, true, false, true, true, nullptr); },
         {20, 180, 140, 50},
         300,
         200},
        {"scale",
         [](FBitmapRoot& r) { return scaleTree(r, 2.0f, 0.5f, true, true, nullptr, 0); },
         {40, 10, 280, 75},
         600,
         100},
        {"canvas",
         [](FBitmapRoot& r) {
             return resizeTreeCanvas(r, 400, 300, {50, 30}, true, true, nullptr);
         },
         {70, 50, 190, 180},
         400,
         300},
    };
    for (const Case& c : cases) {
        SetUp();
        UndoRecord undo = c.run(*root);
        ASSERT_TRUE(undo) << c.name;
        EXPECT_EQ(root->width, c.width) << c.name;
        EXPECT_EQ(root->height, c.height) << c.name;
        expectNear(anchors(), c.want, std::string(c.name) + " done");
        undo->apply(true);
        expectNear(anchors(), {20, 20, 140, 150}, std::string(c.name) + " undone");
        EXPECT_EQ(root->width, 300) << c.name;
        undo->apply(true);
        expectNear(anchors(), c.want, std::string(c.name) + " redone");
    }
}

TEST_F(DocumentPathMotion, OperationsThatLeaveThePictureLeaveThePath) {
    ASSERT_TRUE(mirrorTree(*root, false, false, true, true, nullptr));
    ASSERT_TRUE(scaleTree(*root, 1, 1, true, true, nullptr, 0));
    ASSERT_TRUE(resizeTreeCanvas(*root, 300, 200, {0, 0}, true, true, nullptr));
    expectNear(anchors(), {20, 20, 140, 150}, "unchanged");
    EXPECT_EQ(root->width, 300);
}

TEST_F(DocumentPathMotion, APathScaledPastWhatAFileHoldsStaysWithinIt) {
    Basis* far = new Basis();
    UnitBez* s = addLine(*far, {-900000, 10}, {900000, 20});
    root->addPath(far);
    UndoRecord undo = scaleTree(*root, 4.0f, 1.0f, true, true, nullptr, 0);
    ASSERT_TRUE(undo);
    EXPECT_EQ(s->pts[0]->position().x, -1e6f);
    EXPECT_EQ(s->pts[3]->position().x, 1e6f);
    undo->apply(true);
    EXPECT_EQ(s->pts[0]->position().x, -900000.0f);
    EXPECT_EQ(s->pts[3]->position().x, 900000.0f);
}

TEST_F(DocumentPathMotion, ATextLayerIsDrawnAgainFromItsTurnedPath) {
    SquareFont font;
    FBitmap& layer = addTextLayer();
    const std::vector<int32_t> before = coveredBounds(layer);
    // The glyphs stand on the baseline y = 100 from x = 20 on.
    ASSERT_GE(before[0], 15);
    ASSERT_LE(before[2], 60);
    ASSERT_GE(before[1], 80);
    ASSERT_LE(before[3], 101);

    UndoRecord undo = rotateTree90(*root, 1, true, true, nullptr);
    ASSERT_TRUE(undo);
    ASSERT_EQ(layer.width, 200);
    ASSERT_EQ(layer.height, 300);
    // The layer's own path turned with it: (x, y) to (200 - y, x).
    UnitBez* base = nullptr;
    layer.path->forEach([&base](Base* o) {
        if (o->kind() == kindUnitBez) base = static_cast<UnitBez*>(o);
    });
    ASSERT_TRUE(base);
    expectNear({base->pts[0]->position().x, base->pts[0]->position().y, base->pts[3]->position().x,
                base->pts[3]->position().y},
               {100, 20, 100, 120}, "text path");
    // Its pixels are the text drawn along the turned baseline, and only there: the area the
    // text held before the turn (turned as pixels, or drawn again unturned) is empty.
    const std::vector<int32_t> after = coveredBounds(layer);
    ASSERT_GE(after[0], 0) << "the text is drawn";
    EXPECT_GE(after[0], 90);
    EXPECT_LE(after[2], 125);
    EXPECT_GE(after[1], 15);
    EXPECT_LE(after[3], 65);

    undo->apply(true);
    ASSERT_EQ(layer.width, 300);
    EXPECT_EQ(coveredBounds(layer), before);
}

}  // namespace

namespace {

using namespace path_test;

// The text of the layer's path: the one segment's text values.
std::vector<uint16_t> textCodesOf(const Basis& path) {
    std::vector<uint16_t> codes;
    path.forEach([&codes](Base* o) {
        if (o->kind() != kindUnitBez) return;
        const auto* text = dynamic_cast<const AttrStringBody*>(static_cast<UnitBez*>(o)->attrs[0]);
        if (!text) return;
        for (const TextItem& item : text->items())
            if (item.kind == TextItem::characters)
                for (const uint16_t* c = item.codes; c && *c; ++c) codes.push_back(*c);
    });
    return codes;
}

// The CMYK forms need the colour-matching tables, which the program-level tests install.
TEST(DuplicateWithPaths, ATextLayerStaysOneThroughADepthChangeAndTheEditListFollows) {
    installTreeServices();
    installStorageServices();
    installPathRecordReader();
    struct Case {
        int32_t model, bits;
    };
    for (const Case c : {Case{2, 8}, Case{2, 16}}) {
        FBitmapRoot root(64, 48);
        auto* text = new FBitmapRGB(64, 48, 0, 8, true);
        auto* painted = new FBitmapRGB(64, 48, 0, 8, true);
        root.appendChild(text, true);
        root.appendChild(painted, true);
        text->setEditable(false);
        ensureStroke(*text);
        UnitBez* s = addLine(*text->path, {4, 30}, {60, 30});
        auto* body = new AttrStringBody;
        body->append(std::make_unique<FatFontSize>(12));
        body->append(std::make_unique<FatString>(std::vector<uint16_t>{'h', 'i'}));
        s->setAttr(body, 0);
        text->path->insert(body);
        root.addToEditList(painted, false);

        std::unique_ptr<FBitmap> copy(
            duplicateAs(root, nullptr, c.model, c.bits, true, true, true, true));
        ASSERT_TRUE(copy && copy->kind() == kindRoot);
        auto& newRoot = static_cast<FBitmapRoot&>(*copy);
        ASSERT_EQ(newRoot.childCount(), 2);
        FBitmap* textCopy = newRoot.child(0);
        ASSERT_TRUE(textCopy->path) << c.model << "/" << c.bits << ": a text layer keeps its path";
        EXPECT_NE(textCopy->path, text->path);
        EXPECT_EQ(textCodesOf(*textCopy->path), (std::vector<uint16_t>{'h', 'i'}));
        EXPECT_EQ(segmentPointsOf(*textCopy->path), segmentPointsOf(*text->path));
        EXPECT_EQ(textCopy->path->editable, 0) << "locked as its layer is";
        ASSERT_TRUE(textCopy->pathView);
        EXPECT_EQ(textCopy->pathView->node, textCopy);
        EXPECT_EQ(newRoot.child(1)->path, nullptr);
        // The edited layer's copy is edited in the copy.
        ASSERT_EQ(newRoot.editList.count, 1);
        EXPECT_EQ(newRoot.editList[0], newRoot.child(1));
        EXPECT_EQ(root.editList[0], painted);
    }
}

}  // namespace
