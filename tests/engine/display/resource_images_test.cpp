/*
 * Checks that a picture registered under an id loads as the right kind of bitmap at the right
 * depth. The fixture installs a reader and three tiny byte streams; each load looks up the stream,
 * passes it through the reader and redraws the result if the flags ask for another form. Reader
 * and streams are process-wide state, so every test sets them up anew and clears them afterwards.
 */
#include "engine/display/resource_images.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/bitmap/node/fbitmap.h"
#include "engine/tree/multi/fbitmap_rgb.h"

namespace JQ {
namespace {

// Stands in for the native-stream reader: byte 0 chooses the kind (0 an 8-bit plane, 1 RGB),
// byte 1 the grey level of every pixel of a 3 x 2 picture; anything shorter is unreadable.
FBitmap* readFakeStream(std::span<const uint8_t> bytes) {
    if (bytes.size() < 2) return nullptr;
    // Times 257 repeats the byte in both halves, 0x80 giving 0x8080, so the level reads the same
    // at 8 and 16 bits.
    const auto level = static_cast<uint16_t>(bytes[1] * 257);
    std::unique_ptr<FBitmap> b;
    if (bytes[0] == 0)
        b.reset(FBitmap::createPlane(3, 2, 0, 8, nullptr));
    else
        b = std::make_unique<FBitmapRGB>(3, 2, 0, 8, true);
    std::vector<uint16_t> row(3, level);
    uint16_t* const rows[3] = {row.data(), row.data(), row.data()};
    for (int32_t y = 0; y < 2; ++y) b->putRowChecked({0, y}, 3, rows, false);
    // Ownership passes to the caller with the raw pointer.
    return b.release();
}

class ResourceImages : public ::testing::Test {
  protected:
    void SetUp() override {
        setNativeImageReader(readFakeStream);
        setResourceImage(kBuiltInImageId, {1, 0x40});
        setResourceImage(900, {0, 0x80});
        // One byte is too short for the reader: this id is registered but unreadable, unlike id 1,
        // which is never registered.
        setResourceImage(901, {7});
    }
    void TearDown() override {
        clearResourceImages();
        setNativeImageReader(nullptr);
    }
};

TEST_F(ResourceImages, MissingOrUnreadableGiveNull) {
    EXPECT_EQ(loadResourceImage(1, false, false, false), nullptr);
    EXPECT_EQ(loadResourceImage(901, false, false, false), nullptr);
    setNativeImageReader(nullptr);
    EXPECT_EQ(loadResourceImage(kBuiltInImageId, false, false, false), nullptr);
}

TEST_F(ResourceImages, FlagsChooseTheForm) {
    struct Case {
        uint32_t id;
        bool asPlane, asRGB, sixteenBit;
        int32_t kind;
        int32_t bits;
        const char* why;
    } const cases[] = {
        {kBuiltInImageId, false, false, false, kindRGB, 8, "as loaded"},
        {kBuiltInImageId, false, true, false, kindRGB, 8, "RGB kept"},
        {kBuiltInImageId, false, true, true, kindRGB, 16, "RGB redrawn at 16 bits"},
        {900, false, true, false, kindRGB, 8, "a plane drawn into RGB"},
        {900, true, false, false, kind8Bit, 8, "a plane kept"},
        {900, true, false, true, kind16Bit, 16, "a plane redrawn at 16 bits"},
        {kBuiltInImageId, true, false, false, kind8Bit, 8, "RGB drawn into a plane"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<FBitmap> b(loadResourceImage(c.id, c.asPlane, c.asRGB, c.sixteenBit));
        ASSERT_NE(b, nullptr) << c.why;
        EXPECT_EQ(b->kind(), c.kind) << c.why;
        EXPECT_EQ(b->width, 3) << c.why;
        EXPECT_EQ(b->height, 2) << c.why;
        EXPECT_EQ(b->sampleBits(0), c.bits) << c.why;
        // All three colour planes hold the same grey, so plane 0 speaks for them. The pixel is the
        // last of the 3 x 2 picture, which a redraw that stopped short would miss.
        FBitmap* first = b->isPlane() ? b.get() : b->plane(0);
        const uint16_t want = c.id == 900 ? 0x8080 : 0x4040;
        EXPECT_EQ(first->getPixel({2, 1}), want) << c.why;
    }
}

}  // namespace
}  // namespace JQ
