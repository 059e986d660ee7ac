// JPEG handler: damaged data, header facts without decoding, a CMYK round trip and previews.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "imgcore/core/dibmp.h"
#include "imgcore/formats/jpeg/jpg_io.h"
#include "tests/imgcore/formats/dc_jpeg.h"
#include "tests/imgcore/formats/handler_driver.h"

TEST(Jpeg, DamagedDataIsRefusedWithAFormatCode) {
    // The save record is a plain byte buffer, aligned for the cast; defSaveInfo must fill it
    // before saveWith hands it to open.
    alignas(4) uint8_t recBytes[32] = {};
    auto* rec = reinterpret_cast<iIMGIO::DLGINFO*>(recBytes);
    JPG_FILE::instance().defSaveInfo(JPG_FILE::kSaveSize, rec, 0);
    // RGB32_t lists blue first, so this is red 160 and blue 40. One flat colour keeps the lossy
    // round trip within the tolerance of 3 below.
    std::vector<std::vector<RGB32_t>> rows(16, std::vector<RGB32_t>(16, RGB32_t{40, 80, 160, 255}));
    const std::string p =
        saveWith(JPG_FILE::instance(), "ok.jpg", rec, rgbInfo(16, 16, false), {}, -1, {}, rows);
    const auto l = loadWith(JPG_FILE::instance(), p);
    EXPECT_NEAR(l.at(5, 5).r, 160, 3);
    EXPECT_NEAR(l.at(5, 5).b, 40, 3);

    // A Huffman table whose counts overflow its code space: libjpeg's error, our code.
    Bytes f = readAll(p);
    const uint8_t dht[2] = {0xFF, 0xC4};
    auto at = std::search(f.begin(), f.end(), dht, dht + 2);
    ASSERT_NE(at, f.end());
    // From the marker, bytes 2 and 3 are the length, 4 the table class and number, and 5 to 20 the
    // counts of codes of 1 to 16 bits. A count of 255 one-bit codes cannot fit, as one bit gives
    // two codes at most.
    for (int i = 0; i < 16; ++i) at[5 + i] = 0xFF;
    try {
        loadWith(JPG_FILE::instance(), writeTemp("bad.jpg", f));
        FAIL() << "accepted";
    } catch (const iXERR& e) {
        // Which code libjpeg's error turns into is left open here, unlike the cut file below,
        // which must give IXERR_READ.
        EXPECT_GE(e.xerr(), 2000);
    }
    // Cut inside the scan: libjpeg would warn and pad; a truncated file is a failed read.
    Bytes cut = readAll(p);
    // Six bytes are more than the two of the end marker, so scan data is lost as well.
    cut.resize(cut.size() - 6);
    try {
        loadWith(JPG_FILE::instance(), writeTemp("cut.jpg", cut));
        ADD_FAILURE() << "a truncated file loaded";
    } catch (const iXERR& e) {
        EXPECT_EQ(e.xerr(), IXERR_READ);
    }
}

TEST(Jpeg, HeaderFactsWithoutDecoding) {
    // Builds a JFIF segment, a frame header and the end marker, with no tables and no scan.
    // Nothing in it can be decoded, so whatever readInfo reports must come from the headers. The
    // density must stay below 256, because its high bytes are written as 0.
    auto file = [](int units, int density, int tw, int th, int w, int h, int precision, int comps) {
        Bytes b{0xFF, 0xD8, 0xFF, 0xE0};
        // The 16 covers the length field itself, the name, version, units, densities and thumbnail
        // size. An 80 x 60 thumbnail adds 14400 bytes, which gives 14416 and still fits the 16-bit
        // length.
        const int len = 16 + 3 * tw * th;
        b.push_back(static_cast<uint8_t>(len >> 8));
        b.push_back(static_cast<uint8_t>(len));
        b.insert(b.end(), {'J', 'F', 'I', 'F', 0, 1, 2, static_cast<uint8_t>(units), 0,
                           static_cast<uint8_t>(density), 0, static_cast<uint8_t>(density),
                           static_cast<uint8_t>(tw), static_cast<uint8_t>(th)});
        b.insert(b.end(), static_cast<size_t>(3 * tw * th), 0x80);
        // A frame header stores the height before the width, and its length is 8 plus 3 bytes for
        // each component, 17 for three.
        b.insert(b.end(), {0xFF, 0xC0, 0, static_cast<uint8_t>(8 + 3 * comps),
                           static_cast<uint8_t>(precision), static_cast<uint8_t>(h >> 8),
                           static_cast<uint8_t>(h), static_cast<uint8_t>(w >> 8),
                           static_cast<uint8_t>(w), static_cast<uint8_t>(comps)});
        for (int i = 0; i < comps; ++i) b.insert(b.end(), {static_cast<uint8_t>(i + 1), 0x11, 0});
        b.insert(b.end(), {0xFF, 0xD9});
        return b;
    };
    ImgFileInfo_t info;
    auto& io = JPG_FILE::instance();
    // Unit 2 is dots per centimetre: 118 * 2.54 = 299.7, reported as 300. The picture is 257 wide
    // and its thumbnail is offered as a preview.
    ASSERT_EQ(readInfoOf(io, writeTemp("a.jpg", file(2, 118, 80, 60, 257, 100, 8, 3)), info), 1);
    EXPECT_EQ(info.pixInfo.xResolution, 300);
    EXPECT_EQ(info.previewWidth, 80);
    EXPECT_EQ(info.previewHeight, 60);
    // Unit 0 gives just an aspect ratio, so the resolution falls back to 72 and not to 1. The same
    // 80 x 60 thumbnail in a 256 x 256 picture is not offered.
    ASSERT_EQ(readInfoOf(io, writeTemp("b.jpg", file(0, 1, 80, 60, 256, 256, 8, 1)), info), 1);
    EXPECT_EQ(info.pixInfo.xResolution, 72);
    EXPECT_EQ(info.previewWidth, 0);
    EXPECT_EQ(info.pixInfo.model, PIXMODEL_GREY);
    // Samples of 12 bits, and in the next file a count of two components, make readInfo turn the
    // file down.
    EXPECT_EQ(readInfoOf(io, writeTemp("c.jpg", file(1, 96, 0, 0, 64, 64, 12, 3)), info), 0);
    EXPECT_EQ(readInfoOf(io, writeTemp("d.jpg", file(1, 96, 0, 0, 64, 64, 8, 2)), info), 0);
    // A thumbnail claimed larger than its segment is ignored.
    Bytes lie = file(1, 96, 2, 2, 300, 300, 8, 3);
    // The claim is now 100 x 2 pixels, 600 bytes, where the segment holds 12. The file itself must
    // still be accepted, just without a preview.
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
    const PixInfo_t src = dst;
    px.setInfo(0, ImgInfo_t(16, 16), dst, src, 1);
    // The model has to be CMYK still after setInfo, since the rows passed to putPix below are
    // CMY40_t.
    EXPECT_EQ(dst.model, PIXMODEL_CMYK);
    px.beginImage(0);
    // The members start with k, y, m, c. Four different values reveal swapped inks, and none is
    // near its own inverse: 30 inverted would come back as 225.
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
    // Row 5 is asked for without the rows above it; as all 16 rows are equal, the expected inks do
    // not depend on the row.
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
    // Appends a frame header and the end marker with no scan, so pixels that loadPreview draws
    // cannot come from the main picture.
    auto frame = [](Bytes& b, int w, int h) {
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
    // The four luminance blocks of the 16 x 16 thumbnail get the levels 0, 10, 20 and 30, so each
    // quarter has its own brightness; both chroma blocks stay at 0, which is neutral.
    for (int k = 0; k < 4; ++k) thumb.dc(0, 10 * k);
    thumb.dc(1, 0);
    thumb.dc(2, 0);
    const Bytes stream = thumb.finish();
    Bytes f{0xFF, 0xD8, 0xFF, 0xE0};
    // The length counts its own 2 bytes, the 5 of the name with its zero, and the extension code;
    // 0x10 announces a thumbnail stored as JPEG.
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
    // Pixel (12, 12) lies in the bottom right block, whose level is 30: (240 + 4) >> 3 = 30, plus
    // 128 is 158.
    const int y = std::clamp(((30 * 8 + 4) >> 3) + 128, 0, 255);  // block 3, neutral chroma
    EXPECT_NEAR(px[12].g, y, 2);
    EXPECT_EQ(px[12].a, 255);
    // A bitmap of another size draws nothing.
    DIBmp other;
    ASSERT_NE(other.create(8, 8, 32, 1), 0);
    io.loadPreview(p.c_str(), nullptr, &info, &other, 0);
    // Drawn pixels have alpha 255, as checked above, so alpha 0 here means the pixel was left
    // alone.
    EXPECT_EQ(reinterpret_cast<const RGB32_t*>(other.row(0))[0].a, 0);

    // JFIF with raw R, G, B thumbnail pixels.
    Bytes r{0xFF, 0xD8, 0xFF, 0xE0, 0, 16 + 12, 'J', 'F', 'I', 'F', 0, 1, 2, 0, 0, 1, 0, 1, 2, 2};
    // Four pixels of 3 bytes, top row first, with no padding between rows. Checking the first and
    // the last catches a flipped image, a wrong row step and red and blue left unswapped.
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
    // The size counts the 28-byte thumbnail header and one data byte. The zero after 0x7F pads the
    // resource to an even length and is not counted.
    be32(res, 28 + 1);
    for (uint32_t v : {0u, 300u, 1u, 0u, 0u, 1u}) be32(res, v);  // raw, 300 x 1, rows of 0
    res.insert(res.end(), {0, 24, 0, 1, 0x7F, 0});
    // 16 is the length field plus the 14 bytes of the name with its closing zero; with the 42 of
    // the resource the segment length is 58.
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
    // The call still reports 1. The last pixel would need bytes 897 to 899 of the data, so its
    // alpha must remain 0.
    EXPECT_EQ(io.loadPreview(s.c_str(), nullptr, &info, &wide, 0), 1);
    EXPECT_EQ(reinterpret_cast<const RGB32_t*>(wide.row(0))[299].a, 0);
}
