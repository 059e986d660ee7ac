/*
 * Checks the archives that move bytes to and from memory, a fixed stack buffer and a file, and the
 * short-array record stored through them. Typed reads and writes go through an archive's read and
 * write, least significant byte first, and move its position on. Requests that do not fit are
 * expected to throw errMalformed, which errorCode turns into a number to compare. Small archives
 * defined here stand in for a real source, to watch how skip splits its reads and how an array is
 * read when the remaining length is unknown.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "engine/bitmap/runtime/arc_short_array.h"
#include "engine/bitmap/runtime/mem_arc.h"
#include "engine/bitmap/runtime/stack_arc.h"
#include "engine/bitmap/runtime/warc.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A tiny little-endian writer for expected layouts.
struct LE {
    Bytes b;
    LE& i32(int32_t v) {
        // The shift is done on the unsigned value, so negative numbers give their two's complement
        // bytes: -4 becomes FC FF FF FF.
        for (int i = 0; i < 4; ++i)
            b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
        return *this;
    }
    LE& u16(uint16_t v) {
        b.push_back(static_cast<uint8_t>(v));
        b.push_back(static_cast<uint8_t>(v >> 8));
        return *this;
    }
};

// Runs fn and returns the code of the JQ::Err it throws, or 0 if it returns normally. Exceptions
// of other types pass through and fail the test.
int32_t errorCode(auto&& fn) {
    try {
        fn();
    } catch (const JQ::Err& e) {
        return e;
    }
    return 0;
}

TEST(ARCBase, DefaultsAndTypedReads) {
    Bytes data = {0x01, 0x34, 0x12, 0x78, 0x56, 0x34, 0x12};
    JQ::MemArc arc(static_cast<const void*>(data.data()), 7);
    EXPECT_EQ(arc.formatLevel, 0);
    EXPECT_EQ(arc.kindMask, -1);
    uint8_t b = 0;
    uint16_t s = 0;
    int32_t i = 0;
    // The typed reads return the position after the read, not the number of bytes read: 1, then 1
    // + 2 = 3, then 3 + 4 = 7.
    EXPECT_EQ(arc.readByte(b), 1);
    EXPECT_EQ(arc.readShort(s), 3);
    EXPECT_EQ(arc.readInt(i), 7);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(s, 0x1234);
    EXPECT_EQ(i, 0x12345678);
    EXPECT_EQ(errorCode([&] { arc.readByte(b); }), JQ::errMalformed);
}

TEST(MemArc, ReadIntAtAnOffsetIsLittleEndian) {
    Bytes data(12);
    for (int k = 0; k < 12; ++k) data[k] = static_cast<uint8_t>(k);
    // The third argument is the start position, so the integer is made of bytes 6 to 9 and the
    // archive ends at 10.
    JQ::MemArc arc(data.data(), 12, 6);
    int32_t v = 0;
    arc.readInt(v);
    EXPECT_EQ(v, 0x09080706);
    EXPECT_EQ(arc.position, 10);
}

TEST(MemArc, WritesAndRefusesPastTheEnd) {
    Bytes buf(10, 0);
    JQ::MemArc arc(buf.data(), 10);
    arc.writeInt(-2);
    arc.writeShort(0xBEEF);
    // The integer and the short took 6 bytes, so these 4 fill the buffer exactly, and the next
    // single byte is refused.
    EXPECT_EQ(arc.write("abcd", 4), 10);
    EXPECT_EQ(buf, (Bytes{0xFE, 0xFF, 0xFF, 0xFF, 0xEF, 0xBE, 'a', 'b', 'c', 'd'}));
    EXPECT_EQ(errorCode([&] { arc.writeByte(1); }), JQ::errMalformed);
    // Starting at 8 leaves 2 bytes, so reading or skipping 3 must fail.
    JQ::MemArc reader(buf.data(), 10, 8);
    char out[4];
    EXPECT_EQ(errorCode([&] { reader.read(out, 3); }), JQ::errMalformed);
    EXPECT_EQ(reader.position, 8);  // a refused read moves nothing
    EXPECT_EQ(errorCode([&] { reader.read(out, -1); }), JQ::errMalformed);
    EXPECT_EQ(errorCode([&] { reader.skip(3); }), JQ::errMalformed);
    const uint8_t fixed[2] = {1, 2};
    // Made from a const void*, the archive refuses writes even where the byte would fit.
    JQ::MemArc readOnly(static_cast<const void*>(fixed), 2);
    EXPECT_EQ(errorCode([&] { readOnly.writeByte(1); }), JQ::errMalformed);
    // A start position beyond the size is refused by the constructor itself.
    EXPECT_EQ(errorCode([&] { JQ::MemArc(buf.data(), 10, 11); }), JQ::errMalformed);
}

TEST(StackArc, StagesATileAndStopsAtItsCapacity) {
    JQ::TileStackArc arc;
    std::vector<uint8_t> tile(8192, 0x5A);
    arc.writeInt(8192);
    arc.write(tile.data(), 8192);
    EXPECT_EQ(arc.position, 8196);
    EXPECT_EQ(arc.written().size(), 8196u);
    EXPECT_EQ(arc.written()[4], 0x5A);
    // After the 4-byte length and the 8192-byte tile, 8448 - 8196 = 252 bytes are free. One more
    // than that is refused and leaves the position alone, so exactly 252 still fit afterwards.
    EXPECT_EQ(errorCode([&] { arc.write(tile.data(), 8448 - 8196 + 1); }), JQ::errMalformed);
    arc.write(tile.data(), 8448 - 8196);
    EXPECT_EQ(arc.position, 8448);
}

// An archive that records the size of every read, to see how skip splits its work.
class CountingArc : public JQ::ARCBase {
  public:
    std::vector<int32_t> reads;
    int32_t read(void*, int32_t n) override {
        reads.push_back(n);
        return n;
    }
    int32_t write(const void*, int32_t n) override { return n; }
};

TEST(ARCBase, SkipReadsInStepsOf16384) {
    CountingArc arc;
    // skip returns the result of its last read, here the rest: 40000 - 2 * 16384 = 7232.
    EXPECT_EQ(arc.skip(40000), 7232);
    EXPECT_EQ(arc.reads, (std::vector<int32_t>{16384, 16384, 7232}));
    arc.reads.clear();
    EXPECT_EQ(arc.skip(0), 0);
    EXPECT_EQ(arc.skip(-5), 0);
    EXPECT_TRUE(arc.reads.empty());
}

// Holds a path that no other live object uses, by combining the process id with a counter. It does
// not create the file; it removes whatever is at the path when it goes out of scope.
class TempFile {
  public:
    TempFile()
        : path_(std::filesystem::temp_directory_path() /
                ("jqarc_" + std::to_string(::getpid()) + "_" + std::to_string(counter_++))) {}
    ~TempFile() { std::filesystem::remove(path_); }
    const std::filesystem::path& path() const { return path_; }
    void write(const Bytes& b) const {
        std::ofstream(path_, std::ios::binary)
            .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    }

  private:
    static inline int counter_ = 0;
    std::filesystem::path path_;
};

TEST(WARC, RoundTripAndShortRead) {
    TempFile file;
    {
        JQ::FileArchive fa;
        ASSERT_TRUE(fa.open(file.path(), JQ::FileArchive::Mode::store));
        JQ::WARC arc(fa);
        arc.writeInt(0x01020304);
        arc.writeShort(0x0506);
        arc.write("xyz", 3);
        // The file is closed before it is read back, so that the bytes written have reached it.
        fa.close();
    }
    std::ifstream in(file.path(), std::ios::binary);
    Bytes stored((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(stored, (Bytes{4, 3, 2, 1, 6, 5, 'x', 'y', 'z'}));

    JQ::FileArchive fa;
    ASSERT_TRUE(fa.open(file.path(), JQ::FileArchive::Mode::load));
    JQ::WARC arc(fa);
    EXPECT_EQ(arc.remaining(), 9);
    char buf[16];
    EXPECT_EQ(errorCode([&] { arc.read(buf, 10); }), JQ::errMalformed);  // 9 bytes left
}

TEST(WARC, SkipPastTheEndAndMissingFile) {
    TempFile file;
    file.write(Bytes(40000, 1));
    JQ::FileArchive fa;
    ASSERT_TRUE(fa.open(file.path(), JQ::FileArchive::Mode::load));
    JQ::WARC arc(fa);
    // The file archive skips in the same steps: 39990 - 2 * 16384 = 7222 is the last one.
    EXPECT_EQ(arc.skip(39990), 7222);
    EXPECT_EQ(arc.remaining(), 10);
    EXPECT_EQ(errorCode([&] { arc.skip(11); }), JQ::errMalformed);
    JQ::FileArchive missing;
    // The path goes below a regular file, so nothing can exist there.
    EXPECT_FALSE(missing.open(file.path() / "none", JQ::FileArchive::Mode::load));
}

TEST(FileArchive, WriteFailureIsReported) {
    JQ::FileArchive fa;
    // On Linux this device opens normally but fails writes for lack of space. Where it cannot be
    // opened, the test is skipped.
    if (!fa.open("/dev/full", JQ::FileArchive::Mode::store)) GTEST_SKIP() << "no /dev/full";
    JQ::WARC arc(fa);
    const Bytes block(1 << 16, 7);
    // Buffered output may report the failure only on close, so both calls are inside the check.
    EXPECT_THROW(
        {
            arc.write(block.data(), static_cast<int32_t>(block.size()));
            fa.close();
        },
        std::system_error);
}

TEST(ShortArrayArchive, WritesTheLayout) {
    JQ::Array<uint16_t> a(0, 5);
    a.add(0x0102);
    a.add(0xFFFF);
    Bytes buf(16, 0xCC);
    JQ::MemArc arc(buf.data(), 16);
    JQ::writeShortArray(a, arc);
    // The record is a 4-byte count, a 4-byte growth step and 2 bytes per value: 4 + 4 + 2 * 2 =
    // 12.
    EXPECT_EQ(arc.position, 12);
    Bytes expected = LE().i32(2).i32(5).u16(0x0102).u16(0xFFFF).b;
    EXPECT_EQ(Bytes(buf.begin(), buf.begin() + 12), expected);
}

TEST(ShortArrayArchive, ReadsCountAndGrowBy) {
    Bytes empty = LE().i32(0).i32(9).b;
    JQ::Array<uint16_t> a;
    a.add(1);
    JQ::MemArc e(empty.data(), static_cast<int32_t>(empty.size()));
    JQ::readShortArray(a, e);
    EXPECT_EQ(a.count, 0);
    EXPECT_EQ(a.growBy, 9);

    Bytes three = LE().i32(3).i32(16).u16(7).u16(8).u16(0xABCD).b;
    JQ::MemArc t(three.data(), static_cast<int32_t>(three.size()));
    JQ::readShortArray(a, t);
    EXPECT_EQ(a.count, 3);
    // The capacity is the count plus the growth step read from the record, 3 + 16.
    EXPECT_EQ(a.capacity, 19);
    EXPECT_EQ(a[2], 0xABCD);

    Bytes negative = LE().i32(-4).i32(16).b;  // a count below 1 is an empty array
    JQ::MemArc n(negative.data(), static_cast<int32_t>(negative.size()));
    JQ::readShortArray(a, n);
    EXPECT_EQ(a.count, 0);
}

TEST(ShortArrayArchive, RefusesCountsThatDoNotFit) {
    struct Case {
        Bytes record;
    };
    const std::vector<Bytes> bad = {
        LE().i32(3).i32(16).u16(1).u16(2).b,    // one value short
        LE().i32(0x7FFFFFFF).i32(16).u16(1).b,  // a count far beyond the data
        LE().i32(1).i32(-1).u16(1).b,           // negative growth
        LE().i32(1).i32(0x7FFFFFFF).u16(1).b,   // growth that would allocate without bound
        LE().i32(2).b,                          // header cut short
    };
    for (const Bytes& rec : bad) {
        JQ::Array<uint16_t> a;
        // The old value is there to show that a refused record leaves the array as it was.
        a.add(42);
        JQ::MemArc arc(rec.data(), static_cast<int32_t>(rec.size()));
        EXPECT_EQ(errorCode([&] { JQ::readShortArray(a, arc); }), JQ::errMalformed);
        EXPECT_EQ(a.count, 1);  // untouched on refusal
        EXPECT_EQ(a[0], 42);
    }
}

// Without a known remainder the array grows with the data, so a false count fails on a short
// read long before a large block is taken.
class StreamArc : public JQ::ARCBase {
  public:
    explicit StreamArc(Bytes b) : bytes(std::move(b)) {}
    Bytes bytes;
    size_t pos = 0;
    int32_t read(void* d, int32_t n) override {
        // The negative test comes first because the cast would turn -1 into a huge size. pos moves
        // only by amounts checked here, so the subtraction cannot wrap.
        if (n < 0 || static_cast<size_t>(n) > bytes.size() - pos) JQ::throwError(JQ::errMalformed);
        std::copy_n(bytes.begin() + static_cast<long>(pos), n, static_cast<uint8_t*>(d));
        pos += static_cast<size_t>(n);
        return n;
    }
    int32_t write(const void*, int32_t n) override { return n; }
};

TEST(ShortArrayArchive, UnknownRemainderStillBounded) {
    LE rec;
    // The header claims 0x40000000 values, 2 GiB of data, but only 5000 follow.
    rec.i32(0x40000000).i32(16);
    for (int i = 0; i < 5000; ++i) rec.u16(static_cast<uint16_t>(i));
    StreamArc arc(rec.b);
    JQ::Array<uint16_t> a;
    EXPECT_EQ(errorCode([&] { JQ::readShortArray(a, arc); }), JQ::errMalformed);
    EXPECT_EQ(a.count, 0);

    LE ok;
    ok.i32(5000).i32(4);
    for (int i = 0; i < 5000; ++i) ok.u16(static_cast<uint16_t>(i * 3));
    StreamArc arc2(ok.b);
    JQ::readShortArray(a, arc2);
    EXPECT_EQ(a.count, 5000);
    // Reading in steps must still end with the same capacity as a direct read: 5000 + 4.
    EXPECT_EQ(a.capacity, 5004);
    EXPECT_EQ(a[4999], static_cast<uint16_t>(4999 * 3));
}

TEST(ARCBase, Read8Chains) {
    Bytes buf(16);
    JQ::MemArc w(buf.data(), 16);
    w.writeDouble(1.5);
    w.writeDouble(-0.25);
    JQ::MemArc r(buf.data(), 16);
    double a = 0, b = 0;
    // read8 returns the archive, so calls can be nested. The inner call runs first and fills a
    // from the first 8 bytes.
    JQ::read8(JQ::read8(r, a), b);
    EXPECT_EQ(a, 1.5);
    EXPECT_EQ(b, -0.25);
    EXPECT_EQ(buf[7], 0x3F);  // 1.5 = 0x3FF8000000000000, little-endian
    EXPECT_EQ(buf[6], 0xF8);
}

}  // namespace
