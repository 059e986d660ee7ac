// GIF handler: the default palette, images with little or no data, and the writer.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "imgcore/core/load_notes.h"
#include "imgcore/formats/gif/gif_io.h"
#include "tests/imgcore/formats/gif/lzw_code_bits.h"
#include "tests/imgcore/formats/handler_driver.h"

namespace {

// A 2 x 2 GIF89a with the global table black, white; its image data bytes as given.
struct GifFile {
    bool hasCodeSize = true;  // false: the file ends right after the image descriptor
    Bytes data = {};          // sub-blocks after the LZW minimum code size 2
    bool trailer = true;
};

Bytes gif(const GifFile& f) {
    Bytes b{'G', 'I', 'F', '8', '9', 'a', 2, 0, 2, 0, 0x80, 0, 0, 0, 0, 0, 255, 255, 255};
    b.insert(b.end(), {0x2C, 0, 0, 0, 0, 2, 0, 2, 0, 0});
    if (!f.hasCodeSize) return b;
    b.push_back(2);
    b.insert(b.end(), f.data.begin(), f.data.end());
    if (f.trailer) b.push_back(0x3B);
    return b;
}

// Codes of minimum size 2 are 3 bits wide here: clear 4, end 5.
Bytes subBlock(const Bytes& codes) {
    Bytes b{static_cast<uint8_t>(codes.size())};
    b.insert(b.end(), codes.begin(), codes.end());
    b.push_back(0);
    return b;
}

constexpr RGB32_t kBlack{0, 0, 0, 255}, kWhite{255, 255, 255, 255};

}  // namespace

TEST(Gif, DefaultPaletteAndLateControlExtension) {
    // No colour tables; one pixel of index 9; min code size 4: clear 16, 9, end 17 (5 bits).
    Bytes f{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x03, 0, 0};
    f.insert(f.end(), {0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 4, 2, 0x30, 0x11, 0});
    f.insert(f.end(), {0x21, 0xF9, 4, 1, 0, 0, 9, 0});  // after the image: no effect
    f.push_back(0x3B);
    const auto l = loadWith(GIF_FILE::instance(), writeTemp("def.gif", f));
    EXPECT_EQ(l.info.hasAlpha, 0);
    EXPECT_EQ(l.at(0, 0), (RGB32_t{0, 32, 32, 255}));
}

TEST(Gif, AnImageWithoutAnyDataIsDamaged) {
    const Bytes clearEnd = packCodeBits({{4, 3}, {5, 3}});
    const struct {
        GifFile file;
        const char* why;
    } cases[] = {
        {{.hasCodeSize = false, .trailer = false}, "the file ends after the image descriptor"},
        {{.data = {}, .trailer = false}, "the file ends after the code size"},
        {{.data = {0}}, "no sub-block before the terminator"},
        {{.data = subBlock(clearEnd)}, "a clear code and the end code only"},
    };
    for (const auto& c : cases) {
        const std::string p = writeTemp("empty.gif", gif(c.file));
        ImgFileInfo_t info;
        ASSERT_EQ(readInfoOf(GIF_FILE::instance(), p, info), 1) << c.why;
        EXPECT_EQ(loadError(GIF_FILE::instance(), p), IXERR_DAMAGED) << c.why;
    }
}

TEST(Gif, DataCutShortStillDeliversWhatItHolds) {
    // Cut inside its first sub-block (two bytes claimed, one there): clear, index 1. The load
    // keeps the rows and notes the file as damaged, so the caller can say so.
    const Bytes cut{2, packCodeBits({{4, 3}, {1, 3}})[0]};
    ImgLoadNotes::clear();
    auto l =
        loadWith(GIF_FILE::instance(), writeTemp("cut.gif", gif({.data = cut, .trailer = false})));
    EXPECT_EQ(l.at(0, 0), kWhite);
    EXPECT_EQ(l.at(1, 0), kBlack);
    EXPECT_EQ(l.at(1, 1), kBlack);
    EXPECT_TRUE(ImgLoadNotes::damaged());

    // Sub-blocks that end (terminator, trailer) before the end code and the last pixel: the
    // same.
    ImgLoadNotes::clear();
    l = loadWith(GIF_FILE::instance(),
                 writeTemp("early.gif", gif({.data = subBlock(packCodeBits({{4, 3}, {1, 3}}))})));
    EXPECT_EQ(l.at(0, 0), kWhite);
    EXPECT_TRUE(ImgLoadNotes::damaged());

    // The end code after the first row: the second row is index 0, as the format has it; the
    // file is not damaged.
    const Bytes row = packCodeBits({{4, 3}, {1, 3}, {1, 3}, {5, 3}});
    ImgLoadNotes::clear();
    l = loadWith(GIF_FILE::instance(), writeTemp("row.gif", gif({.data = subBlock(row)})));
    EXPECT_EQ(l.at(1, 0), kWhite);
    EXPECT_EQ(l.at(0, 1), kBlack);
    EXPECT_EQ(l.at(1, 1), kBlack);
    EXPECT_FALSE(ImgLoadNotes::damaged());
}

TEST(GifWriter, OnePixelOfTwoColoursIsTheKnownFile) {
    alignas(4) uint8_t recBytes[32] = {};
    auto* rec = reinterpret_cast<iIMGIO::DLGINFO*>(recBytes);
    GIF_FILE::instance().defSaveInfo(GIF_FILE::kSaveSize, rec, 0);
    const std::string p = saveWith(GIF_FILE::instance(), "one.gif", rec, rgbInfo(1, 1, false),
                                   {{0, 0, 0, 255}, {255, 255, 255, 255}}, -1, {{0}}, {});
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
    PixInfo_t dst = rgbInfo(65536, 2, false);
    EXPECT_THROW(px.setInfo(0, ImgInfo_t(65536, 2), dst, dst, 1), iXERR);
    px.discard(0);
    io.close();
    EXPECT_FALSE(std::filesystem::exists(p));
}

TEST(Gif, RowsAskedInAnyOrderComeFromTheStream) {
    // 2 x 2: white black / black white (clear, 1, 0, 0 at 3 bits; then 1 and end at 4 bits).
    const Bytes codes = packCodeBits({{4, 3}, {1, 3}, {0, 3}, {0, 3}, {1, 4}, {5, 4}});
    const std::string p = writeTemp("order.gif", gif({.data = subBlock(codes)}));
    iIMGIO& io = GIF_FILE::instance();
    iPIXIO& px = GIF_FILE::instance();
    ImgFileInfo_t info;
    std::strncpy(info.fileInfo.path, p.c_str(), sizeof info.fileInfo.path - 1);
    ASSERT_EQ(readInfoOf(io, p, info), 1);
    PixCaps_t caps;
    io.open(&info, &caps, nullptr, 0, nullptr);
    px.begin();
    PixInfo_t pi;
    px.getInfo(0, 0, pi);
    px.beginImage(0);
    // The bottom row first, then the top one (already passed: the data starts again), then a
    // part of a row and the bottom row once more.
    RGB32_t got[2] = {};
    ASSERT_EQ(px.getPix(0, 1, 2, got, nullptr), 2);
    EXPECT_EQ(got[0], kBlack);
    EXPECT_EQ(got[1], kWhite);
    ASSERT_EQ(px.getPix(0, 0, 2, got, nullptr), 2);
    EXPECT_EQ(got[0], kWhite);
    EXPECT_EQ(got[1], kBlack);
    ASSERT_EQ(px.getPix(1, 0, 1, got, nullptr), 1);
    EXPECT_EQ(got[0], kBlack);
    ASSERT_EQ(px.getPix(0, 1, 2, got, nullptr), 2);
    EXPECT_EQ(got[0], kBlack);
    EXPECT_EQ(got[1], kWhite);
    px.endImage(0);
    px.end();
    io.close();
}

TEST(Gif, ABadCodeBehindTheLastPixelRefusesTheFile) {
    // The four pixels are whole after the fourth code; code 9 then lies beyond the table.
    const Bytes codes = packCodeBits({{4, 3}, {1, 3}, {0, 3}, {0, 3}, {1, 4}, {9, 4}, {5, 4}});
    const std::string p = writeTemp("tail.gif", gif({.data = subBlock(codes)}));
    EXPECT_EQ(loadError(GIF_FILE::instance(), p), IXERR_UNREADABLE);
}
