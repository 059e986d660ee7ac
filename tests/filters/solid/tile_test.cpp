// The tile engine: row widths and band layouts from the shape rules, the square lattice with
// no movement against the one-pixel grid it leaves, a single moved tile against a reference that
// draws its offset from the run-time generator seeded by the clock, the background codes, and
// the shapes' identity with no movement over a kept background.

#include <gtest/gtest.h>

#include "filters/common/filter_seed_source.h"
#include "filters/solid/engines/filter_tile.h"
#include "tests/filters/solid/solid_band_fixture.h"

namespace {

using solidtest::ReferenceRandom;
using solidtest::SolidBandFixture;

// Runs the engine band by band; the margins must fit the fixture's.
void tileAll(FilterTile& engine, SolidBandFixture& f) {
    // The tile shape and size must be set by now, since the layout comes from them.
    int32_t top = 0, bottom = 0, left = 0, right = 0, rows = 0, mode = 1;
    engine.getMargins(top, bottom, left, right, rows, mode);
    ASSERT_LE(top, f.margin);
    // The band height is one lattice pitch, so each call handles one row of tiles. The fixture
    // shortens the last band when the height is no multiple of it.
    for (int32_t y0 = 0; y0 < f.height; y0 += rows) ASSERT_TRUE(engine.tileBand(f.band(y0, rows)));
}

TEST(Tile, RowWidthsOfDiamondsAndHexagons) {
    struct Widths {
        bool hexagon;
        int32_t size;
        std::vector<int32_t> want;
    };
    // Widths mirror about the middle. Diamond rows change by 2, starting from 1 for odd sizes and
    // 2 for even ones, so an even size has two full rows in the middle. Hexagon rows start wider
    // and repeat some widths.
    const Widths cases[] = {
        {false, 5, {1, 3, 5, 3, 1}},
        {false, 10, {2, 4, 6, 8, 10, 10, 8, 6, 4, 2}},
        {true, 7, {3, 5, 5, 7, 5, 5, 3}},
        {true, 8, {4, 6, 6, 8, 8, 6, 6, 4}},
        {true, 2, {2, 2}},
    };
    for (const Widths& c : cases)
        for (int32_t j = 0; j < c.size; ++j)
            EXPECT_EQ(c.hexagon ? FilterTile::hexagonRowWidth(c.size, j)
                                : FilterTile::diamondRowWidth(c.size, j),
                      c.want[size_t(j)])
                << (c.hexagon ? "hexagon " : "diamond ") << c.size << " row " << j;
}

TEST(Tile, BandLayoutFollowsTheSizeAndShape) {
    struct Layout {
        int32_t shape, size, pitch;
    };
    // The pitch is the size plus a gap of one pixel, except for the diamond of even size 10, where
    // it is 12.
    const Layout cases[] = {{kTileSquare, 2, 3},
                            {kTileDiamond, 10, 12},
                            {kTileDiamond, 9, 10},
                            {kTileHexagon, 7, 8},
                            {kTileTriangle, 200, 201}};
    for (const Layout& c : cases) {
        FilterTile engine;
        engine.tileShape = c.shape;
        engine.setTileSize(c.size);
        int32_t top = 0, bottom = 0, left = 0, right = 0, rows = 0, mode = 1;
        engine.getMargins(top, bottom, left, right, rows, mode);
        EXPECT_EQ(rows, c.pitch) << c.shape << " " << c.size;
        // All four margins are two pitches: size 10 in the diamond shape gives 24.
        for (int32_t m : {top, bottom, left, right}) EXPECT_EQ(m, 2 * c.pitch);
        EXPECT_EQ(engine.oddSize, c.size | 1);
    }
}

TEST(Tile, UnmovedSquaresLeaveAOnePixelGridOfBackground) {
    const FilterTile::Colour colour{1000, 2000, 3000, 0xFFFF};
    struct Background {
        int32_t code;
        const char* why;
    };
    for (const Background& b :
         {Background{kTileFillColour1, "colour 1"}, Background{kTileInvert, "inverted once"},
          Background{kTileClear, "cleared"}, Background{kTileKeep, "kept"}}) {
        // Tiles of 4 pixels on a pitch of 5 leave one background column and one background row per
        // cell.
        const int32_t W = 23, H = 17, s = 4, c = 5;
        SolidBandFixture f(W, H, 2 * c);
        f.randomise(11, false);
        FilterTile engine;
        engine.tileShape = kTileSquare;
        engine.setTileSize(s);
        engine.moveWidth = 0;
        engine.backgroundMode = b.code;
        engine.tileColour1 = colour;
        tileAll(engine, f);
        int64_t bad = 0;
        for (int32_t y = 0; y < H; ++y)
            for (int32_t x = 0; x < W; ++x) {
                // Odd rows of tiles are shifted left by c / 2 = 2. The gap columns are therefore
                // 4, 9, 14 in the first row of tiles and 2, 7, 12 in the second.
                const int32_t shift = (y / c) % 2 == 1 ? c / 2 : 0;
                const bool tile = y % c < s && (x + shift) % c < s;
                for (size_t k = 0; k < 3; ++k) {
                    const uint16_t src = f.in(k, x, y);
                    uint16_t want = src;
                    if (!tile && b.code == kTileFillColour1) want = colour[k];
                    // A pixel inverted twice would return to its source value, so this also
                    // catches background handled again by a neighbouring band.
                    if (!tile && b.code == kTileInvert) want = uint16_t(65535 - src);
                    bad += f.out(k, x, y) != want;
                }
                // Clearing takes away opacity alone; the colour samples below it are expected to
                // stay.
                const uint16_t wantOpacity = !tile && b.code == kTileClear ? 0 : f.in(3, x, y);
                bad += f.outOpacity(x, y) != wantOpacity;
            }
        EXPECT_EQ(bad, 0) << b.why;
    }
}

TEST(Tile, OneMovedTileTakesItsOffsetFromTheClockSeededGenerator) {
    struct Moved {
        int64_t seconds;
        int32_t size, move;
        const char* why;
    };
    const Moved cases[] = {
        {0, 40, 100, "offsets up to 39"},
        {1700000000, 40, 100, "another clock"},
        {123456, 40, 60, "move 60: up to 23"},
        {98765, 50, 1, "move 1 raised to offsets up to 2"},
        {98765, 40, 0, "no move"},
    };
    for (const Moved& m : cases) {
        // A fixed clock makes the engine's seed known, so the reference can repeat its numbers.
        FixedFilterSeedSource clock(m.seconds);
        setFilterSeedSource(&clock);
        // The tile is larger than the 30 x 26 picture, so a single tile holds all of it and one
        // offset decides every pixel.
        const int32_t W = 30, H = 26, c = m.size + 1;
        SolidBandFixture f(W, H, 2 * c);
        f.randomise(5, false);
        FilterTile engine;
        engine.tileShape = kTileSquare;
        engine.setTileSize(m.size);
        engine.moveWidth = m.move;
        engine.backgroundMode = kTileFillColour2;
        engine.tileColour2 = {7, 8, 9, 0xFFFF};
        tileAll(engine, f);
        // The source is a local object, so it is unhooked before it goes out of scope.
        setFilterSeedSource(nullptr);

        ReferenceRandom random{uint32_t(m.seconds)};
        // The offset of the tile over the picture uses the 14th to 17th numbers after seeding, so
        // the first 13 are passed over.
        for (int i = 0; i < 13; ++i) random.next();
        // The bound is a percentage of size - 1: 60 * 39 / 100 = 23. A move of 1 at size 50 would
        // round down to 0, so any nonzero move is raised to at least 2.
        int32_t o = m.move * (m.size - 1) / 100;
        if (m.move != 0 && o < 2) o = 2;
        // The draw is reduced to 0..99 hundredths, so the bound itself is not reached: a bound of
        // 2 gives 0 or 1.
        int32_t dx = o * (random.next() % 100) / 100;
        int32_t dy = o * (random.next() % 100) / 100;
        // Both lengths are drawn before both signs; another order would pair the numbers
        // differently.
        if (random.next() % 2) dx = -dx;
        if (random.next() % 2) dy = -dy;
        int64_t bad = 0;
        for (int32_t y = 0; y < H; ++y)
            for (int32_t x = 0; x < W; ++x) {
                const int32_t sx = x - dx, sy = y - dy;
                // A picture pixel shows the tile when the place it came from lies in the picture.
                // Elsewhere colour 2 shows, which is 7 + k in channel k, and the opacity stays
                // that of the source.
                const bool moved = sx >= 0 && sx < W && sy >= 0 && sy < H;
                for (size_t k = 0; k < 3; ++k)
                    bad += f.out(k, x, y) != (moved ? f.in(k, sx, sy) : uint16_t(7 + k));
                bad += f.outOpacity(x, y) != (moved ? f.in(3, sx, sy) : f.in(3, x, y));
            }
        EXPECT_EQ(bad, 0) << m.why << " dx " << dx << " dy " << dy;
    }
}

TEST(Tile, EveryShapeWithoutMovementOverAKeptBackgroundKeepsThePicture) {
    for (int32_t shape :
         std::initializer_list<int32_t>{kTileTriangle, kTileSquare, kTileDiamond, kTileHexagon, 7})
        for (int32_t size : {2, 5, 10, 13}) {
            // The margin allows for a pitch of up to size + 2, as even diamonds have, on both
            // sides.
            SolidBandFixture f(41, 37, 2 * (size + 2));
            f.randomise(uint32_t(shape * 100 + size), false);
            FilterTile engine;
            engine.tileShape = shape;
            engine.setTileSize(size);
            engine.moveWidth = 0;
            // With the source itself as background, blended edges mix equal values, so a
            // difference can come just from a tile copied to the wrong place or from wrong
            // rounding. Shape 7, which is none of the four named shapes, must keep the picture
            // too.
            engine.backgroundMode = kTileKeep;
            tileAll(engine, f);
            for (int32_t y = 0; y < f.height; ++y)
                for (int32_t x = 0; x < f.width; ++x)
                    for (size_t k = 0; k < 4; ++k)
                        ASSERT_EQ(k < 3 ? f.out(k, x, y) : f.outOpacity(x, y), f.in(k, x, y))
                            << "shape " << shape << " size " << size << " at " << x << "," << y;
        }
}

TEST(Tile, UnmovedShapesCopyTheirFootprintsOverTheBackground) {
    // Unmoved tiles over a colour: a pixel some tile copies is the source, the others lie
    // between the source and the colour (blended edges, once or twice). The copied counts come
    // from a separate model of the row rules (footprints of 60 x 50 pictures, cut at the edges).
    struct Footprint {
        int32_t shape, size;
        int64_t copied;
    };
    // The counts are out of 60 x 50 = 3000 pixels, for an even and an odd size of each shape.
    const Footprint cases[] = {
        {kTileTriangle, 6, 1548}, {kTileTriangle, 9, 2050}, {kTileDiamond, 6, 1800},
        {kTileDiamond, 9, 2050},  {kTileHexagon, 6, 1946},  {kTileHexagon, 9, 1805},
    };
    const FilterTile::Colour colour{40000, 20000, 10000, 0xFFFF};
    for (const Footprint& c : cases) {
        SolidBandFixture f(60, 50, 2 * (c.size + 2));
        f.randomise(uint32_t(c.shape + c.size), false);
        FilterTile engine;
        engine.tileShape = c.shape;
        engine.setTileSize(c.size);
        engine.moveWidth = 0;
        engine.backgroundMode = kTileFillBackColour;
        engine.tileBackColour = colour;
        tileAll(engine, f);
        int64_t copied = 0;
        for (int32_t y = 0; y < f.height; ++y)
            for (int32_t x = 0; x < f.width; ++x) {
                bool same = true;
                for (size_t k = 0; k < 3; ++k) {
                    const uint16_t s = f.in(k, x, y), got = f.out(k, x, y);
                    // A pixel counts as copied when all three channels equal the source.
                    same = same && got == s;
                    // A blend cannot leave the range between its two inputs: for a source of 50000
                    // and a colour of 40000 the result has to lie in 40000..50000.
                    ASSERT_GE(got, std::min(s, colour[k])) << c.shape << " at " << x << "," << y;
                    ASSERT_LE(got, std::max(s, colour[k])) << c.shape << " at " << x << "," << y;
                }
                copied += same;
            }
        EXPECT_EQ(copied, c.copied) << "shape " << c.shape << " size " << c.size;
    }
}

TEST(Tile, LayersWithoutThreeChannelsAreLeftAlone) {
    SolidBandFixture f(16, 12, 10, 1);
    f.randomise(2, false);
    FilterTile engine;
    engine.setTileSize(4);
    int32_t top = 0, bottom = 0, left = 0, right = 0, rows = 0, mode = 1;
    engine.getMargins(top, bottom, left, right, rows, mode);
    // With one channel the engine must return false and leave both the colour planes and the
    // opacity untouched.
    EXPECT_FALSE(engine.tileBand(f.band(0, rows)));
    EXPECT_EQ(f.result, f.source);
    EXPECT_EQ(f.resultOpacity, f.sourceOpacity);
}

}  // namespace
