/*
 * Checks gradients that colour each pixel by its distance from the edge of a shape.
 * setShapeDistance measures a shape plane and leaves the distances in the gradient's drawing
 * state, and colourAt then turns them into positions on the ramp. The map therefore has to be set
 * before colours are read, and it is replaced on the next call. Smoothing is switched off so that
 * the expected samples can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/storage/gradient/edge_distance.h"
#include "engine/storage/gradient/gradient_test_support.h"
#include "engine/tree/scans/tree_services.h"

using namespace JQ;
using namespace gradtest;

namespace {

// Adds up the step counts rather than the calls, so the sum holds however the work is split into
// steps.
class CountingProgress : public FBitmap::Progress {
  public:
    void begin(int32_t total, const char*) override {
        ++begun;
        this->total = total;
    }
    void step(int32_t count) override { steps += count; }
    int32_t end() override {
        ++ended;
        return 0;
    }
    int32_t begun = 0, ended = 0, total = 0, steps = 0;
};

// A 20 x 20 plane with the square (5, 5) - (13, 13) set: its centre (9, 9) lies 4 pixels in.
std::unique_ptr<FBitmap> squareShape() {
    std::unique_ptr<FBitmap> shape(FBitmap::createPlane(20, 20, 0, 16, nullptr));
    // Nine pixels from x = 5 reach x = 13, and nine rows give 81 set pixels.
    for (int32_t y = 5; y <= 13; ++y) shape->fillRow({5, y}, 9, PixVec(uint16_t{65535}), false);
    return shape;
}

}  // namespace

// Ramp of 101 samples rising by 100: edge pixels take the start, the deepest the end, and a
// pixel d in from the edge the position 101 x d / 4.
TEST(EdgeDistance, PositionsFromTheEdge) {
    installTreeServices();
    auto grad = gradientOver(planeRamp(risingRow(101, 100)), 20, 20);
    grad->shape = FBitmapGrad::shapeEdgeDistance;
    gradientDrawing(*grad).smooth = 0;
    auto shape = squareShape();
    CountingProgress progress;
    setShapeDistance(*grad, *shape, &progress);
    EXPECT_EQ(progress.begun, 1);
    EXPECT_EQ(progress.ended, 1);
    // The total counts the 9 x 9 pixels of the shape, not the 400 of the plane.
    EXPECT_EQ(progress.total, 81);
    EXPECT_EQ(progress.steps, 81);
    EXPECT_FLOAT_EQ(gradientDrawing(*grad).distance.largest, 4.0f);

    struct Case {
        int32_t x, y;
        uint16_t want;
        const char* why;
    };
    // One pixel in is position 101 x 1 / 4 = 25.25 and reads 2525; two in is 50.5 and reads 5050,
    // so values between samples are interpolated. The deepest pixel would be at 101, past the last
    // sample, and takes sample 100.
    const std::vector<Case> cases = {
        {5, 9, 0, "on the edge"},         {13, 13, 0, "a corner"},
        {9, 9, 10000, "the deepest"},     {6, 9, 2525, "one in"},
        {7, 7, 5050, "two in, diagonal"}, {0, 0, 100, "outside: position 1"},
        {15, 9, 100, "outside, right"},
    };
    for (const Case& c : cases) EXPECT_NEAR(colourAt(*grad, c.x, c.y), c.want, 1.0) << c.why;
}

TEST(EdgeDistance, NoMapForOtherShapesOrAnEmptyShape) {
    installTreeServices();
    auto grad = gradientOver(planeRamp(risingRow(101, 100)), 20, 20);
    gradientDrawing(*grad).smooth = 0;
    auto shape = squareShape();
    grad->shape = FBitmapGrad::shapeCircular;
    setShapeDistance(*grad, *shape, nullptr);
    EXPECT_TRUE(gradientDrawing(*grad).distance.cells.empty());

    grad->shape = FBitmapGrad::shapeEdgeDistance;
    setShapeDistance(*grad, *shape, nullptr);
    EXPECT_FALSE(gradientDrawing(*grad).distance.cells.empty());
    std::unique_ptr<FBitmap> empty(FBitmap::createPlane(20, 20, 0, 16, nullptr));
    setShapeDistance(*grad, *empty, nullptr);  // replaces the old map by none
    EXPECT_TRUE(gradientDrawing(*grad).distance.cells.empty());
    // Without a map even the centre reads 100, the colour that pixels outside the shape get.
    EXPECT_EQ(colourAt(*grad, 9, 9), 100);
}
