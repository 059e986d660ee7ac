/*
 * Tests the fixed-direction gradient shape, which paints from a ramp stretched to the gradient's
 * size. A fake resizer is installed, so the expected pixels can be computed here with the same
 * stretching arithmetic. The main test compares colour and opacity over modes 0 to 7; the others
 * cover reads that yield nothing and a mode changed between reads. The tests share the resizer
 * setting, so each sets it before reading and ends by setting it to null.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/storage/gradient/gradient_test_support.h"
#include "engine/storage/gradient/tile_ramp.h"

using namespace JQ;
using namespace gradtest;

namespace {

// A stand-in for the resampler: sample j of the new row is the linear mix at
// j x (L - 1) / (W - 1) of the old one, truncated.
std::vector<uint16_t> stretchRow(const std::vector<uint16_t>& row, int32_t width) {
    // The row must not be empty, since size() - 1 would wrap around. For 40 samples rising by 1000
    // and width 100, j = 50 falls at 50 x 39 / 99 = 19.697, so the mix of 19000 and 20000 is
    // truncated to 19696.
    std::vector<uint16_t> out;
    const auto last = static_cast<double>(row.size() - 1);
    for (int32_t j = 0; j < width; ++j) {
        const double at = width > 1 ? j * last / (width - 1) : 0;
        const auto n = std::min(static_cast<size_t>(at), row.size() - 1);
        const double f = at - n;
        // The last sample has no follower, so it is mixed with itself and the index stays inside
        // the row.
        const uint16_t next = row[std::min(n + 1, row.size() - 1)];
        out.push_back(static_cast<uint16_t>((1 - f) * row[n] + f * next));
    }
    return out;
}

std::vector<uint16_t> readRow(FBitmap& bitmap) {
    std::vector<uint16_t> row(static_cast<size_t>(bitmap.width));
    uint16_t* p = row.data();
    bitmap.getRow({0, 0}, bitmap.width, &p);
    return row;
}

FBitmap* fakeResize(FBitmap& source, int32_t width, int32_t /*height*/) {
    FBitmap* out = planeRamp(stretchRow(readRow(source), width));
    if (source.opequePlane) addOpequeRow(*out, stretchRow(readRow(*source.opequePlane), width));
    return out;
}

struct DirectionCase {
    int32_t mode, width, height;
};

}  // namespace

// Every pixel of every direction, read through aligned and shifted blocks, against the
// direction's position formula over the stretched (and, as the mode says, mirrored) ramp.
TEST(TileRamp, EveryDirectionPaintsAndReadsOneScheme) {
    setRampResizer(fakeResize);
    const std::vector<uint16_t> colour = risingRow(40, 1000);
    // Opacity falls where colour rises, so a read that took one plane for the other would show up
    // as a mismatch.
    std::vector<uint16_t> opeque = colour;
    for (uint16_t& v : opeque) v = static_cast<uint16_t>(65535 - v);
    std::vector<DirectionCase> cases;
    for (int32_t mode : {0, 1, 2, 3, 4, 5, 6, 7}) {
        // Heights that are and are not a multiple of 64 (the anti-diagonal's shift).
        for (auto [w, h] : {std::pair{100, 130}, std::pair{150, 128}, std::pair{64, 64}})
            cases.push_back({mode, w, h});
    }
    for (const DirectionCase& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " size " + std::to_string(c.width) + "x" +
                     std::to_string(c.height));
        FBitmap* ramp = planeRamp(colour);
        addOpequeRow(*ramp, opeque);
        auto grad = gradientOver(ramp, c.width, c.height);
        grad->shape = FBitmapGrad::shapeFixedDirection;
        grad->gradFlags = c.mode;
        const int32_t direction = c.mode & 3;
        // Along a diagonal the positions run from 0 to width + height - 2, so a ramp of width +
        // height samples covers them: for 100 x 130, 0 to 228 within 230 samples.
        const int32_t length = direction == 0   ? c.width
                               : direction == 2 ? c.height
                                                : c.width + c.height;
        // Flag 4 reverses the ramp and direction 3 reverses it too, so the two cancel: mode 3 is
        // mirrored and mode 7 is not.
        const bool mirrored = ((c.mode & 4) != 0) != (direction == 3);
        std::vector<uint16_t> rampColour = colour, rampOpeque = opeque;
        if (mirrored) {
            std::reverse(rampColour.begin(), rampColour.end());
            std::reverse(rampOpeque.begin(), rampOpeque.end());
        }
        const std::vector<uint16_t> wantColour = stretchRow(rampColour, length);
        const std::vector<uint16_t> wantOpeque = stretchRow(rampOpeque, length);
        auto position = [&](int32_t x, int32_t y) {
            switch (direction) {
                case 0:
                    return x;
                case 1:
                    return x + y;
                case 2:
                    return y;
                default:
                    // Adding height - 1 keeps the position from going below 0: the bottom left
                    // pixel gives 0 and the top right one width + height - 2.
                    return x - y + c.height - 1;
            }
        };
        int32_t mismatches = 0;
        for (IntPoint shift : {IntPoint{0, 0}, IntPoint{17, 40}, IntPoint{-5, 63}}) {
            // Starting one block early lets blocks hang over the top and left edges: with an x
            // shift of 17 the first block covers x from -47 to 16.
            for (int32_t oy = shift.y - 64; oy < c.height; oy += 64) {
                for (int32_t ox = shift.x - 64; ox < c.width; ox += 64) {
                    TileList tiles;
                    PixBlk16 alpha;
                    grad->getTiles(tiles, {ox, oy});
                    ASSERT_TRUE(grad->readOwnOpequeTile(alpha, {ox, oy}));
                    ASSERT_EQ(tiles.size(), 1);
                    for (int32_t v = 0; v < 64; ++v) {
                        for (int32_t u = 0; u < 64; ++u) {
                            const int32_t x = ox + u, y = oy + v;
                            if (x < 0 || y < 0 || x >= c.width || y >= c.height) continue;
                            const auto p = static_cast<size_t>(position(x, y));
                            if (tiles[0].getPix(u, v) != wantColour[p] ||
                                alpha.getPix(u, v) != wantOpeque[p]) {
                                // Describes the first three mismatches of a case; further ones are
                                // only counted.
                                if (++mismatches < 4)
                                    ADD_FAILURE() << "pixel " << x << "," << y << " block " << ox
                                                  << "," << oy;
                            }
                        }
                    }
                }
            }
        }
        EXPECT_EQ(mismatches, 0);
    }
    setRampResizer(nullptr);
}

TEST(TileRamp, NothingWithoutAResamplerOrASize) {
    setRampResizer(nullptr);
    auto grad = gradientOver(planeRamp(risingRow(8, 1)), 64, 64);
    grad->shape = FBitmapGrad::shapeFixedDirection;
    TileList tiles;
    grad->getTiles(tiles, {0, 0});
    EXPECT_EQ(tiles.size(), 0);

    setRampResizer(fakeResize);
    FBitmapGrad unbounded;  // no size to stretch over
    initRamp(unbounded, planeRamp(risingRow(8, 1)));
    unbounded.shape = FBitmapGrad::shapeFixedDirection;
    PixBlk16 alpha;
    EXPECT_FALSE(unbounded.readOwnOpequeTile(alpha, {0, 0}));
    setRampResizer(nullptr);
}

// Changing the mode after a read builds the tiles again.
TEST(TileRamp, ModeChangeRebuilds) {
    setRampResizer(fakeResize);
    // Stretching 64 samples to 64 columns maps each onto itself, so in mode 0 column x holds x x
    // 1000.
    auto grad = gradientOver(planeRamp(risingRow(64, 1000)), 64, 64);
    grad->shape = FBitmapGrad::shapeFixedDirection;
    EXPECT_EQ(colourAt(*grad, 63, 0), 63000);
    grad->gradFlags = 4;  // reversed
    EXPECT_EQ(colourAt(*grad, 63, 0), 0);
    grad->gradFlags = 2;
    EXPECT_EQ(colourAt(*grad, 0, 63), 63000);
    setRampResizer(nullptr);
}
