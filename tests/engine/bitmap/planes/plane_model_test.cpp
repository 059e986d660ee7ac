// Randomised check of the single-plane bitmaps of every depth against a plain array: pixel,
// row, rectangle and tile writes at any offset (negative ones included), reads of every form,
// compaction, packing, idle packing, inversion, clones and tile exchange.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/bitmap/planes/fbitmap1.h"
#include "engine/bitmap/planes/fbitmap16.h"
#include "engine/bitmap/planes/fbitmap8.h"
#include "engine/bitmap/runtime/jq_global.h"
#include "engine/bitmap/values/pix_vec.h"
#include "engine/bitmap/tiles/tile_list.h"
#include "engine/bitmap/tiles/value_grid.h"
#include "engine/bitmap/support/plane_test_util.h"
#include "engine/bitmap/support/tile_test_util.h"

namespace JQ {
namespace {

// Drives a plane through seeded random steps, mirrors each pixel change in a plain array and
// compares the two after each step. The trait declared here maps a written 16-bit sample to the
// value a plane of that depth gives back, so the array holds expected reads, not raw input. Steps
// that only rearrange storage leave the array alone, and the check that follows shows the pixels
// survived. One generator feeds both the steps and the check, so an added or removed draw changes
// everything that comes later in the run.
template <class P>
struct Depth;
template <>
struct Depth<FBitmap16Bit> {
    static uint16_t q(uint16_t v) { return v; }
};
template <>
struct Depth<FBitmap8Bit> {
    // The high byte is stored and repeated on reading: 0x12FF gives 0x12 * 257 = 0x1212.
    static uint16_t q(uint16_t v) { return static_cast<uint16_t>((v >> 8) * 257); }
};
template <>
struct Depth<FBitmap1Bit> {
    // Bit 15 decides: 0x7FFF reads back as 0 and 0x8000 as 0xFFFF.
    static uint16_t q(uint16_t v) { return (v & 0x8000) ? 0xFFFF : 0; }
};

// The plane's samples as a plain array.
struct Model {
    int32_t w, h;
    std::vector<uint16_t> px;
    // Starts at zero because a new plane reads as zero; untouched pixels are compared from the
    // first step on.
    Model(int32_t width, int32_t height) : w(width), h(height), px(size_t(width) * height, 0) {}
    // Has no range check, so positions that may lie off the plane must pass inside() first.
    uint16_t& at(int32_t x, int32_t y) { return px[size_t(y) * w + x]; }
    bool inside(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < w && y < h; }
};

template <class P>
class PlaneModel : public ::testing::Test {
  protected:
    static uint16_t q(uint16_t v) { return Depth<P>::q(v); }

    // Compares through several read paths, because each meets uniform, stored and packed tiles in
    // its own way. A failed ASSERT leaves this method only, so the caller has to test for it.
    void check(P& plane, Model& m, testutil::SampleSource& rnd, const char* after) {
        SCOPED_TRACE(after);
        // Every sample through getPixel, and rows through getRow.
        std::vector<uint16_t> row(m.w);
        for (int32_t y = 0; y < m.h; ++y) {
            // Row calls take one pointer per plane, hence an array of one here.
            uint16_t* rows[1] = {row.data()};
            plane.getRow({0, y}, m.w, rows);
            for (int32_t x = 0; x < m.w; ++x) {
                ASSERT_EQ(row[x], m.at(x, y)) << x << "," << y;
                // One pixel in seven along each row also goes through the single-pixel read.
                if ((x + y) % 7 == 0) {
                    ASSERT_EQ(plane.getPixel({x, y}), m.at(x, y));
                }
            }
        }
        // Squares at random offsets: cells outside every super-tile keep the sentinel.
        for (int k = 0; k < 6; ++k) {
            // Offsets run from -100 to w + 39, so a square may overlap the plane, cross an edge or
            // miss it. The cast comes before the subtraction so that the result can be negative.
            const IntPoint o{int32_t(rnd.next() % (m.w + 140)) - 100,
                             int32_t(rnd.next() % (m.h + 140)) - 100};
            PixBlk16 t(0x5555);
            PixBlk8 t8(0x5555);
            plane.readTile16(t, o);
            plane.readTile8(t8, o);
            const bool touches = o.x + 63 >= 0 && o.x < m.w && o.y + 63 >= 0 && o.y < m.h;
            for (int y = 0; y < 64; ++y) {
                for (int x = 0; x < 64; ++x) {
                    const int32_t px = o.x + x, py = o.y + y;
                    // The table covers whole super-tiles of 256: a plane 300 wide has two columns,
                    // so 512 samples are stored. Samples 300 to 511 exist but have no defined
                    // value, and nothing is asserted about them when the square touches the plane.
                    const bool stored = px >= 0 && py >= 0 && px < plane.superCols * 256 &&
                                        py < plane.superRows * 256;
                    if (m.inside(px, py)) {
                        ASSERT_EQ(t.getPix(x, y), m.at(px, py)) << o.x << "," << o.y;
                        // The 8-bit square receives the high byte at each depth.
                        ASSERT_EQ(t8.getByte(x, y), m.at(px, py) >> 8);
                    } else if (!stored || !touches) {
                        ASSERT_EQ(t.getPix(x, y), 0x5555) << o.x << "," << o.y;
                    }
                }
            }
        }
        // A rectangle into a grid.
        const int32_t rw = 1 + rnd.next() % m.w, rh = 1 + rnd.next() % m.h;
        // The divisor is at least 1, and the rectangle ends at the plane's edge at the latest.
        const int32_t rx = rnd.next() % (m.w - rw + 1), ry = rnd.next() % (m.h - rh + 1);
        // The grid is larger than the rectangle and the target starts at (1, 1), so mixing up
        // source and target positions would show.
        ValueGrid g(rw + 2, rh + 2, 0x4321);
        plane.readRectRaw({rx, ry}, {1, 1}, rw, rh, g);
        for (int32_t y = 0; y < rh; ++y)
            for (int32_t x = 0; x < rw; ++x) ASSERT_EQ(g.at(x + 1, y + 1), m.at(rx + x, ry + y));
    }

    // The whole run depends on the size and the seed, so a failure can be repeated from these
    // three numbers.
    void run(int32_t w, int32_t h, uint32_t seed) {
        testutil::FakeUsageClock clock(50000);
        installIdleSweepers();
        testutil::SampleSource rnd(seed);
        auto plane = std::make_unique<P>(w, h, 0);
        Model m(w, h);
        for (int step = 0; step < 60; ++step) {
            // Kept outside the switch for the failure report. Tile writes own two of the thirteen
            // values and so come up twice as often.
            const uint32_t op = rnd.next() % 13;
            switch (op) {
                case 0: {  // a few pixels
                    for (int k = 0; k < 50; ++k) {
                        const int32_t x = rnd.next() % w, y = rnd.next() % h;
                        const uint16_t v = rnd.sample();
                        plane->setPixel({x, y}, v, false);
                        m.at(x, y) = q(v);
                    }
                    break;
                }
                case 1: {  // a row
                    const int32_t y = rnd.next() % h, x = rnd.next() % w;
                    // The length is 1 to w - x, so the row never passes the right edge.
                    const int32_t n = 1 + rnd.next() % (w - x);
                    std::vector<uint16_t> vals(n);
                    // About half the rows hold one value and the rest vary, so both equal and
                    // mixed samples reach the tiles.
                    const bool flat = rnd.next() % 2;
                    const uint16_t base = rnd.sample();
                    for (auto& v : vals) v = flat ? base : rnd.sample();
                    uint16_t* rows[1] = {vals.data()};
                    plane->putRow({x, y}, n, rows, false);
                    for (int32_t i = 0; i < n; ++i) m.at(x + i, y) = q(vals[i]);
                    break;
                }
                case 2: {  // a filled row
                    const int32_t y = rnd.next() % h, x = rnd.next() % w;
                    const int32_t n = 1 + rnd.next() % (w - x);
                    const uint16_t v = rnd.sample();
                    plane->fillRow({x, y}, n, PixVec(v), false);
                    for (int32_t i = 0; i < n; ++i) m.at(x + i, y) = q(v);
                    break;
                }
                case 3: {  // a rectangle from a grid (with values or one value)
                    const int32_t rw = 1 + rnd.next() % w, rh = 1 + rnd.next() % h;
                    const int32_t x = rnd.next() % (w - rw + 1), y = rnd.next() % (h - rh + 1);
                    // The source starts at (3, 1), and the extra three columns and one row make
                    // the rectangle end exactly at the grid's far corner.
                    ValueGrid g(rw + 3, rh + 1, rnd.sample());
                    // Without ensure() the grid answers with its single value; with it each cell
                    // has its own. The array update below reads through at(), which serves both.
                    if (rnd.next() % 2) {
                        uint16_t* c = g.ensure();
                        for (int32_t i = 0; i < g.width * g.height; ++i) c[i] = rnd.sample();
                    }
                    plane->writeRectRaw({3, 1}, {x, y}, rw, rh, g, false);
                    for (int32_t j = 0; j < rh; ++j)
                        for (int32_t i = 0; i < rw; ++i) m.at(x + i, y + j) = q(g.at(3 + i, 1 + j));
                    break;
                }
                case 4:
                case 5: {  // a tile at any offset
                    const IntPoint o{int32_t(rnd.next() % (w + 140)) - 100,
                                     int32_t(rnd.next() % (h + 140)) - 100};
                    // Two times in three the tile has varied samples, otherwise it is one uniform
                    // value.
                    PixBlk16 t = rnd.next() % 3 ? rnd.tile() : PixBlk16(rnd.sample());
                    plane->writeTile(t, o, false);
                    for (int y = 0; y < 64; ++y)
                        for (int x = 0; x < 64; ++x)
                            if (m.inside(o.x + x, o.y + y))
                                m.at(o.x + x, o.y + y) = q(t.getPix(x, y));
                    break;
                }
                case 6:
                    // Compacting changes the storage and no pixel, so the array stays as it is.
                    // The same holds for the packing cases below.
                    plane->compact();
                    break;
                case 7:
                    plane->pack();
                    break;
                case 8: {  // idle packing of everything untouched
                    // Goes beyond the 30000 that still counts as recent, so super-tiles not used
                    // since become idle.
                    clock.advance(31000);
                    // Only the first call restarts the sweep; the others continue it.
                    for (int k = 0; k < 40; ++k) JQGlobal::idle(k == 0);
                    break;
                }
                case 9:
                    plane->invert(0);
                    // The operator widens to int, hence the cast. No rounding is needed, since the
                    // inverse of a stored value is itself storable: 0x1212 becomes 0xEDED.
                    for (auto& v : m.px) v = static_cast<uint16_t>(~v);
                    break;
                case 10: {  // a clone replaces the plane; the original must stay intact
                    std::unique_ptr<FBitmap> c(plane->clone());
                    // A clone is an object of the template base class, not of P, so the cast names
                    // that base.
                    auto* copy = dynamic_cast<typename P::FBitmapNBit*>(c.get());
                    ASSERT_NE(copy, nullptr);
                    // The inverse differs from the old value at each depth, so a write that leaked
                    // through shared storage would show in the original.
                    copy->setPixel({0, 0}, static_cast<uint16_t>(~m.at(0, 0)), false);
                    ASSERT_EQ(plane->getPixel({0, 0}), m.at(0, 0));
                    // Puts the old sample back, because the copy's pixels are about to become the
                    // tested plane and must match the array.
                    copy->setPixel({0, 0}, m.at(0, 0), false);
                    // The variable holds a P, which the clone is not, so its pixels move into a
                    // new P first.
                    auto fresh = std::make_unique<P>(w, h, 0);
                    fresh->copyPixelsFrom(*copy);
                    plane = std::move(fresh);
                    break;
                }
                case 11: {  // exchange a tile twice with another plane
                    P other(w, h, 0);
                    other.writeTile(rnd.tile(), {0, 0}, false);
                    other.pack();
                    const int32_t tx = rnd.next() % ((w + 63) / 64),
                                  ty = rnd.next() % ((h + 63) / 64);
                    // Swapping the same position twice restores both planes, so the array needs no
                    // change. The other plane is packed, which brings packed tiles into the
                    // exchange.
                    plane->swapTile(tx, ty, other);
                    plane->swapTile(tx, ty, other);
                    break;
                }
                case 12: {  // copy a tile from a copy of itself
                    std::unique_ptr<FBitmap> c(plane->clone());
                    const int32_t tx = rnd.next() % ((w + 63) / 64),
                                  ty = rnd.next() % ((h + 63) / 64);
                    // Source and target positions are equal, so no pixel changes. The clone is
                    // destroyed at the end of this case, before the check reads the tile.
                    plane->copyTileFromAt(tx, ty, tx, ty, *c);
                    break;
                }
            }
            check(*plane, m, rnd, "step");
            // An ASSERT inside check() does not stop this loop. Going on would bury the first
            // mismatch, so the operation and step are reported and the run ends.
            if (::testing::Test::HasFatalFailure()) {
                ADD_FAILURE() << "op " << op << " at step " << step;
                return;
            }
        }
        // The expected result differs by depth: 0x8123 for 16 bits, 0x8181 for 8 bits and 0xFFFF
        // for 1 bit.
        plane->fill(PixVec(0x8123), 0);
        for (auto& v : m.px) v = q(0x8123);
        check(*plane, m, rnd, "fill");
        PixVec u;
        EXPECT_TRUE(plane->getUniformColor(u));
        EXPECT_EQ(u.get(0), q(0x8123));
    }
};

using PlaneTypes = ::testing::Types<FBitmap16Bit, FBitmap8Bit, FBitmap1Bit>;
TYPED_TEST_SUITE(PlaneModel, PlaneTypes);

TYPED_TEST(PlaneModel, SmallPlaneInsideOneSuperTile) {
    // Both sides are under 256, so there is one super-tile and its edges lie beyond the plane.
    this->run(100, 70, 1);
}
TYPED_TEST(PlaneModel, PlaneWithEdgeSuperTiles) {
    // Two super-tiles each way; the second ones hold just 44 columns and 14 rows of the plane.
    this->run(300, 270, 2);
}
TYPED_TEST(PlaneModel, WidePlane) {
    // Three super-tiles across and one down, with 18 columns in the last.
    this->run(530, 90, 3);
}

}  // namespace
}  // namespace JQ
