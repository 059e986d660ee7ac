// Behaviour of the streams, the resource scanner and the handlers on hand-made files.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "imgcore/core/image_lib.h"
#include "imgcore/formats/bmp/bmp_io.h"
#include "imgcore/formats/common/byte_reader.h"
#include "imgcore/formats/gif/gif_io.h"
#include "imgcore/formats/jpeg/jpg_io.h"
#include "imgcore/formats/png/png_io.h"
#include "tests/imgcore/formats/handler_driver.h"

namespace {

// Writes the high byte first; the second cast drops everything above the low 8 bits, so 1036
// (0x040C) goes out as 04 0C.
void be16(Bytes& b, int v) {
    b.push_back(static_cast<uint8_t>(v >> 8));
    b.push_back(static_cast<uint8_t>(v));
}
void be32(Bytes& b, uint32_t v) {
    // Each half is at most 0xFFFF after the split, so it fits the int that be16 takes.
    be16(b, static_cast<int>(v >> 16));
    be16(b, static_cast<int>(v & 0xFFFF));
}

// A resource block: signature, id, padded name, size, padded data.
void block(Bytes& b, int id, const std::string& name, const Bytes& data) {
    b.insert(b.end(), {'8', 'B', 'I', 'M'});
    be16(b, id);
    // The length goes out as one byte, so a name can hold at most 255 characters.
    b.push_back(static_cast<uint8_t>(name.size()));
    b.insert(b.end(), name.begin(), name.end());
    // The length byte and the name together must take an even number of bytes: "" gives 1 byte and
    // needs a pad, "abc" gives 4 and needs none.
    if (name.size() % 2 == 0) b.push_back(0);
    // The size field counts the data without its pad byte, so a reader has to round an odd size up
    // by itself to reach the next block.
    be32(b, static_cast<uint32_t>(data.size()));
    b.insert(b.end(), data.begin(), data.end());
    if (data.size() & 1) b.push_back(0);
}

// Builds a 28-byte header (six 32-bit fields, two 16-bit ones) followed by 5 bytes of data. The
// total of 33 is odd, so block() adds a pad byte after it.
Bytes thumbHeader(int w, int h) {
    Bytes t;
    be32(t, 1);
    be32(t, static_cast<uint32_t>(w));
    be32(t, static_cast<uint32_t>(h));
    be32(t, static_cast<uint32_t>(3 * w));
    be32(t, 0);  // total size 0: replaced by row bytes x height x 3
    // The compressed size has to match the five data bytes appended below.
    be32(t, 5);
    be16(t, 24);
    be16(t, 1);
    t.insert(t.end(), {1, 2, 3, 4, 5});
    return t;
}

// A BMP of a 40-byte header; pixels and palette as given.
Bytes bmp(int bits, int w, int h, uint32_t compression, const Bytes& palette, const Bytes& pixels,
          uint32_t used = 0) {
    Bytes b{'B', 'M'};
    // The pixels start after the 14-byte file header, the 40-byte info header and the palette.
    // Colour masks are passed through `palette` too, since they sit at the same place in the file.
    const uint32_t off = 54 + static_cast<uint32_t>(palette.size());
    le32(b, off + static_cast<uint32_t>(pixels.size()));
    le32(b, 0);
    le32(b, off);
    le32(b, 40);
    le32(b, static_cast<uint32_t>(w));
    // A negative height wraps to its two's complement form, which is how a BMP marks rows stored
    // top-down.
    le32(b, static_cast<uint32_t>(h));
    le16(b, 1);
    le16(b, static_cast<unsigned>(bits));
    le32(b, compression);
    le32(b, static_cast<uint32_t>(pixels.size()));
    le32(b, 2835);
    le32(b, 2835);
    // Colours used, then colours important. With 0 the reader takes the full table for the depth,
    // 256 entries at 8 bits.
    le32(b, used);
    le32(b, used);
    b.insert(b.end(), palette.begin(), palette.end());
    b.insert(b.end(), pixels.begin(), pixels.end());
    return b;
}

// Returns the code of the exception readHeader throws, or 0 if the header is accepted, so that
// each refusal can be checked in one line.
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

}  // namespace

TEST(ByteStream, ShortReadsRaiseAndEndOfFileIsAnIoError) {
    const std::string p = writeTemp("ten.bin", Bytes(10, 7));
    JQstdio io;
    // Before any open, seek gives 0 and tell gives -1 instead of throwing.
    EXPECT_EQ(io.seek(0, 0), 0);
    EXPECT_EQ(io.tell(), -1);
    ASSERT_EQ(io.open(p.c_str(), "rb"), 1);
    uint8_t buf[14];
    // The buffer is larger than the 10-byte file. With 0 as the third argument the short read is
    // returned as a count; further down, the same request with 14 there raises an error.
    EXPECT_EQ(io.read(buf, 14, 0, 0), 10);
    // The stream now stands at its end: getByte(-1) hands back -1, while getByte(0) throws.
    EXPECT_EQ(io.getByte(-1), -1);
    try {
        io.getByte(0);
        FAIL() << "no exception";
    } catch (const iFSIO::Err& e) {
        EXPECT_EQ(e.xerr(), 2006);
    }
    EXPECT_THROW(io.read(buf, 14, 14, 0), iFSIO::Err);
    EXPECT_EQ(io.close(), 1);
    // The directory does not exist, so the open fails, and it reports this by its result and not
    // by an exception.
    EXPECT_FALSE(io.open(tempPath("missing/none.bin").c_str(), "rb"));
}

TEST(ResourceScan, FindsTheThumbnailAfterOtherBlocks) {
    Bytes run;
    block(run, 1005, "", Bytes(7, 9));  // name of length 0: two bytes; odd data: a pad byte
    block(run, 1036, "abc", thumbHeader(80, 60));
    const std::string p = writeTemp("res.bin", run);
    JQstdio io;
    ASSERT_EQ(io.open(p.c_str(), "rb"), 1);
    ByteReader rd(io);
    PsThumbInfo t;
    ASSERT_EQ(scan8BIM(t, rd, 0, static_cast<long>(run.size())), 1);
    EXPECT_EQ(t.width, 80);
    EXPECT_EQ(t.height, 60);
    EXPECT_EQ(t.rgb, 1);
    EXPECT_EQ(t.totalSize, 240 * 60 * 3);
    EXPECT_EQ(t.compressedSize, 5);
    // The first block takes 4 + 2 + 2 + 4 + 8 = 20 bytes, its 7 data bytes being padded to 8. The
    // second has 4 + 2 + 4 + 4 = 14 bytes before its data, and the thumbnail header takes 28,
    // which gives 62.
    EXPECT_EQ(t.dataPos, 4 + 2 + 2 + 4 + 8 + 4 + 2 + 4 + 4 + 28);
    // The scan ends behind the thumbnail's pad byte: 62 + 5 + 1 = 68, the length of the run.
    EXPECT_EQ(rd.position(), static_cast<long>(run.size()));
}

TEST(ResourceScan, WrongSignatureOrNoThumbnailGivesNothing) {
    Bytes run;
    // Id 1033 also counts as a thumbnail but leaves rgb at 0, where 1036 in the test above sets it
    // to 1.
    block(run, 1033, "", thumbHeader(4, 4));
    Bytes other;
    block(other, 1005, "x", Bytes(4, 1));
    Bytes bad = run;
    bad[3] = 'S';  // "8BIS"
    for (const auto& [bytes, found, rgb] :
         {std::tuple{run, 1, 0}, std::tuple{other, 0, 0}, std::tuple{bad, 0, 0}}) {
        const std::string p = writeTemp("res2.bin", bytes);
        JQstdio io;
        ASSERT_EQ(io.open(p.c_str(), "rb"), 1);
        ByteReader rd(io);
        PsThumbInfo t;
        EXPECT_EQ(scan8BIM(t, rd, 0, static_cast<long>(bytes.size())), found);
        EXPECT_EQ(t.rgb, rgb);
        // A scan that finds nothing must put the reader back where it started, so that the caller
        // can go on from there.
        if (!found) {
            EXPECT_EQ(rd.position(), 0);
        }
    }
}

TEST(Bmp, HeaderRefusalsCarryTheirCodes) {
    // Sixteen bytes make four palette entries, which is why most of the palette cases pass 4 as
    // the colours used.
    const Bytes pal(16, 0);
    EXPECT_EQ(headerError(bmp(8, 4, -2, 1, pal, Bytes(8, 0), 4)), 4002);  // RLE8 top-down
    EXPECT_EQ(headerError(bmp(4, 4, 2, 1, pal, Bytes(8, 0), 4)), 4002);   // RLE8 at 4 bits
    EXPECT_EQ(headerError(bmp(24, 4, 2, 3, {}, Bytes(24, 0))), 4000);     // masks at 24 bits
    EXPECT_EQ(headerError(bmp(7, 4, 2, 0, pal, Bytes(24, 0), 4)), 4001);  // depth 7
    EXPECT_EQ(headerError(bmp(8, 4, 2, 0, pal, Bytes(8, 0))), 2006);      // 256 entries, 4 there
    EXPECT_EQ(headerError(bmp(24, 0, 2, 0, {}, Bytes(24, 0))), 4002);     // no width
    EXPECT_EQ(headerError(bmp(24, 4, 2, 5, {}, Bytes(24, 0))), 4001);     // unknown compression
    Bytes short54 = bmp(24, 1, 1, 0, {}, {});
    // The cut at 40 bytes falls inside the 54 bytes of headers, so the reader runs out of data
    // before it can judge any field.
    short54.resize(40);
    EXPECT_EQ(headerError(short54), 2006);
}

TEST(Bmp, MasksRunsAndPalettesReadSafely) {
    // 16 bits with 5-6-5 masks: 0xFFFF reads 248, 252, 248.
    Bytes masks;
    // The three masks take 12 bytes directly behind the info header, which puts the pixel data at
    // offset 66.
    le32(masks, 0xF800);
    le32(masks, 0x07E0);
    le32(masks, 0x001F);
    auto l = loadWith(BMP_FILE::instance(),
                      writeTemp("m.bmp", bmp(16, 1, 1, 3, masks, {0xFF, 0xFF, 0, 0})));
    // The 5-bit fields give 31 << 3 = 248 and the 6-bit field 63 << 2 = 252; the low bits stay 0
    // and are not filled up to 255.
    EXPECT_EQ(l.at(0, 0), (RGB32_t{248, 252, 248, 255}));

    // RLE8: a run past the row end is clipped; rows come top first (the data starts at the bottom).
    const Bytes pal{0, 0, 0, 0, 255, 255, 255, 0, 0, 0, 255, 0};
    // Pairs of count and index; 0, 0 ends a row and 0, 1 ends the image.
    const Bytes rle{9, 1, 0, 0, 2, 2, 0, 1};  // bottom row: 9 x index 1 into 4 pixels; top: 2 x 2
    l = loadWith(BMP_FILE::instance(), writeTemp("r.bmp", bmp(8, 4, 2, 1, pal, rle, 3)));
    EXPECT_EQ(l.at(0, 1), (RGB32_t{255, 255, 255, 255}));
    EXPECT_EQ(l.at(3, 1), (RGB32_t{255, 255, 255, 255}));
    EXPECT_EQ(l.at(0, 0), (RGB32_t{0, 0, 255, 255}));
    // The run in this row covers only two pixels. The others keep index 0, which is black in this
    // palette.
    EXPECT_EQ(l.at(3, 0), (RGB32_t{0, 0, 0, 255}));

    // Run-length data that ends after a count byte is refused with 4002.
    try {
        loadWith(BMP_FILE::instance(), writeTemp("t.bmp", bmp(8, 4, 2, 1, pal, {4}, 3)));
        FAIL() << "accepted";
    } catch (const iXERR& e) {
        EXPECT_EQ(e.xerr(), 4002);
    }
    // 300 colours claimed at 8 bits: the palette is limited, never read past.
    Bytes bigPal(4 * 256, 0x40);
    l = loadWith(BMP_FILE::instance(),
                 writeTemp("p.bmp", bmp(8, 1, 1, 0, bigPal, {255, 0, 0, 0}, 300)));
    // Pixel value 255 uses the last entry that exists. The fourth byte of an entry, 0x40 here, is
    // not taken as alpha.
    EXPECT_EQ(l.at(0, 0), (RGB32_t{0x40, 0x40, 0x40, 255}));
}

TEST(Bmp, RunLengthDeltasPastWhatAnIntHoldsStayInTheImage) {
    // Deltas of 255 columns summing past 2^31, then a run: the column must not wrap around
    // to a negative place before the image.
    const Bytes pal{0, 0, 0, 0, 255, 255, 255, 0};
    Bytes rle;
    // INT32_MAX / 255 is 8421504, and two more deltas give 8421506 x 255 = 2147484030, just above
    // 2^31 = 2147483648.
    const long deltas = (long{INT32_MAX} / 255) + 2;
    rle.reserve(static_cast<size_t>(4 * deltas + 8));
    // An escape of 0, 2 moves the position by the next two bytes: 255 columns right and 0 rows.
    for (long i = 0; i < deltas; ++i) rle.insert(rle.end(), {0, 2, 255, 0});
    rle.insert(rle.end(), {4, 1, 0, 0, 4, 1, 0, 1});  // past the end; next row: 4 x index 1
    const auto l = loadWith(BMP_FILE::instance(), writeTemp("d.bmp", bmp(8, 4, 2, 1, pal, rle, 2)));
    // The data starts with the bottom row, so y = 1 holds the deltas and its run must leave no
    // pixel there. The end-of-row code brings the column back to 0, so the run for y = 0 fills
    // that row.
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(l.at(x, 1), (RGB32_t{0, 0, 0, 255}));
        EXPECT_EQ(l.at(x, 0), (RGB32_t{255, 255, 255, 255}));
    }
}

namespace {

// Saves through a handler as the engine does; `palette` fills the record the handler hands out.
template <typename Handler>
std::string saveWith(Handler& h, const std::string& name, iIMGIO::DLGINFO* rec, PixInfo_t dst,
                     const std::vector<RGB32_t>& palette, int transparent,
                     const std::vector<std::vector<uint8_t>>& indexRows,
                     const std::vector<std::vector<RGB32_t>>& rgbRows) {
    // The order of calls matters: open, begin, setInfo, palette, beginImage, rows, endImage, end,
    // close. The file is closed before the path is returned, so callers can read it at once.
    iIMGIO& io = h;
    iPIXIO& px = h;
    ImgFileInfo_t file;
    const std::string p = tempPath(name);
    std::strncpy(file.fileInfo.path, p.c_str(), sizeof file.fileInfo.path - 1);
    PixCaps_t caps;
    io.open(&file, &caps, rec, 1, nullptr);
    px.begin();
    ImgInfo_t img(dst.width, dst.height);
    // Copied before setInfo, so what the handler puts into dst does not show up in src.
    const PixInfo_t src = dst;
    px.setInfo(0, img, dst, src, 1);
    // The palette pointer is only there after setInfo, and it is filled before beginImage so that
    // the colours are in place when the image starts. A handler that saves true colour leaves it
    // null.
    if (dst.palette) {
        dst.palette->count = static_cast<int>(palette.size());
        for (size_t i = 0; i < palette.size(); ++i) dst.palette->entries[i] = palette[i];
        dst.palette->transparentIndex = transparent;
    }
    px.beginImage(0);
    for (int y = 0; y < dst.height; ++y) {
        // Non-empty indexRows select the putPix overload for index bytes; otherwise rgbRows must
        // hold dst.height rows.
        if (!indexRows.empty())
            px.putPix(0, y, 4, dst.width, indexRows[static_cast<size_t>(y)].data(), 0);
        else
            px.putPix(0, y, dst.width, rgbRows[static_cast<size_t>(y)].data(), 0);
    }
    px.endImage(0);
    px.end();
    io.close();
    return p;
}

// Describes a whole image of 8-bit samples at 72 dpi; the writer tests below check how that
// resolution is stored.
PixInfo_t rgbInfo(int w, int h, bool alpha) {
    PixInfo_t p;
    p.width = w;
    p.height = h;
    p.model = PIXMODEL_RGB;
    p.bitsPerPixel = alpha ? 32 : 24;
    p.bitsPerSample = 8;
    p.samplesPerPixel = alpha ? 4 : 3;
    p.hasAlpha = alpha;
    p.xResolution = p.yResolution = 72;
    p.area = RECT{0, 0, w, h};
    return p;
}

}  // namespace

TEST(GifWriter, OnePixelOfTwoColoursIsTheKnownFile) {
    // The buffer is used as a DLGINFO through a cast, hence the alignment, and kSaveSize bytes
    // have to fit into its 32.
    alignas(4) uint8_t recBytes[32] = {};
    auto* rec = reinterpret_cast<iIMGIO::DLGINFO*>(recBytes);
    GIF_FILE::instance().defSaveInfo(GIF_FILE::kSaveSize, rec, 0);
    const std::string p = saveWith(GIF_FILE::instance(), "one.gif", rec, rgbInfo(1, 1, false),
                                   {{0, 0, 0, 255}, {255, 255, 255, 255}}, -1, {{0}}, {});
    // Signature, a 1 x 1 screen with a global table of two colours (0x80), the table, the image
    // descriptor, minimum code size 2, one sub-block of two bytes, its terminator and the trailer
    // 0x3B.
    const Bytes expect{'G', 'I', 'F', '8', '7', 'a', 1,   0,    1,    0, 0x80, 0,
                       0,   0,   0,   0,   255, 255, 255, 0x2C, 0,    0, 0,    0,
                       1,   0,   1,   0,   0,   2,   2,   0x44, 0x01, 0, 0x3B};
    EXPECT_EQ(readAll(p), expect);
}

TEST(GifWriter, RefusesSizesBeyondSixteenBits) {
    alignas(4) uint8_t recBytes[32] = {};
    auto* rec = reinterpret_cast<iIMGIO::DLGINFO*>(recBytes);
    GIF_FILE::instance().defSaveInfo(GIF_FILE::kSaveSize, rec, 0);
    iIMGIO& io = GIF_FILE::instance();
    iPIXIO& px = GIF_FILE::instance();
    ImgFileInfo_t file;
    const std::string p = tempPath("wide.gif");
    std::strncpy(file.fileInfo.path, p.c_str(), sizeof file.fileInfo.path - 1);
    PixCaps_t caps;
    io.open(&file, &caps, rec, 1, nullptr);
    // GIF stores width and height in 16 bits, so 65536 is the first width that does not fit.
    PixInfo_t dst = rgbInfo(65536, 2, false);
    EXPECT_THROW(px.setInfo(0, ImgInfo_t(65536, 2), dst, dst, 1), iXERR);
    // After the refusal the save is dropped with discard in place of endImage and end, and no file
    // may remain once the handler is closed.
    px.discard(0);
    io.close();
    EXPECT_FALSE(std::filesystem::exists(p));
}

TEST(PngWriter, BlackAndWhiteKeepsItsTransparentIndexAsGrey) {
    alignas(4) uint8_t recBytes[32] = {};
    auto* rec = reinterpret_cast<iIMGIO::DLGINFO*>(recBytes);
    PNG_FILE::instance().defSaveInfo(PNG_FILE::kSaveSize, rec, 0);
    reinterpret_cast<uint8_t*>(rec)[10] = 1;  // "  16": a palette image
    const std::string p = saveWith(PNG_FILE::instance(), "bw.png", rec, rgbInfo(3, 1, true),
                                   {{0, 0, 0, 255}, {255, 255, 255, 255}}, 1, {{0, 1, 0}}, {});
    const Bytes f = readAll(p);
    // The signature (8 bytes) and the complete IHDR chunk (25) make 33. Width and height fill
    // bytes 16 to 23, so depth and colour type are at 24 and 25.
    ASSERT_GT(f.size(), 33u);
    EXPECT_EQ(f[24], 1);  // bit depth
    EXPECT_EQ(f[25], 0);  // colour type grey
    const char trns[] = "tRNS";
    const auto at = std::search(f.begin(), f.end(), trns, trns + 4);
    ASSERT_NE(at, f.end());
    // The byte before the type is the low byte of the chunk length; the 16-bit grey value follows
    // the type, its low byte at offset 5.
    EXPECT_EQ(at[-1], 2);  // a grey tRNS of two bytes
    EXPECT_EQ(at[5], 1);   // grey value 1 (white) transparent
    const auto l = loadWith(PNG_FILE::instance(), p);
    EXPECT_EQ(l.at(0, 0), (RGB32_t{0, 0, 0, 255}));
    EXPECT_EQ(l.at(1, 0).a, 0);
}

TEST(PngWriter, TransparentPixelsTakeTheBackgroundInRedGreenBlueOrder) {
    alignas(4) uint8_t recBytes[32] = {};
    auto* rec = reinterpret_cast<iIMGIO::DLGINFO*>(recBytes);
    PNG_FILE::instance().defSaveInfo(PNG_FILE::kSaveSize, rec, 0);
    PixInfo_t dst = rgbInfo(2, 1, true);
    dst.background.col = RGB64_t{0, 0x8080, 0xFFFF, 0xFFFF};  // red 255, green 128, blue 0
    const std::string p = saveWith(PNG_FILE::instance(), "bg.png", rec, dst, {}, -1, {},
                                   {{{10, 20, 30, 0}, {1, 2, 3, 200}}});
    const auto l = loadWith(PNG_FILE::instance(), p);
    // The pixel with alpha 0 loses its own 10, 20, 30 to the background but stays transparent; the
    // one with alpha 200 keeps its colour.
    EXPECT_EQ(l.at(0, 0), (RGB32_t{0, 128, 255, 0}));
    EXPECT_EQ(l.at(1, 0), (RGB32_t{1, 2, 3, 200}));
}

TEST(Jpeg, DamagedDataIsRefusedWithAFormatCode) {
    alignas(4) uint8_t recBytes[32] = {};
    auto* rec = reinterpret_cast<iIMGIO::DLGINFO*>(recBytes);
    JPG_FILE::instance().defSaveInfo(JPG_FILE::kSaveSize, rec, 0);
    std::vector<std::vector<RGB32_t>> rows(16, std::vector<RGB32_t>(16, RGB32_t{40, 80, 160, 255}));
    const std::string p =
        saveWith(JPG_FILE::instance(), "ok.jpg", rec, rgbInfo(16, 16, false), {}, -1, {}, rows);
    const auto l = loadWith(JPG_FILE::instance(), p);
    // One flat colour keeps the JPEG loss small, so a tolerance of 3 is enough.
    EXPECT_NEAR(l.at(5, 5).r, 160, 3);
    EXPECT_NEAR(l.at(5, 5).b, 40, 3);

    // A Huffman table whose counts overflow its code space: libjpeg's error, our code.
    Bytes f = readAll(p);
    const uint8_t dht[2] = {0xFF, 0xC4};
    auto at = std::search(f.begin(), f.end(), dht, dht + 2);
    ASSERT_NE(at, f.end());
    // The marker takes 2 bytes, the segment length 2 and the table id 1, so the 16 counts start at
    // offset 5. 255 codes of length 1 cannot exist, as one bit allows only two.
    for (int i = 0; i < 16; ++i) at[5 + i] = 0xFF;
    try {
        loadWith(JPG_FILE::instance(), writeTemp("bad.jpg", f));
        FAIL() << "accepted";
    } catch (const iXERR& e) {
        EXPECT_GE(e.xerr(), 2000);
    }
    // Cut inside the scan: libjpeg warns and pads, the image still loads.
    Bytes cut = readAll(p);
    cut.resize(cut.size() - 6);
    try {
        loadWith(JPG_FILE::instance(), writeTemp("cut.jpg", cut));
    } catch (const iXERR& e) {
        ADD_FAILURE() << "refused with " << e.xerr();
    }
}

namespace {

uint32_t get32(const Bytes& f, size_t at) {
    // The top byte is cast first, because as an int a value of 0x80 or more shifted by 24 would
    // run into the sign bit.
    return f[at] | (f[at + 1] << 8) | (f[at + 2] << 16) | (static_cast<uint32_t>(f[at + 3]) << 24);
}
uint32_t getBE32(const Bytes& f, size_t at) {
    return (static_cast<uint32_t>(f[at]) << 24) | (f[at + 1] << 16) | (f[at + 2] << 8) | f[at + 3];
}
// Offset of a PNG chunk's type, or 0.
size_t chunkAt(const Bytes& f, const char* type) {
    // Starts behind the 8-byte signature and goes on only while a length and a type can still be
    // read.
    for (size_t at = 8; at + 8 <= f.size();) {
        const uint32_t len = getBE32(f, at);
        if (std::memcmp(&f[at + 4], type, 4) == 0) return at + 4;
        // Length, type and CRC add 12 bytes to the data. The offset returned points at the type,
        // so the length is at -4 and the data at +4.
        at += 12 + len;
    }
    return 0;
}

}  // namespace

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
    // Sixteen palette entries of 4 bytes make 64. A row of 5 pixels at 4 bits needs 3 bytes and is
    // padded to 4.
    ASSERT_EQ(f.size(), 54u + 64 + 4 * 3);
    EXPECT_EQ(get32(f, 2), f.size());   // file size
    EXPECT_EQ(get32(f, 10), 54u + 64);  // pixel data offset
    EXPECT_EQ(f[28], 4);                // bits
    EXPECT_EQ(get32(f, 34), 12u);       // image size: 4-bit rows of 4 bytes
    // 72 / 0.0254 is 2834.6; this writer cuts the fraction off, while the PNG writer rounds to
    // 2835.
    EXPECT_EQ(get32(f, 38), 2834u);     // 72 dpi in pixels per metre
    EXPECT_EQ(get32(f, 46), 16u);       // colours used
    EXPECT_EQ(f[54 + 4 * 9], 9);        // last palette colour (blue)
    EXPECT_EQ(f[54 + 4 * 10], 0xFF);    // unused entries white
    EXPECT_EQ(f[54 + 4 * 15 + 2], 0xFF);
    // Bottom-up rows: the last image row first.
    EXPECT_EQ(f[118], 0x99);
    // Rows of 4 bytes from offset 118 put the first image row at 118 + 2 x 4 = 126, with two
    // pixels to a byte and the left one in the high half.
    EXPECT_EQ(f[126], 0x01);
    EXPECT_EQ(f[127], 0x23);
    const auto l = loadWith(BMP_FILE::instance(), p);
    EXPECT_EQ(l.at(4, 1), (RGB32_t{9, 0, 0, 255}));
}

TEST(PngWriter, PaletteDepthsAndGreyWithoutPlte) {
    alignas(4) uint8_t recBytes[32] = {};
    auto* rec = reinterpret_cast<iIMGIO::DLGINFO*>(recBytes);
    PNG_FILE::instance().defSaveInfo(PNG_FILE::kSaveSize, rec, 0);
    recBytes[10] = 1;  // "  16"
    std::vector<RGB32_t> pal;
    for (int i = 0; i < 6; ++i) pal.push_back(RGB32_t{static_cast<uint8_t>(40 * i), 7, 9, 255});
    std::string p = saveWith(PNG_FILE::instance(), "p6.png", rec, rgbInfo(4, 2, false), pal, -1,
                             {{0, 1, 2, 3}, {4, 5, 5, 4}}, {});
    Bytes f = readAll(p);
    EXPECT_EQ(f[24], 4);  // depth 4 for 5..16 colours
    EXPECT_EQ(f[25], 3);
    const size_t trns = chunkAt(f, "tRNS");
    ASSERT_NE(trns, 0u);
    EXPECT_EQ(getBE32(f, trns - 4), 6u);  // one alpha per entry
    EXPECT_EQ(f[trns + 4], 0xFF);
    const size_t phys = chunkAt(f, "pHYs");
    ASSERT_NE(phys, 0u);
    EXPECT_EQ(getBE32(f, phys + 4), 2835u);  // 72 dpi
    auto l = loadWith(PNG_FILE::instance(), p);
    // Pixel (1, 1) has index 5, whose first component is 40 x 5 = 200.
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
    // With entry i equal to grey i, the index is already the grey value, so no palette needs to be
    // stored.
    EXPECT_EQ(chunkAt(f, "PLTE"), 0u);
    l = loadWith(PNG_FILE::instance(), p);
    EXPECT_EQ(l.at(1, 0), (RGB32_t{250, 250, 250, 255}));
}
