// The mesh: cord-shaded strands of a uniform grey against the shading written out, black gaps
// also over transparent layers, hole gradation, short last bands, and the record rules.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "filters/third/commands/cfilter_mesh.h"
#include "tests/filters/third/painter_scene.h"

using paintertest::PainterScene;
using paintertest::Rgb16;

namespace {

PainterScene meshGrey(int32_t w, int32_t h, uint16_t grey) {
    PainterScene s(w, h);
    for (auto& c : s.colour) c = {grey, grey, grey};
    return s;
}

// If apply refuses the record the scene comes back unchanged, so a refusal shows up as a picture
// without a mesh and not as a null dereference.
PainterScene meshRun(const PainterScene& scene, int32_t type, int32_t size, int32_t gradation) {
    auto engine = CFilterMesh::apply({{CFilterMesh::kTag, type, size, gradation}});
    return engine ? scene.run(*engine) : scene;
}

}  // namespace

TEST(Mesh, CrossStrandsAreCordShadedGrey) {
    // Grey 30000: value 45.776, cord value 1.3 x that = 59.51, depth 55; a grey's channels are
    // value x 655.35 rounded.
    const double v = std::min(30000 / 65535.0 * 100 * 1.3, 100.0);
    const double depth = std::min(v, 55.0);
    const int32_t w = 6;
    std::set<int32_t> cord;
    for (int32_t k = 0; k < 3 * w; ++k) {
        // The strand is 3 x width = 18 positions long with its middle at 9. The division is done
        // on integers before the conversion to double, which is exact here because the width is
        // even.
        const double mid = 3 * w / 2;
        // The shade is the full value in the middle and falls along a cosine to value minus depth
        // at the end. That is 39000 at k = 9 and 2956 at k = 0, so no strand position reaches 0
        // and a 0 in the picture can only be a gap.
        const double shaded = v - depth * (1 - std::cos(std::fabs(mid - k) / mid * M_PI / 2));
        cord.insert(int32_t(std::max(shaded, 0.0) * 655.35 + 0.5));
    }
    const PainterScene out = meshRun(meshGrey(60, 50, 30000), meshCross, w, 0);
    std::set<int32_t> seen;
    for (size_t i = 0; i < out.colour.size(); ++i) {
        const Rgb16& c = out.colour[i];
        ASSERT_TRUE(c[0] == c[1] && c[1] == c[2]);
        ASSERT_EQ(out.opacity[i], 0xFFFF);
        seen.insert(c[0]);
    }
    ASSERT_TRUE(seen.count(0)) << "gaps stay black";
    seen.erase(0);
    for (const int32_t g : seen) {
        // A difference of 1 is allowed because the engine may round its shading differently from
        // the double arithmetic above.
        const auto near = std::find_if(cord.begin(), cord.end(),
                                       [g](int32_t want) { return std::abs(want - g) <= 1; });
        EXPECT_NE(near, cord.end()) << g;
    }
    // The 18 positions are mirrored around the middle and give 10 distinct greys. At least 4 must
    // turn up, so a strand painted in one flat tone would fail.
    EXPECT_GE(seen.size(), cord.size() / 2 - 1);
    EXPECT_LE(std::abs(*seen.rbegin() - *cord.rbegin()), 1) << "the middle keeps the cord value";
}

TEST(Mesh, TransparentLayersWeaveBlackStrandsOverOpaqueGaps) {
    for (int32_t type = 0; type < 3; ++type) {
        PainterScene scene = PainterScene::random(50, 37, 2);
        // Only the opacity is cleared; the random colours remain underneath, so a gap that took
        // its colour from the layer would not be black.
        for (auto& a : scene.opacity) a = 0;
        const PainterScene out = meshRun(scene, type, 5, 0);
        int32_t strands = 0, gaps = 0;
        for (size_t i = 0; i < out.colour.size(); ++i) {
            // Without gradation the opacity tells the two apart: strands carry the layer's
            // transparency over, gaps are made opaque.
            if (out.opacity[i] == 0) {
                ++strands;
                continue;
            }
            ASSERT_EQ(out.opacity[i], 0xFFFF) << type;
            ASSERT_EQ(out.colour[i], (Rgb16{0, 0, 0})) << type;
            ++gaps;
        }
        // Both kinds must cover a fair part of the 1850 pixels, otherwise an all-gap or all-strand
        // result would pass the checks above.
        EXPECT_GT(strands, 200) << type;
        EXPECT_GT(gaps, 200) << type;
        // With the hole gradation, holes over transparent corners are opaque black too.
        const PainterScene holes = meshRun(scene, type, 5, 1);
        for (size_t i = 0; i < holes.colour.size(); ++i)
            if (holes.opacity[i] != 0) {
                ASSERT_EQ(holes.colour[i], (Rgb16{0, 0, 0}));
            }
    }
}

TEST(Mesh, HoleGradationDarkensThePicture) {
    const PainterScene out = meshRun(meshGrey(40, 40, 50000), meshCross, 4, 1);
    // Equal corners: every hole pixel is 0.4 x 50000.
    int32_t holes = 0;
    // The comparison adds 1 for each pixel that is exactly 20000. At least 200 of the 1600 pixels
    // have to be hole.
    for (const Rgb16& c : out.colour) holes += c[0] == 20000;
    EXPECT_GE(holes, 40 * 40 / 8);
}

TEST(Mesh, ShortLastBandsAndSelections) {
    for (int32_t type = 0; type < 3; ++type)
        for (const int32_t h : {1, 2, 8 * 3 + 1, 8 * 3 + 2}) {
            PainterScene scene = PainterScene::random(30, h, uint32_t(h), 5);
            scene.selectCells(uint32_t(type));
            const PainterScene out = meshRun(scene, type, 4, 1);
            for (int32_t y = 0; y < h; ++y)
                for (int32_t x = 0; x < scene.width; ++x)
                    if (!scene.selected(x, y)) {
                        // Outside the selection the opacity must stay as it was, even where the
                        // weave would have put an opaque gap.
                        ASSERT_EQ(out.alpha(x, y), scene.alpha(x, y));
                    }
        }
}

TEST(Mesh, RecordRules) {
    CFilterMesh command;
    CFilterBase& run = command;
    EXPECT_EQ(run.paramSize(), 16);
    EXPECT_EQ(run.macroId(), 579);
    // A type outside 0..2 is refused outright, whereas size and gradation below are pulled into
    // range and the record is accepted.
    for (const int32_t type : {-1, 3})
        EXPECT_FALSE(CFilterMesh::apply({{CFilterMesh::kTag, type, 10, 0}}));
    // Size 0 is raised to 4, the strand length follows from the held width as 3 x 4 = 12, and the
    // gradation 3 becomes 1.
    auto held = CFilterMesh::apply({{CFilterMesh::kTag, 2, 0, 3}});
    ASSERT_TRUE(held);
    EXPECT_EQ(held->strandWidth, 4);
    EXPECT_EQ(held->strandLength, 12);
    EXPECT_EQ(held->holeGradation, 1);
    EXPECT_EQ(CFilterMesh::apply({{CFilterMesh::kTag, 0, 5000, 0}})->strandWidth, 200);
    // Type and size are valid here, so it is the tag that gets the record refused.
    EXPECT_FALSE(CFilterMesh::apply({{3811, 0, 10, 0}}));
}
