/*
 * Decodes small JPEG streams built in memory and compares the pixels with values worked out from
 * the DC numbers that went in. DcJpeg writes the headers in its constructor; scan() then opens a
 * scan, dc() or bits() add the coded blocks, and finish() pads the last byte and appends the end
 * marker. Target is filled with 0xEE before it runs the decoder, so pixels the decoder did not
 * reach can be told apart. sample() gives the expected grey level of a block.
 */
#include "imgcore/formats/thumb_jpeg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// A tiny JPEG writer of the test's own: DC-only blocks, every DC category coded in 4 bits,
// an AC table holding only the end of block, one quantisation table of a single value.
class DcJpeg {
  public:
    struct Comp {
        int h, v;
    };
    DcJpeg(int w, int h, std::vector<Comp> comps, int q = 8, int marker = 0xC0)
        : m_w(w), m_h(h), m_comps(std::move(comps)) {
        // The length 67 is its own two bytes, one byte for precision and table number, and the 64
        // entries pushed next.
        put({0xFF, 0xD8, 0xFF, 0xDB, 0, 67, 0});
        for (int i = 0; i < 64; ++i) m_out.push_back(static_cast<uint8_t>(q));
        const int n = static_cast<int>(m_comps.size());
        put({0xFF, static_cast<uint8_t>(marker), 0, static_cast<uint8_t>(8 + 3 * n), 8,
             static_cast<uint8_t>(h >> 8), static_cast<uint8_t>(h), static_cast<uint8_t>(w >> 8),
             static_cast<uint8_t>(w), static_cast<uint8_t>(n)});
        for (int i = 0; i < n; ++i)
            put({static_cast<uint8_t>(i + 1),
                 static_cast<uint8_t>(m_comps[i].h << 4 | m_comps[i].v), 0});
        // DC table 0: twelve codes of length 4; AC table 0: end of block as the code 0.
        put({0xFF, 0xC4, 0, 2 + 17 + 12 + 17 + 1, 0x00, 0, 0, 0, 12});
        for (int i = 0; i < 12; ++i) m_out.push_back(0);
        // Codes are handed out in symbol order, so the code of category s is s itself in 4 bits.
        // dc() relies on this when it writes the category directly.
        for (int i = 0; i < 12; ++i) m_out.push_back(static_cast<uint8_t>(i));
        put({0x10, 1});
        for (int i = 0; i < 15; ++i) m_out.push_back(0);
        m_out.push_back(0);
    }
    // The high byte of the interval is fixed at zero, so n must stay below 256.
    void restartInterval(int n) { put({0xFF, 0xDD, 0, 4, 0, static_cast<uint8_t>(n)}); }
    // A scan over all components; `ac` adds the end-of-block code after each DC.
    void scan(int ss = 0, int se = 63, int ah = 0, int al = 0) {
        const int n = static_cast<int>(m_comps.size());
        put({0xFF, 0xDA, 0, static_cast<uint8_t>(6 + 2 * n), static_cast<uint8_t>(n)});
        for (int i = 0; i < n; ++i) put({static_cast<uint8_t>(i + 1), 0x00});
        put({static_cast<uint8_t>(ss), static_cast<uint8_t>(se),
             static_cast<uint8_t>(ah << 4 | al)});
        m_withAc = se > 0;
        // DC prediction starts from zero in each scan.
        m_pred.assign(m_comps.size(), 0);
    }
    // Codes the difference from the component's previous DC. After 10, a value of -20 gives -30:
    // category 5, then -30 + 32 - 1 = 1 in five bits. A difference of zero is category 0 with no
    // bits behind it.
    void dc(int comp, int value) {
        const int diff = value - m_pred[static_cast<size_t>(comp)];
        m_pred[static_cast<size_t>(comp)] = value;
        int s = 0;
        while ((diff < 0 ? -diff : diff) >> s) ++s;
        bits(s, 4);
        if (s) bits(diff < 0 ? diff + (1 << s) - 1 : diff, s);
        if (m_withAc) bits(0, 1);
    }
    void bits(int v, int n) {
        for (int i = n - 1; i >= 0; --i) {
            m_acc = (m_acc << 1) | ((v >> i) & 1);
            if (++m_n == 8) flushByte();
        }
    }
    // Fills the last byte with 1 bits, as JPEG pads its entropy-coded data; on a byte boundary it
    // adds nothing.
    void endScan() {
        while (m_n) bits(1, 1);
    }
    std::vector<uint8_t> finish() {
        endScan();
        put({0xFF, 0xD9});
        return m_out;
    }
    std::vector<uint8_t>& bytes() { return m_out; }

  private:
    void flushByte() {
        m_out.push_back(static_cast<uint8_t>(m_acc));
        // A 0xFF inside coded data is followed by a zero byte, or a decoder would take it for the
        // start of a marker.
        if (m_acc == 0xFF) m_out.push_back(0);
        m_acc = 0;
        m_n = 0;
    }
    void put(std::initializer_list<uint8_t> b) { m_out.insert(m_out.end(), b); }

    int m_w, m_h;
    std::vector<Comp> m_comps;
    std::vector<uint8_t> m_out;
    std::vector<int> m_pred;
    bool m_withAc = true;
    int m_acc = 0, m_n = 0;
};

// A block with nothing but DC is flat: the dequantised value over 8, rounded, plus 128. For -20
// that is (-160 + 4) >> 3 = -20, giving 108.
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
    // One unit of 16 x 16 pixels: four luma blocks, then one block for each chroma component, so
    // the dc() calls must come in that order.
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
        // Picks one pixel inside each 8 x 8 quadrant: x is 3 or 11, y is 5 or 13.
        const int x = (k % 2) * 8 + 3, y = (k / 2) * 8 + 5;
        const int Y = sample(ydc[k]);
        // Fixed point with 7 fraction bits; 22848 is 179 * 128 - 64, the chroma offset with half a
        // unit for rounding. With cr = 124 and Y = 128 the red is 128 - 6 = 122.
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
    // The first scan carries 11 >> 1 = 5 and -7 >> 1 = -4. Adding the low bit, 1 for both,
    // restores 5 * 2 + 1 = 11 and -4 * 2 + 1 = -7.
    prog.scan(0, 0, 0, 1);  // first DC scan, one bit of approximation
    for (int v : values) prog.dc(0, v >> 1);
    prog.endScan();
    prog.scan(0, 0, 1, 0);  // refinement: the low bit of each DC
    // Refinement bits go in bare, without a Huffman code or prediction, so dc() cannot be used.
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
    // Running out of data still counts as success: the first block fills rows 0 to 7, and row 8
    // keeps the fill value.
    EXPECT_EQ(t.decode(j.bytes()), 1);  // no second block, no end of image
    EXPECT_EQ(t.at(0, 7)[0], sample(10));
    EXPECT_EQ(t.at(0, 8)[0], 0xEE);
}

TEST(ThumbJpeg, MissingRestartMarkerStopsDecoding) {
    DcJpeg j(8, 16, {{1, 1}});
    j.restartInterval(1);
    j.scan();
    j.dc(0, 10);
    j.dc(0, 20);  // should have come after an RST marker
    Target t(8, 16);
    EXPECT_EQ(t.decode(j.finish()), 1);
    EXPECT_EQ(t.at(0, 0)[0], sample(10));
    EXPECT_EQ(t.at(0, 15)[0], 0xEE);
}

TEST(ThumbJpeg, RefusesTwelveBitAndFramesLargerThanTheTarget) {
    DcJpeg j(8, 8, {{1, 1}});
    j.scan();
    j.dc(0, 0);
    auto s = j.finish();
    Target small(4, 4);
    EXPECT_EQ(small.decode(s), 0);
    // A refused frame must leave the 4 x 4 x 4 bytes of the target untouched.
    EXPECT_EQ(small.px, std::vector<uint8_t>(64, 0xEE));
    int w = 0, h = 0, bits = 0;
    EXPECT_EQ(ThumbJpeg::frameSize(s.data(), s.size(), &w, &h, &bits), 1);
    EXPECT_EQ(w, 8);
    EXPECT_EQ(bits, 8);
    // Precision byte of the frame header: 12.
    const uint8_t marker[2] = {0xFF, 0xC0};
    // Two marker bytes and two length bytes come before the precision, hence the offset of 4.
    const auto sof = std::search(s.begin(), s.end(), marker, marker + 2);
    ASSERT_NE(sof, s.end());
    *(sof + 4) = 12;
    Target t(8, 8);
    EXPECT_EQ(t.decode(s), 0);
    EXPECT_EQ(ThumbJpeg::frameSize(s.data(), s.size(), &w, &h, &bits), 0);
}
