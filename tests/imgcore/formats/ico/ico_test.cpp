// ICO handler: the choice among an icon's pictures and refused directories.
#include <gtest/gtest.h>

#include <vector>

#include "imgcore/formats/ico/ico_io.h"
#include "tests/imgcore/formats/handler_driver.h"

namespace {

// An icon picture of `bits` (4 or 8), w x w, every pixel index 1; its AND mask all opaque.
Bytes iconImage(int bits, int w) {
    Bytes b;
    // The header's height counts the colour rows and the AND mask together, hence 2 * w.
    le32(b, 40);
    le32(b, static_cast<uint32_t>(w));
    le32(b, static_cast<uint32_t>(2 * w));
    le16(b, 1);
    le16(b, static_cast<unsigned>(bits));
    for (int i = 0; i < 6; ++i) le32(b, 0);
    // Index 1 is red at 8 bits and green at 4, so a loaded pixel tells which depth was picked.
    for (int i = 0; i < (1 << bits); ++i)
        le32(b, i == 1 ? (bits == 8 ? 0x00FF0000u : 0x0000FF00u) : 0u);
    // Rows are padded to 4 bytes: 16 pixels of 4 bits take 8 bytes, and their mask rows 4.
    const int rowBytes = ((w * bits + 31) / 32) * 4;
    for (int y = 0; y < w; ++y)
        for (int x = 0; x < rowBytes; ++x) b.push_back(bits == 8 ? (x < w ? 1 : 0) : 0x11);
    const int maskBytes = ((w + 31) / 32) * 4;
    b.insert(b.end(), static_cast<size_t>(maskBytes * w), 0);
    return b;
}

// The first 8 bytes of an entry, where its size and depth belong, stay 0, so the tests' expected
// widths and depths must come from the picture headers. With two pictures the first starts at 6 +
// 2 * 16 = 38.
Bytes icon(const std::vector<Bytes>& images) {
    Bytes b;
    le16(b, 0);
    le16(b, 1);
    le16(b, static_cast<unsigned>(images.size()));
    uint32_t off = 6 + 16 * static_cast<uint32_t>(images.size());
    for (const Bytes& im : images) {
        for (int i = 0; i < 8; ++i) b.push_back(0);
        le32(b, static_cast<uint32_t>(im.size()));
        le32(b, off);
        off += static_cast<uint32_t>(im.size());
    }
    for (const Bytes& im : images) b.insert(b.end(), im.begin(), im.end());
    return b;
}

}  // namespace

TEST(Ico, TheDeepestFittingPictureIsChosen) {
    const std::string two = writeTemp("two.ico", icon({iconImage(4, 16), iconImage(4, 32)}));
    ImgFileInfo_t info;
    ASSERT_EQ(readInfoOf(ICO_FILE::instance(), two, info), 1);
    EXPECT_EQ(info.pixInfo.width, 32);
    ICO_FILE::IconFile f;
    ASSERT_EQ(f.open(two.c_str()), 1);
    ICO_FILE::IconFile::Choice c;
    ASSERT_EQ(f.chooseEntry(c, 16), 1);
    EXPECT_EQ(c.width, 16);
    const std::string three =
        writeTemp("three.ico", icon({iconImage(4, 16), iconImage(4, 32), iconImage(8, 32)}));
    ASSERT_EQ(f.open(three.c_str()), 1);
    // The one 8-bit picture is 32 wide, yet a request for 16 must return it: depth counts before
    // size.
    ASSERT_EQ(f.chooseEntry(c, 16), 1);
    EXPECT_EQ(c.bits, 8);
    ASSERT_EQ(f.chooseEntry(c, 255), 1);
    EXPECT_EQ(c.bits, 8);
    const auto l = loadWith(ICO_FILE::instance(), three);
    EXPECT_EQ(l.at(3, 3), (RGB32_t{0, 0, 255, 255}));
    // A directory entry pointing outside the file is refused.
    Bytes bad = icon({iconImage(4, 16)});
    // Byte 18 is the low byte of the first entry's offset: 22 becomes 255, and 255 + 296 picture
    // bytes pass the file's end at 318.
    bad[18] = 0xFF;
    EXPECT_EQ(readInfoOf(ICO_FILE::instance(), writeTemp("bad.ico", bad), info), 0);
    Bytes cursorType3 = icon({iconImage(4, 16)});
    // Byte 2 is the low byte of the directory type, 1 for icons.
    cursorType3[2] = 3;
    EXPECT_EQ(readInfoOf(ICO_FILE::instance(), writeTemp("t3.ico", cursorType3), info), 0);
}
