/*
 * Checks the GIF LZW encoder and decoder in memory, against hand-packed code streams and against
 * each other. The encoder pushes its bytes into a VecSink, and the decoder pulls them from a
 * VecSource, either for a whole image through decode or piece by piece through begin, read and
 * finish. Streams made by packCodes reach cases the encoder would not produce, such as codes
 * outside the table or data without an end. Output buffers are often filled beforehand with a
 * value that shows which pixels were written.
 */
#include "imgcore/formats/gif/gif_lzw.h"
#include "tests/imgcore/formats/gif/lzw_code_bits.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace GIF_FILE;

namespace {

struct VecSink : LzwByteSink {
    std::vector<uint8_t> bytes;
    void write(const uint8_t* p, size_t n) override { bytes.insert(bytes.end(), p, p + n); }
};

// Keeps a reference, so the vector must outlive the source. The position only moves forward, which
// is why each decode gets a new source.
struct VecSource : LzwByteSource {
    const std::vector<uint8_t>& bytes;
    size_t pos = 0;
    explicit VecSource(const std::vector<uint8_t>& b) : bytes(b) {}
    size_t read(uint8_t* dst, size_t n) override {
        // Near the end fewer bytes than asked for are delivered, and after it 0.
        size_t k = 0;
        while (k < n && pos < bytes.size()) dst[k++] = bytes[pos++];
        return k;
    }
};

// Packs codes LSB first into one sub-block stream.
std::vector<uint8_t> packCodes(const std::vector<std::pair<int, int>>& codes) {
    const std::vector<uint8_t> data = packCodeBits(codes);
    std::vector<uint8_t> out;
    // A sub-block's length is a single byte, so 255 data bytes is its limit; a zero length then
    // ends the stream.
    for (size_t i = 0; i < data.size(); i += 255) {
        const size_t k = std::min<size_t>(255, data.size() - i);
        out.push_back(static_cast<uint8_t>(k));
        out.insert(out.end(), data.begin() + static_cast<long>(i),
                   data.begin() + static_cast<long>(i + k));
    }
    out.push_back(0);
    return out;
}

}  // namespace

TEST(GifLzw, OnePixelOfTwoColoursGivesKnownBytes) {
    VecSink sink;
    GifLzwEncoder enc(sink);
    enc.begin(2);
    const uint8_t px = 0;
    enc.encodeRow(&px, 1);
    enc.end();
    // The codes are clear (4), 0 and end (5) at 3 bits each: 4 + 0 x 8 + 5 x 64 = 324 = 0x144, low
    // byte first. The leading 2 is the sub-block length.
    EXPECT_EQ(sink.bytes, (std::vector<uint8_t>{2, 0x44, 0x01, 0}));
}

TEST(GifLzw, RoundTripsAcrossTableResets) {
    for (int m : {2, 4, 8}) {
        const int w = 301, h = 97;
        std::mt19937 rng(static_cast<unsigned>(m));
        std::vector<uint8_t> img(static_cast<size_t>(w * h));
        // Every seventh pixel is random and the rest change slowly, which mixes short and long
        // strings; the mask keeps values within m bits. Seeding with m makes each run repeatable.
        for (size_t i = 0; i < img.size(); ++i)
            img[i] =
                static_cast<uint8_t>((i % 7 == 0 ? rng() : i / 13) & ((1u << std::min(m, 8)) - 1));
        VecSink sink;
        GifLzwEncoder enc(sink);
        enc.begin(m);
        for (int y = 0; y < h; ++y) enc.encodeRow(img.data() + y * w, w);
        enc.end();
        std::vector<uint8_t> back(img.size(), 0xEE);
        VecSource src(sink.bytes);
        GifLzwDecoder dec;
        EXPECT_NE(dec.decode(src, m, false, back.data(), w, w, h), GifLzwDecoder::BadCode);
        EXPECT_EQ(back, img) << "m=" << m;
    }
}

TEST(GifLzw, DecodesKwKwKAndStopsAtEnd) {
    // m=2: clear 4, end 5. Codes: clear, 1, 6 (= "1" + "1": not yet defined), end.
    const auto data = packCodes({{4, 3}, {1, 3}, {6, 3}, {5, 3}});
    std::vector<uint8_t> px(4, 9);
    VecSource src(data);
    GifLzwDecoder dec;
    EXPECT_EQ(dec.decode(src, 2, false, px.data(), 4, 4, 1), GifLzwDecoder::Done);
    // The last pixel keeps its 9, since the end code comes after three pixels.
    EXPECT_EQ(px, (std::vector<uint8_t>{1, 1, 1, 9}));
}

TEST(GifLzw, RefusesCodesBeyondTheTable) {
    // After clear and 1 the next free code is 6, which is still valid as the string being defined;
    // 7 lies one past it.
    const auto data = packCodes({{4, 3}, {1, 3}, {7, 3}});
    std::vector<uint8_t> px(4, 0);
    VecSource src(data);
    GifLzwDecoder dec;
    EXPECT_EQ(dec.decode(src, 2, false, px.data(), 4, 4, 1), GifLzwDecoder::BadCode);
    // A string code straight after a clear has nothing to extend.
    const auto data2 = packCodes({{4, 3}, {6, 3}});
    VecSource src2(data2);
    EXPECT_EQ(dec.decode(src2, 2, false, px.data(), 4, 4, 1), GifLzwDecoder::BadCode);
    // A minimum code size of 12 would start with 13-bit codes, more than the 12 bits GIF allows.
    VecSource src3(data2);
    EXPECT_EQ(dec.decode(src3, 12, false, px.data(), 4, 4, 1), GifLzwDecoder::BadCode);
}

TEST(GifLzw, InterlacedRowsFollowTheFourPasses) {
    // 1 x 10 image; pixel values 0..9 in stream order land on rows 0,8,4,2,6,1,3,5,7,9.
    std::vector<std::pair<int, int>> codes{{16, 5}};
    for (int i = 0; i < 10; ++i) codes.push_back({i, 5});
    // Ten pixels after the clear define at most codes 18 to 26, below 32, so all codes up to the
    // end code (17) stay 5 bits wide.
    codes.push_back({17, 5});
    const auto data = packCodes(codes);
    std::vector<uint8_t> px(10, 0xEE);
    VecSource src(data);
    GifLzwDecoder dec;
    EXPECT_EQ(dec.decode(src, 4, true, px.data(), 1, 1, 10), GifLzwDecoder::Done);
    const int order[10] = {0, 8, 4, 2, 6, 1, 3, 5, 7, 9};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(px[static_cast<size_t>(order[i])], i);
}

TEST(GifLzw, DataEndingEarlyLeavesTheRestUntouched) {
    const auto data = packCodes({{4, 3}, {1, 3}, {2, 3}});
    std::vector<uint8_t> px(6, 7);
    std::vector<uint8_t> cut(data.begin(), data.end() - 1);  // no terminator
    VecSource src(cut);
    GifLzwDecoder dec;
    EXPECT_NE(dec.decode(src, 2, false, px.data(), 3, 3, 2), GifLzwDecoder::BadCode);
    // The three codes use 9 of 16 bits, and the bits left over may still be read as codes. So only
    // the first two pixels and the last one are checked.
    EXPECT_EQ(px[0], 1);
    EXPECT_EQ(px[1], 2);
    EXPECT_EQ(px[5], 7);
}

TEST(GifLzw, StreamedReadsOfAnySizeGiveTheImage) {
    // Long runs make strings longer than any of the read sizes, so strings are split between reads.
    const int w = 97, h = 41;
    std::vector<uint8_t> img(static_cast<size_t>(w * h));
    for (size_t i = 0; i < img.size(); ++i) img[i] = static_cast<uint8_t>((i / 301 + i / 997) & 15);
    VecSink sink;
    GifLzwEncoder enc(sink);
    enc.begin(4);
    // The whole image goes in as one row; the encoder does not depend on where rows end.
    enc.encodeRow(img.data(), static_cast<int>(img.size()));
    enc.end();
    // 5000 exceeds the 3977 pixels, so that read gets the image at once; size 1 stops after every
    // pixel.
    for (int chunk : {1, 3, 7, 97, 5000}) {
        VecSource src(sink.bytes);
        GifLzwDecoder dec;
        ASSERT_TRUE(dec.begin(src, 4, static_cast<int64_t>(img.size())));
        std::vector<uint8_t> back;
        std::vector<uint8_t> buf(static_cast<size_t>(chunk));
        for (int got; (got = dec.read(buf.data(), chunk)) > 0;)
            back.insert(back.end(), buf.begin(), buf.begin() + got);
        EXPECT_EQ(back, img) << "chunk " << chunk;
        EXPECT_FALSE(dec.stopped()) << "chunk " << chunk;
        EXPECT_EQ(dec.finish(), GifLzwDecoder::Done) << "chunk " << chunk;
    }
}
