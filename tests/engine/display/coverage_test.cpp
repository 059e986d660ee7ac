// Zoomed coverage of the selection and the floating selections. Expected tiles come from small
// references here: the outline of a set of pixels, and the rule that a source pixel counts for
// the target pixel whose interval holds its centre (a centre on the boundary counts for the
// right-hand one).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/bitmap/tiles/pix_blk1.h"
#include "engine/display/zoom/coverage_root.h"
#include "engine/display/zoom/coverage_span.h"
#include "engine/display/zoom/fb_free_blk.h"
#include "engine/tree/root/root_test_support.h"

namespace JQ {
namespace {

using SetAt = std::function<bool(int32_t x, int32_t y)>;

bool coverageBit(const PixBlk1& t, int x, int y) {
    return t.getPixel(x, y) != 0;
}

// A document of the size with one 8-bit selection channel set where inside says.
struct SelectionDoc {
    roottest::NeighbourFakes fakes;
    FBitmapRoot root;
    FBitmap* channel = nullptr;

    SelectionDoc(int32_t w, int32_t h, const SetAt& inside) : root(w, h) {
        root.initDefaults();
        root.appendPlane();
        channel = FBitmap::createPlane(w, h, 0, 8, nullptr);
        channel->fill(PixVec(0), 0);
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x)
                if (inside(x, y)) channel->fillRow({x, y}, 1, PixVec(0xFFFF), false);
        root.setPlane(0, channel);
    }
};

// Pixels of the set with a clear four-neighbour; outside the document counts as clear.
SetAt outlineOf(const SetAt& inside, int32_t w, int32_t h) {
    return [=](int32_t x, int32_t y) {
        auto in = [&](int32_t px, int32_t py) {
            return px >= 0 && py >= 0 && px < w && py < h && inside(px, py);
        };
        return in(x, y) && (!in(x - 1, y) || !in(x + 1, y) || !in(x, y - 1) || !in(x, y + 1));
    };
}

// Any source pixel whose centre lies in the target pixel's interval [i / s, (i + 1) / s).
bool anyByCentre(const SetAt& source, double scale, int32_t tx, int32_t ty, int32_t w, int32_t h) {
    for (int32_t y = 0; y < h; ++y) {
        const double cy = (y + 0.5) * scale;
        if (cy < ty || cy >= ty + 1) continue;
        for (int32_t x = 0; x < w; ++x) {
            const double cx = (x + 0.5) * scale;
            if (cx >= tx && cx < tx + 1 && source(x, y)) return true;
        }
    }
    return false;
}

TEST(ZoomCoverage, OrWithCombinesEveryForm) {
    PixBlk1 partial;
    partial.setPixel(3, 4, 0xFFFF);
    partial.setPixel(63, 63, 0xFFFF);
    PixBlk1 other;
    other.setPixel(10, 0, 0xFFFF);
    const PixBlk1 forms[] = {PixBlk1(0), PixBlk1(0xFFFF), partial, other};
    for (const PixBlk1& a : forms)
        for (const PixBlk1& b : forms) {
            PixBlk1 out = a;
            out.orWith(b);
            for (int y = 0; y < 64; ++y)
                for (int x = 0; x < 64; ++x)
                    ASSERT_EQ(out.getPixel(x, y), a.getPixel(x, y) | b.getPixel(x, y))
                        << x << "," << y;
            if (b.hasBits()) {
                EXPECT_EQ(out.dirty, 1);
            }
            if (!a.hasBits() && !b.hasBits()) {
                EXPECT_FALSE(out.hasBits());
            }
        }
    // A partly set tile OR a uniformly set one is the full tile.
    PixBlk1 full = partial;
    full.orWith(PixBlk1(0xFFFF));
    full.compact();
    EXPECT_FALSE(full.hasBits());
    EXPECT_EQ(full.value, 0xFFFF);
}

TEST(ZoomCoverage, OutlineTileMarksSetPixelsBesideClearOnes) {
    std::vector<uint16_t> block(kOutlineBlockSide * kOutlineBlockSide, 0);
    // A 3 x 3 square at block (10..12, 20..22) and a full right-hand border column whose
    // neighbours come from the ring.
    for (int y = 20; y <= 22; ++y)
        for (int x = 10; x <= 12; ++x) block[y * kOutlineBlockSide + x] = 0xFFFF;
    for (int y = 0; y < kOutlineBlockSide; ++y)
        for (int x = 60; x < kOutlineBlockSide; ++x) block[y * kOutlineBlockSide + x] = 0xFFFF;
    PixBlk16 out;
    outlineTile(out, block);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const int bx = x + 1, by = y + 1;
            const bool square =
                bx >= 10 && bx <= 12 && by >= 20 && by <= 22 && !(bx == 11 && by == 21);
            const bool border = bx == 60;  // the ring keeps column 65 set
            ASSERT_EQ(out.getPix(x, y), square || border ? 0xFFFF : 0) << x << "," << y;
        }
}

TEST(ZoomCoverage, EnlargedPixelShowsItsOutlineOnly) {
    SelectionDoc doc(64, 64, [](int32_t x, int32_t y) { return x == 5 && y == 5; });
    FBFreeBlk engine(&doc.root, 3.0, 3.0, false, false, true);
    PixBlk1 out;
    ASSERT_TRUE(engine.renderCoverageBits({0, 0}, out, false));
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const bool block = x >= 15 && x <= 17 && y >= 15 && y <= 17;
            ASSERT_EQ(coverageBit(out, x, y), block && !(x == 16 && y == 16)) << x << "," << y;
        }
    // The target tile to the right reads the pixel's source tile through its margin but holds
    // none of the outline.
    engine.renderCoverageBits({64, 0}, out, false);
    EXPECT_FALSE(out.hasBits());
    EXPECT_EQ(out.value, 0);
}

struct ReducedCase {
    double scale;
    int32_t tileX, tileY;
    const char* why;
};

TEST(ZoomCoverage, ReducedOutlineTakesPixelsByTheirCentre) {
    constexpr int32_t w = 400, h = 300;
    const SetAt inside = [](int32_t x, int32_t y) {
        const double dx = x - 150.5, dy = y - 120.5;
        return (dx * dx + dy * dy < 90 * 90 && (x / 7) % 5 != 0) || (x >= 2 && x <= 20 && y < 40);
    };
    SelectionDoc doc(w, h, inside);
    const SetAt outline = outlineOf(inside, w, h);
    const ReducedCase cases[] = {
        {0.5, 0, 0, "mode 1: any of the 2 x 2 bits"},
        {0.5, 64, 64, "mode 1, a tile away from the origin"},
        {0.25, 0, 0, "mode 1 by 4"},
        {0.4, 0, 0, "mode 3: half-covered pixels count for the right-hand target pixel"},
        {0.4, 64, 64, "mode 3 across source tile seams"},
        {0.8, 64, 0, "mode 3 near 1"},
    };
    for (const ReducedCase& c : cases) {
        SCOPED_TRACE(c.why);
        FBFreeBlk engine(&doc.root, c.scale, c.scale, false, false, true);
        PixBlk1 out;
        ASSERT_TRUE(engine.renderCoverageBits({c.tileX, c.tileY}, out, false));
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const bool want = anyByCentre(outline, c.scale, c.tileX + x, c.tileY + y, w, h);
                ASSERT_EQ(coverageBit(out, x, y), want) << x << "," << y;
            }
    }
}

TEST(ZoomCoverage, FullSelectionHasNothingToShowAtAnyZoom) {
    SelectionDoc doc(1024, 1024, [](int32_t, int32_t) { return true; });
    const struct {
        double scale;
        IntPoint origin;
    } cases[] = {{1.0, {256, 256}}, {3.0, {768, 768}}, {0.5, {192, 192}}, {0.4, {128, 128}}};
    for (const auto& c : cases) {
        FBFreeBlk engine(&doc.root, c.scale, c.scale, false, false, true);
        PixBlk1 out(0xFFFF);
        EXPECT_FALSE(engine.renderCoverageBits(c.origin, out, false)) << c.scale;
        EXPECT_TRUE(!out.hasBits() && out.value == 0) << c.scale;
    }
}

TEST(ZoomCoverage, HiddenChannelOrNoDocumentShowsNothing) {
    SelectionDoc doc(64, 64, [](int32_t x, int32_t y) { return x < 10 && y < 10; });
    FBFreeBlk engine(&doc.root, 2.0, 2.0, false, false, true);
    PixBlk1 out;
    EXPECT_TRUE(engine.renderCoverageBits({0, 0}, out, false));
    doc.channel->setVisible(false);
    EXPECT_FALSE(engine.renderCoverageBits({0, 0}, out, false));
    EXPECT_FALSE(engine.renderCoverageBits({640, 0}, out, false));  // outside the target
}

// A document with one floating selection of the given samples at an offset.
struct FloatingDoc {
    roottest::NeighbourFakes fakes;
    FBitmapRoot root;
    FBitmap* floating = nullptr;

    FloatingDoc(int32_t w, int32_t h, IntPoint at, int32_t fw, int32_t fh,
                const std::function<uint16_t(int32_t, int32_t)>& sample)
        : root(w, h) {
        root.initDefaults();
        auto* data = new FBitmapGroup(w, h, 0);
        root.appendChild(data, false);
        FBitmap* layer = FBitmap::createPlane(w, h, 0, 8, nullptr);
        data->appendChild(layer, false);
        floating = FBitmap::createPlane(fw, fh, 0, 16, nullptr);
        floating->offset = at;
        for (int32_t y = 0; y < fh; ++y)
            for (int32_t x = 0; x < fw; ++x)
                floating->fillRow({x, y}, 1, PixVec(sample(x, y)), false);
        layer->setFloating(floating);
        root.addFloating(floating);
    }
    ~FloatingDoc() { root.removeFloating(floating); }
};

TEST(ZoomCoverage, FloatingCoverageTakesTheNearestPixel) {
    // Whole coverage only: partial values would also test the union's arithmetic.
    const auto sample = [](int32_t x, int32_t y) {
        return static_cast<uint16_t>((x * 37 + y * 101) % 7 < 3 ? 0xFFFF : 0);
    };
    const IntPoint at{30, 20};
    FloatingDoc doc(300, 200, at, 150, 120, sample);
    auto want = [&](double sx, double sy) -> uint16_t {
        const int32_t x = static_cast<int32_t>(std::floor(sx)) - at.x;
        const int32_t y = static_cast<int32_t>(std::floor(sy)) - at.y;
        return x >= 0 && y >= 0 && x < 150 && y < 120 ? sample(x, y) : 0;
    };
    // Scale 2 (pixel under the target pixel), 1 (as it is) and 0.4 (the pixel whose centre
    // lies in the target pixel, the right-hand one on a boundary).
    const struct {
        double scale;
        IntPoint origin;
        std::function<double(int32_t)> source;
    } cases[] = {
        {2.0, {64, 64}, [](int32_t t) { return t / 2.0; }},
        {1.0, {64, 0}, [](int32_t t) { return t; }},
        {0.4, {0, 0}, [](int32_t t) { return std::ceil(t * 2.5 - 0.5); }},
    };
    for (const auto& c : cases) {
        FBFreeBlk engine(&doc.root, c.scale, c.scale, false, false, true);
        PixBlk16 out;
        engine.renderFloatingCoverage(c.origin, out);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                ASSERT_EQ(out.getPix(x, y),
                          want(c.source(c.origin.x + x), c.source(c.origin.y + y)))
                    << c.scale << " at " << x << "," << y;
    }
}

TEST(ZoomCoverage, FloatingOpaqueFillsAndHiddenAddsNothing) {
    FloatingDoc doc(512, 512, {0, 0}, 512, 512, [](int32_t, int32_t) { return 0xFFFF; });
    for (double scale : {1.0, 0.5, 0.4, 3.0}) {
        FBFreeBlk engine(&doc.root, scale, scale, false, false, true);
        PixBlk16 out;
        engine.renderFloatingCoverage({64, 64}, out);
        EXPECT_TRUE(out.isUniform(0xFFFF)) << scale;
    }
    doc.floating->setVisible(false);
    FBFreeBlk engine(&doc.root, 0.4, 0.4, false, false, true);
    PixBlk16 out(7);
    engine.renderFloatingCoverage({64, 64}, out);
    EXPECT_TRUE(out.isUniform(0));
}

TEST(ZoomCoverage, FloatingHalvedAveragesEachBlock) {
    const auto sample = [](int32_t x, int32_t y) {
        return static_cast<uint16_t>((x + y) % 2 ? 0xFFFF : 0);
    };
    FloatingDoc doc(256, 256, {0, 0}, 256, 256, sample);
    FBFreeBlk engine(&doc.root, 0.5, 0.5, false, false, true);
    PixBlk16 out;
    engine.renderFloatingCoverage({0, 0}, out);
    EXPECT_TRUE(out.isUniform(0x7FFF) || out.isUniform(0x8000)) << out.getPix(0, 0);
}

}  // namespace
}  // namespace JQ
