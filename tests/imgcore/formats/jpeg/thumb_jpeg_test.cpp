/*
 * Checks JPEG decoding with streams built block by block, where one DC value fixes the colour
 * expected of a whole 8x8 block. A test writes a scan with DcJpeg, decodes it through Target into
 * a prefilled buffer, and compares pixels with sample(), which works out the level from the same
 * DC. Bytes that still hold the prefill show where decoding stopped or was refused. Blocks go in
 * after scan(), in scan order, before endScan() or finish().
 */
#include "imgcore/formats/jpeg/thumb_jpeg.h"

#include "tests/imgcore/formats/dc_jpeg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Dequantises, divides by 8 with rounding and shifts the level by 128: dc 10 with q 8 gives (84 >>
// 3) + 128 = 138.
int sample(int dc, int q = 8) {
    return std::clamp(((dc * q + 4) >> 3) + 128, 0, 255);
}

struct Target {
    int w, h;
    std::vector<uint8_t> px;
    Target(int w_, int h_) : w(w_), h(h_), px(static_cast<size_t>(w_) * h_ * 4, 0xEE) {}
    const uint8_t* at(int x, int y) const {
        return px.data() + (static_cast<size_t>(y) * w + x) * 4;
    }
    int decode(const std::vector<uint8_t>& s, int flag = 1) {
        ThumbJpeg tj;
        return tj.decode(px.data(), w * 4, w, h, s.data(), s.size(), flag);
    }
};

}  // namespace

TEST(ThumbJpeg, GreyBlocksGiveTheirDcSamples) {
    DcJpeg j(16, 8, {{1, 1}});
    j.scan();
    j.dc(0, 10);
    j.dc(0, -20);
    Target t(16, 8);
    ASSERT_EQ(t.decode(j.finish()), 1);
    for (int y : {0, 7})
        for (int x : {0, 7, 8, 15}) {
            const int v = sample(x < 8 ? 10 : -20);
            EXPECT_EQ(t.at(x, y)[0], v);
            EXPECT_EQ(t.at(x, y)[2], v);
            EXPECT_EQ(t.at(x, y)[3], 255);
        }
    EXPECT_EQ(sample(10), 138);
    EXPECT_EQ(sample(-20), 108);
}

TEST(ThumbJpeg, SubsampledColourAndTheRedBlueFlag) {
    DcJpeg j(16, 16, {{2, 2}, {1, 1}, {1, 1}});
    j.scan();
    const int ydc[4] = {0, 8, 16, -24};
    for (int k = 0; k < 4; ++k) j.dc(0, ydc[k]);
    j.dc(1, 4);
    j.dc(2, -4);
    const auto stream = j.finish();
    Target t(16, 16), swapped(16, 16);
    ASSERT_EQ(t.decode(stream, 1), 1);
    ASSERT_EQ(swapped.decode(stream, 0), 1);
    const int cb = sample(4), cr = sample(-4);
    for (int k = 0; k < 4; ++k) {
        // One point inside each 8x8 luminance block, in raster order: k = 3 gives (11, 13).
        const int x = (k % 2) * 8 + 3, y = (k / 2) * 8 + 5;
        const int Y = sample(ydc[k]);
        // With cb 132 and cr 124 the shifts floor to -6 for red, +1 for green and +7 for blue, so
        // the first block, Y 128, gives 122, 129, 135.
        const int r = std::clamp(Y + ((179 * cr - 22848) >> 7), 0, 255);
        const int g = std::clamp(Y + (((5696 - 44 * cb) - (91 * cr - 11648)) >> 7), 0, 255);
        const int b = std::clamp(Y + ((227 * cb - 28992) >> 7), 0, 255);
        EXPECT_EQ(t.at(x, y)[0], b);
        EXPECT_EQ(t.at(x, y)[1], g);
        EXPECT_EQ(t.at(x, y)[2], r);
        EXPECT_EQ(swapped.at(x, y)[0], r);
        EXPECT_EQ(swapped.at(x, y)[2], b);
    }
}

TEST(ThumbJpeg, ProgressiveRefinementMatchesBaseline) {
    const int values[2] = {11, -7};
    DcJpeg base(8, 16, {{1, 1}});
    base.scan();
    for (int v : values) base.dc(0, v);
    Target a(8, 16);
    ASSERT_EQ(a.decode(base.finish()), 1);

    DcJpeg prog(8, 16, {{1, 1}}, 8, 0xC2);
    prog.scan(0, 0, 0, 1);  // first DC scan, one bit of approximation
    // The arithmetic shift floors, so the refinement bit restores negative values too: -7 >> 1 is
    // -4, its low bit is 1, and -4 * 2 + 1 is -7.
    for (int v : values) prog.dc(0, v >> 1);
    prog.endScan();
    prog.scan(0, 0, 1, 0);  // refinement: the low bit of each DC
    for (int v : values) prog.bits(v & 1, 1);
    Target b(8, 16);
    ASSERT_EQ(b.decode(prog.finish()), 1);
    EXPECT_EQ(a.px, b.px);
}

TEST(ThumbJpeg, TruncatedDataKeepsTheRowsDecoded) {
    DcJpeg j(8, 16, {{1, 1}});
    j.scan();
    j.dc(0, 10);
    j.endScan();
    Target t(8, 16);
    EXPECT_EQ(t.decode(j.bytes()), 1);  // no second block, no end of image
    EXPECT_EQ(t.at(0, 7)[0], sample(10));
    // Row 8 belongs to the block that was never written, so it must still hold the prefill
    // although decode() returned 1.
    EXPECT_EQ(t.at(0, 8)[0], 0xEE);
}

TEST(ThumbJpeg, MissingRestartMarkerStopsDecoding) {
    DcJpeg j(8, 16, {{1, 1}});
    // An interval of 1 calls for a marker between the two blocks.
    j.restartInterval(1);
    j.scan();
    j.dc(0, 10);
    j.dc(0, 20);  // should have come after an RST marker
    Target t(8, 16);
    EXPECT_EQ(t.decode(j.finish()), 1);
    EXPECT_EQ(t.at(0, 0)[0], sample(10));
    EXPECT_EQ(t.at(0, 15)[0], 0xEE);
}

TEST(ThumbJpeg, AScanOfOneComponentAfterTheWholeFrameIsSkipped) {
    // Baseline: the picture comes out row by row from the first scan; a second scan of one
    // component cannot go into storage made for one row.
    DcJpeg j(8, 32, {{1, 1}, {1, 1}, {1, 1}});
    j.scan();
    for (int row = 0; row < 4; ++row) {
        j.dc(0, 10);
        j.dc(1, 0);
        j.dc(2, 0);
    }
    j.endScan();
    // A hand-written scan header: length 8, one component with identifier 2, table selectors 0,
    // spectral range 0 to 63, no approximation.
    j.bytes().insert(j.bytes().end(), {0xFF, 0xDA, 0, 8, 1, 2, 0x00, 0, 63, 0});
    for (int row = 0; row < 4; ++row) j.bits(0, 5);  // DC category 0, end of block
    Target t(8, 32);
    ASSERT_EQ(t.decode(j.finish()), 1);
    for (int y : {0, 31}) {
        EXPECT_EQ(t.at(0, y)[0], sample(10));
        EXPECT_EQ(t.at(7, y)[2], sample(10));
    }
}

TEST(ThumbJpeg, RefusesTwelveBitAndFramesLargerThanTheTarget) {
    DcJpeg j(8, 8, {{1, 1}});
    j.scan();
    j.dc(0, 0);
    auto s = j.finish();
    Target small(4, 4);
    EXPECT_EQ(small.decode(s), 0);
    // 4 x 4 pixels of 4 bytes: a refused frame leaves the target untouched.
    EXPECT_EQ(small.px, std::vector<uint8_t>(64, 0xEE));
    int w = 0, h = 0, bits = 0;
    EXPECT_EQ(ThumbJpeg::frameSize(s.data(), s.size(), &w, &h, &bits), 1);
    EXPECT_EQ(w, 8);
    EXPECT_EQ(bits, 8);
    // Precision byte of the frame header: 12.
    const uint8_t marker[2] = {0xFF, 0xC0};
    // The precision byte follows two marker bytes and two length bytes, hence offset 4 from here.
    const auto sof = std::search(s.begin(), s.end(), marker, marker + 2);
    ASSERT_NE(sof, s.end());
    *(sof + 4) = 12;
    Target t(8, 8);
    EXPECT_EQ(t.decode(s), 0);
    EXPECT_EQ(ThumbJpeg::frameSize(s.data(), s.size(), &w, &h, &bits), 0);
}
