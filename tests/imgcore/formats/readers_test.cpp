// Reader details on hand-made files: TGA maps and orientation, PCX sizes, icon choice,
// GIF's default palette, JPEG header facts and a CMYK round trip.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "imgcore/core/dibmp.h"
#include "imgcore/formats/gif/gif_io.h"
#include "imgcore/formats/ico/ico_io.h"
#include "imgcore/formats/jpeg/jpg_io.h"
#include "imgcore/formats/pcx/pcx_io.h"
#include "imgcore/formats/tga/tga_io.h"
#include "tests/imgcore/formats/dc_jpeg.h"
#include "tests/imgcore/formats/handler_driver.h"

namespace {

// Builds the 18-byte header alone, with no image id and zero origins. Map entries and pixels are
// appended by the caller, and the descriptor `desc` ends up at byte 17, where a test can patch it.
Bytes tga(int mapType, int type, int mapLen, int entry, int w, int h, int depth, int desc) {
    Bytes b{0, static_cast<uint8_t>(mapType), static_cast<uint8_t>(type)};
    le16(b, 0);
    le16(b, static_cast<unsigned>(mapLen));
    b.push_back(static_cast<uint8_t>(entry));
    le32(b, 0);
    le16(b, static_cast<unsigned>(w));
    le16(b, static_cast<unsigned>(h));
    b.push_back(static_cast<uint8_t>(depth));
    b.push_back(static_cast<uint8_t>(desc));
    return b;
}

// Returns the handler's answer, 1 for a file it accepts and 0 for one it refuses; the extra output
// value is dropped.
int readInfoOf(iIMGIO& io, const std::string& path, ImgFileInfo_t& info) {
    int out = 0;
    return io.readInfo(path.c_str(), nullptr, &out, &info, 0);
}

// An icon picture of `bits` (4 or 8), w x w, every pixel index 1; its AND mask all opaque.
Bytes iconImage(int bits, int w) {
    Bytes b;
    le32(b, 40);
    le32(b, static_cast<uint32_t>(w));
    // An icon's header gives twice the picture's height, because it counts the colour rows and the
    // AND mask rows together.
    le32(b, static_cast<uint32_t>(2 * w));
    le16(b, 1);
    le16(b, static_cast<unsigned>(bits));
    for (int i = 0; i < 6; ++i) le32(b, 0);
    // Entry 1 is red in the 8-bit palette and green in the 4-bit one, so a decoded pixel shows
    // which depth was chosen. Entries are stored blue, green, red, zero.
    for (int i = 0; i < (1 << bits); ++i)
        le32(b, i == 1 ? (bits == 8 ? 0x00FF0000u : 0x0000FF00u) : 0u);
    // Rows are padded to whole 32-bit words: 16 pixels of 4 bits take 8 bytes. At 4 bits the byte
    // 0x11 holds two pixels of index 1.
    const int rowBytes = ((w * bits + 31) / 32) * 4;
    for (int y = 0; y < w; ++y)
        for (int x = 0; x < rowBytes; ++x) b.push_back(bits == 8 ? (x < w ? 1 : 0) : 0x11);
    const int maskBytes = ((w + 31) / 32) * 4;
    b.insert(b.end(), static_cast<size_t>(maskBytes * w), 0);
    return b;
}

Bytes icon(const std::vector<Bytes>& images) {
    Bytes b;
    le16(b, 0);
    le16(b, 1);
    le16(b, static_cast<unsigned>(images.size()));
    // Picture data starts after the 6-byte header and 16 bytes for each entry, so at 38 for two
    // pictures; each further offset adds the size of the picture before it.
    uint32_t off = 6 + 16 * static_cast<uint32_t>(images.size());
    for (const Bytes& im : images) {
        // Width, height, colour count, planes and depth stay zero in the directory, so the sizes
        // and depths the tests expect have to come from each picture's own header.
        for (int i = 0; i < 8; ++i) b.push_back(0);
        le32(b, static_cast<uint32_t>(im.size()));
        le32(b, off);
        off += static_cast<uint32_t>(im.size());
    }
    for (const Bytes& im : images) b.insert(b.end(), im.begin(), im.end());
    return b;
}

}  // namespace

TEST(Tga, SixteenBitMapEntriesAndOrientation) {
    Bytes f = tga(1, 1, 2, 16, 2, 1, 8, 0x00);
    // Entries hold five bits per colour with blue lowest: 0x7FFF expands to white and 0x001F to
    // pure blue, 31 becoming 255.
    le16(f, 0x7FFF);
    le16(f, 0x001F);
    f.insert(f.end(), {0, 1});
    const auto l = loadWith(TGA_FILE::instance(), writeTemp("map.tga", f));
    EXPECT_EQ(l.info.orientation, 2);  // bottom-up: rows come in file order, the engine places them
    EXPECT_EQ(l.at(0, 0), (RGB32_t{255, 255, 255, 255}));
    EXPECT_EQ(l.at(1, 0), (RGB32_t{255, 0, 0, 255}));
    ImgFileInfo_t info;
    // Byte 17 is the descriptor, and bit 0x20 puts the first row at the top, which changes the
    // reported orientation from 2 to 0.
    f[17] = 0x20;
    EXPECT_EQ(readInfoOf(TGA_FILE::instance(), writeTemp("top.tga", f), info), 1);
    EXPECT_EQ(info.pixInfo.orientation, 0);
    // The refused headers are, in order: type 0, which has no image; a true-colour file that
    // declares a map of no entries; a map of 512 entries with 8-bit indexes; and the interleaving
    // bit 0x40.
    for (const Bytes& refused : {tga(0, 0, 0, 0, 2, 1, 8, 0), tga(1, 2, 0, 0, 2, 1, 24, 0),
                                 tga(1, 1, 512, 24, 2, 1, 8, 0), tga(0, 2, 0, 0, 2, 1, 24, 0x40)})
        EXPECT_EQ(readInfoOf(TGA_FILE::instance(), writeTemp("bad.tga", refused), info), 0);
    // The largest picture: its size in bytes is held to what the 32-bit field says.
    ASSERT_EQ(readInfoOf(TGA_FILE::instance(),
                         writeTemp("big.tga", tga(0, 2, 0, 0, 65535, 65535, 32, 0)), info),
              1);
    // 65535 * 65535 pixels of 4 bytes are 17179344900 bytes, far above INT32_MAX, so the size
    // stops at that limit instead of wrapping. The header is accepted although no pixels follow
    // it.
    EXPECT_EQ(info.dataSize, INT32_MAX);
}

TEST(Tga, RunLengthRowsCrossAndTruncationIsAReadError) {
    Bytes f = tga(0, 11, 0, 0, 3, 2, 8, 0x20);
    // 0x83 is a run of 3 + 1 pixels and 0x01 a literal packet of 1 + 1. The rows become 7 7 7 and
    // 7 8 9, so the decoder must carry its packet state over the row end.
    f.insert(f.end(), {0x83, 7, 0x01, 8, 9});  // a run of 4 crosses into row 1
    const auto l = loadWith(TGA_FILE::instance(), writeTemp("rle.tga", f));
    EXPECT_EQ(l.at(2, 0).r, 7);
    EXPECT_EQ(l.at(0, 1).r, 7);
    EXPECT_EQ(l.at(2, 1).r, 9);
    // This removes the pixels 8 and 9 but keeps their packet header, so the data ends in the
    // middle of a packet.
    f.resize(f.size() - 2);
    try {
        loadWith(TGA_FILE::instance(), writeTemp("cut.tga", f));
        FAIL() << "accepted";
    } catch (const iXERR& e) {
        EXPECT_EQ(e.xerr(), 2003);
    }
}

TEST(Pcx, SizeFromTheWindowAndRefusals) {
    auto header = [](int manufacturer, int version, int bits, int planes) {
        Bytes h{static_cast<uint8_t>(manufacturer), static_cast<uint8_t>(version), 0,
                static_cast<uint8_t>(bits)};
        // The window runs from column 10 to 109 and from row 0 to 0, both ends included, which
        // gives 109 - 10 + 1 = 100 by 1. The two zeros after it are the resolution.
        le16(h, 10);
        le16(h, 0);
        le16(h, 109);
        le16(h, 0);
        le16(h, 0);
        le16(h, 0);
        h.resize(65, 0);
        h.push_back(static_cast<uint8_t>(planes));
        le16(h, 100);
        h.resize(128, 0);
        // 0x55 lies below 0xC0, so each byte stands for itself and is not a run count; 100 of them
        // fill one plane's row.
        h.insert(h.end(), 100 * static_cast<size_t>(planes), 0x55);
        return h;
    };
    ImgFileInfo_t info;
    ASSERT_EQ(readInfoOf(PCX_FILE::instance(), writeTemp("w.pcx", header(10, 5, 8, 3)), info), 1);
    EXPECT_EQ(info.pixInfo.width, 100);
    EXPECT_EQ(info.pixInfo.height, 1);
    EXPECT_GT(info.pixInfo.xResolution, 0);  // none in the file: the screen's
    EXPECT_EQ(readInfoOf(PCX_FILE::instance(), writeTemp("m.pcx", header(11, 5, 8, 3)), info), 0);
    EXPECT_EQ(readInfoOf(PCX_FILE::instance(), writeTemp("v.pcx", header(10, 1, 8, 3)), info), 0);
    EXPECT_EQ(readInfoOf(PCX_FILE::instance(), writeTemp("b.pcx", header(10, 5, 16, 1)), info), 0);
    EXPECT_EQ(readInfoOf(PCX_FILE::instance(), writeTemp("p.pcx", header(10, 5, 1, 3)), info), 0);
}

TEST(Ico, TheDeepestFittingPictureIsChosen) {
    const std::string two = writeTemp("two.ico", icon({iconImage(4, 16), iconImage(4, 32)}));
    ImgFileInfo_t info;
    ASSERT_EQ(readInfoOf(ICO_FILE::instance(), two, info), 1);
    EXPECT_EQ(info.pixInfo.width, 32);
    ICO_FILE::IconFile f;
    ASSERT_EQ(f.open(two.c_str()), 1);
    ICO_FILE::IconFile::Choice c;
    // With two pictures of equal depth the wanted size decides, and 16 finds the 16 x 16 picture.
    ASSERT_EQ(f.chooseEntry(c, 16), 1);
    EXPECT_EQ(c.width, 16);
    const std::string three =
        writeTemp("three.ico", icon({iconImage(4, 16), iconImage(4, 32), iconImage(8, 32)}));
    ASSERT_EQ(f.open(three.c_str()), 1);
    // The one 8-bit picture is 32 wide, yet it is chosen for 16 as well as for 255: depth counts
    // before the nearer size.
    ASSERT_EQ(f.chooseEntry(c, 16), 1);
    EXPECT_EQ(c.bits, 8);
    ASSERT_EQ(f.chooseEntry(c, 255), 1);
    EXPECT_EQ(c.bits, 8);
    const auto l = loadWith(ICO_FILE::instance(), three);
    EXPECT_EQ(l.at(3, 3), (RGB32_t{0, 0, 255, 255}));
    // A directory entry pointing outside the file is refused.
    Bytes bad = icon({iconImage(4, 16)});
    // Byte 18 is the low byte of the first entry's offset, which changes from 22 to 255. The
    // picture has 296 bytes and the file 318, so it would now end past the file.
    bad[18] = 0xFF;
    EXPECT_EQ(readInfoOf(ICO_FILE::instance(), writeTemp("bad.ico", bad), info), 0);
    Bytes cursorType3 = icon({iconImage(4, 16)});
    cursorType3[2] = 3;
    EXPECT_EQ(readInfoOf(ICO_FILE::instance(), writeTemp("t3.ico", cursorType3), info), 0);
}

TEST(Gif, DefaultPaletteAndLateControlExtension) {
    // No colour tables; one pixel of index 9; min code size 4: clear 16, 9, end 17 (5 bits).
    Bytes f{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x03, 0, 0};
    f.insert(f.end(), {0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 4, 2, 0x30, 0x11, 0});
    // This control extension names index 9, the pixel's own index, as transparent. If it were
    // applied to the earlier image, the alpha checks below would fail.
    f.insert(f.end(), {0x21, 0xF9, 4, 1, 0, 0, 9, 0});  // after the image: no effect
    f.push_back(0x3B);
    const auto l = loadWith(GIF_FILE::instance(), writeTemp("def.gif", f));
    EXPECT_EQ(l.info.hasAlpha, 0);
    EXPECT_EQ(l.at(0, 0), (RGB32_t{0, 32, 32, 255}));
}

TEST(Jpeg, HeaderFactsWithoutDecoding) {
    auto file = [](int units, int density, int tw, int th, int w, int h, int precision, int comps) {
        Bytes b{0xFF, 0xD8, 0xFF, 0xE0};
        // The segment length counts its own two bytes, the 14 fixed bytes and the thumbnail: 80 x
        // 60 gives 16 + 14400 = 14416.
        const int len = 16 + 3 * tw * th;
        b.push_back(static_cast<uint8_t>(len >> 8));
        b.push_back(static_cast<uint8_t>(len));
        b.insert(b.end(), {'J', 'F', 'I', 'F', 0, 1, 2, static_cast<uint8_t>(units), 0,
                           static_cast<uint8_t>(density), 0, static_cast<uint8_t>(density),
                           static_cast<uint8_t>(tw), static_cast<uint8_t>(th)});
        b.insert(b.end(), static_cast<size_t>(3 * tw * th), 0x80);
        b.insert(b.end(), {0xFF, 0xC0, 0, static_cast<uint8_t>(8 + 3 * comps),
                           static_cast<uint8_t>(precision), static_cast<uint8_t>(h >> 8),
                           static_cast<uint8_t>(h), static_cast<uint8_t>(w >> 8),
                           static_cast<uint8_t>(w), static_cast<uint8_t>(comps)});
        for (int i = 0; i < comps; ++i) b.insert(b.end(), {static_cast<uint8_t>(i + 1), 0x11, 0});
        // The end marker follows the frame header directly. With no scan in the file, the facts
        // have to come from the headers.
        b.insert(b.end(), {0xFF, 0xD9});
        return b;
    };
    ImgFileInfo_t info;
    auto& io = JPG_FILE::instance();
    // Unit 2 means dots per centimetre: 118 * 2.54 = 299.72, reported as 300.
    ASSERT_EQ(readInfoOf(io, writeTemp("a.jpg", file(2, 118, 80, 60, 257, 100, 8, 3)), info), 1);
    EXPECT_EQ(info.pixInfo.xResolution, 300);
    EXPECT_EQ(info.previewWidth, 80);
    EXPECT_EQ(info.previewHeight, 60);
    // Unit 0 makes the density a mere aspect ratio, so 72 is reported instead of 1. The thumbnail
    // is stored here too, but no preview is reported for this 256 x 256 picture.
    ASSERT_EQ(readInfoOf(io, writeTemp("b.jpg", file(0, 1, 80, 60, 256, 256, 8, 1)), info), 1);
    EXPECT_EQ(info.pixInfo.xResolution, 72);
    EXPECT_EQ(info.previewWidth, 0);
    EXPECT_EQ(info.pixInfo.model, PIXMODEL_GREY);
    EXPECT_EQ(readInfoOf(io, writeTemp("c.jpg", file(1, 96, 0, 0, 64, 64, 12, 3)), info), 0);
    EXPECT_EQ(readInfoOf(io, writeTemp("d.jpg", file(1, 96, 0, 0, 64, 64, 8, 2)), info), 0);
    // A thumbnail claimed larger than its segment is ignored.
    Bytes lie = file(1, 96, 2, 2, 300, 300, 8, 3);
    // The thumbnail now claims 100 x 2 pixels, or 600 bytes, where the segment holds 12.
    lie[18] = 100;  // thumbnail width
    ASSERT_EQ(readInfoOf(io, writeTemp("e.jpg", lie), info), 1);
    EXPECT_EQ(info.previewWidth, 0);
}

TEST(Jpeg, CmykRoundTripKeepsTheInks) {
    auto& h = JPG_FILE::instance();
    alignas(4) uint8_t recBytes[32] = {};
    auto* rec = reinterpret_cast<iIMGIO::DLGINFO*>(recBytes);
    h.defSaveInfo(JPG_FILE::kSaveSize, rec, 0);
    recBytes[10] = 3;  // best quality
    ImgFileInfo_t file;
    const std::string p = tempPath("cmyk.jpg");
    std::strncpy(file.fileInfo.path, p.c_str(), sizeof file.fileInfo.path - 1);
    PixCaps_t caps;
    // Both references are the same handler: io opens and closes the file, px moves the pixels.
    // Writing and reading below keep one order: open, begin, beginImage, rows, endImage, end,
    // close.
    iIMGIO& io = h;
    iPIXIO& px = h;
    io.open(&file, &caps, rec, 1, nullptr);
    px.begin();
    PixInfo_t dst;
    dst.width = dst.height = 16;
    dst.model = PIXMODEL_CMYK;
    dst.bitsPerPixel = 32;
    dst.bitsPerSample = 8;
    dst.samplesPerPixel = 4;
    dst.area = RECT{0, 0, 16, 16};
    // The source description is copied before setInfo receives dst, so the two arguments start
    // equal, and the check after the call looks at dst as setInfo left it.
    const PixInfo_t src = dst;
    px.setInfo(0, ImgInfo_t(16, 16), dst, src, 1);
    EXPECT_EQ(dst.model, PIXMODEL_CMYK);
    px.beginImage(0);
    // The members are black, yellow, magenta, cyan and a fifth value of 255. Four different inks
    // on a uniform picture show a swap or an inversion, while JPEG loss stays within the tolerance
    // of 3.
    const std::vector<CMY40_t> row(16, CMY40_t{30, 60, 90, 120, 255});
    for (int y = 0; y < 16; ++y) px.putPix(0, y, 16, row.data(), 0);
    px.endImage(0);
    px.end();
    io.close();

    ImgFileInfo_t info;
    std::strncpy(info.fileInfo.path, p.c_str(), sizeof info.fileInfo.path - 1);
    ASSERT_EQ(readInfoOf(io, p, info), 1);
    EXPECT_EQ(info.pixInfo.model, PIXMODEL_CMYK);
    io.open(&info, &caps, nullptr, 0, nullptr);
    px.begin();
    PixInfo_t got;
    px.getInfo(0, 0, got);
    px.beginImage(0);
    std::vector<CMY40_t> back(16);
    int flags = 0;
    px.getPix(0, 5, 16, back.data(), &flags);
    px.endImage(0);
    px.end();
    io.close();
    EXPECT_NEAR(back[7].k, 30, 3);
    EXPECT_NEAR(back[7].y, 60, 3);
    EXPECT_NEAR(back[7].m, 90, 3);
    EXPECT_NEAR(back[7].c, 120, 3);
}

TEST(Jpeg, PreviewsOfRawAndJpegThumbnails) {
    auto frame = [](Bytes& b, int w, int h) {
        // A frame header with three components and then the end marker: the main picture has a
        // size but no scan, so preview pixels must come from the thumbnail.
        b.insert(b.end(), {0xFF,
                           0xC0,
                           0,
                           17,
                           8,
                           static_cast<uint8_t>(h >> 8),
                           static_cast<uint8_t>(h),
                           static_cast<uint8_t>(w >> 8),
                           static_cast<uint8_t>(w),
                           3,
                           1,
                           0x22,
                           0,
                           2,
                           0x11,
                           0,
                           3,
                           0x11,
                           0,
                           0xFF,
                           0xD9});
    };
    // JFXX with an embedded JPEG stream of 16 x 16.
    DcJpeg thumb(16, 16, {{2, 2}, {1, 1}, {1, 1}});
    thumb.scan();
    // With 2 x 2 sampling the 16 x 16 picture has four luma blocks, given the values 0, 10, 20 and
    // 30; pixel (12, 12) falls in the last.
    for (int k = 0; k < 4; ++k) thumb.dc(0, 10 * k);
    thumb.dc(1, 0);
    thumb.dc(2, 0);
    const Bytes stream = thumb.finish();
    Bytes f{0xFF, 0xD8, 0xFF, 0xE0};
    // The length covers itself (2), "JFXX" with its zero (5), the extension code 0x10 for a JPEG
    // thumbnail (1) and the stream.
    const size_t len = 2 + 5 + 1 + stream.size();
    f.push_back(static_cast<uint8_t>(len >> 8));
    f.push_back(static_cast<uint8_t>(len));
    f.insert(f.end(), {'J', 'F', 'X', 'X', 0, 0x10});
    f.insert(f.end(), stream.begin(), stream.end());
    frame(f, 300, 200);
    const std::string p = writeTemp("jfxx.jpg", f);
    auto& io = JPG_FILE::instance();
    ImgFileInfo_t info;
    ASSERT_EQ(readInfoOf(io, p, info), 1);
    EXPECT_EQ(info.previewWidth, 16);
    EXPECT_EQ(info.previewHeight, 16);
    DIBmp preview;
    ASSERT_NE(preview.create(16, 16, 32, 1), 0);
    EXPECT_EQ(io.loadPreview(p.c_str(), nullptr, &info, &preview, 0), 1);
    const auto* px = reinterpret_cast<const RGB32_t*>(preview.row(12));
    // (30 * 8 + 4) >> 3 is 30, and the level shift of 128 makes it 158.
    const int y = std::clamp(((30 * 8 + 4) >> 3) + 128, 0, 255);  // block 3, neutral chroma
    EXPECT_NEAR(px[12].g, y, 2);
    EXPECT_EQ(px[12].a, 255);
    // A bitmap of another size draws nothing.
    DIBmp other;
    ASSERT_NE(other.create(8, 8, 32, 1), 0);
    io.loadPreview(p.c_str(), nullptr, &info, &other, 0);
    // Drawn pixels have alpha 255, so an alpha of 0 shows an untouched bitmap.
    EXPECT_EQ(reinterpret_cast<const RGB32_t*>(other.row(0))[0].a, 0);

    // JFIF with raw R, G, B thumbnail pixels.
    Bytes r{0xFF, 0xD8, 0xFF, 0xE0, 0, 16 + 12, 'J', 'F', 'I', 'F', 0, 1, 2, 0, 0, 1, 0, 1, 2, 2};
    // Four pixels of three bytes, top row first: 250, 10, 20 is the top left pixel and 1, 2, 3 the
    // bottom right.
    r.insert(r.end(), {250, 10, 20, 0, 0, 0, 0, 0, 0, 1, 2, 3});
    frame(r, 400, 300);
    const std::string q = writeTemp("jfif.jpg", r);
    ASSERT_EQ(readInfoOf(io, q, info), 1);
    EXPECT_EQ(info.previewWidth, 2);
    DIBmp small;
    ASSERT_NE(small.create(2, 2, 32, 1), 0);
    io.loadPreview(q.c_str(), nullptr, &info, &small, 0);
    EXPECT_EQ(reinterpret_cast<const RGB32_t*>(small.row(0))[0], (RGB32_t{20, 10, 250, 255}));
    EXPECT_EQ(reinterpret_cast<const RGB32_t*>(small.row(1))[1], (RGB32_t{3, 2, 1, 255}));

    // A Photoshop raw thumbnail whose rows claim 0 bytes for 300 pixels: nothing is drawn
    // from past its one data byte.
    auto be32 = [](Bytes& b, uint32_t v) {
        for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<uint8_t>(v >> s));
    };
    Bytes res{'8', 'B', 'I', 'M', 1036 >> 8, 1036 & 255, 0, 0};
    // The resource declares 28 header bytes and one data byte; the last 0 added below is padding
    // to an even size and is not counted.
    be32(res, 28 + 1);
    for (uint32_t v : {0u, 300u, 1u, 0u, 0u, 1u}) be32(res, v);  // raw, 300 x 1, rows of 0
    res.insert(res.end(), {0, 24, 0, 1, 0x7F, 0});
    // The 16 is the length field's 2 bytes plus the 14 of "Photoshop 3.0" with its closing zero.
    Bytes ps{0xFF, 0xD8, 0xFF, 0xED, 0, static_cast<uint8_t>(16 + res.size())};
    for (const char c : std::string("Photoshop 3.0")) ps.push_back(static_cast<uint8_t>(c));
    ps.push_back(0);
    ps.insert(ps.end(), res.begin(), res.end());
    frame(ps, 400, 300);
    const std::string s = writeTemp("ps.jpg", ps);
    ASSERT_EQ(readInfoOf(io, s, info), 1);
    ASSERT_EQ(info.previewWidth, 300);
    DIBmp wide;
    ASSERT_NE(wide.create(300, 1, 32, 1), 0);
    EXPECT_EQ(io.loadPreview(s.c_str(), nullptr, &info, &wide, 0), 1);
    // The bitmap matches the reported 300 x 1, so the size check cannot be what keeps the last
    // pixel empty.
    EXPECT_EQ(reinterpret_cast<const RGB32_t*>(wide.row(0))[299].a, 0);
}
