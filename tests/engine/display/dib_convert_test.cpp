/*
 * Exercises the conversion between packed DIB memory blocks and bitmaps in both directions. A
 * DibFixture describes a picture, writeDib turns it into bytes, fromGlobalDib turns those into a
 * bitmap, and rgbAt reads the samples back for comparison. The copy tests go the other way:
 * toGlobalDib builds a block from an image, the header is parsed from its first 40 bytes, and the
 * block is pasted again. Stored samples have 8 bits and bitmap samples 16, so expected values
 * appear as v * 257, which maps 0 to 0 and 255 to 65535.
 */
#include "engine/display/dib_convert.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/bitmap/node/fbitmap.h"
#include "engine/bitmap/tiles/tile_list.h"
#include "engine/tree/multi/fbitmap_rgb.h"

namespace JQ {
namespace {

// A tiny packed-DIB writer, independent of the code under test.
struct DibFixture {
    // A value above 40 makes writeDib pad the header with zeros. A smaller one changes only the
    // size field, because the 40 bytes of fields are written regardless.
    int32_t headerSize = 40;
    int32_t width = 1;
    // Positive means the rows are stored bottom first, negative means top first. The rows list is
    // written in the order given either way.
    int32_t height = 1;
    int bits = 24;
    uint32_t compression = 0;
    int32_t ppm = 2834;
    // Zero stands for the full table of the bit depth, so an 8-bit fixture with 256 entries can
    // leave it alone. A shorter table has to state its length here.
    uint32_t colorsUsed = 0;
    std::vector<std::array<uint8_t, 3>> table{};  // r, g, b
    std::vector<uint32_t> masks{};                // written after a 40-byte header
    std::vector<std::vector<uint8_t>> rows{};     // stored order, unpadded
};

// Shifts out the low byte first, so the block is little-endian whatever the byte order of the
// machine running the test.
void put32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void put16(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}

// The order is fixed by the format: header, masks, colour table, then pixel rows. There is no file
// header in front, since a packed DIB starts directly with its info header.
GlobalBlock writeDib(const DibFixture& s) {
    std::vector<uint8_t> b;
    put32(b, s.headerSize);
    put32(b, static_cast<uint32_t>(s.width));
    put32(b, static_cast<uint32_t>(s.height));
    put16(b, 1);
    put16(b, static_cast<uint16_t>(s.bits));
    put32(b, s.compression);
    // The image size stays 0, which the format permits for uncompressed pixels. The header test
    // relies on this to see the size computed by the reader.
    put32(b, 0);
    put32(b, static_cast<uint32_t>(s.ppm));
    put32(b, static_cast<uint32_t>(s.ppm));
    put32(b, s.colorsUsed);
    put32(b, 0);
    b.resize(std::max<size_t>(b.size(), size_t(s.headerSize)), 0);
    for (uint32_t m : s.masks) put32(b, m);
    // Table entries are stored blue, green, red and a zero byte, the reverse of the fixture's r,
    // g, b order.
    for (const auto& e : s.table) b.insert(b.end(), {e[2], e[1], e[0], 0});
    // Each row is taken by value, so padding it to a multiple of four bytes leaves the fixture
    // unchanged for reuse. Nine bytes become twelve.
    for (auto row : s.rows) {
        while (row.size() % 4) row.push_back(0);
        b.insert(b.end(), row.begin(), row.end());
    }
    return b;
}

std::vector<std::array<uint8_t, 3>> greyTable() {
    std::vector<std::array<uint8_t, 3>> t;
    for (int i = 0; i < 256; ++i) {
        const auto v = static_cast<uint8_t>(i);
        t.push_back({v, v, v});
    }
    return t;
}

// Needs a bitmap with at least three planes, so a picture pasted as a single grey plane is read
// with getPixel directly.
std::array<uint16_t, 3> rgbAt(FBitmap& b, int32_t x, int32_t y) {
    return {b.plane(0)->getPixel({x, y}), b.plane(1)->getPixel({x, y}),
            b.plane(2)->getPixel({x, y})};
}

TEST(DibPaste, GreyTableGivesGreyPlaneAndOneChangedEntryGivesRgb) {
    DibFixture s{.width = 2, .bits = 8, .table = greyTable(), .rows = {{10, 200}}};
    GlobalBlock block = writeDib(s);
    std::unique_ptr<FBitmap> grey(fromGlobalDib(&block));
    ASSERT_NE(grey, nullptr);
    EXPECT_EQ(grey->kind(), kind8Bit);
    EXPECT_EQ(grey->getPixel({1, 0}), 200 * 257);

    // Breaking one entry is enough to lose the grey plane. Index 10 still maps to its grey entry,
    // 10 * 257 = 2570, while index 200 now gives 257, 514, 771.
    s.table[200] = {1, 2, 3};
    block = writeDib(s);
    std::unique_ptr<FBitmap> rgb(fromGlobalDib(&block));
    ASSERT_NE(rgb, nullptr);
    EXPECT_EQ(rgb->kind(), kindRGB);
    EXPECT_EQ(rgbAt(*rgb, 1, 0), (std::array<uint16_t, 3>{257, 514, 771}));
    EXPECT_EQ(rgbAt(*rgb, 0, 0), (std::array<uint16_t, 3>{2570, 2570, 2570}));
}

TEST(DibPaste, IndexBeyondShortTableIsGrey) {
    std::vector<std::array<uint8_t, 3>> table(16, {9, 9, 9});
    // Index 200 lies past the 16 stored entries, so the index itself becomes the grey level. The
    // entries hold 9 to make a wrongly clamped or wrapped lookup visible.
    const GlobalBlock block =
        writeDib({.bits = 8, .colorsUsed = 16, .table = table, .rows = {{200}}});
    std::unique_ptr<FBitmap> b(fromGlobalDib(&block));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(rgbAt(*b, 0, 0), (std::array<uint16_t, 3>{200 * 257, 200 * 257, 200 * 257}));
}

// Rows are stored bottom first; 16-bit pixels expand their fields by repeating the top bits.
TEST(DibPaste, SixteenBitFields) {
    struct Case {
        std::vector<uint32_t> masks;
        uint16_t pixel;
        std::array<uint16_t, 3> want;
        const char* why;
    };
    const Case cases[] = {
        {{}, 0x7FFF, {65535, 65535, 65535}, "5-5-5 white"},
        {{}, 0x001F, {0, 0, 65535}, "5-5-5 blue"},
        {{}, 0x4210, {0x84 * 257, 0x84 * 257, 0x84 * 257}, "c = 16 gives 16 * 8 + 4"},
        {{0xF800, 0x07E0, 0x001F}, 0x0020, {0, 0x04 * 257, 0}, "5-6-5 green c = 1: 4 + 0"},
        {{0xF800, 0x07E0, 0x001F}, 0x07E0, {0, 65535, 0}, "5-6-5 green full"},
        {{0x8000, 0x7000, 0x00FF}, 0x8000, {65535, 0, 0}, "1-bit red repeats to 255"},
        {{0x8000, 0x7000, 0x0FFF}, 0x0ABC, {0, 0, 0xAB * 257}, "12-bit blue keeps its top 8"},
        {{0x8000, 0x6000, 0x00FF}, 0x2000, {0, 0x55 * 257, 0}, "2-bit green 01 gives 01010101"},
    };
    for (const Case& c : cases) {
        // Without masks the compression field is 0 and the fields default to 5-5-5. With masks it
        // is 3, and the three words follow the 40-byte header.
        DibFixture s{.bits = 16,
                     .compression = c.masks.empty() ? 0u : 3u,
                     .masks = c.masks,
                     .rows = {{static_cast<uint8_t>(c.pixel), static_cast<uint8_t>(c.pixel >> 8)}}};
        const GlobalBlock block = writeDib(s);
        std::unique_ptr<FBitmap> b(fromGlobalDib(&block));
        ASSERT_NE(b, nullptr) << c.why;
        EXPECT_EQ(rgbAt(*b, 0, 0), c.want) << c.why;
    }
}

TEST(DibPaste, TrueColourRowsBottomUpAndTopDown) {
    // 32 bits: the fourth byte is ignored; the first stored row is the bottom image row.
    const GlobalBlock bottomUp =
        writeDib({.height = 2, .bits = 32, .rows = {{1, 2, 3, 99}, {4, 5, 6, 77}}});
    std::unique_ptr<FBitmap> b(fromGlobalDib(&bottomUp));
    ASSERT_NE(b, nullptr);
    // Pixel bytes are stored blue first, so the second stored row 4, 5, 6 reads as red 6, green 5,
    // blue 4 in the top row.
    EXPECT_EQ(rgbAt(*b, 0, 0), (std::array<uint16_t, 3>{6 * 257, 5 * 257, 4 * 257}));
    EXPECT_EQ(rgbAt(*b, 0, 1), (std::array<uint16_t, 3>{3 * 257, 2 * 257, 1 * 257}));

    const GlobalBlock topDown = writeDib({.height = -2, .rows = {{1, 2, 3}, {4, 5, 6}}});
    std::unique_ptr<FBitmap> t(fromGlobalDib(&topDown));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->height, 2);
    EXPECT_EQ(rgbAt(*t, 0, 0), (std::array<uint16_t, 3>{3 * 257, 2 * 257, 1 * 257}));
}

TEST(DibPaste, LargerHeaderCarriesItsOwnMasks) {
    // A 124-byte header holds the masks at offset 40; the pixels follow the header directly.
    DibFixture s{.headerSize = 124, .bits = 16, .compression = 3, .rows = {{0x1F, 0x00}}};
    GlobalBlock block = writeDib(s);
    const uint32_t masks[3] = {0xF800, 0x07E0, 0x001F};
    // The masks are patched in place because the fixture's own list would land after the 124-byte
    // header. The block is 128 bytes long, so skipping another 12 bytes for masks would leave no
    // room for the pixel row.
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 4; ++k) block[40 + 4 * i + k] = static_cast<uint8_t>(masks[i] >> 8 * k);
    std::unique_ptr<FBitmap> b(fromGlobalDib(&block));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(rgbAt(*b, 0, 0), (std::array<uint16_t, 3>{0, 0, 65535}));
}

TEST(DibPaste, RefusedBlocksGiveNull) {
    const DibFixture ok{.width = 3,
                        .height = 2,
                        .rows = {{0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0}}};
    GlobalBlock good = writeDib(ok);
    // The unedited block must be accepted first, otherwise the refusals below would prove nothing
    // about their single edits.
    std::unique_ptr<FBitmap> fine(fromGlobalDib(&good));
    EXPECT_NE(fine, nullptr);

    struct Case {
        GlobalBlock block;
        const char* why;
    };
    auto with = [&](auto edit) {
        DibFixture s = ok;
        edit(s);
        return writeDib(s);
    };
    GlobalBlock shortRows = good;
    // Nine pixel bytes are padded to twelve, so the byte removed is only padding. The block is
    // still refused, because the last row must be present at its full stride.
    shortRows.resize(good.size() - 1);
    GlobalBlock hugeHeader = good;
    hugeHeader[2] = 0x10;  // size field 0x100028
    std::vector<Case> cases = {
        {{}, "empty block"},
        {GlobalBlock(good.begin(), good.begin() + 39), "short header"},
        {shortRows, "last row cut short"},
        {with([](DibFixture& s) { s.bits = 4; }), "4 bits"},
        {with([](DibFixture& s) { s.bits = 1; }), "1 bit"},
        {with([](DibFixture& s) { s.compression = 1; }), "RLE"},
        {with([](DibFixture& s) { s.headerSize = 12; }), "core header"},
        {hugeHeader, "header larger than the block"},
        {with([](DibFixture& s) { s.width = 0; }), "zero width"},
        {with([](DibFixture& s) { s.width = -3; }), "negative width"},
        {with([](DibFixture& s) { s.height = 0; }), "zero height"},
        {with([](DibFixture& s) { s.height = INT32_MIN; }), "height beyond the block"},
        {with([](DibFixture& s) { s.bits = 8, s.colorsUsed = 0x40000000; }),
         "table beyond the block"},
        {with([](DibFixture& s) {
             // Three 16-bit pixels need 8 bytes per row and the fixture stores 12, so the mask
             // cases have enough pixel data and are refused for the mask alone.
             s.bits = 16, s.compression = 3, s.masks = {0xF800, 0, 0x1F};
         }),
         "zero mask"},
        {with([](DibFixture& s) {
             s.bits = 16, s.compression = 3, s.masks = {0xF00F, 0x7E0, 0x1F};
         }),
         "split mask"},
        {with([](DibFixture& s) {
             s.bits = 16, s.compression = 3, s.masks = {0xF0000, 0x7E0, 0x1F};
         }),
         "mask outside the pixel"},
    };
    EXPECT_EQ(fromGlobalDib(nullptr), nullptr);
    for (Case& c : cases) EXPECT_EQ(fromGlobalDib(&c.block), nullptr) << c.why;
}

TEST(DibResolution, PasteCopyAndInfo) {
    // The two directions are not exact inverses: 72 dots per inch copy as 2833, and 2833 pastes as
    // 71, while the default 2834 pastes as 72.
    EXPECT_EQ(pixelsPerMeterFromDpi(72), 2833);
    EXPECT_EQ(pixelsPerMeterFromDpi(0), 2834);
    EXPECT_EQ(dpiFromPixelsPerMeter(2834), 72);
    EXPECT_EQ(dpiFromPixelsPerMeter(2833), 71);
    EXPECT_EQ(infoDpiFromPixelsPerMeter(2834), 72);
    // Extreme values stay finite integers (the paste keeps 16 bits with sign).
    EXPECT_EQ(pixelsPerMeterFromDpi(INT32_MAX), INT32_MAX);
    // Only the low 16 bits remain: -54558512 is -832 * 65536 - 32560, so the expected value is
    // -32560.
    EXPECT_EQ(dpiFromPixelsPerMeter(INT32_MIN), static_cast<int16_t>(-54558512));
    EXPECT_GT(infoDpiFromPixelsPerMeter(INT32_MAX), 0);

    int32_t dpi = 0;
    const GlobalBlock block = writeDib({.rows = {{0, 0, 0}}});
    std::unique_ptr<FBitmap> b(fromGlobalDib(&block, &dpi));
    EXPECT_EQ(dpi, 72);
}

TEST(DibHeaderRead, FillsSizeAndCountAndUsesHeightMagnitude) {
    std::array<uint8_t, kDibHeaderBytes> header{};
    EXPECT_EQ(readDibHeader(nullptr, header), 0);
    const GlobalBlock topDown =
        writeDib({.width = 3, .height = -5, .bits = 8, .table = greyTable()});
    ASSERT_EQ(readDibHeader(&topDown, header), 1);
    const DibHeader h = DibHeader::parse(header);
    // Three 8-bit pixels take 3 bytes, padded to 4, over 5 rows. The negative height counts by its
    // magnitude, and the stored size field was 0.
    EXPECT_EQ(h.imageSize, 4u * 5u);
    EXPECT_EQ(h.colorsUsed, 256u);
    // 256 entries of 4 bytes each, using the count that readDibHeader filled in.
    EXPECT_EQ(dibPaletteBytes(header), 1024);

    // The widest row of the deepest pixels over the tallest image stays a clamped size.
    const GlobalBlock huge = writeDib({.width = INT32_MAX, .height = INT32_MIN, .bits = 0xFFFF});
    ASSERT_EQ(readDibHeader(&huge, header), 1);
    EXPECT_EQ(DibHeader::parse(header).imageSize, UINT32_MAX);

    int32_t w = 0, ht = 0, bits = 0;
    EXPECT_TRUE(dibInfo(&topDown, &w, &ht, nullptr, &bits));
    EXPECT_EQ(w, 3);
    EXPECT_EQ(ht, 5) << "a top-down picture is as tall as it is stored";
    EXPECT_EQ(bits, 8);
    // Each output pointer may be null when the caller does not need that value.
    EXPECT_TRUE(dibInfo(&huge, nullptr, &ht, nullptr, nullptr));
    EXPECT_EQ(ht, INT32_MAX) << "the most negative height has no magnitude in 32 bits";
    EXPECT_FALSE(dibInfo(nullptr, &w, nullptr, nullptr, nullptr));
}

TEST(DibCopy, SizesAndRoundTripOverBackground) {
    // A width of 101 gives 303 pixel bytes, padded to a stride of 304, and reaches past the first
    // 64-pixel tile.
    FBitmapRGB image(101, 50, 0, 8, true);
    std::vector<uint16_t> r(101), g(101), b(101);
    for (int32_t x = 0; x < 101; ++x) {
        // Multiples of 257 survive the trip through 8 bits exactly, so the pasted samples can be
        // compared for equality.
        r[x] = static_cast<uint16_t>(x * 257);
        g[x] = static_cast<uint16_t>((255 - x) * 257);
        b[x] = 0x8080;
    }
    uint16_t* const rows[3] = {r.data(), g.data(), b.data()};
    for (int32_t y = 0; y < 50; ++y) image.putRowChecked({0, y}, 101, rows, false);

    RgbTiles white;
    white.reset(0xFFFF, 0xFFFF, 0xFFFF);
    std::unique_ptr<GlobalBlock> dib = toGlobalDib(image, &white, 72);
    ASSERT_NE(dib, nullptr);
    EXPECT_EQ(dib->size(), 40u + 50u * 304u);
    const DibHeader h = DibHeader::parse(std::span<const uint8_t, 40>(dib->data(), 40));
    EXPECT_EQ(h.bitCount, 24);
    EXPECT_EQ(h.height, 50);
    EXPECT_EQ(h.imageSize, 50u * 304u);
    EXPECT_EQ(h.xPelsPerMeter, 2833);

    int32_t dpi = 0;
    std::unique_ptr<FBitmap> back(fromGlobalDib(dib.get(), &dpi));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(dpi, 71);  // 2833 pixels per metre paste as 71 dots per inch
    // Columns 63 and 64 lie on either side of the tile seam. Rows 0 and 49 would show a picture
    // flipped by the bottom-up storage.
    for (int32_t y : {0, 49})
        for (int32_t x : {0, 63, 64, 100})
            EXPECT_EQ(rgbAt(*back, x, y), (std::array<uint16_t, 3>{r[x], g[x], b[x]}))
                << x << "," << y;
}

TEST(DibCopy, TransparentImageShowsDefaultCheckerAndZeroResolutionCopiesAs2834) {
    FBitmapRGB image(100, 50, 0, 8, true);
    image.newOpeque(0, 8);  // fully transparent
    std::unique_ptr<GlobalBlock> dib = toGlobalDib(image, nullptr, 0);
    ASSERT_NE(dib, nullptr);
    // 100 pixels take 300 bytes, already a multiple of four, so these rows carry no padding.
    EXPECT_EQ(dib->size(), 40u + 50u * 300u);
    const DibHeader h = DibHeader::parse(std::span<const uint8_t, 40>(dib->data(), 40));
    EXPECT_EQ(h.xPelsPerMeter, 2834);
    std::unique_ptr<FBitmap> back(fromGlobalDib(dib.get()));
    ASSERT_NE(back, nullptr);
    // 8 x 8 squares: light grey where column and row of the square add up even.
    const std::array<uint16_t, 3> grey{0xC0C0, 0xC0C0, 0xC0C0}, white{0xFFFF, 0xFFFF, 0xFFFF};
    EXPECT_EQ(rgbAt(*back, 0, 0), grey);
    EXPECT_EQ(rgbAt(*back, 8, 0), white);
    EXPECT_EQ(rgbAt(*back, 8, 8), grey);
    // Column 99 is 35 within the second tile, so its square is 35 / 8 = 4, and row 49 gives 6. The
    // sum 10 is even, hence grey.
    EXPECT_EQ(rgbAt(*back, 99, 49), grey);  // the checker repeats per tile: square (4, 6)
}

}  // namespace
}  // namespace JQ
