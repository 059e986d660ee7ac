// TGA handler: colour maps, orientation, run-length rows and refusals.
#include <gtest/gtest.h>

#include <vector>

#include "imgcore/formats/tga/tga_io.h"
#include "tests/imgcore/formats/handler_driver.h"

namespace {

// The 18-byte header of a TGA without an identification field.
struct TgaHeader {
    int mapType = 0;
    int imageType = 2;
    int mapLength = 0;
    int mapEntryBits = 0;
    int width = 1;
    int height = 1;
    int depth = 24;
    int descriptor = 0;  // 0x20: top row first
};

// Builds the header byte by byte in file order, with the map's first index and the picture's
// origin set to zero. Callers append the colour map and then the pixel data.
Bytes tga(const TgaHeader& t) {
    Bytes b{0, static_cast<uint8_t>(t.mapType), static_cast<uint8_t>(t.imageType)};
    le16(b, 0);
    le16(b, static_cast<unsigned>(t.mapLength));
    b.push_back(static_cast<uint8_t>(t.mapEntryBits));
    le32(b, 0);
    le16(b, static_cast<unsigned>(t.width));
    le16(b, static_cast<unsigned>(t.height));
    b.push_back(static_cast<uint8_t>(t.depth));
    b.push_back(static_cast<uint8_t>(t.descriptor));
    return b;
}

}  // namespace

TEST(Tga, SixteenBitMapEntriesAndOrientation) {
    Bytes f = tga(
        {.mapType = 1, .imageType = 1, .mapLength = 2, .mapEntryBits = 16, .width = 2, .depth = 8});
    // Five bits a channel: 0x7FFF has 31 in each and widens to white, 0x001F has 31 in the low
    // five bits, which are blue. RGB32_t lists blue first, hence {255, 0, 0, 255} below.
    le16(f, 0x7FFF);
    le16(f, 0x001F);
    f.insert(f.end(), {0, 1});
    const auto l = loadWith(TGA_FILE::instance(), writeTemp("map.tga", f));
    EXPECT_EQ(l.info.orientation, 2);  // bottom-up: rows come in file order, the engine places them
    EXPECT_EQ(l.at(0, 0), (RGB32_t{255, 255, 255, 255}));
    EXPECT_EQ(l.at(1, 0), (RGB32_t{255, 0, 0, 255}));
    ImgFileInfo_t info;
    // Byte 17 is the descriptor, the last byte of the header.
    f[17] = 0x20;
    EXPECT_EQ(readInfoOf(TGA_FILE::instance(), writeTemp("top.tga", f), info), 1);
    EXPECT_EQ(info.pixInfo.orientation, 0);
    const struct {
        TgaHeader header;
        const char* why;
    } refused[] = {
        {{.imageType = 0, .width = 2, .depth = 8}, "image type 0: no image"},
        {{.mapType = 1, .imageType = 2, .width = 2}, "a colour map on a true-colour image"},
        {{.mapType = 1,
          .imageType = 1,
          .mapLength = 512,
          .mapEntryBits = 24,
          .width = 2,
          .depth = 8},
         "a map of more than 256 entries"},
        {{.width = 2, .descriptor = 0x40}, "interleaved rows"},
    };
    // Each file is a bare header with no map or pixels behind it.
    for (const auto& c : refused)
        EXPECT_EQ(readInfoOf(TGA_FILE::instance(), writeTemp("bad.tga", tga(c.header)), info), 0)
            << c.why;
    // The largest picture: its size in bytes is held to what the 32-bit field says.
    ASSERT_EQ(
        readInfoOf(TGA_FILE::instance(),
                   writeTemp("big.tga", tga({.width = 65535, .height = 65535, .depth = 32})), info),
        1);
    // 65535 * 65535 * 4 is 17179344900 bytes, far over INT32_MAX, so the size must be clamped and
    // not wrap.
    EXPECT_EQ(info.dataSize, INT32_MAX);
}

TEST(Tga, RunLengthRowsCrossAndTruncationIsAReadError) {
    Bytes f = tga({.imageType = 11, .width = 3, .height = 2, .depth = 8, .descriptor = 0x20});
    // 0x83 has the top bit set: a run of 3 + 1 pixels of value 7. 0x01 starts 1 + 1 literal
    // pixels, 8 and 9. Row 0 is then 7 7 7 and row 1 is 7 8 9.
    f.insert(f.end(), {0x83, 7, 0x01, 8, 9});  // a run of 4 crosses into row 1
    const auto l = loadWith(TGA_FILE::instance(), writeTemp("rle.tga", f));
    EXPECT_EQ(l.at(2, 0).r, 7);
    EXPECT_EQ(l.at(0, 1).r, 7);
    EXPECT_EQ(l.at(2, 1).r, 9);
    // Cuts off the 8 and the 9, so the literal packet announces two pixels and the file ends.
    f.resize(f.size() - 2);
    EXPECT_EQ(loadError(TGA_FILE::instance(), writeTemp("cut.tga", f)), IXERR_READ);
}
