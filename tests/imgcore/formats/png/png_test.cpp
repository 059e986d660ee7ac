// PNG writer: palette and grey depths, transparency and the background of clear pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "imgcore/formats/png/png_io.h"
#include "tests/imgcore/formats/handler_driver.h"

namespace {

// Reads four bytes with the most significant first, the order PNG uses for its numbers. Nothing is
// bounds-checked, so the caller must know that `at + 3` lies inside the file.
uint32_t getBE32(const Bytes& f, size_t at) {
    return (static_cast<uint32_t>(f[at]) << 24) | (f[at + 1] << 16) | (f[at + 2] << 8) | f[at + 3];
}
// Offset of a PNG chunk's type, or 0.
size_t chunkAt(const Bytes& f, const char* type) {
    // The walk starts past the 8-byte signature and goes on only while a length and a type field,
    // 8 bytes together, still fit.
    for (size_t at = 8; at + 8 <= f.size();) {
        const uint32_t len = getBE32(f, at);
        if (std::memcmp(&f[at + 4], type, 4) == 0) return at + 4;
        // The length counts the data alone; the other 12 bytes are the length, type and CRC
        // fields. IHDR at 8 with 13 data bytes puts the next chunk at 8 + 12 + 13 = 33.
        at += 12 + len;
    }
    // 0 cannot be mistaken for a find, since the first possible type field is at 12.
    return 0;
}

}  // namespace

TEST(PngWriter, BlackAndWhiteKeepsItsTransparentIndexAsGrey) {
    alignas(4) uint8_t recBytes[32] = {};
    auto* rec = reinterpret_cast<iIMGIO::DLGINFO*>(recBytes);
    PNG_FILE::instance().defSaveInfo(PNG_FILE::kSaveSize, rec, 0);
    reinterpret_cast<uint8_t*>(rec)[10] = 1;  // "  16": a palette image
    const std::string p = saveWith(PNG_FILE::instance(), "bw.png", rec, rgbInfo(3, 1, true),
                                   {{0, 0, 0, 255}, {255, 255, 255, 255}}, 1, {{0, 1, 0}}, {});
    const Bytes f = readAll(p);
    // The signature and the whole IHDR chunk take 33 bytes, so the fixed offsets 24 and 25 below
    // are in range.
    ASSERT_GT(f.size(), 33u);
    EXPECT_EQ(f[24], 1);  // bit depth
    EXPECT_EQ(f[25], 0);  // colour type grey
    const char trns[] = "tRNS";
    // The match points at the type field: the byte before it is the low byte of the length, and
    // the data starts at `at[4]`.
    const auto at = std::search(f.begin(), f.end(), trns, trns + 4);
    ASSERT_NE(at, f.end());
    EXPECT_EQ(at[-1], 2);  // a grey tRNS of two bytes
    EXPECT_EQ(at[5], 1);   // grey value 1 (white) transparent
    const auto l = loadWith(PNG_FILE::instance(), p);
    EXPECT_EQ(l.at(0, 0), (RGB32_t{0, 0, 0, 255}));
    // The pixel used palette index 1, so transparency survives the change from palette to grey.
    EXPECT_EQ(l.at(1, 0).a, 0);
}

TEST(PngWriter, TransparentPixelsTakeTheBackgroundInRedGreenBlueOrder) {
    alignas(4) uint8_t recBytes[32] = {};
    auto* rec = reinterpret_cast<iIMGIO::DLGINFO*>(recBytes);
    PNG_FILE::instance().defSaveInfo(PNG_FILE::kSaveSize, rec, 0);
    PixInfo_t dst = rgbInfo(2, 1, true);
    // RGB64_t is filled blue first, and 0x8080 becomes 128 in 8 bits.
    dst.background.col = RGB64_t{0, 0x8080, 0xFFFF, 0xFFFF};  // red 255, green 128, blue 0
    const std::string p = saveWith(PNG_FILE::instance(), "bg.png", rec, dst, {}, -1, {},
                                   {{{10, 20, 30, 0}, {1, 2, 3, 200}}});
    const auto l = loadWith(PNG_FILE::instance(), p);
    // Only the fully clear pixel loses its own colour (10, 20, 30) to the background; the one with
    // alpha 200 keeps its colour.
    EXPECT_EQ(l.at(0, 0), (RGB32_t{0, 128, 255, 0}));
    EXPECT_EQ(l.at(1, 0), (RGB32_t{1, 2, 3, 200}));
}

TEST(PngWriter, PaletteDepthsAndGreyWithoutPlte) {
    alignas(4) uint8_t recBytes[32] = {};
    auto* rec = reinterpret_cast<iIMGIO::DLGINFO*>(recBytes);
    PNG_FILE::instance().defSaveInfo(PNG_FILE::kSaveSize, rec, 0);
    recBytes[10] = 1;  // "  16"
    std::vector<RGB32_t> pal;
    // Only blue varies, so a pixel shows which entry it came from: entry 5 has blue 200.
    for (int i = 0; i < 6; ++i) pal.push_back(RGB32_t{static_cast<uint8_t>(40 * i), 7, 9, 255});
    std::string p = saveWith(PNG_FILE::instance(), "p6.png", rec, rgbInfo(4, 2, false), pal, -1,
                             {{0, 1, 2, 3}, {4, 5, 5, 4}}, {});
    Bytes f = readAll(p);
    EXPECT_EQ(f[24], 4);  // depth 4 for 5..16 colours
    // Colour type 3 is a palette image.
    EXPECT_EQ(f[25], 3);
    const size_t trns = chunkAt(f, "tRNS");
    ASSERT_NE(trns, 0u);
    // `chunkAt` gives the type's offset, so the length is 4 bytes before it and the data 4 bytes
    // after.
    EXPECT_EQ(getBE32(f, trns - 4), 6u);  // one alpha per entry
    EXPECT_EQ(f[trns + 4], 0xFF);
    const size_t phys = chunkAt(f, "pHYs");
    ASSERT_NE(phys, 0u);
    // pHYs counts pixels per metre: 72 / 0.0254 = 2834.6, rounded to 2835.
    EXPECT_EQ(getBE32(f, phys + 4), 2835u);  // 72 dpi
    auto l = loadWith(PNG_FILE::instance(), p);
    EXPECT_EQ(l.at(1, 1), (RGB32_t{200, 7, 9, 255}));
    EXPECT_EQ(l.info.xResolution, 72);

    recBytes[10] = 8;  // " 256 ( ｸﾞﾚｰｽｹｰﾙ )"
    pal.clear();
    for (int i = 0; i < 256; ++i)
        pal.push_back(RGB32_t{static_cast<uint8_t>(i), static_cast<uint8_t>(i),
                              static_cast<uint8_t>(i), 255});
    p = saveWith(PNG_FILE::instance(), "g.png", rec, rgbInfo(2, 1, false), pal, -1, {{3, 250}}, {});
    f = readAll(p);
    EXPECT_EQ(f[24], 8);
    EXPECT_EQ(f[25], 0);
    // Entry i is grey level i, so the indices already serve as grey samples and no palette has to
    // be stored.
    EXPECT_EQ(chunkAt(f, "PLTE"), 0u);
    l = loadWith(PNG_FILE::instance(), p);
    EXPECT_EQ(l.at(1, 0), (RGB32_t{250, 250, 250, 255}));
}
