// The native image stream's framing: header, chunks, settings block, preview and format state.
// The tree records and the preview maker are fakes here, so that the expected bytes come from
// the small writer below and not from the record code.
#include "engine/storage/zjx/zjx_stream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/bitmap/runtime/jq_err.h"
#include "engine/bitmap/runtime/mem_arc.h"
#include "engine/tree/multi/fbitmap_rgb.h"

namespace JQ {
namespace {

constexpr int32_t kFakeRecordMark = 0x43455221;  // "!REC"

// The fake record: mark, width, height and the format state in effect when it was written.
void writeFakeRecord(FBitmap& node, ARCBase& arc, FBitmap::Progress*) {
    arc.writeInt(kFakeRecordMark);
    arc.writeInt(node.width);
    arc.writeInt(node.height);
    // Storing the archive's own level and mask makes the state that writeZJX sets during the write
    // visible in the bytes.
    arc.writeInt(arc.formatLevel);
    arc.writeInt(arc.kindMask);
}

// Reads the five integers in the order writeFakeRecord puts them. Level and mask are read to move
// past them and are not compared.
std::unique_ptr<FBitmap> readFakeRecord(ARCBase& arc, FBitmap::Progress*) {
    int32_t mark = 0, w = 0, h = 0, level = 0, mask = 0;
    arc.readInt(mark);
    arc.readInt(w);
    arc.readInt(h);
    arc.readInt(level);
    arc.readInt(mask);
    // The sizes are bounded before the node is made, so damaged bytes raise errMalformed and do
    // not lead to a huge bitmap.
    if (mark != kFakeRecordMark || w <= 0 || h <= 0 || w > 4096 || h > 4096)
        throwError(errMalformed);
    return std::make_unique<FBitmapRGB>(w, h, 0, 8, false);
}

// A blank RGB node of half the tree's size stands for the flattened preview.
std::unique_ptr<FBitmap> makeFakePreview(FBitmap& top, int32_t side) {
    // Halves each side, keeps it at 1 or more and caps it at side: 300 x 90 with side 128 gives
    // min(128, 150) = 128 by 45.
    return std::make_unique<FBitmapRGB>(std::min(side, std::max(1, top.width / 2)),
                                        std::min(side, std::max(1, top.height / 2)), 0, 8, false);
}

// The hooks are shared by the whole program. Each test runs with the three fakes in place, and the
// previous set is put back afterwards, also when the test fails.
class ZJXStream : public ::testing::Test {
  protected:
    void SetUp() override {
        saved_ = zjxHooks();
        zjxHooks() = ZJXHooks{makeFakePreview, writeFakeRecord, readFakeRecord};
    }
    void TearDown() override { zjxHooks() = saved_; }
    // Gives a test the hooks that were in place before the fakes, for running one of the installed
    // functions.
    const ZJXHooks& savedHooks() const { return saved_; }

  private:
    ZJXHooks saved_;
};

// Tiny independent writer of stream bytes.
struct Bytes {
    // The bytes so far. The methods append to them and return the object, so that a stream can be
    // written as one chain in file order.
    std::vector<uint8_t> data;
    Bytes& i32(int32_t v) {
        // Lowest byte first; the cast to unsigned keeps the shift well defined for negative values
        // such as the length -1.
        for (int i = 0; i < 4; ++i) data.push_back(static_cast<uint8_t>(uint32_t(v) >> (8 * i)));
        return *this;
    }
    Bytes& raw(std::initializer_list<uint8_t> bytes) {
        data.insert(data.end(), bytes);
        return *this;
    }
    // The header is 32 bytes: two names, each padded with zeros to 8 bytes, then the two version
    // bytes at offsets 16 and 17, then 14 zeros.
    Bytes& header(uint8_t v16, uint8_t v17 = 0) {
        raw({'C', 'o', 'r', 'v', 'a', 'n', 'e', 0, 'z', 'j', 'x', 0, 0, 0, 0, 0, v16, v17, 0, 0});
        return raw({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    }
    Bytes& fakeRecord(int32_t w, int32_t h, int32_t level, int32_t mask) {
        return i32(kFakeRecordMark).i32(w).i32(h).i32(level).i32(mask);
    }
    // Chunk 0 with the fake preview record of w x h.
    Bytes& preview(int32_t w, int32_t h, int32_t level, int32_t mask) {
        // Id, length, then the payload. The length counts kind, width and height (12 bytes) plus
        // the five integers of the fake record (20).
        return i32(0).i32(12 + 20).i32(kindRGB).i32(w).i32(h).fakeRecord(w, h, level, mask);
    }
    Bytes& image(int32_t w, int32_t h, int32_t level, int32_t mask) {
        // Chunk 1 carries the length -1: its extent is not stated in the stream, so it cannot be
        // skipped by length as other chunks are.
        return i32(1).i32(-1).i32(kindRGB).i32(w).i32(h).fakeRecord(w, h, level, mask);
    }
    // Id 255 with length 0 closes the stream.
    Bytes& end() { return i32(255).i32(0); }
};

// Writes top into a fixed buffer of 4096 bytes and cuts the result to the archive's position,
// which is the number of bytes written. Null settings are passed on as a null pointer with length
// 0.
std::vector<uint8_t> writeStream(FBitmap& top, const std::vector<uint8_t>* settings,
                                 int32_t version, int32_t mask) {
    std::vector<uint8_t> out(4096);
    MemArc arc(out.data(), static_cast<int32_t>(out.size()));
    writeZJX(top, arc, nullptr, settings ? settings->data() : nullptr,
             settings ? static_cast<int32_t>(settings->size()) : 0, zjxChunkSettings, version,
             mask);
    out.resize(static_cast<size_t>(arc.position));
    return out;
}

// The header's version is not the format version asked for: version 0 without settings gives 1,
// while versions 1 and 2 with settings both give 2. The version and mask that were asked for must
// reach both records.
TEST_F(ZJXStream, WrittenBytesMatchTheLayout) {
    FBitmapRGB top(300, 90, 0, 8, false);
    const std::vector<uint8_t> settings = {9, 8, 7, 6, 5};
    struct Case {
        int32_t version, mask;
        bool withSettings;
        uint8_t headerVersion;
    } cases[] = {{2, 14, true, 2}, {0, 6, false, 1}, {1, 6, true, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        Bytes want;
        want.header(c.headerVersion);
        // The settings chunk comes between header and preview; its 5 bytes are not padded.
        if (c.withSettings) want.i32(65536).i32(5).raw({9, 8, 7, 6, 5});
        // The preview is 128 x 45, from makeFakePreview's rule for 300 x 90.
        want.preview(128, 45, c.version, c.mask).image(300, 90, c.version, c.mask).end();
        EXPECT_EQ(writeStream(top, c.withSettings ? &settings : nullptr, c.version, c.mask),
                  want.data);
    }
}

// Offset 16 holds the high byte, unlike the low-first integers of the chunks. {2, 0} is 512 and
// accepted, {2, 1} is 513 and refused, and so are the higher values tried.
TEST_F(ZJXStream, HeaderVersionWordDecidesAcceptance) {
    struct Case {
        uint8_t b16, b17;
        bool accepted;
    } cases[] = {{2, 0, true}, {1, 0, true}, {0, 0, true}, {3, 0, false}, {2, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.b16) * 256 + c.b17);
        Bytes s;
        s.header(c.b16, c.b17).preview(4, 3, 2, -1).image(8, 6, 2, -1).end();
        MemArc info(s.data.data(), static_cast<int32_t>(s.data.size()));
        ZJXInfo got;
        EXPECT_EQ(readZJXInfo(info, got, nullptr, nullptr, zjxChunkSettings), c.accepted);
        // The version is filled in even when the stream is refused, so a caller can report what it
        // met.
        EXPECT_EQ(got.version, c.b16 * 256 + c.b17);
        MemArc arc(s.data.data(), static_cast<int32_t>(s.data.size()));
        if (c.accepted) {
            auto tree = readZJX(arc, false, nullptr, nullptr, nullptr, zjxChunkSettings, 2, -1);
            ASSERT_TRUE(tree);
            EXPECT_EQ(tree->width, 8);
        } else {
            EXPECT_THROW(readZJX(arc, false, nullptr, nullptr, nullptr, zjxChunkSettings, 2, -1),
                         Err);
        }
    }
}

TEST_F(ZJXStream, WrongSignatureIsRefused) {
    Bytes s;
    s.header(2).preview(4, 3, 2, -1).image(8, 6, 2, -1).end();
    // Byte 9 is the j of the second name; a change of case alone is enough to refuse the stream.
    s.data[9] = 'J';
    MemArc arc(s.data.data(), static_cast<int32_t>(s.data.size()));
    try {
        readZJX(arc, false, nullptr, nullptr, nullptr, zjxChunkSettings, 2, -1);
        // Reached only if readZJX returned without throwing.
        FAIL();
    } catch (Err e) {
        EXPECT_EQ(e, errMalformed);
    }
}

// The length goes in as the size the caller expects and comes out as the size taken, 0 if the
// chunk's length differs. A mismatch is no error: the block is passed over, the buffer stays as it
// was and the tree is still read.
TEST_F(ZJXStream, SettingsBlockIsTakenOnlyAtTheExpectedLength) {
    Bytes s;
    s.header(2).i32(65536).i32(4).raw({1, 2, 3, 4}).preview(4, 3, 2, -1).image(8, 6, 2, -1).end();
    for (int32_t expected : {4, 3, 5}) {
        SCOPED_TRACE(expected);
        const bool taken = expected == 4;
        uint8_t buffer[8] = {};
        // Used for input and output, so it is set anew before the second call below; the buffer is
        // cleared too, or the bytes of the first read could pass for those of the second.
        int32_t length = expected;
        MemArc arc(s.data.data(), static_cast<int32_t>(s.data.size()));
        auto tree = readZJX(arc, false, nullptr, buffer, &length, zjxChunkSettings, 2, -1);
        ASSERT_TRUE(tree);
        EXPECT_EQ(length, taken ? 4 : 0);
        EXPECT_EQ(buffer[3], taken ? 4 : 0);

        length = expected;
        std::memset(buffer, 0, sizeof buffer);
        MemArc infoArc(s.data.data(), static_cast<int32_t>(s.data.size()));
        ZJXInfo info;
        EXPECT_TRUE(readZJXInfo(infoArc, info, buffer, &length, zjxChunkSettings));
        EXPECT_EQ(length, taken ? 4 : 0);
        EXPECT_EQ(buffer[0], taken ? 1 : 0);
    }
}

TEST_F(ZJXStream, PreviewOnlyStopsAtThePreview) {
    Bytes s;
    // The image chunk is damaged: preview-only reading must never reach it.
    s.header(2).preview(5, 2, 2, -1).i32(1).i32(-1).i32(8).end();
    MemArc arc(s.data.data(), static_cast<int32_t>(s.data.size()));
    auto preview = readZJX(arc, true, nullptr, nullptr, nullptr, zjxChunkSettings, 2, -1);
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->width, 5);
    EXPECT_EQ(preview->height, 2);
}

// Each stream is given to readZJX and to readZJXInfo, which may judge it differently: without a
// preview chunk the info call still succeeds, while a preview-only read has nothing to return and
// throws.
TEST_F(ZJXStream, ChunksBeforeTheWantedOneAreSkippedByLength) {
    struct Case {
        const char* why;
        Bytes stream;
        bool previewOnly;
        bool readable;  // readZJX returns a bitmap; else 100005
        bool infoTrue;
    };
    Bytes unknown, negative, noPreview, pastEnd;
    // Id 77 is none of the ids used elsewhere here; its 3 bytes must be stepped over exactly for
    // the preview's id to be found.
    unknown.header(2).i32(77).i32(3).raw({1, 2, 3}).preview(4, 3, 2, -1).image(8, 6, 2, -1).end();
    // Only the image chunk may have a negative length. Skipping by -4 would move the reader
    // backwards in the data.
    negative.header(2).i32(77).i32(-4).preview(4, 3, 2, -1).image(8, 6, 2, -1).end();
    noPreview.header(2).image(8, 6, 2, -1).end();
    // 1 << 30 fits a positive 32-bit length but lies far beyond the end of the buffer.
    pastEnd.header(2).i32(77).i32(1 << 30).image(8, 6, 2, -1).end();
    Case cases[] = {
        {"unknown id skipped", unknown, false, true, true},
        {"negative length", negative, false, false, false},
        {"preview wanted, image chunk first", noPreview, true, false, true},
        {"length beyond the data", pastEnd, false, false, false},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.why);
        auto& d = c.stream.data;
        MemArc arc(d.data(), static_cast<int32_t>(d.size()));
        if (c.readable) {
            EXPECT_TRUE(
                readZJX(arc, c.previewOnly, nullptr, nullptr, nullptr, zjxChunkSettings, 2, -1));
        } else {
            EXPECT_THROW(
                readZJX(arc, c.previewOnly, nullptr, nullptr, nullptr, zjxChunkSettings, 2, -1),
                Err);
        }
        MemArc infoArc(d.data(), static_cast<int32_t>(d.size()));
        // Stays false if the call throws, so a false result and errMalformed both count as "not a
        // stream".
        bool info = false;
        try {
            ZJXInfo got;
            info = readZJXInfo(infoArc, got, nullptr, nullptr, zjxChunkSettings);
        } catch (Err e) {
            EXPECT_EQ(e, errMalformed);
        }
        EXPECT_EQ(info, c.infoTrue);
    }
}

// The pointers take the image's kind, width and height first, then the preview's.
TEST_F(ZJXStream, InfoReportsSizesThroughEachPointer) {
    Bytes s;
    s.header(1).preview(64, 20, 2, -1).image(300, 90, 2, -1).end();
    MemArc arc(s.data.data(), static_cast<int32_t>(s.data.size()));
    // A value unlike the level in the records, so that a format state left changed by the call
    // would show below.
    arc.formatLevel = 7;
    uint16_t version = 0;
    int32_t ik = 0, iw = 0, ih = 0, pk = 0, pw = 0, ph = 0;
    ASSERT_TRUE(readZJXInfo(arc, &version, &ik, &iw, &ih, &pk, &pw, &ph, nullptr, nullptr,
                            zjxChunkSettings));
    EXPECT_EQ(version, 0x0100);
    EXPECT_EQ((std::vector<int32_t>{ik, iw, ih, pk, pw, ph}),
              (std::vector<int32_t>{kindRGB, 300, 90, kindRGB, 64, 20}));
    EXPECT_EQ(arc.formatLevel, 7);

    // A preview chunk shorter than its own kind, width and height is not a stream.
    Bytes shortPreview;
    // The stated length 8 is less than the 12 bytes that kind, width and height take.
    shortPreview.header(2).i32(0).i32(8).i32(kindRGB).i32(4).i32(3).image(8, 6, 2, -1).end();
    MemArc shortArc(shortPreview.data.data(), static_cast<int32_t>(shortPreview.data.size()));
    ZJXInfo info;
    EXPECT_FALSE(readZJXInfo(shortArc, info, nullptr, nullptr, zjxChunkSettings));

    // Any result the caller does not want may be null; the stream is still judged.
    MemArc nulls(s.data.data(), static_cast<int32_t>(s.data.size()));
    EXPECT_TRUE(readZJXInfo(nulls, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                            nullptr, nullptr, zjxChunkSettings));
}

// The level and mask passed to a call apply only while it runs; the archive's own values must
// return after success and after a throw, because the caller goes on using the archive.
TEST_F(ZJXStream, FormatStateIsRestoredOnEveryExit) {
    FBitmapRGB top(40, 30, 0, 8, false);
    std::vector<uint8_t> out(4096);
    MemArc writer(out.data(), static_cast<int32_t>(out.size()));
    // Both values differ from the 2 and 14 passed to writeZJX, so a missing restore cannot go
    // unnoticed.
    writer.formatLevel = 0;
    writer.kindMask = 3;
    writeZJX(top, writer, nullptr, nullptr, 0, zjxChunkSettings, 2, 14);
    EXPECT_EQ(writer.formatLevel, 0);
    EXPECT_EQ(writer.kindMask, 3);

    // Too small for the stream: the write fails part-way.
    std::vector<uint8_t> small(40);
    MemArc shortArc(small.data(), static_cast<int32_t>(small.size()));
    shortArc.kindMask = 5;
    EXPECT_THROW(writeZJX(top, shortArc, nullptr, nullptr, 0, zjxChunkSettings, 2, 14), Err);
    EXPECT_EQ(shortArc.formatLevel, 0);
    EXPECT_EQ(shortArc.kindMask, 5);

    // A cut at 20 falls inside the header and one at 60 inside the preview record. The third is
    // the full length, 32 + 40 + 40 + 8 = 120 bytes, and must read without error.
    for (int32_t cut : {20, 60, static_cast<int32_t>(writer.position)}) {
        SCOPED_TRACE(cut);
        MemArc reader(out.data(), cut);
        reader.formatLevel = 1;
        reader.kindMask = 9;
        if (cut == writer.position) {
            EXPECT_TRUE(readZJX(reader, false, nullptr, nullptr, nullptr, zjxChunkSettings, 2, -1));
        } else {
            EXPECT_THROW(readZJX(reader, false, nullptr, nullptr, nullptr, zjxChunkSettings, 2, -1),
                         Err);
        }
        EXPECT_EQ(reader.formatLevel, 1);
        EXPECT_EQ(reader.kindMask, 9);
    }
}

// A wide, flat picture: the height 7 has to come back from the image chunk, although the fake
// preview has only 3 rows.
TEST_F(ZJXStream, RoundTripKeepsSizesAndSettings) {
    FBitmapRGB top(1000, 7, 0, 8, false);
    const std::vector<uint8_t> settings(644, 0x5A);
    const auto bytes = writeStream(top, &settings, 2, 14);
    std::vector<uint8_t> back(644);
    // Must equal the stored length beforehand, or the settings would be passed over.
    int32_t length = 644;
    MemArc arc(bytes.data(), static_cast<int32_t>(bytes.size()));
    auto tree = readZJX(arc, false, nullptr, back.data(), &length, zjxChunkSettings, 2, -1);
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->width, 1000);
    EXPECT_EQ(tree->height, 7);
    EXPECT_EQ(length, 644);
    EXPECT_EQ(back, settings);
}

// The position stays 0, so the hook is tested before the first byte goes out and the target is
// left untouched.
TEST_F(ZJXStream, MissingHooksRaiseInsteadOfWritingHalfAStream) {
    zjxHooks().makePreview = nullptr;
    FBitmapRGB top(4, 4, 0, 8, false);
    std::vector<uint8_t> out(256);
    MemArc arc(out.data(), static_cast<int32_t>(out.size()));
    EXPECT_THROW(writeZJX(top, arc, nullptr, nullptr, 0, zjxChunkSettings, 2, 14), Err);
    EXPECT_EQ(arc.position, 0);
}

// A stand-in for the resampler: a blank RGB node of the asked size.
FBitmap* blankResized(FBitmap&, int32_t width, int32_t height, bool, int32_t, FBitmap::Progress*) {
    // The new node belongs to the caller, as with the results of the real createResized.
    return new FBitmapRGB(width, height, 0, 8, true);
}

// Runs the installed preview maker, with record reading and writing still faked. It scales through
// the services table, so the resize there is replaced as well; only sizes are checked and the
// pixels do not matter.
TEST_F(ZJXStream, InstalledPreviewFitsWithin128) {
    zjxHooks().makePreview = savedHooks().makePreview;
    FBitmapServices& services = FBitmap::services();
    const auto savedResize = services.createResized;
    services.createResized = blankResized;
    struct Case {
        int32_t w, h, wantW, wantH;
    } cases[] = {
        {100, 50, 100, 50},  // at most 128 x 128: full size
        {128, 128, 128, 128},
        {300, 90, 128, 38},  // reduced 2 : 1 to 150 x 45, then s = 128 / 150
        {90, 300, 38, 128},
    };
    // For 300 x 90 the halved 150 x 45 is scaled by 128 / 150: the width becomes 128 and the
    // height 38.4, cut to 38. The upright case is the same with the sides exchanged.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        FBitmapRGB top(c.w, c.h, 0, 8, true);
        const auto bytes = writeStream(top, nullptr, 2, 14);
        MemArc arc(bytes.data(), static_cast<int32_t>(bytes.size()));
        ZJXInfo info;
        // No ASSERT here: the resampler stand-in must be taken out again below.
        EXPECT_TRUE(readZJXInfo(arc, info, nullptr, nullptr, zjxChunkSettings));
        EXPECT_EQ(info.previewKind, kindRGB);
        EXPECT_EQ(info.previewWidth, c.wantW);
        EXPECT_EQ(info.previewHeight, c.wantH);
    }
    services.createResized = savedResize;
}

}  // namespace
}  // namespace JQ
