// The invalidation walk over a node's tiles: runs identical to asking every tile, while a large
// uniform node is not asked tile by tile.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/bitmap/node/fbitmap.h"
#include "engine/bitmap/support/fbitmap_fakes.h"

namespace JQ {
namespace {

using namespace JQ::testing;

// A bounded layer with no stored samples that counts how many tiles are asked for their class
// (each question past the visibility and clip checks reads the default value once).
class CountingLayer : public FBitmap {
  public:
    CountingLayer(int32_t w, int32_t h) : FBitmap(w, h, 0) {}
    mutable int64_t asked = 0;
    int32_t kind() const override { return kind16Bit; }
    FBitmap* createEmpty(int32_t w, int32_t h, uint8_t) override { return new CountingLayer(w, h); }
    uint16_t defaultValue() const override {
        ++asked;
        return 0xFFFF;
    }
};

// The runs of the plain walk: every tile of the node's bounds asked in turn, nonzero tiles of a
// row merged, the run ending a row clipped to the bounds. Written for nodes without an opacity
// plane, whose walk covers their whole bounds.
std::vector<std::string> plainRuns(FBitmap& node) {
    BoundRect b;
    node.getBounds(b);
    b.normalize();
    int32_t flags = FBitmap::opAll;
    if (node.mask) {
        BoundRect mb;
        node.mask->getBounds(mb);
        mb.normalize();
        if (!(mb == b)) flags &= ~FBitmap::opMask;
    }
    std::vector<std::string> out;
    auto emit = [&](const BoundRect& r) {
        BoundRect moved = r;
        moved.offset(node.offset);
        out.push_back("rect " + FakeView::str(moved));
    };
    for (int32_t row = floorDiv(b.top, 64); row <= floorDiv(b.bottom, 64); ++row) {
        bool open = false;
        BoundRect run;
        for (int32_t col = floorDiv(b.left, 64); col <= floorDiv(b.right, 64); ++col) {
            const bool shows = node.tileOpacityClass({col * 64, row * 64}, flags) != 0;
            if (shows && !open) {
                run.set(col * 64, row * 64, col * 64 + 63, row * 64 + 63, false);
                open = true;
            } else if (shows) {
                run.right = col * 64 + 63;
            } else if (open) {
                emit(run);
                open = false;
            }
        }
        if (open && run.intersectWith(b)) emit(run);
    }
    return out;
}

TEST(InvalidateBoundsWalk, ALargeUniformLayerIsAskedAtItsEdgesOnly) {
    const ServicesScope clean;
    struct Case {
        int32_t width, height;
        uint16_t opacity;
        int64_t mostAsked;  // edge tiles and the one shared answer
    };
    // 15000 = 234 * 64 + 24: one partial column and row of 235 tiles each; 1024 is whole tiles.
    const Case cases[] = {
        {15000, 15000, 0x8000, 1 + 234 + 235},
        {15000, 15000, 0xFFFF, 1 + 234 + 235},
        {1024, 15000, 0x8000, 1 + 16},
    };
    for (const Case& c : cases) {
        FakeGroup g;
        FakeView view;
        g.addView(&view, false);
        auto* layer = make<CountingLayer>(c.width, c.height);
        g.appendChild(layer, false);
        layer->opacity = c.opacity;
        layer->asked = 0;
        view.calls.clear();
        layer->invalidateBounds({0, 0}, true);
        EXPECT_LE(layer->asked, c.mostAsked) << c.width << "x" << c.height;
        // One run per tile row across the whole width, the last row clipped.
        std::vector<std::string> want;
        for (int32_t top = 0; top < c.height; top += 64) {
            want.push_back("rect 0," + std::to_string(top) + "," + std::to_string(c.width - 1) +
                           "," + std::to_string(std::min(top + 63, c.height - 1)));
        }
        EXPECT_EQ(view.calls, want) << c.width << "x" << c.height;
        // A hidden layer shows nowhere: not one tile is asked.
        layer->visible = 0;
        layer->asked = 0;
        view.calls.clear();
        layer->invalidateBounds({0, 0}, true);
        EXPECT_EQ(layer->asked, 0);
        EXPECT_TRUE(view.calls.empty());
        g.removeView(&view, false, false);
    }
}

// Random layers with masks, children, opacity planes, offsets and hidden parts: the runs are
// those of the plain walk.
TEST(InvalidateBoundsWalk, RunsMatchThePlainWalk) {
    const ServicesScope clean;
    std::mt19937 rng(47);
    auto pick = [&](int32_t lo, int32_t hi) {
        return std::uniform_int_distribution<int32_t>(lo, hi)(rng);
    };
    auto paintSome = [&](FakePlane& p) {
        for (int32_t i = pick(0, 3); i > 0; --i) {
            const int32_t x = pick(0, p.width - 1), y = pick(0, p.height - 1);
            const int32_t v = pick(0, 2);
            p.paint(x, y, std::min(p.width - 1, x + pick(0, 90)),
                    std::min(p.height - 1, y + pick(0, 90)),
                    v == 0 ? 0 : (v == 1 ? 0xFFFF : 0x7000));
        }
    };
    for (int32_t round = 0; round < 120; ++round) {
        SCOPED_TRACE(round);
        FakeGroup g;
        FakeView view;
        g.addView(&view, false);
        const int32_t w = pick(1, 420), h = pick(1, 420);
        auto* layer = make<FakePlane>(w, h);
        layer->offset = {pick(-70, 70), pick(-70, 70)};
        layer->opacity = pick(0, 3) == 0 ? uint16_t(0x9000) : uint16_t(0xFFFF);
        layer->composeMode = pick(0, 4) == 0 ? 2 : 1;
        g.appendChild(layer, false);
        if (pick(0, 1)) {
            const bool same = pick(0, 1) != 0;
            auto* m = make<FakePlane>(same ? w : pick(1, 300), same ? h : pick(1, 300));
            if (!same) m->offset = {pick(-100, 100), pick(-100, 100)};
            m->fill(PixVec(uint16_t(pick(0, 1) ? 0xFFFF : 0)), 0);
            paintSome(*m);
            m->visible = pick(0, 5) != 0;
            layer->setMask(m, false);
        }
        for (int32_t i = pick(0, 2); i > 0; --i) {
            auto* c = make<FakePlane>(pick(1, 500), pick(1, 500));
            c->offset = {pick(-150, 300), pick(-150, 300)};
            c->visible = pick(0, 5) != 0;
            if (pick(0, 1)) {
                auto* op = make<FakePlane>(c->width, c->height);
                paintSome(*op);
                c->setOpeque(op, false);
            }
            layer->appendChild(c, false);
        }
        view.calls.clear();
        layer->invalidateBounds({0, 0}, true);
        EXPECT_EQ(view.calls, plainRuns(*layer)) << w << "x" << h;
        g.removeView(&view, false, false);
    }
}

}  // namespace
}  // namespace JQ
