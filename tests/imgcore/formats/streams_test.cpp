// The buffered stream, the owned block, the path helpers and the registration order.
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "imgcore/core/format_table.h"
#include "imgcore/formats/common/jq_stdio.h"
#include "tests/imgcore/formats/handler_driver.h"

TEST(StreamReader, WritesAndReadsThroughItsBuffer) {
    std::vector<uint8_t> data(700);
    // The bytes wrap at 256, so the byte at offset 650 is 138 and the one at 599 is 87; later
    // checks cast the offset to get the same value.
    std::iota(data.begin(), data.end(), 0);
    const std::string p = tempPath("sr.bin");
    {
        JQstdio io;
        ASSERT_EQ(io.open(p.c_str(), "wb"), 1);
        StreamReader w(io);
        w.begin(2, 0);
        EXPECT_EQ(w.write(data.data(), 10), 10);         // buffered
        EXPECT_EQ(w.write(data.data() + 10, 600), 600);  // partly straight through
        EXPECT_EQ(w.write(data.data() + 610, 90), 90);
        // The writer is ended before the stream is closed, since bytes still held in its buffer
        // need an open stream to go to.
        w.end();
        io.close();
    }
    EXPECT_EQ(readAll(p), data);

    JQstdio io;
    ASSERT_EQ(io.open(p.c_str(), "rb"), 1);
    StreamReader r(io);
    r.begin(1, 0);
    uint8_t buf[700] = {};
    EXPECT_EQ(r.read(buf, 5), 5);
    EXPECT_EQ(buf[4], 4);
    // A seek inside the buffered range moves only the cursor.
    EXPECT_EQ(r.seek(100, 0), 100);
    EXPECT_EQ(r.read(buf, 1), 1);
    EXPECT_EQ(buf[0], 100);
    // Reading one byte at 100 left the cursor at 101, so a step of -1 from the current position
    // gives 100 again.
    EXPECT_EQ(r.seek(-1, 1), 100);
    // Outside it the stream is sought.
    EXPECT_EQ(r.seek(650, 0), 650);
    // 700 - 650 leaves 50 bytes, and the count returned tells the caller so.
    EXPECT_EQ(r.read(buf, 100), 50);  // the end of data: fewer, no exception
    EXPECT_EQ(buf[0], static_cast<uint8_t>(650));
    r.seek(0, 0);
    EXPECT_EQ(r.read(buf, 600), 600);  // straight from the stream
    EXPECT_EQ(buf[599], static_cast<uint8_t>(599));
}

TEST(StreamReader, LargeDirectReadThatFallsShortRaises) {
    const std::string p = writeTemp("short.bin", std::vector<uint8_t>(300, 1));
    JQstdio io;
    ASSERT_EQ(io.open(p.c_str(), "rb"), 1);
    StreamReader r(io);
    r.begin(1, 0);
    uint8_t buf[600];
    // The file has 300 bytes and 600 are asked for in one read. Unlike the small read at the end
    // of data above, which returns a short count, this one has to raise.
    EXPECT_THROW(r.read(buf, 600), iFSIO::Err);
}

TEST(FileHelpers, StatExistsAndBlocks) {
    FileInfo_t info;
    EXPECT_EQ(fileStat(tempPath("nowhere/x.bin").c_str(), &info), 0);
    // A failed stat must leave the record equal to a freshly constructed one, with no stale
    // fields.
    EXPECT_EQ(info, FileInfo_t());
    const std::string p = writeTemp("stat.bin", std::vector<uint8_t>(42, 0));
    EXPECT_EQ(fileExists(p.c_str()), 1);
    EXPECT_EQ(fileExists(tempPath("nowhere/x.bin").c_str()), 0);
    ASSERT_EQ(fileStat(p.c_str(), &info), 1);
    EXPECT_EQ(info.size, 42u);
    EXPECT_STREQ(info.path, p.c_str());
    MemBuf m;
    EXPECT_EQ(m.alloc(1000, 100), 1000);
    const uint8_t* block = m.data();
    // Asking again for the same size must keep the block where it is, so pointers taken before the
    // call still hold. Releasing reports the 1000 bytes given up.
    EXPECT_EQ(m.alloc(1000, 100), 1000);
    EXPECT_EQ(m.data(), block);
    EXPECT_EQ(m.release(), 1000);
    EXPECT_EQ(m.data(), nullptr);
}

TEST(Registry, BuiltInHandlersInTheirOrder) {
    std::vector<std::string> names;
    for (iIMGIO* io : builtinImgHandlers())
        if (io->loadType()) names.push_back(io->loadType()->name);
    const std::vector<std::string> ours{"BMP", "GIF", "ICON", "JPEG", "PCX", "PNG", "TGA"};
    std::vector<std::string> found;
    // Names outside the list are skipped, so further handlers may be registered between these
    // seven; their relative order is still held, and a name registered twice would fail.
    for (const auto& n : names)
        if (std::find(ours.begin(), ours.end(), n) != ours.end()) found.push_back(n);
    EXPECT_EQ(found, ours);
    // Save descriptors only where the format can be written.
    for (iIMGIO* io : builtinImgHandlers()) {
        const std::string n = io->loadType() ? io->loadType()->name : "";
        if (n == "ICON" || n == "PCX" || n == "TGA") {
            EXPECT_EQ(io->saveType(), nullptr) << n;
        }
    }
}
