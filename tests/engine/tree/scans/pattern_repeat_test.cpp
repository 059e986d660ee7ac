/*
 * Checks readTiledPattern, which fills one 64 x 64 tile of colour and opacity by repeating a
 * texture's pattern plane in both directions. The fixture gives the pattern position-dependent
 * samples and attaches it to the texture; the test then works out, for each tile pixel, which
 * pattern pixel should land there. Pattern and texture offsets, negative origins and patterns
 * smaller or larger than a tile are covered. A missing or zero-sized pattern must leave the
 * outputs as they were.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/bitmap/node/fbitmap.h"
#include "engine/tree/scans/pattern_repeat.h"

using namespace JQ;

namespace {

// The % operator keeps the sign of the dividend, so negative remainders are shifted up: -23 with
// size 10 gives -3, then 7. The size must be positive.
int32_t wrapInto(int64_t v, int64_t size) {
    const int64_t r = v % size;
    return static_cast<int32_t>(r < 0 ? r + size : r);
}

// Neighbouring columns differ by 101 and rows by 1009, modulo 65536, so a repetition placed one
// pixel off shows up as wrong samples.
uint16_t patternSample(int32_t x, int32_t y) {
    return static_cast<uint16_t>(1 + x * 101 + y * 1009);
}
uint16_t patternOpacity(int32_t x, int32_t y) {
    return static_cast<uint16_t>(0x1000 + x * 7 + y * 300);
}

struct PatternSetup {
    int32_t pw, ph;
    IntPoint patternOffset, textureOffset;
    bool withOpacity;
};

// Texture plus pattern; the pattern is owned here (the texture does not own it).
struct PatternFixture {
    std::unique_ptr<FBitmap> pattern;
    FBitmapTexture texture;

    explicit PatternFixture(const PatternSetup& s)
        : pattern(FBitmap::createPlane(s.pw, s.ph, 0, 16, nullptr)) {
        if (s.withOpacity) pattern->newOpeque(0, 16);
        for (int32_t y = 0; y < s.ph; ++y)
            for (int32_t x = 0; x < s.pw; ++x) {
                pattern->setPixel({x, y}, patternSample(x, y), false);
                if (s.withOpacity)
                    pattern->opequePlane->setPixel({x, y}, patternOpacity(x, y), false);
            }
        pattern->offset = s.patternOffset;
        texture.offset = s.textureOffset;
        texture.setPlane(0, pattern.get());
    }
    // A destructor's body runs before the members are destroyed, so the texture has let go of the
    // plane by the time its own destructor runs.
    ~PatternFixture() { texture.setPlane(0, nullptr); }  // the pattern is this fixture's
};

}  // namespace

TEST(TiledPattern, RepetitionsCoverTheTile) {
    const std::vector<PatternSetup> setups = {
        {10, 7, {0, 0}, {0, 0}, false},      {10, 7, {3, -2}, {-5, 11}, false},
        {10, 7, {-23, 15}, {40, -70}, true}, {1, 1, {0, 0}, {0, 0}, true},
        {200, 150, {5, 5}, {0, 0}, true},    {64, 64, {0, 0}, {1, 1}, false},
        {3, 300, {1, -40}, {0, 7}, true},    {130, 5, {-60, 2}, {3, 0}, false},
    };
    const std::vector<IntPoint> origins = {{0, 0}, {64, 128}, {-128, -64}, {1984, -3008}};
    for (const PatternSetup& s : setups) {
        PatternFixture f(s);
        // This is the left edge of one repetition. With texture offset 40, pattern offset -23 and
        // width 10 it is 40 + 7 = 47, so tile column 0 at origin 0 reads pattern column 3, from
        // -47 wrapped.
        const int64_t startX = s.textureOffset.x + wrapInto(s.patternOffset.x, s.pw);
        const int64_t startY = s.textureOffset.y + wrapInto(s.patternOffset.y, s.ph);
        for (IntPoint o : origins) {
            SCOPED_TRACE(testing::Message() << s.pw << "x" << s.ph << " at " << o.x << "," << o.y);
            TileList out;
            PixBlk16 opacity;
            readTiledPattern(f.texture, out, opacity, o);
            // The check must stop the test on failure, since the loop below reads the first tile.
            ASSERT_EQ(out.size(), 1);
            int bad = 0;
            for (int32_t y = 0; y < 64 && bad < 5; ++y)
                for (int32_t x = 0; x < 64 && bad < 5; ++x) {
                    const int32_t px = wrapInto(o.x + x - startX, s.pw);
                    const int32_t py = wrapInto(o.y + y - startY, s.ph);
                    const uint16_t wantOpacity = s.withOpacity ? patternOpacity(px, py) : 0xFFFF;
                    // Clipping to the pattern's extent multiplies on the 65535 scale, which
                    // may take one off the opacity.
                    const int opacityError = wantOpacity - opacity.getPix(x, y);
                    // Colour has to match exactly; opacity may be one too low but not too high.
                    if (out.at(0).getPix(x, y) != patternSample(px, py) || opacityError < 0 ||
                        opacityError > 1) {
                        ++bad;
                        ADD_FAILURE() << "sample " << x << "," << y << ": "
                                      << out.at(0).getPix(x, y) << "/" << opacity.getPix(x, y)
                                      << " want " << patternSample(px, py) << "/" << wantOpacity;
                    }
                }
        }
    }
}

TEST(TiledPattern, UniformPatternGivesUniformTiles) {
    PatternFixture f({10, 7, {0, 0}, {0, 0}, false});
    f.pattern->fill(PixVec(uint16_t{0x4444}), 0);
    TileList out;
    PixBlk16 opacity;
    readTiledPattern(f.texture, out, opacity, {-3, 5});
    // This origin is not a multiple of 64, unlike those in the repetition test.
    ASSERT_EQ(out.size(), 1);
    EXPECT_TRUE(out.at(0).isUniform(0x4444));
    EXPECT_TRUE(opacity.isUniform(0xFFFF));
}

TEST(TiledPattern, WithoutPatternOrWithAnEmptyOneNothingHappens) {
    FBitmapTexture bare;
    TileList out;
    // Two tiles and a recognisable opacity are set up beforehand, so resizing the list or
    // overwriting the opacity would be noticed.
    out.resize(2);
    PixBlk16 opacity(0x1234);
    readTiledPattern(bare, out, opacity, {0, 0});
    EXPECT_EQ(out.size(), 2);
    EXPECT_TRUE(opacity.isUniform(0x1234));

    // Width or height 0 used to divide by zero.
    for (IntPoint size : {IntPoint{0, 5}, IntPoint{5, 0}, IntPoint{0, 0}}) {
        std::unique_ptr<FBitmap> empty(FBitmap::createPlane(size.x, size.y, 0, 16, nullptr));
        FBitmapTexture texture;
        texture.setPlane(0, empty.get());
        readTiledPattern(texture, out, opacity, {64, 64});
        EXPECT_EQ(out.size(), 2);
        EXPECT_TRUE(opacity.isUniform(0x1234));
        // The plane belongs to the unique_ptr, so it is detached before the texture goes out of
        // scope.
        texture.setPlane(0, nullptr);
    }
}
