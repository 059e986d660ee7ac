// The texture node as the painting engine meets it: a colour source whose pattern repeats over
// the whole target, and a tone (a stencil) whose grey limits another colour. Expected pixels come
// from the pattern looked up here by the remainder of each position.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/tree/multi/fbitmap_rgb.h"
#include "engine/tree/ops/composite_tiles.h"
#include "engine/tree/ops/transfer.h"
#include "engine/tree/ops/tree_ops_support.h"
#include "engine/tree/scans/tree_services.h"
#include "engine/tree/solid/fbitmap_texture.h"

using namespace JQ;
using namespace treeopstest;

namespace {

// C++ gives a remainder the sign of the dividend, so a negative one is lifted by one size:
// wrap(-1, 5) has r = -1 and returns 4. The size must be above zero.
int32_t wrap(int64_t v, int64_t size) {
    const int64_t r = v % size;
    return static_cast<int32_t>(r < 0 ? r + size : r);
}

struct Rgb {
    uint16_t r, g, b;
};

// Each channel changes at its own rate with x and y, so a shifted or transposed pattern shows up
// as wrong colours. In the 200 x 150 pattern x * y * 5 passes 16 bits: at (199, 149) it is 148255
// and is stored as 17183. The expected pixels come from this same function, so they wrap alike.
Rgb patternColour(int32_t x, int32_t y) {
    return {static_cast<uint16_t>(1000 + x * 211 + y * 7),
            static_cast<uint16_t>(60000 - x * 13 - y * 301), static_cast<uint16_t>(x * y * 5)};
}

std::unique_ptr<FBitmap> rgbPattern(int32_t w, int32_t h, bool holes) {
    auto p = std::make_unique<FBitmapRGB>(w, h, 0, 16, true);
    // The opacity plane has to be in place before the loop, which writes the holes straight into
    // opequePlane.
    if (holes) p->setOpeque(owned(plane16(w, h, 0xFFFF)), false);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const Rgb c = patternColour(x, y);
            p->setColor({x, y}, PixVec(FColor16{c.r, c.g, c.b, 0xFFFF}), false);
            // Every third sample shows nothing.
            if (holes && (x + 2 * y) % 3 == 0) p->opequePlane->setPixel({x, y}, 0, false);
        }
    return p;
}

// A 16-bit RGB pattern of black, white and mid grey.
std::unique_ptr<FBitmap> greyPattern(const std::vector<std::vector<uint16_t>>& rows) {
    // The width comes from the first row, so there must be at least one row and none may be
    // shorter than the first; the lookups below are unchecked.
    const auto h = static_cast<int32_t>(rows.size()), w = static_cast<int32_t>(rows[0].size());
    auto p = std::make_unique<FBitmapRGB>(w, h, 0, 16, true);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const uint16_t v = rows[size_t(y)][size_t(x)];
            p->setColor({x, y}, PixVec(FColor16{v, v, v, 0xFFFF}), false);
        }
    return p;
}

class TexturePaint : public ::testing::Test {
  protected:
    // Runs before each test of the fixture, so every test paints with the services in place,
    // whichever runs first.
    void SetUp() override { installTreeServices(); }
};

TEST_F(TexturePaint, AsColourTheTargetShowsThePatternRepeatedFromItsPhase) {
    struct Case {
        int32_t pw, ph;
        IntPoint patternOffset, textureOffset;
        bool holes;
    };
    // Patterns smaller and larger than the 150 x 100 target, with offsets of both signs. Even the
    // 200 x 150 one shows a seam: its texture offset of 11 puts pattern column 189 at target
    // column 0 and column 0 at target column 11.
    const Case cases[] = {
        {5, 3, {0, 0}, {0, 0}, false},     {5, 3, {2, -1}, {0, 0}, false},
        {1, 1, {0, 0}, {0, 0}, false},     {64, 64, {7, 9}, {0, 0}, false},
        {70, 90, {-3, 40}, {0, 0}, false}, {200, 150, {0, 0}, {11, -6}, false},
        {7, 4, {1, 1}, {-20, 3}, true},    {90, 33, {0, 0}, {0, 0}, true},
    };
    // Three different values, so a hole that shows the target with its channels mixed up does not
    // pass.
    constexpr uint16_t kR = 111, kG = 222, kB = 333;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pw << "x" << c.ph << (c.holes ? " with holes" : ""));
        FBitmapTexture texture;
        std::unique_ptr<FBitmap> pattern = rgbPattern(c.pw, c.ph, c.holes);
        // Set while the unique_ptr still holds the pattern; after release() below it is null.
        pattern->offset = c.patternOffset;
        texture.offset = c.textureOffset;
        texture.setPlane(0, pattern.release());  // the texture takes it
        auto target = rgbLayer(150, 100, kR, kG, kB);
        transferFrom(*target, 1, texture, {}, false, true, 0, nullptr);
        // Both loops stop at the fifth wrong pixel, which keeps a broken case from flooding the
        // log. ADD_FAILURE does not end the test, so the remaining cases still run.
        int bad = 0;
        for (int32_t y = 0; y < 100 && bad < 5; ++y)
            for (int32_t x = 0; x < 150 && bad < 5; ++x) {
                // Both offsets move the pattern, so both are taken off before wrapping. With a 5 x
                // 3 pattern at (2, -1), target (0, 0) gives -2 and 1, which wrap to sample (3, 1).
                const int32_t px = wrap(x - c.textureOffset.x - c.patternOffset.x, c.pw);
                const int32_t py = wrap(y - c.textureOffset.y - c.patternOffset.y, c.ph);
                Rgb want = patternColour(px, py);
                // Must stay the same rule as in rgbPattern, applied to the wrapped position and
                // not to the target's.
                if (c.holes && (px + 2 * py) % 3 == 0) want = {kR, kG, kB};
                const Pixel got = pixelOf(*target, {x, y});
                if (got.colour != std::vector<uint16_t>{want.r, want.g, want.b}) {
                    ++bad;
                    ADD_FAILURE() << "at " << x << "," << y << " got "
                                  << testing::PrintToString(got) << " want " << want.r << " "
                                  << want.g << " " << want.b;
                }
            }
    }
}

// A solid red painted under a tone texture: full where the tone is white, nothing where it is
// black, half-way where it is mid grey.
TEST_F(TexturePaint, AsToneItsGreyLimitsTheColour) {
    const std::vector<std::vector<uint16_t>> rows = {{0xFFFF, 0, 0x8000}, {0, 0xFFFF, 0xFFFF}};
    FBitmapTexture tone;
    tone.setPlane(0, greyPattern(rows).release());
    FBitmapSimpleColor red(FColor16{0xFFFF, 0, 0, 0xFFFF});
    FBitmap* stencils[] = {&tone};
    // Red and white differ only in green and blue, so the red channel has to stay full at every
    // tone level while the other two show how much paint arrived.
    auto target = rgbLayer(100, 70, 0xFFFF, 0xFFFF, 0xFFFF);
    transferFrom(*target, 1, red, stencils, false, true, 0, nullptr);
    for (int32_t y = 0; y < 70; ++y)
        for (int32_t x = 0; x < 100; ++x) {
            const uint16_t level = rows[size_t(y % 2)][size_t(x % 3)];
            // The level is the share of red that arrives: at 0x8000 green and blue fall from 65535
            // to about 32767.
            const uint16_t other = lerp(0xFFFF, 0, level);
            const Pixel got = pixelOf(*target, {x, y});
            ASSERT_EQ(got.colour.size(), 3u);
            EXPECT_EQ(got.colour[0], 0xFFFF) << x << "," << y;
            EXPECT_NEAR(got.colour[1], other, 1) << x << "," << y;
            EXPECT_NEAR(got.colour[2], other, 1) << x << "," << y;
            // The tolerance of 1 is for the rounding of mid grey only; black and white tones must
            // give exact results.
            if (level == 0) {
                ASSERT_EQ(got.colour[1], 0xFFFF) << x << "," << y;
            }
            if (level == 0xFFFF) {
                ASSERT_EQ(got.colour[1], 0) << x << "," << y;
            }
        }
}

TEST_F(TexturePaint, WithoutPatternNothingIsPaintedAndTheBoundPatternGoesWithTheNode) {
    auto target = rgbLayer(70, 70, 5, 6, 7);
    {
        FBitmapTexture bare;
        EXPECT_EQ(bare.plane(0), nullptr);
        transferFrom(*target, 1, bare, {}, false, true, 0, nullptr);
        EXPECT_EQ(pixelOf(*target, {3, 66}), (Pixel{{5, 6, 7}, 0xFFFF}));
    }

    // A pattern that says when it goes.
    struct Counted : FBitmapSimpleColor {
        // Holds a reference to the counter, so the counter must outlive every instance.
        explicit Counted(int& gone) : FBitmapSimpleColor(FColor16{1, 2, 3, 0xFFFF}), gone_(gone) {}
        ~Counted() override { ++gone_; }
        int& gone_;
    };
    // Declared ahead of both owners, since destructors still write to it when they go.
    int gone = 0;
    auto replaced = std::make_unique<Counted>(gone);
    {
        FBitmapTexture texture;
        // Passes get() and not release(), so the unique_ptr stays the owner. The pattern has to be
        // replaced before the block ends: the texture deletes whatever is bound when it goes, and
        // this one would then be deleted twice.
        texture.setPlane(0, replaced.get());
        EXPECT_EQ(texture.plane(0), replaced.get());
        EXPECT_EQ(texture.planeCount(), 1);
        texture.setPlane(1, nullptr);  // only plane 0 exists
        EXPECT_EQ(texture.plane(0), replaced.get());
        // No unique_ptr holds this one; the texture's destructor deletes it and accounts for the
        // single count checked after the block.
        texture.setPlane(0, new Counted(gone));
        EXPECT_EQ(gone, 0) << "a replaced pattern stays with whoever bound it";
    }
    EXPECT_EQ(gone, 1) << "the pattern bound at the end goes with the texture";
}

}  // namespace
