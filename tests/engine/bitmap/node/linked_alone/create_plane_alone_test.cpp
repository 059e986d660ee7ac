// A program that links the library and asks it for nothing but planes: the plane kinds must
// come with createPlane itself, whatever else the program happens to use.
#include <gtest/gtest.h>

#include <memory>

#include "engine/bitmap/node/fbitmap.h"

namespace JQ {
namespace {

TEST(CreatePlaneAlone, EveryDepthIsMadeWithoutAnyOtherPartOfTheLibrary) {
    const struct {
        int32_t bits;
        int32_t kind;
    } cases[] = {{1, kind1Bit}, {8, kind8Bit}, {16, kind16Bit}};
    for (const auto& c : cases) {
        std::unique_ptr<FBitmap> plane(FBitmap::createPlane(70, 30, 4, c.bits, nullptr));
        ASSERT_NE(plane, nullptr) << c.bits;
        EXPECT_EQ(plane->kind(), c.kind);
        EXPECT_EQ(plane->width, 70);
        EXPECT_EQ(plane->height, 30);
        EXPECT_EQ(plane->tag, 4);
    }
}

}  // namespace
}  // namespace JQ
