// Coverage bitmaps of the drag and polygon forms: size and place from the outline's bounds,
// full samples inside, zeros outside and in a frame's hole.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/pinsel/engine.h"
#include "engine/pinsel/forms/form_oval.h"
#include "engine/pinsel/forms/form_polygon.h"
#include "engine/pinsel/forms/form_rect.h"

#include "tests/engine/pinsel/form_test_support.h"

namespace JQ::Pinsel {
namespace {

TEST(FormCoverage, RectangleFromReversedCorners) {
    Engine engine;
    FormRect form;
    std::unique_ptr<FBitmap> cover;
    const FRectF r = form.coverageBetween(nullptr, engine, {7, 5}, {2, 3}, cover);
    EXPECT_FLOAT_EQ(r.x0, 2);
    EXPECT_FLOAT_EQ(r.y1, 5);
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->offset.x, 2);
    EXPECT_EQ(cover->offset.y, 3);
    // The outline runs along pixel edges: 5 x 2 pixels inside, the last row and column empty.
    EXPECT_EQ(formtest::picture(*cover), "#####.\n#####.\n......\n");
}

TEST(FormCoverage, DegenerateShapes) {
    Engine engine;
    std::unique_ptr<FBitmap> cover;
    FormRect().coverageBetween(nullptr, engine, {4, 4}, {4, 4}, cover);
    ASSERT_NE(cover, nullptr);  // a shape of no area: one empty pixel
    EXPECT_EQ(formtest::picture(*cover), ".\n");
    EXPECT_EQ(cover->offset.x, 4);

    const FRectF none = FormOval().coverageBetween(nullptr, engine, {4, 4}, {4, 4}, cover);
    EXPECT_FALSE(none.valid());
    EXPECT_EQ(cover, nullptr);
}

TEST(FormCoverage, FrameLeavesItsInsideOpen) {
    Engine engine;
    FormRectLine frame;
    frame.lineWidth = 2;
    std::unique_ptr<FBitmap> cover;
    frame.coverageBetween(nullptr, engine, {0, 0}, {6, 6}, cover);
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(formtest::picture(*cover),
              "######.\n"
              "######.\n"
              "##..##.\n"
              "##..##.\n"
              "######.\n"
              "######.\n"
              ".......\n");
}

TEST(FormCoverage, PolygonVerticesOrNothing) {
    Engine engine;
    FormPolygon form;
    std::unique_ptr<FBitmap> sentinel(FBitmap::createPlane(1, 1, 0, 16, nullptr));
    FBitmap* const kept = sentinel.get();
    form.coverage(nullptr, engine, sentinel);
    EXPECT_EQ(sentinel.get(), kept);  // no vertex: the out bitmap is left alone

    for (const TmpPoint p : {TmpPoint{1, 1}, TmpPoint{4, 1}, TmpPoint{4, 3}, TmpPoint{1, 3}})
        form.vertices.add(p);
    std::unique_ptr<FBitmap> cover;
    form.coverage(nullptr, engine, cover);
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->offset.x, 1);
    EXPECT_EQ(cover->offset.y, 1);
    EXPECT_EQ(formtest::picture(*cover), "###.\n###.\n....\n");
}

// A form with two interfaces has one FormBase part: deleting it through either interface frees
// the name once (the sanitizer build checks).
class TwoFaced : public FormRect, public FormBaseSingle {
  public:
    void coverageAt(DocImageState*, Engine&, const TmpPoint&, std::unique_ptr<FBitmap>&) override {}
};

TEST(FormCoverage, CombinedFormsHaveOneBaseAndCheckedCasts) {
    auto* form = new TwoFaced;
    form->set("frame");
    FormBase* base = form;
    EXPECT_NE(formCast<FormBaseDrag>(base), nullptr);
    EXPECT_NE(formCast<FormBaseSingle>(base), nullptr);
    EXPECT_EQ(formCast<FormBasePolygon>(base), nullptr);
    EXPECT_EQ(formCast<FormBasePenDabs>(base), nullptr);
    delete formCast<FormBaseSingle>(base);

    auto* other = new TwoFaced;
    other->set("frame");
    delete static_cast<FormBaseDrag*>(other);
}

}  // namespace
}  // namespace JQ::Pinsel
