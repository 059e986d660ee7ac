/*
 * Checks reading and writing of the table file: a 32-byte header, a 32-bit number, seven numbered
 * chunks with their lengths, and an end marker. One test writes tables and walks the bytes; others
 * build files with ycmBytes and read them back, whole or damaged. A name that cannot be opened
 * makes read return false, whereas bad content makes it throw errMalformed and leave the tables
 * alone. The last test covers the settings kept beside the tables.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/bitmap/runtime/jq_err.h"
#include "engine/color/matching/color_match_tables.h"
#include "engine/color/matching/grid_reference.h"

namespace {

namespace fs = std::filesystem;
using JQ::ColorMatchTables;

// Chunk sizes in file order, from 17^3 = 4913 RGB nodes and 17^4 = 83521 CMYK nodes: 4913 * 4 =
// 19652, 83521 * 3 = 250563, 4913 * 3 = 14739, and one byte per node for the gamut error.
constexpr int32_t kLengths[7] = {19652, 250563, 14739, 4913, 14739, 14739, 14739};

// The process id and test name keep parallel runs off each other's files. Call it only inside a
// running test, since current_test_info() is null elsewhere.
fs::path tempFile(const std::string& name) {
    return fs::temp_directory_path() /
           ("ycm_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" + name);
}

std::vector<uint8_t> readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeAll(const fs::path& p, const std::vector<uint8_t>& bytes) {
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
    // Low byte first, whatever the host's byte order.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// A table file of our own making: chunk i filled with byte (fill + i), the given lengths.
std::vector<uint8_t> ycmBytes(uint8_t fill, const int32_t (&lengths)[7]) {
    // The header stays all zero, without the signature that write produces; the reading test
    // expects such a file to be accepted.
    std::vector<uint8_t> out(32, 0);
    put32(out, 6);
    for (int i = 0; i < 7; ++i) {
        put32(out, static_cast<uint32_t>(i + 1));
        put32(out, static_cast<uint32_t>(lengths[i]));
        out.insert(out.end(), static_cast<size_t>(lengths[i]), static_cast<uint8_t>(fill + i));
    }
    put32(out, 0xFFFF);
    put32(out, 0);
    return out;
}

// The tables in file order.
std::vector<const JQ::AlignedBuffer*> inFileOrder(const ColorMatchTables& t) {
    return {&t.rgbToCmyk,   &t.cmykToRgb,   &t.rgbRoundTrip, &t.gamutError,
            &t.monitorGrid, &t.scannerGrid, &t.printerGrid};
}

bool allBytes(const JQ::AlignedBuffer& b, uint8_t v) {
    // A buffer of size 0 also passes, so check the size separately where it matters.
    for (int32_t i = 0; i < b.size; ++i)
        if (b.data()[i] != v) return false;
    return true;
}

TEST(YcmFile, WrittenFileHasTheFixedLayoutAndReadsBackEqual) {
    ColorMatchTables written;
    colortest::fillPattern(written, 7);
    const fs::path p = tempFile("a.ycm");
    ASSERT_TRUE(written.write(p.c_str()));
    const std::vector<uint8_t> bytes = readAll(p);
    // 36 bytes before the chunks, 7 * 8 of chunk headers, 334084 of tables and 8 for the end
    // marker.
    ASSERT_EQ(bytes.size(), 334184u);
    // memcmp over all 16 bytes, because a string comparison would stop at the first embedded zero.
    EXPECT_EQ(std::memcmp(bytes.data(), "Corvane\0ycm\0\0\0\0\0", 16), 0);
    EXPECT_EQ(bytes[16], 0x01);
    EXPECT_EQ(bytes[17], 0x00);
    EXPECT_EQ(bytes[32], 6);
    // Walk the chunks as a reader of the format would.
    size_t at = 36;
    const auto tables = inFileOrder(written);
    for (int i = 0; i < 7; ++i) {
        uint32_t number = 0, length = 0;
        // Chunks are not aligned: the third starts at 36 + 19660 + 250571 = 270267, so its fields
        // are copied out instead of being read through a cast pointer.
        std::memcpy(&number, &bytes[at], 4);
        std::memcpy(&length, &bytes[at + 4], 4);
        EXPECT_EQ(number, static_cast<uint32_t>(i + 1));
        ASSERT_EQ(length, static_cast<uint32_t>(kLengths[i]));
        EXPECT_EQ(std::memcmp(&bytes[at + 8], tables[i]->data(), length), 0) << "chunk " << i + 1;
        at += 8 + length;
    }
    const uint8_t end[8] = {0xFF, 0xFF, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(&bytes[at], end, 8), 0);

    ColorMatchTables read(p.c_str());
    const auto readTables = inFileOrder(read);
    for (int i = 0; i < 7; ++i) {
        // Stops the test before memcmp could run past a table that came out too small.
        ASSERT_EQ(readTables[i]->size, kLengths[i]);
        EXPECT_EQ(std::memcmp(readTables[i]->data(), tables[i]->data(), kLengths[i]), 0);
    }
    fs::remove(p);
}

TEST(YcmFile, ForeignFileReadsIntoTheTablesInFileOrder) {
    const fs::path p = tempFile("b.ycm");
    writeAll(p, ycmBytes(40, kLengths));
    ColorMatchTables t;
    ASSERT_TRUE(t.read(p.c_str()));
    const auto tables = inFileOrder(t);
    for (int i = 0; i < 7; ++i) EXPECT_TRUE(allBytes(*tables[i], static_cast<uint8_t>(40 + i)));
    fs::remove(p);
}

// A damaged file is refused with the library's error, never read in part.
bool refusedAsMalformed(ColorMatchTables& t, const fs::path& p) {
    // False covers both a read that does not throw and a library error of another kind; exceptions
    // of other types pass through and fail the test.
    try {
        t.read(p.c_str());
    } catch (const JQ::Err& e) {
        return e == JQ::errMalformed;
    }
    return false;
}

TEST(YcmFile, MalformedFilesAreRefusedAndLeaveTheTablesAsTheyWere) {
    std::vector<uint8_t> good = ycmBytes(90, kLengths);
    int32_t longChunk[7];
    // ycmBytes takes an array of exactly seven lengths, and arrays cannot be assigned, so the good
    // lengths are copied and one is changed.
    std::copy(std::begin(kLengths), std::end(kLengths), longChunk);
    longChunk[2] += 100;  // would overrun the round-trip table
    int32_t shortChunk[7];
    std::copy(std::begin(kLengths), std::end(kLengths), shortChunk);
    shortChunk[6] -= 1;
    struct Case {
        std::vector<uint8_t> bytes;
        const char* why;
    };
    // The cuts are chosen by offset: chunk 2 data runs from 19704 to 270267, so 200000 falls
    // inside it. Dropping 9 bytes removes the 8-byte end marker and one byte of chunk 7, leaving
    // six complete chunks that must still not reach the tables.
    const Case cases[] = {
        {std::vector<uint8_t>(good.begin(), good.begin() + 200000), "file ends inside chunk 2"},
        {std::vector<uint8_t>(good.begin(), good.begin() + 20), "file ends inside the header"},
        {std::vector<uint8_t>(good.begin(), good.end() - 9), "last chunk one byte short"},
        {ycmBytes(90, longChunk), "chunk longer than its table"},
        {ycmBytes(90, shortChunk), "chunk shorter than its table"},
        {{}, "empty file"},
    };
    for (const Case& c : cases) {
        const fs::path p = tempFile("bad.ycm");
        writeAll(p, c.bytes);
        ColorMatchTables held;
        // The same seed gives both objects the same bytes, so the second serves as the untouched
        // copy to compare with after the failed read.
        colortest::fillPattern(held, 3);
        ColorMatchTables before;
        colortest::fillPattern(before, 3);
        EXPECT_TRUE(refusedAsMalformed(held, p)) << c.why;
        const auto a = inFileOrder(held), b = inFileOrder(before);
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(std::memcmp(a[i]->data(), b[i]->data(), kLengths[i]), 0) << c.why;
        // Tables sized by the failed read itself hold zeros, not stale heap bytes.
        ColorMatchTables fresh;
        EXPECT_TRUE(refusedAsMalformed(fresh, p)) << c.why;
        for (const JQ::AlignedBuffer* table : inFileOrder(fresh)) EXPECT_TRUE(allBytes(*table, 0));
        fs::remove(p);
    }
}

TEST(YcmFile, NamesThatCannotBeReadOrWritten) {
    ColorMatchTables t;
    EXPECT_FALSE(t.read(nullptr));
    EXPECT_EQ(t.rgbToCmyk.data(), nullptr) << "a null name leaves the tables unallocated";
    EXPECT_FALSE(t.read("/nonexistent/folder/x.ycm"));
    EXPECT_FALSE(t.read(fs::temp_directory_path().c_str())) << "a folder is no file";
    EXPECT_FALSE(t.write("/nonexistent/folder/x.ycm"));
}

TEST(ColorMatchTablesSettings, DefaultsAndCmykProfileThreshold) {
    ColorMatchTables t;
    EXPECT_EQ(t.renderingIntent, 0);
    EXPECT_EQ(t.gamutThreshold16, 9830);
    t.setCmykProfile("p.icc", 2, 0.15);
    EXPECT_EQ(t.renderingIntent, 2);
    // The fraction is scaled to 16 bits and truncated: 0.15 * 65535 = 9830.25 gives 9830, and 0.5
    // below gives 32767 from 32767.5.
    EXPECT_EQ(t.gamutThreshold16, 9830);
    t.setCmykProfile("p.icc", -1, 0.5);
    EXPECT_EQ(t.renderingIntent, 2) << "intent -1 keeps the previous one";
    EXPECT_EQ(t.gamutThreshold16, 32767);
    // A null path clears the profile name, yet the linearise flag is still stored.
    t.setScannerProfile(nullptr, true);
    EXPECT_TRUE(t.scannerProfile.empty());
    EXPECT_EQ(t.linearizeScanner, 1);
}

}  // namespace
