// Mask operations: outlines (both paths), grow, shrink and border against brute-force
// references, colour range, matte removal and histograms.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "engine/bitmap/values/pix_vec.h"
#include "engine/storage/region/color_range_mask.h"
#include "engine/storage/region/grow_mask.h"
#include "engine/storage/region/histogram.h"
#include "engine/storage/region/outline_mask.h"
#include "engine/storage/region/region_reference.h"
#include "engine/storage/region/remove_matte.h"
#include "engine/storage/storage_test_support.h"
#include "engine/tree/multi/fbitmap_cmyk.h"
#include "engine/tree/root/fbitmap_group.h"
#include "engine/tree/scans/tree_services.h"

namespace region_test {

using JQ::FBitmap;
using regionref::Grid;
using storagetest::Samples;
using Points = std::vector<std::pair<int32_t, int32_t>>;

// Turns each 1 into 0xFFFF and each 0 into 0, so a mask holds only the two extreme values,
// whatever depth is asked for.
std::unique_ptr<FBitmap> maskOf(const Grid& g, int32_t bits = 16) {
    Samples s;
    for (uint8_t b : g.v) s.push_back(b ? 0xFFFF : 0);
    return storagetest::planeOf(g.w, g.h, s, bits);
}

// The inverse of maskOf: a sample counts as set from 0x8000 up, which lets results of different
// depths be compared with the same 0/1 grids.
Grid gridOf(FBitmap& p) {
    Grid g{p.width, p.height, {}};
    for (uint16_t v : storagetest::samplesOf(p)) g.v.push_back(v >= 0x8000 ? 1 : 0);
    return g;
}

// Sets the samples below 0x9000, a little over half of the 16-bit range, so set and unset pixels
// are mixed closely and edges turn up all over the grid.
Grid noiseGrid(int32_t w, int32_t h, uint32_t seed) {
    Grid g{w, h, {}};
    for (uint16_t v : storagetest::noise(size_t(w) * size_t(h), seed)) g.v.push_back(v < 0x9000);
    return g;
}

// Orders by row and then by column, the order in which the references scan their grids. Points are
// compared as whole vectors, so without this a correct set listed in another order would fail.
Points sorted(const JQ::Array<IntPoint>& a) {
    Points out;
    for (int32_t i = 0; i < a.count; ++i) out.emplace_back(a[i].x, a[i].y);
    std::sort(out.begin(), out.end(), [](auto l, auto r) {
        return std::pair(l.second, l.first) < std::pair(r.second, r.first);
    });
    return out;
}

// Whether a codes array is passed decides which path listOutlinePoints takes, so withCodes lets a
// test run both on the same mask. When codes are asked for, there must be one for each point,
// since callers pair them by index.
Points outline(FBitmap& p, bool inverted, int32_t connectivity, bool withCodes) {
    JQ::Array<IntPoint> points;
    JQ::Array<uint8_t> codes;
    JQ::listOutlinePoints(p, points, 1, inverted, connectivity, withCodes ? &codes : nullptr);
    if (withCodes) {
        EXPECT_EQ(codes.count, points.count);
    }
    return sorted(points);
}

// In the full 5 x 4 mask only the outer ring touches the outside: 20 pixels less the inner 3 x 2
// leaves 14, with either connectivity. Inverted, the full mask has no unset pixel to list, and the
// outside itself yields no points.
TEST(OutlinePoints, EmptyFullAndInverted) {
    auto empty = maskOf({5, 4, std::vector<uint8_t>(20, 0)});
    EXPECT_TRUE(outline(*empty, false, 4, false).empty());
    EXPECT_TRUE(outline(*empty, false, 8, true).empty());
    const Grid fullGrid{5, 4, std::vector<uint8_t>(20, 1)};
    auto full = maskOf(fullGrid);
    EXPECT_EQ(outline(*full, false, 4, false), regionref::outline4(fullGrid));
    EXPECT_EQ(outline(*full, false, 4, false).size(), 14u);
    EXPECT_EQ(outline(*full, false, 8, true).size(), 14u);
    EXPECT_TRUE(outline(*full, true, 4, false).empty());
}

TEST(OutlinePoints, BothPathsMatchTheReferenceAcrossTiles) {
    for (auto [w, h] : {std::pair{130, 70}, {64, 64}, {3, 200}}) {
        const Grid g = noiseGrid(w, h, uint32_t(w * h));
        auto p = maskOf(g);
        const Points want = regionref::outline4(g);
        EXPECT_EQ(outline(*p, false, 4, false), want) << w << "x" << h;  // 1-bit rows
        EXPECT_EQ(outline(*p, false, 4, true), want) << w << "x" << h;   // pixel walk
        // Inverted: the unset pixels next to a set one; the outside counts as unset.
        Grid inv = g;
        // The flipped grid marks the pixels that are unset in the mask, so the scan below can look
        // for them as its own set pixels.
        for (auto& b : inv.v) b = !b;
        Points invWant;
        // The bounds tests keep the outside from counting as a neighbour. Grid::at returns 0
        // there, which in the flipped grid would read as a set mask pixel and wrongly list the
        // unset pixels along the rim.
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x)
                if (inv.at(x, y) &&
                    ((x > 0 && !inv.at(x - 1, y)) || (x + 1 < w && !inv.at(x + 1, y)) ||
                     (y > 0 && !inv.at(x, y - 1)) || (y + 1 < h && !inv.at(x, y + 1))))
                    invWant.emplace_back(x, y);
        EXPECT_EQ(outline(*p, true, 4, false), invWant) << w << "x" << h;
    }
}

TEST(OutlinePoints, EightConnectivityAndCodes) {
    // A 3 x 3 block at (1, 1) without its corner (3, 3).
    Grid g{6, 6, std::vector<uint8_t>(36, 0)};
    for (int32_t y = 1; y <= 3; ++y)
        for (int32_t x = 1; x <= 3; ++x) g.v[size_t(y * 6 + x)] = !(x == 3 && y == 3);
    auto p = maskOf(g);
    const Points four = outline(*p, false, 4, true);
    const Points eight = outline(*p, false, 8, true);
    // All four direct neighbours of (2, 2) are set, and only the diagonal one at (3, 3) is
    // missing. It is therefore an outline point with eight neighbours but not with four.
    EXPECT_EQ(std::count(four.begin(), four.end(), std::pair{2, 2}), 0);
    EXPECT_EQ(std::count(eight.begin(), eight.end(), std::pair{2, 2}), 1);  // inner corner

    JQ::Array<IntPoint> points;
    JQ::Array<uint8_t> codes;
    JQ::listOutlinePoints(*p, points, 1, false, 8, &codes);
    struct Want {
        int32_t x, y;
        uint8_t code;
    };
    // Bits: 0 up, 1 left, 2 right, 3 down, 4 up-left, 5 down-left, 6 up-right, 7 down-right.
    const Want wants[] = {
        {2, 2, 0x80}, {2, 3, 0x04 | 0x08 | 0x20 | 0x80}, {1, 1, 0x01 | 0x02 | 0x10 | 0x20 | 0x40}};
    // Looks each point up by its coordinates, so the test does not depend on the order of the
    // list. The codes are read at the same index, which is why the points are not sorted here.
    for (const Want& want : wants) {
        bool found = false;
        for (int32_t i = 0; i < points.count; ++i) {
            if (points[i].x != want.x || points[i].y != want.y) continue;
            found = true;
            EXPECT_EQ(codes[i], want.code) << want.x << "," << want.y;
        }
        // Without this check a point missing from the list would pass unnoticed, as its code would
        // never be compared.
        EXPECT_TRUE(found) << want.x << "," << want.y;
    }
}

TEST(EdgePoints, OuterAndInnerEdgesMatchABruteForceReference) {
    // The reference asks each sample's neighbours directly; the outside counts as uncovered.
    auto reference = [](const Grid& g, bool outer, int32_t neighbours) {
        Points out;
        for (int32_t y = 0; y < g.h; ++y)
            for (int32_t x = 0; x < g.w; ++x) {
                // Outer edges are unset samples that touch a set one, and inner edges are set
                // samples that touch an unset one. Samples of the wrong kind are skipped here.
                if (bool(g.at(x, y)) == outer) continue;
                bool edge = false;
                for (int32_t dy = -1; dy <= 1; ++dy)
                    for (int32_t dx = -1; dx <= 1; ++dx) {
                        const bool diagonal = dx != 0 && dy != 0;
                        // Diagonals count only for outer edges with eight neighbours. Inner edges
                        // use the four direct neighbours in both cases, so the expected inner list
                        // is the same for 4 and 8.
                        if ((dx == 0 && dy == 0) || (diagonal && (!outer || neighbours == 4)))
                            continue;
                        // Samples beyond the grid read as 0. A set sample on the rim is thus an
                        // inner edge, while the outside never turns an unset sample into an outer
                        // one.
                        const bool covered = g.at(x + dx, y + dy) != 0;
                        edge = edge || (outer ? covered : !covered);
                    }
                if (edge) out.emplace_back(x, y);
            }
        return out;
    };
    Grid notch{6, 6, std::vector<uint8_t>(36, 0)};  // a 3 x 3 block without its corner (3, 3)
    for (int32_t y = 1; y <= 3; ++y)
        for (int32_t x = 1; x <= 3; ++x) notch.v[size_t(y * 6 + x)] = !(x == 3 && y == 3);
    const Grid grids[] = {notch, noiseGrid(130, 70, 5), noiseGrid(3, 200, 6)};
    for (const Grid& g : grids) {
        auto p = maskOf(g, 1);
        for (const bool outer : {true, false})
            for (const int32_t neighbours : {4, 8}) {
                JQ::Array<IntPoint> points;
                JQ::edgePoints(*p, points, 1, outer, neighbours);
                EXPECT_EQ(sorted(points), reference(g, outer, neighbours))
                    << g.w << "x" << g.h << (outer ? " outer " : " inner ") << neighbours;
            }
    }
    // Counted on the notch: 3 above, 3 left, 2 right, 2 below and the notch itself; the
    // diagonals add (0, 0), (4, 0), (0, 4), (4, 3) and (3, 4).
    JQ::Array<IntPoint> four, eight;
    // The temporary mask lives until the end of the statement, long enough for the call to fill
    // the list. The points hold plain coordinates and do not refer to it.
    JQ::edgePoints(*maskOf(notch, 1), four, 1, true, 4);
    JQ::edgePoints(*maskOf(notch, 1), eight, 1, true, 8);
    EXPECT_EQ(four.count, 11);
    EXPECT_EQ(eight.count, 16);
}

// The flag selects the source: false outlines the plane itself, true outlines its opacity plane.
// The result is a new bitmap that the caller owns, or null when there is nothing to outline from.
TEST(Create1BitMask, HoldsTheOutlineOfThePlaneOrItsOpacity) {
    const Grid g = noiseGrid(100, 70, 5);
    auto p = maskOf(g);
    std::unique_ptr<FBitmap> m(JQ::create1BitMask(*p, false, 1));
    ASSERT_TRUE(m);
    EXPECT_EQ(m->kind(), JQ::kind1Bit);
    // The expected mask holds just the outline pixels, not the filled shape, so interior pixels of
    // the noise must come out as 0.
    Grid want{100, 70, std::vector<uint8_t>(7000, 0)};
    for (auto [x, y] : regionref::outline4(g)) want.v[size_t(y * 100 + x)] = 1;
    EXPECT_EQ(gridOf(*m), want);

    // The layer's own samples are all equal, so the noisy outline expected further down can only
    // have come from the opacity plane.
    auto layer = storagetest::planeOf(100, 70, Samples(7000, 123));
    EXPECT_EQ(JQ::create1BitMask(*layer, true, 1), nullptr);  // no opacity plane
    // release() gives up the test's ownership as the plane is handed to the layer.
    layer->setOpeque(maskOf(g).release(), false);
    std::unique_ptr<FBitmap> fromOpacity(JQ::create1BitMask(*layer, true, 1));
    ASSERT_TRUE(fromOpacity);
    EXPECT_EQ(gridOf(*fromOpacity), want);
    // A group is refused with null even though the flag asks for the plane rather than the
    // opacity.
    JQ::FBitmapGroup group(4, 4, 0);
    EXPECT_EQ(JQ::create1BitMask(group, false, 1), nullptr);
}

// One call of growMask: the start mask, the number of steps and their direction. The text is
// printed when a case fails.
struct GrowCase {
    Grid mask;
    int32_t pixels;
    bool shrink;
    const char* why;
};

// One pixel of value set in a field of value rest. Calling it with 1 and 0 gives a lone dot, and
// with 0 and 1 a one-pixel hole in a full mask.
Grid dot(int32_t w, int32_t h, int32_t x, int32_t y, uint8_t set, uint8_t rest) {
    Grid g{w, h, std::vector<uint8_t>(size_t(w * h), rest)};
    g.v[size_t(y * w + x)] = set;
    return g;
}

// The outside counts as unselected, so shrinking eats in from the rim: a full 5 x 4 mask keeps
// only its inner 3 x 2 after one step.
TEST(GrowMask, StepsMatchTheReference) {
    const GrowCase cases[] = {
        {{5, 4, std::vector<uint8_t>(20, 1)}, 1, true, "shrinking a full mask clears its ring"},
        {dot(5, 5, 2, 2, 0, 1), 1, true, "shrinking keeps a one-pixel hole (and widens it)"},
        {dot(5, 5, 2, 2, 1, 0), 1, false, "growing keeps an isolated pixel and adds its four"},
        {dot(4, 3, 0, 0, 1, 0), 1, false, "growing at the edge stays inside"},
        {dot(7, 7, 3, 3, 1, 0), 3, false, "three steps make a diamond"},
        {noiseGrid(140, 75, 11), 2, false, "noise across tiles, growing"},
        {noiseGrid(140, 75, 12), 2, true, "noise across tiles, shrinking"},
        {{70, 70, std::vector<uint8_t>(4900, 1)}, 1, true, "uniform tiles"},
    };
    for (const GrowCase& c : cases) {
        // Each case runs at three depths, and the result must keep the kind of its input. The
        // expected grid is the same for all three because the masks hold only the two extremes.
        for (int32_t bits : {16, 8, 1}) {
            auto m = maskOf(c.mask, bits);
            std::unique_ptr<FBitmap> out(JQ::growMask(*m, c.pixels, c.shrink, nullptr));
            ASSERT_TRUE(out) << c.why;
            EXPECT_EQ(out->kind(), m->kind()) << c.why;
            EXPECT_EQ(gridOf(*out), regionref::steps(c.mask, c.pixels, c.shrink))
                << c.why << " at " << bits << " bits";
        }
    }
}

// With no steps to take, the call must still return a separate bitmap with the same samples,
// placed at the source's offset and not at the origin.
TEST(GrowMask, ZeroPixelsIsACopyAtTheOffset) {
    const Grid g = noiseGrid(9, 5, 3);
    auto m = maskOf(g);
    m->setOffset({4, 6}, false);
    std::unique_ptr<FBitmap> out(JQ::growMask(*m, 0, false, nullptr));
    EXPECT_EQ(gridOf(*out), g);
    EXPECT_EQ(out->offset.x, 4);
    EXPECT_EQ(out->offset.y, 6);
}

TEST(GrowMask, CountsBeyondTheMaskStopWhereNothingChanges) {
    // A typed tool option may ask for any count: past width + height steps the reference no
    // longer changes, and the call must come back at once with the same mask.
    const Grid g = noiseGrid(70, 9, 5);
    for (bool shrink : {false, true}) {
        auto m = maskOf(g);
        std::unique_ptr<FBitmap> out(JQ::growMask(*m, INT32_MAX, shrink, nullptr));
        ASSERT_TRUE(out);
        // 79 is the width plus the height, 70 + 9. Shrinking settles far sooner: zeros come in
        // from above and below, and the middle of nine rows is five steps from the outside.
        EXPECT_EQ(gridOf(*out), regionref::steps(g, 79, shrink)) << shrink;
    }
}

TEST(BorderMask, BandBetweenGrownAndShrunk) {
    const Grid g = noiseGrid(80, 66, 21);
    auto m = maskOf(g);
    // With both widths zero, grown and shrunk are the mask itself, so no pixel is in one and not
    // in the other, and the band is empty.
    std::unique_ptr<FBitmap> none(JQ::borderMask(*m, 0, 0, nullptr));
    EXPECT_EQ(gridOf(*none), (Grid{80, 66, std::vector<uint8_t>(80 * 66, 0)}));
    for (auto [out, in] : {std::pair{2, 0}, {1, 2}, {0, 1}}) {
        std::unique_ptr<FBitmap> band(JQ::borderMask(*m, out, in, nullptr));
        const Grid grown = regionref::steps(g, out, false), shrunk = regionref::steps(g, in, true);
        Grid want = grown;
        // The band is what the grown mask covers and the shrunk one does not. For 0 out and 1 in,
        // grown is the mask itself, which leaves the set pixels that one shrinking step clears.
        for (size_t i = 0; i < want.v.size(); ++i) want.v[i] = grown.v[i] && !shrunk.v[i];
        EXPECT_EQ(gridOf(*band), want) << out << "/" << in;
    }
}

TEST(ColorRangeMask, RangeLuminanceAndColour) {
    auto grey = storagetest::planeOf(4, 1, {0, 32767, 32768, 65535});
    std::unique_ptr<FBitmap> mid(JQ::createColorRangeMask(*grey, nullptr, 0xFFFF, 16, nullptr,
                                                          JQ::luminanceMidtones, true, true, true));
    EXPECT_EQ(storagetest::samplesOf(*mid), (Samples{0, 65535, 65535, 0}));
    std::unique_ptr<FBitmap> shadows(JQ::createColorRangeMask(
        *grey, nullptr, 0xFFFF, 16, nullptr, JQ::luminanceShadows, true, true, true));
    // Shadows are the inverse of the sample: 65535 - 32767 = 32768 and 65535 - 32768 = 32767.
    EXPECT_EQ(storagetest::samplesOf(*shadows), (Samples{65535, 32768, 32767, 0}));
    // range 0x8000: values at or below 32767 give 0, the top half stretches (1 * 65535 / 32768
    // truncates to 1).
    std::unique_ptr<FBitmap> top(JQ::createColorRangeMask(
        *grey, nullptr, 0x8000, 16, nullptr, JQ::luminanceHighlights, true, true, true));
    EXPECT_EQ(storagetest::samplesOf(*top), (Samples{0, 0, 1, 65535}));
    std::unique_ptr<FBitmap> empty(
        JQ::createColorRangeMask(*grey, nullptr, 0, 16, nullptr, 3, true, true, true));
    EXPECT_EQ(storagetest::samplesOf(*empty), Samples(4, 0));
    std::unique_ptr<FBitmap> eightBit(
        JQ::createColorRangeMask(*grey, nullptr, 0, 0, nullptr, 3, true, true, true));
    EXPECT_EQ(eightBit->kind(), JQ::kind16Bit);  // depth 0 follows a 16-bit plane

    auto rgb = storagetest::rgbOf(2, 1, {{1000, 50000}, {2000, 100}, {3000, 100}});
    // The image has three channels and this colour only two, so no comparison is possible and the
    // call returns null.
    JQ::PixVec twoValues;
    twoValues.add(1);
    twoValues.add(2);
    EXPECT_EQ(JQ::createColorRangeMask(*rgb, &twoValues, 0xFFFF, 0, nullptr, 3, false, true, false),
              nullptr);
    // The samples are given plane by plane, so pixel 0 is (1000, 2000, 3000), exactly this colour,
    // and pixel 1 is (50000, 100, 100).
    JQ::PixVec same;
    for (uint16_t v : {1000, 2000, 3000}) same.add(v);
    std::unique_ptr<FBitmap> byColour(
        JQ::createColorRangeMask(*rgb, &same, 0xFFFF, 16, nullptr, 3, false, true, true));
    ASSERT_TRUE(byColour);
    EXPECT_EQ(byColour->getPixel({0, 0}), 65535);  // the same colour
    EXPECT_LT(byColour->getPixel({1, 0}), 65535);
    // Both corners of the area belong to it, so this one is a single pixel. The result starts at
    // its own (0, 0), which corresponds to (1, 0) in the full mask.
    BoundRect area;
    area.set(1, 0, 1, 0, false);
    std::unique_ptr<FBitmap> part(
        JQ::createColorRangeMask(*rgb, &same, 0xFFFF, 16, &area, 3, false, true, true));
    EXPECT_EQ(part->width, 1);
    EXPECT_EQ(part->getPixel({0, 0}), byColour->getPixel({1, 0}));
}

TEST(RemoveMatte, LowersTheOpacityOfMatteColouredPixelsOnly) {
    // Read across the planes, pixel 0 is white, the same as the matte, and pixel 1 is pure blue.
    auto rgb = storagetest::rgbOf(2, 1, {{65535, 0}, {65535, 0}, {65535, 65535}});
    const JQ::PixVec white(JQ::FColor16{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF});
    JQ::removeMatte(*rgb, white, nullptr, nullptr);  // no opacity plane: nothing changes
    EXPECT_EQ(rgb->plane(0)->getPixel({0, 0}), 65535);
    // Starts from full opacity, so the zero found at pixel 0 must come from the matte removal.
    rgb->newOpeque(0xFFFF, 16);
    JQ::removeMatte(*rgb, white, nullptr, nullptr);
    EXPECT_EQ(rgb->opequePlane->getPixel({0, 0}), 0);  // all matte
    EXPECT_GT(rgb->opequePlane->getPixel({1, 0}), 0);
}

TEST(Histogram, GreyRgbCmykAndEmptySelection) {
    JQ::installTreeServices();  // the selection's content bounds
    // Room for the largest case: one combined table of 256 bins followed by one for each of the
    // four CMYK channels.
    uint32_t counters[5 * 256];
    int32_t histograms = 0, pixels = 0;
    // A bin is the sample divided by 256, so 0 and 255 share bin 0, 256 falls in bin 1, and 65280
    // and 65535 share bin 255.
    auto grey = storagetest::planeOf(3, 2, {0, 255, 256, 65535, 65280, 30000});
    ASSERT_TRUE(
        JQ::computeHistogram(*grey, counters, histograms, pixels, false, nullptr, nullptr, 0));
    EXPECT_EQ(histograms, 1);
    EXPECT_EQ(pixels, 6);
    EXPECT_EQ(counters[0], 2u);
    EXPECT_EQ(counters[1], 1u);
    EXPECT_EQ(counters[255], 2u);
    EXPECT_EQ(counters[30000 / 256], 1u);

    auto rgb = storagetest::rgbOf(2, 1, {{65535, 0}, {0, 0}, {0, 65535}});
    ASSERT_TRUE(
        JQ::computeHistogram(*rgb, counters, histograms, pixels, true, nullptr, nullptr, 0));
    EXPECT_EQ(histograms, 4);
    EXPECT_EQ(pixels, 2);
    // Pure red weighs 76 / 256 in the grey table: 76 * 65535 >> 8 is 19455, which falls in bin 75.
    // Blue, with 29, gives 7423 and bin 28.
    EXPECT_EQ(counters[(76 * 65535 >> 8) / 256], 1u);  // red as grey
    EXPECT_EQ(counters[(29 * 65535 >> 8) / 256], 1u);  // blue as grey
    EXPECT_EQ(counters[256 + 255], 1u);                // red channel
    EXPECT_EQ(counters[512 + 0], 2u);                  // green channel

    std::unique_ptr<JQ::FBitmapCMYK> cmyk(JQ::FBitmapCMYK::withPlanes(3, 1, 0, 16));
    // Odd planes, magenta and black, get 0, 20000 and 40000 across the row, while cyan and yellow
    // stay 0.
    for (int32_t c = 0; c < 4; ++c)
        for (int32_t x = 0; x < 3; ++x)
            cmyk->plane(c)->setPixel({x, 0}, uint16_t(x * 20000 * (c % 2)), false);
    ASSERT_TRUE(
        JQ::computeHistogram(*cmyk, counters, histograms, pixels, true, nullptr, nullptr, 0));
    EXPECT_EQ(histograms, 5);
    // For CMYK the count is of samples, not of positions: 3 pixels times 4 channels.
    EXPECT_EQ(pixels, 12);
    EXPECT_EQ(counters[4 * 256 + 0], 0u);  // black's bin 0 cleared
    EXPECT_EQ(counters[2 * 256 + 0], 1u);  // magenta 0 at x = 0
    EXPECT_EQ(counters[0], 3u + 1u + 3u);  // the zeros of cyan, magenta and yellow
    // 20000 occurs once in magenta and once in black, and the combined table adds both in bin 78.
    EXPECT_EQ(counters[20000 / 256], 2u);

    auto selection = storagetest::planeOf(3, 2, Samples(6, 0));
    JQ::Array<FBitmap*> masks;
    masks.add(selection.get());
    // Filled with a value no call would leave behind, so the zero below shows that an empty
    // selection clears the counters even though the call returns false.
    std::fill(std::begin(counters), std::end(counters), 7u);
    EXPECT_FALSE(
        JQ::computeHistogram(*grey, counters, histograms, pixels, false, &masks, nullptr, 0));
    EXPECT_EQ(counters[0], 0u);
    EXPECT_EQ(pixels, 0);
    // Position (1, 1) is the fifth sample of the grey plane, 65280, hence the single count in bin
    // 255. The mask list holds a plain pointer, so it sees the change.
    selection->setPixel({1, 1}, 0xFFFF, false);
    ASSERT_TRUE(
        JQ::computeHistogram(*grey, counters, histograms, pixels, false, &masks, nullptr, 0));
    EXPECT_EQ(pixels, 1);
    EXPECT_EQ(counters[255], 1u);
}

}  // namespace region_test
