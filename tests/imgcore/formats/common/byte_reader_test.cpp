// Photoshop image-resource blocks: finding the thumbnail and refusing what is not one.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "imgcore/formats/common/byte_reader.h"
#include "imgcore/formats/common/jq_stdio.h"
#include "tests/imgcore/formats/handler_driver.h"

namespace {

// Big-endian, high byte first: 1036 is 0x040C and goes out as 04, 0C. The casts drop any bits
// above the low 16.
void be16(Bytes& b, int v) {
    b.push_back(static_cast<uint8_t>(v >> 8));
    b.push_back(static_cast<uint8_t>(v));
}
void be32(Bytes& b, uint32_t v) {
    be16(b, static_cast<int>(v >> 16));
    be16(b, static_cast<int>(v & 0xFFFF));
}

// A resource block: signature, id, padded name, size, padded data.
void block(Bytes& b, int id, const std::string& name, const Bytes& data) {
    b.insert(b.end(), {'8', 'B', 'I', 'M'});
    be16(b, id);
    b.push_back(static_cast<uint8_t>(name.size()));
    b.insert(b.end(), name.begin(), name.end());
    // The length byte and the name together must fill an even number of bytes: "abc" takes 1 + 3
    // and needs no pad, "" takes 1 and gets one.
    if (name.size() % 2 == 0) b.push_back(0);
    be32(b, static_cast<uint32_t>(data.size()));
    b.insert(b.end(), data.begin(), data.end());
    // The size field above holds the unpadded length, so a reader has to skip this byte on its
    // own.
    if (data.size() & 1) b.push_back(0);
}

// The fields take 6 x 4 + 2 x 2 = 28 bytes; the five bytes after them stand for the image data and
// must match the compressed size of 5.
Bytes thumbHeader(int w, int h) {
    Bytes t;
    be32(t, 1);
    be32(t, static_cast<uint32_t>(w));
    be32(t, static_cast<uint32_t>(h));
    be32(t, static_cast<uint32_t>(3 * w));
    be32(t, 0);  // total size 0: replaced by row bytes x height x 3
    be32(t, 5);
    be16(t, 24);
    be16(t, 1);
    t.insert(t.end(), {1, 2, 3, 4, 5});
    return t;
}

}  // namespace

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
    // The first block takes 20 bytes, the second's name and size fields bring it to 34, and the
    // 28-byte header puts the data at 62.
    EXPECT_EQ(t.dataPos, 4 + 2 + 2 + 4 + 8 + 4 + 2 + 4 + 4 + 28);
    // The scan ends past the thumbnail's 33 bytes and their pad, at 68, not at the image data.
    EXPECT_EQ(rd.position(), static_cast<long>(run.size()));
}

TEST(ResourceScan, WrongSignatureOrNoThumbnailGivesNothing) {
    Bytes run;
    // Id 1033 is found like 1036 but must leave rgb at 0.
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
        // A scan that finds nothing must leave the reader where it began, even when the run held a
        // well-formed block of another id.
        if (!found) {
            EXPECT_EQ(rd.position(), 0);
        }
    }
}
