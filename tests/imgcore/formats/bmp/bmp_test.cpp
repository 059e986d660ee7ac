// BMP handler: header refusals, bit-field masks, run-length data and the writer's layout.
#include <gtest/gtest.h>

#include <vector>

#include "imgcore/formats/bmp/bmp_io.h"
#include "tests/imgcore/formats/handler_driver.h"

namespace {

// A BMP of a 40-byte header; pixels and palette as given.
struct BmpFile {
    int bits = 24;
    int width = 1;
    int height = 1;  // negative: top-down
    uint32_t compression = 0;
    Bytes palette = {};
    Bytes pixels = {};
    uint32_t coloursUsed = 0;
};

Bytes bmp(const BmpFile& f) {
    Bytes b{'B', 'M'};
    const uint32_t off = 54 + static_cast<uint32_t>(f.palette.size());
    le32(b, off + static_cast<uint32_t>(f.pixels.size()));
    le32(b, 0);
    le32(b, off);
    le32(b, 40);
    le32(b, static_cast<uint32_t>(f.width));
    le32(b, static_cast<uint32_t>(f.height));
    le16(b, 1);
    le16(b, static_cast<unsigned>(f.bits));
    le32(b, f.compression);
    le32(b, static_cast<uint32_t>(f.pixels.size()));
    le32(b, 2835);
    le32(b, 2835);
    le32(b, f.coloursUsed);
    le32(b, f.coloursUsed);
    b.insert(b.end(), f.palette.begin(), f.palette.end());
    b.insert(b.end(), f.pixels.begin(), f.pixels.end());
    return b;
}

int headerError(const Bytes& file) {
    JQstdio io;
    const std::string p = writeTemp("hdr.bmp", file);
    io.open(p.c_str(), "rb");
    ImgFileInfo_t info;
    BMP_FILE::BmpHeader hdr;
    try {
        BMP_FILE::BmpIO::readHeader(io, info, hdr, 0);
    } catch (const iXERR& e) {
        return e.xerr();
    }
    return 0;
}

uint32_t get32(const Bytes& f, size_t at) {
    return f[at] | (f[at + 1] << 8) | (f[at + 2] << 16) | (static_cast<uint32_t>(f[at + 3]) << 24);
}

}  // namespace

TEST(Bmp, HeaderRefusalsCarryTheirCodes) {
    const Bytes pal(16, 0);
    Bytes short54 = bmp({});
    short54.resize(40);
    const struct {
        Bytes file;
        int want;
        const char* why;
    } cases[] = {
        {bmp({.bits = 8,
              .width = 4,
              .height = -2,
              .compression = 1,
              .palette = pal,
              .pixels = Bytes(8, 0),
              .coloursUsed = 4}),
         IXERR_UNREADABLE, "RLE8 top-down"},
        {bmp({.bits = 4,
              .width = 4,
              .height = 2,
              .compression = 1,
              .palette = pal,
              .pixels = Bytes(8, 0),
              .coloursUsed = 4}),
         IXERR_UNREADABLE, "RLE8 at 4 bits"},
        {bmp({.width = 4, .height = 2, .compression = 3, .pixels = Bytes(24, 0)}), IXERR_NOT_FORMAT,
         "masks at 24 bits"},
        {bmp({.bits = 7,
              .width = 4,
              .height = 2,
              .palette = pal,
              .pixels = Bytes(24, 0),
              .coloursUsed = 4}),
         IXERR_NO_TYPE, "depth 7"},
        {bmp({.bits = 8, .width = 4, .height = 2, .palette = pal, .pixels = Bytes(8, 0)}), IXERR_IO,
         "256 entries, 4 there"},
        {bmp({.width = 0, .height = 2, .pixels = Bytes(24, 0)}), IXERR_UNREADABLE, "no width"},
        {bmp({.width = 4, .height = 2, .compression = 5, .pixels = Bytes(24, 0)}), IXERR_NO_TYPE,
         "unknown compression"},
        {short54, IXERR_IO, "header cut short"},
    };
    for (const auto& c : cases) EXPECT_EQ(headerError(c.file), c.want) << c.why;
}

TEST(Bmp, MasksRunsAndPalettesReadSafely) {
    // 16 bits with 5-6-5 masks: 0xFFFF reads 248, 252, 248.
    Bytes masks;
    le32(masks, 0xF800);
    le32(masks, 0x07E0);
    le32(masks, 0x001F);
    auto l = loadWith(
        BMP_FILE::instance(),
        writeTemp(
            "m.bmp",
            bmp({.bits = 16, .compression = 3, .palette = masks, .pixels = {0xFF, 0xFF, 0, 0}})));
    EXPECT_EQ(l.at(0, 0), (RGB32_t{248, 252, 248, 255}));
    // The standard 5-5-5 masks read as a file without masks: 31 is 255, not 248.
    Bytes standard;
    le32(standard, 0x7C00);
    le32(standard, 0x03E0);
    le32(standard, 0x001F);
    l = loadWith(BMP_FILE::instance(),
                 writeTemp("s.bmp", bmp({.bits = 16,
                                         .width = 2,
                                         .compression = 3,
                                         .palette = standard,
                                         .pixels = {0xFF, 0x7F, 0x01, 0x00}})));
    EXPECT_EQ(l.at(0, 0), (RGB32_t{255, 255, 255, 255}));
    EXPECT_EQ(l.at(1, 0), (RGB32_t{8, 0, 0, 255})) << "5-bit 1 is 255 / 31, blue first";

    // RLE8: a run past the row end is clipped; rows come top first (the data starts at the bottom).
    const Bytes pal{0, 0, 0, 0, 255, 255, 255, 0, 0, 0, 255, 0};
    const Bytes rle{9, 1, 0, 0, 2, 2, 0, 1};  // bottom row: 9 x index 1 into 4 pixels; top: 2 x 2
    const BmpFile rle8{.bits = 8,
                       .width = 4,
                       .height = 2,
                       .compression = 1,
                       .palette = pal,
                       .pixels = rle,
                       .coloursUsed = 3};
    l = loadWith(BMP_FILE::instance(), writeTemp("r.bmp", bmp(rle8)));
    EXPECT_EQ(l.at(0, 1), (RGB32_t{255, 255, 255, 255}));
    EXPECT_EQ(l.at(3, 1), (RGB32_t{255, 255, 255, 255}));
    EXPECT_EQ(l.at(0, 0), (RGB32_t{0, 0, 255, 255}));
    EXPECT_EQ(l.at(3, 0), (RGB32_t{0, 0, 0, 255}));

    // Run-length data that ends after a count byte is unreadable.
    BmpFile cut = rle8;
    cut.pixels = {4};
    EXPECT_EQ(loadError(BMP_FILE::instance(), writeTemp("t.bmp", bmp(cut))), IXERR_UNREADABLE);

    // 300 colours claimed at 8 bits: the palette is limited, never read past.
    l = loadWith(BMP_FILE::instance(), writeTemp("p.bmp", bmp({.bits = 8,
                                                               .palette = Bytes(4 * 256, 0x40),
                                                               .pixels = {255, 0, 0, 0},
                                                               .coloursUsed = 300})));
    EXPECT_EQ(l.at(0, 0), (RGB32_t{0x40, 0x40, 0x40, 255}));
}

TEST(Bmp, RunLengthDeltasPastWhatAnIntHoldsStayInTheImage) {
    // Deltas of 255 columns summing past 2^31, then a run: the column must not wrap around
    // to a negative place before the image.
    Bytes rle;
    const long deltas = (long{INT32_MAX} / 255) + 2;
    rle.reserve(static_cast<size_t>(4 * deltas + 8));
    for (long i = 0; i < deltas; ++i) rle.insert(rle.end(), {0, 2, 255, 0});
    rle.insert(rle.end(), {4, 1, 0, 0, 4, 1, 0, 1});  // past the end; next row: 4 x index 1
    const auto l = loadWith(BMP_FILE::instance(),
                            writeTemp("d.bmp", bmp({.bits = 8,
                                                    .width = 4,
                                                    .height = 2,
                                                    .compression = 1,
                                                    .palette = {0, 0, 0, 0, 255, 255, 255, 0},
                                                    .pixels = rle,
                                                    .coloursUsed = 2})));
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(l.at(x, 1), (RGB32_t{0, 0, 0, 255}));
        EXPECT_EQ(l.at(x, 0), (RGB32_t{255, 255, 255, 255}));
    }
}

TEST(BmpWriter, TenColoursGoOutAsFourBitsWithWhitePadding) {
    alignas(4) uint8_t recBytes[32] = {};
    auto* rec = reinterpret_cast<iIMGIO::DLGINFO*>(recBytes);
    BMP_FILE::instance().defSaveInfo(BMP_FILE::kSaveSize, rec, 0);
    recBytes[10] = 1;  // "  16"
    std::vector<RGB32_t> pal;
    for (int i = 0; i < 10; ++i) pal.push_back(RGB32_t{static_cast<uint8_t>(i), 0, 0, 255});
    const std::string p = saveWith(BMP_FILE::instance(), "ten.bmp", rec, rgbInfo(5, 3, false), pal,
                                   -1, {{0, 1, 2, 3, 4}, {5, 6, 7, 8, 9}, {9, 9, 9, 9, 9}}, {});
    const Bytes f = readAll(p);
    ASSERT_EQ(f.size(), 54u + 64 + 4 * 3);
    EXPECT_EQ(get32(f, 2), f.size());   // file size
    EXPECT_EQ(get32(f, 10), 54u + 64);  // pixel data offset
    EXPECT_EQ(f[28], 4);                // bits
    EXPECT_EQ(get32(f, 34), 12u);       // image size: 4-bit rows of 4 bytes
    EXPECT_EQ(get32(f, 38), 2834u);     // 72 dpi in pixels per metre
    EXPECT_EQ(get32(f, 46), 16u);       // colours used
    EXPECT_EQ(f[54 + 4 * 9], 9);        // last palette colour (blue)
    EXPECT_EQ(f[54 + 4 * 10], 0xFF);    // unused entries white
    EXPECT_EQ(f[54 + 4 * 15 + 2], 0xFF);
    // Bottom-up rows: the last image row first.
    EXPECT_EQ(f[118], 0x99);
    EXPECT_EQ(f[126], 0x01);
    EXPECT_EQ(f[127], 0x23);
    const auto l = loadWith(BMP_FILE::instance(), p);
    EXPECT_EQ(l.at(4, 1), (RGB32_t{9, 0, 0, 255}));
}
