// The blot command and engine: refused sizes, and runs inside a selection (so the margins hold
// real pixels) against a reference written here from the block blend and the threshold test.

#include <gtest/gtest.h>

#include <climits>

#include "filters/filter_factory.h"
#include "filters/filter_makers.h"
#include "filters/third/commands/filter_blot_command.h"
#include "tests/filters/third/third_picture_reference.h"

using third_picture::Pixel;
using third_picture::Planes;

namespace {

// All four bounds are inclusive, which is why width and height are computed with + 1: left 5 and
// right 60 make 56 columns.
struct BlotArea {
    int32_t left, top, right, bottom;
};

// The blot of the area (picture coordinates), every other pixel kept.
Planes blotReference(const Planes& in, const BlotArea& a, int32_t size, int32_t threshold) {
    // Starting from a copy keeps the pixels outside the area and the whole opacity plane, because
    // the loops write channels 0 to 2 only. Reads go through src to the untouched input, so pixels
    // already written can't feed into a later mean.
    Planes out = in;
    const int32_t w = a.right - a.left + 1, h = a.bottom - a.top + 1;
    const float factor = float(threshold) * 0.4f;
    auto src = [&](int c, int32_t x, int32_t y) { return in.at(c, a.left + x, a.top + y); };
    // The weights add up to 256, so the shift by 8 brings the result back to 0..65535. The sums
    // are 64-bit because 256 * 65535 is near the 16-bit sample range squared only in part, but m
    // arrives here as int64_t.
    auto lum = [](int64_t c0, int64_t c1, int64_t c2) {
        return (76 * c0 + 151 * c1 + 29 * c2) >> 8;
    };
    for (int32_t band = 0; band * size < h; ++band) {
        const int32_t top = band * size;
        for (int32_t x0 = 0; x0 < w; x0 += size) {
            const int32_t cl = std::min(x0, w - 1), cr = std::min(x0 + size, w - 1);
            // The right corner is held to the area's last column, but the lower one is not held to
            // its last row. With rows 4 to 37 (h = 34) and size 8, the last band has top 32 and
            // lower 40, which is picture row 44. The picture needs real rows below the area for
            // this.
            const int32_t lower = top + std::min(size, h - 1);
            auto corner = [&](int32_t x, int32_t y) {
                return Pixel{src(0, x, y), src(1, x, y), src(2, x, y), src(3, x, y)};
            };
            const Pixel tl = corner(cl, top), tr = corner(cr, top), bl = corner(cl, lower),
                        br = corner(cr, lower);
            for (int32_t i = 0; i < size && top + i < h; ++i)
                for (int32_t j = x0; j < std::min(x0 + size, w); ++j) {
                    // The fractions divide by the full block size even where the area cuts the
                    // block short. With size 50 and 27 columns, the last column has 26 / 50 =
                    // 0.52, although its right corner is that same column.
                    const Pixel c = third_picture::blendFour(
                        tl, tr, bl, br, float(j - x0) / float(size), float(i) / float(size));
                    int64_t m[3] = {0, 0, 0};
                    // The nine points reach two pixels out, so the area must keep a margin of at
                    // least 2 to each picture edge; at() is given no clamped coordinates here.
                    const int32_t pts[9][2] = {{0, 0},   {-2, 0}, {2, 0},  {0, -2}, {0, 2},
                                               {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
                    for (const auto& p : pts)
                        for (int k = 0; k < 3; ++k) m[k] += src(k, j + p[0], top + i + p[1]);
                    for (auto& v : m) v /= 9;
                    // Threshold 5 gives factor 2, so the source mean shows through only where its
                    // luminance is less than half that of the block colour.
                    const bool through =
                        float(lum(m[0], m[1], m[2])) * factor < float(lum(c[0], c[1], c[2]));
                    for (int k = 0; k < 3; ++k)
                        out.at(k, a.left + j, a.top + top + i) =
                            through ? uint16_t(0.1f * float(c[size_t(k)]) + 0.9f * float(m[k]))
                                    : c[size_t(k)];
                }
        }
    }
    return out;
}

std::vector<uint16_t> blotSelection(int32_t w, int32_t h, const BlotArea& a) {
    std::vector<uint16_t> cover(size_t(w) * size_t(h), 0);
    for (int32_t y = a.top; y <= a.bottom; ++y)
        for (int32_t x = a.left; x <= a.right; ++x)
            cover[size_t(y) * size_t(w) + size_t(x)] = 0xFFFF;
    return cover;
}

}  // namespace

TEST(BlotCommand, RefusesSizesBelowOne) {
    registerFilterCommandMakers();
    EXPECT_TRUE(createFilter(CFilterBlot::kCommandId));
    EXPECT_EQ(CFilterBlot().macroId(), 570);
    EXPECT_EQ(CFilterBlot().paramSize(), 12);
    for (int32_t size : {0, -1, INT32_MIN})
        EXPECT_FALSE(CFilterBlot::apply({{3750, size, 5}})) << size;
    EXPECT_FALSE(CFilterBlot::apply({{3751, 50, 5}}));
    auto engine = CFilterBlot::apply({{3750, INT32_MAX, 3}});
    ASSERT_TRUE(engine);
    EXPECT_EQ(engine->size(), INT32_MAX);
    EXPECT_FLOAT_EQ(engine->thresholdFactor(), 1.2f);
    EXPECT_STREQ(engine->displayName(), "にじむ");
}

TEST(BlotEngine, MatchesTheReferenceInsideASelection) {
    struct Case {
        int32_t size, threshold;
        // Each area leaves at least two pixels around it, and the 110 rows leave room for lower
        // corners that fall below the area.
        BlotArea area;
    } cases[] = {{8, 5, {5, 4, 60, 37}},
                 {3, 1, {3, 3, 40, 30}},
                 {13, 10, {6, 2, 70, 45}},
                 {50, 5, {4, 4, 30, 20}},
                 {1, 7, {2, 2, 20, 15}}};
    const Planes in = third_picture::randomPlanes(80, 110, 21);
    for (const Case& c : cases) {
        const auto cover = blotSelection(in.w, in.h, c.area);
        third_picture::RunOptions options;
        options.selection = &cover;
        auto engine = CFilterBlot::apply({{3750, c.size, c.threshold}});
        const Planes out = third_picture::runFilter(*engine, in, options);
        // Comparing all planes exactly also checks that nothing outside the selection changed.
        EXPECT_EQ(out.p, blotReference(in, c.area, c.size, c.threshold).p) << "size " << c.size;
    }
}
