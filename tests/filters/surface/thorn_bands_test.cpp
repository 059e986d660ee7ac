// Painting thorn faces a band of rows at a time against drawing each face whole in turn: random
// overlapping faces, many reaching past the area, so edge blends that look back a row cross
// every band boundary.

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "tests/filters/surface/surface_planes_fixture.h"

namespace {

SurfaceFixture thornBandsPicture(int32_t width, int32_t height) {
    SurfaceFixture f(width, height, 12);
    for (int32_t y = 0; y < f.height; ++y)
        for (int32_t x = 0; x < f.width; ++x)
            f.set(x, y, {uint16_t(x * 1200), uint16_t(y * 900), uint16_t((x ^ y) * 1000)});
    f.reset();
    return f;
}

std::vector<ThornFace> thornBandsFaces(uint32_t seed, int32_t count, int32_t width,
                                       int32_t height) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int32_t> cornerX(-25, width + 40), cornerY(-25, height + 25),
        value(0, 65535);
    std::vector<ThornFace> faces;
    for (int32_t i = 0; i < count; ++i) {
        const auto c = [&] { return std::array<int32_t, 2>{cornerX(random), cornerY(random)}; };
        faces.push_back(
            thornFace({c(), c(), c()},
                      {uint16_t(value(random)), uint16_t(value(random)), uint16_t(value(random))},
                      uint16_t(value(random))));
    }
    // A flat face and one a row high.
    faces.push_back(thornFace({{{3, 20}, {40, 20}, {9, 20}}}, {1, 2, 3}, 4));
    faces.push_back(thornFace({{{-4, 31}, {60, 32}, {20, 31}}}, {500, 600, 700}, 800));
    return faces;
}

}  // namespace

// Later faces hide most of the earlier ones, so painting a band from its last face back leaves
// most writes out; the wider pictures put faces across the 64-pixel words that track coverage.
TEST(ThornBands, EveryBandHeightPaintsWhatWholeFacesPaint) {
    const struct {
        int32_t width, height, faces;
    } pictures[] = {{53, 71, 40}, {150, 40, 120}, {200, 33, 400}};
    for (const auto& picture : pictures)
        for (const uint32_t seed : {1u, 2u, 3u}) {
            const std::vector<ThornFace> faces =
                thornBandsFaces(seed, picture.faces, picture.width, picture.height);
            SurfaceFixture whole = thornBandsPicture(picture.width, picture.height);
            for (const ThornFace& face : faces)
                thornFillTriangle(whole.planes(), face.v, face.colour, face.opacity);
            for (const int32_t rows : {1, 2, 3, 7, 16, 70, 71, 200}) {
                SurfaceFixture banded = thornBandsPicture(picture.width, picture.height);
                thornPaintFaces(banded.planes(), faces, rows);
                const auto where = ::testing::Message()
                                   << picture.width << " x " << picture.height << ", seed " << seed
                                   << ", " << rows << " rows";
                EXPECT_EQ(banded.result, whole.result) << where;
                EXPECT_EQ(banded.resultOpacity, whole.resultOpacity) << where;
            }
        }
}

TEST(ThornBands, BandsHoldAboutHalfAMegabyteAtEightBytesAPixel) {
    EXPECT_EQ(thornBandRows(4064), 16);  // 524288 / (8 x 4064)
    EXPECT_EQ(thornBandRows(100), 64);
    EXPECT_EQ(thornBandRows(100000), 4);
    EXPECT_EQ(thornBandRows(0), 64);
}
