/*
 * Checks the engine's readouts, a short row of places that each hold an Info object, and then
 * rectangle union and paint records. Tests put readouts in directly with setInfo, or let
 * setInfoPoint and showPointerInfo derive them from the engine's target, display root and document
 * tree. Results are read back from e.readouts, often through kinds(). Order matters in the
 * expectations, because a new readout replaces a related one in its place and otherwise takes the
 * first vacant place.
 */
#include <gtest/gtest.h>

#include "engine/pinsel/engine_support.h"
#include "engine/pinsel/info.h"
#include "engine/tree/multi/fbitmap_cmyk.h"
#include "engine/tree/root/fbitmap_group.h"

using namespace pinseltest;

namespace {

// Reduces the row to kind numbers so that one comparison covers both occupancy and order. A vacant
// place reports -1 through a real object, so no entry may be null here.
std::vector<int32_t> kinds(Engine& e) {
    std::vector<int32_t> out;
    for (Info* i : e.readouts) out.push_back(i->kind());
    return out;
}

TEST(Readouts, NewSortsTakeFreePlacesAndColoursReplaceEachOther) {
    TestEngine e;
    EXPECT_EQ(kinds(e), (std::vector<int32_t>{-1, -1, -1, -1}));
    e.setInfo(new InfoPoint(1, 2));
    e.setInfo(new InfoRGB(1, 2, 3));
    EXPECT_EQ(kinds(e), (std::vector<int32_t>{4, 1, -1, -1}));
    // The inks replace the RGB readout where it stands, so place 1 goes from kind 1 to 2 and the
    // point keeps place 0.
    e.setInfo(new InfoCMYK(1, 2, 3, 4));
    e.setInfo(new InfoPoint(5, 6));
    EXPECT_EQ(kinds(e), (std::vector<int32_t>{4, 2, -1, -1}));
    EXPECT_EQ(static_cast<InfoPoint*>(e.readouts[0])->x, 5);
    e.setInfo(new InfoPoint1(0, 0));
    e.setInfo(new InfoPoint2(0, 0));
    e.setInfo(new InfoDist(0, 0));  // a fifth sort is dropped (the sanitizer checks the delete)
    EXPECT_EQ(kinds(e), (std::vector<int32_t>{4, 2, 5, 6}));
    EXPECT_EQ(e.clearInfo(), 4);
    EXPECT_EQ(kinds(e), (std::vector<int32_t>{-1, -1, -1, -1}));
}

TEST(Readouts, LabelsAndKindsOfTheFamily) {
    struct Row {
        std::unique_ptr<Info> info;
        int32_t kind;
        const char* label;
    };
    Row rows[] = {
        {std::make_unique<InfoGray>(1), 3, "階調"},
        {std::make_unique<InfoSize>(1, 1), 8, "ｻｲｽﾞ"},
        {std::make_unique<InfoSizeSrc>(1, 1), 9, "元ｻｲｽﾞ"},
        {std::make_unique<InfoSizeDst>(1, 1), 10, "現ｻｲｽﾞ"},
        {std::make_unique<InfoRate>(1, 1), 11, "倍率"},
        {std::make_unique<InfoDegree>(45.5f), 12, "角度"},
        {std::make_unique<InfoMove>(1, 1), 13, "移動量"},
        {std::make_unique<InfoLength>(1), 14, "長さ"},
        {std::make_unique<InfoR>(1), 15, "半径"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(r.info->kind(), r.kind);
        EXPECT_STREQ(r.info->label(), r.label);
        EXPECT_TRUE(r.info->replaces(r.kind));
        // No row has kind 4, so the probe is 4 each time: these readouts must leave a point alone.
        // The 5 would serve a row that is itself of kind 4.
        EXPECT_FALSE(r.info->replaces(r.kind == 4 ? 5 : 4));
    }
    // A vacant place has a null label, not an empty string, so code that prints labels must test
    // for it.
    EXPECT_EQ(InfoEmpty().label(), nullptr);
}

TEST(Readouts, PointsOfARedirectedFloatShowLayerCoordinates) {
    Doc doc(64, 64);
    auto* f = new FBitmapRGB(8, 8, 0, 16, true);
    f->offset = {10, 20};
    doc.layer->appendChild(f, false);
    TestEngine e;
    doc.aim(e);
    // The saved target marks the float as standing in for the layer, which is what makes
    // setInfoPoint add the float's offset: 3 + 10 = 13 and 4 + 20 = 24.
    e.savedTarget = doc.layer;
    e.target = f;
    e.setInfoPoint(3, 4, 5);
    e.setInfoPoint(3, 4, 7);  // not a point kind: nothing
    // The third argument chose the readout: 5 is the kind of InfoPoint1. The checked cast and the
    // assertion guard the reads below.
    auto* p = dynamic_cast<InfoPoint1*>(e.readouts[0]);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->x, 13);
    EXPECT_EQ(p->y, 24);
    EXPECT_EQ(e.readouts[1]->kind(), -1);
}

TEST(Readouts, PointerInfoShowsColourPositionAndTheEditedLayersSize) {
    Doc doc(64, 64, FColor16(0x1111, 0x2222, 0x3333, 0xFFFF));
    // The two 10 by 10 layers at (0, 0) and (20, 5) together span 0 to 30 across and 0 to 15 down,
    // which gives the 30 by 15 expected below. That is the size of their union, not of either
    // layer.
    for (IntPoint at : {IntPoint{0, 0}, IntPoint{20, 5}}) {
        auto* f = new FBitmapRGB(10, 10, 0, 16, true);
        f->offset = at;
        doc.root->appendChild(f, false);
        doc.root->addToEditList(f, false);
    }
    TestEngine e;
    e.target = doc.layer;
    e.displayRoot = doc.layer;
    e.showPointerInfo(40, 41);
    EXPECT_EQ(kinds(e), (std::vector<int32_t>{1, 4, 8, -1}));
    auto* rgb = static_cast<InfoRGB*>(e.readouts[0]);
    EXPECT_EQ(rgb->red, 0x1111);
    EXPECT_EQ(rgb->blue, 0x3333);
    auto* size = static_cast<InfoSize*>(e.readouts[2]);
    EXPECT_EQ(size->x, 30);
    EXPECT_EQ(size->y, 15);

    // A visible selection with nothing selected hides the size even with edited layers.
    doc.root->appendPlane();
    // The plane takes over the coverage bitmap, hence the release().
    doc.root->replacePlane(0, coverage(64, 64, 0).release());
    e.showPointerInfo(70, 1);  // outside the image: no colour either
    // The point moves from place 1 to place 0, which shows that the row is cleared before each
    // pointer update and that no stale colour or size stays behind.
    EXPECT_EQ(kinds(e), (std::vector<int32_t>{4, -1, -1, -1}));
}

TEST(Readouts, TheColourOfARootIsItsCompositeAsTheViewShowsIt) {
    // A document's layers sit in a group under the root; neither has pixels of its own.
    Doc doc(64, 64, FColor16(0x1111, 0x2222, 0x3333, 0xFFFF));
    auto* data = new FBitmapGroup(64, 64, 0);
    doc.root->appendChild(data, false);
    auto* top = new FBitmapRGB(8, 8, 0, 16, true);
    top->offset = {16, 16};
    top->fill(PixVec(FColor16(0xAAAA, 0xBBBB, 0xCCCC, 0xFFFF)), 0);
    data->appendChild(top, false);
    TestEngine e;
    doc.aim(e);
    // The top layer covers 16 to 23 both ways, so (20, 21) hits it, while (2, 40) below misses it
    // and falls through to the document's layer.
    e.showPointerInfo(20, 21);
    auto* rgb = dynamic_cast<InfoRGB*>(e.readouts[0]);
    ASSERT_NE(rgb, nullptr);
    EXPECT_EQ(std::vector<int>({rgb->red, rgb->green, rgb->blue}),
              std::vector<int>({0xAAAA, 0xBBBB, 0xCCCC}))
        << "the top layer inside the group";
    e.showPointerInfo(2, 40);
    rgb = dynamic_cast<InfoRGB*>(e.readouts[0]);
    ASSERT_NE(rgb, nullptr);
    EXPECT_EQ(std::vector<int>({rgb->red, rgb->green, rgb->blue}),
              std::vector<int>({0x1111, 0x2222, 0x3333}))
        << "the layer below, outside the top one";

    // A root over ink planes gives the inks.
    FBitmapRoot inks(16, 16);
    FBitmapCMYK* layer = FBitmapCMYK::withPlanes(16, 16, 0, 16);
    PixVec ink;
    // One value per plane, in the order cyan, magenta, yellow, black that the check below reads.
    for (uint16_t v : {0x1000, 0x2000, 0x3000, 0x4000}) ink.add(v);
    layer->fill(ink, 0);
    inks.appendChild(layer, false);
    e.target = layer;
    e.displayRoot = &inks;
    e.showPointerInfo(5, 5);
    auto* cmyk = dynamic_cast<InfoCMYK*>(e.readouts[0]);
    ASSERT_NE(cmyk, nullptr);
    EXPECT_EQ(std::vector<int>({cmyk->cyan, cmyk->magenta, cmyk->yellow, cmyk->black}),
              std::vector<int>({0x1000, 0x2000, 0x3000, 0x4000}));
    // The local root is destroyed before the engine, which was declared earlier, so the engine
    // must drop its pointers into that tree first.
    e.target = nullptr;
    e.displayRoot = nullptr;
}

TEST(BoundRectUnite, CopiesIntoInvalidAndOrdersTheOtherOnly) {
    auto rect = [](int32_t l, int32_t t, int32_t r, int32_t b) {
        BoundRect x;
        x.set(l, t, r, b, false);
        return x;
    };
    BoundRect invalid;
    BoundRect a = rect(5, 5, 10, 10);
    // Uniting with an invalid rectangle changes nothing.
    a.unite(invalid);
    EXPECT_EQ(a, rect(5, 5, 10, 10));
    BoundRect b;
    b.unite(rect(9, 8, 1, 2));
    EXPECT_EQ(b, rect(9, 8, 1, 2)) << "copied as it stands, corners unordered";
    BoundRect c = rect(5, 5, 10, 10);
    // The other rectangle is ordered to (12, 3, 20, 4) before the union. Taken as it stands, its
    // right side of 12 would give 12 instead of 20.
    c.unite(rect(20, 3, 12, 4));
    EXPECT_EQ(c, rect(5, 3, 20, 10));
}

TEST(Paints, CopiesAndTellsTheCommandEvenForItsOwnRecord) {
    struct PaintCmd : Cmd {
        int32_t main = 0, sub = 0;
        void paintChanged(Engine&) override { ++main; }
        void subPaintChanged(Engine&) override { ++sub; }
    } cmd;
    TestEngine e;
    e.setCommand(&cmd, 0);
    Paint p;
    p.color[0] = 7;
    p.mode = 3;
    p.patternName.set("grain");
    e.setPaint(p);
    EXPECT_EQ(e.paint.color[0], 7);
    EXPECT_EQ(e.paint.mode, 3);
    EXPECT_STREQ(e.paint.patternName.c_str(), "grain");
    // Source and destination are the same record here, so the copy must not release the pattern
    // name before reading it. The command is still told, which makes the main count 2.
    e.setPaint(e.paint);
    EXPECT_STREQ(e.paint.patternName.c_str(), "grain");
    e.setSubPaint(p);
    EXPECT_EQ(cmd.main, 2);
    EXPECT_EQ(cmd.sub, 1);
}

}  // namespace
