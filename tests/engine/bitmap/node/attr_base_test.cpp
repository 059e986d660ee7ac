// What every path attribute answers unless its class knows better: the bounds of the control
// polygons it is laid along, and no change under a path transform.

#include <gtest/gtest.h>

#include <vector>

#include "engine/bitmap/node/fbitmap_links.h"

namespace {

using JQ::FStroke::Attr;

// An attribute with nothing of its own beyond what a concrete class must name.
class PlainAttr : public Attr {
  public:
    int32_t kind() const override { return 600; }
    void write(JQ::ARCBase& /*arc*/) const override {}
};

TmpPolygon polygonOf(const std::vector<TmpPoint>& points) {
    TmpPolygon polygon;
    for (const TmpPoint& p : points) polygon.add(p);
    return polygon;
}

TEST(AttrBase, PathBoundsUniteThePolygonsBounds) {
    struct Case {
        std::vector<std::vector<TmpPoint>> polygons;
        bool valid;
        float x0, y0, x1, y1;
        const char* why;
    };
    const Case cases[] = {
        {{}, false, 0, 0, 0, 0, "no polygon: the empty rectangle"},
        {{{{5, 7}}}, true, 5, 7, 5, 7, "a single point is a valid rectangle of no size"},
        {{{{10, 20}, {-4, 3}, {6, 30}, {0, 25}}},
         true,
         -4,
         3,
         10,
         30,
         "control points in any order"},
        {{{{0, 0}, {1, 1}}, {{-8, 5}, {-2, 40}}}, true, -8, 0, 1, 40, "two polygons united"},
        {{{}, {{3, -3}, {9, 4}}, {}}, true, 3, -3, 9, 4, "polygons without points add nothing"},
        {{{}, {}}, false, 0, 0, 0, 0, "only empty polygons: the empty rectangle"},
    };
    const PlainAttr attr;
    const Attr& base = attr;
    for (const Case& c : cases) {
        TmpPolyPolygon polygons;
        for (const auto& points : c.polygons) polygons.add(polygonOf(points));
        const FRectF r = base.pathBounds(polygons);
        ASSERT_EQ(r.valid(), c.valid) << c.why;
        EXPECT_FLOAT_EQ(r.x0, c.x0) << c.why;
        EXPECT_FLOAT_EQ(r.y0, c.y0) << c.why;
        EXPECT_FLOAT_EQ(r.x1, c.x1) << c.why;
        EXPECT_FLOAT_EQ(r.y1, c.y1) << c.why;
    }
}

TEST(AttrBase, TransformsLeaveAPlainAttributeAsItIs) {
    const PlainAttr attr;
    const Attr& base = attr;
    const TmpPoint offset{3, 4};
    const TmpPoint centre{50, 50};
    EXPECT_EQ(base.transformed(false, false, 2, 0.5f, 0, nullptr, nullptr), nullptr);
    EXPECT_EQ(base.transformed(true, true, 1, 1, 1.5f, &offset, &centre), nullptr);
}

}  // namespace
