// The byte stream over a C stream, its buffered reader/writer, the owned block and the path
// helpers; a stream that loses output says so when it closes.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <numeric>
#include <string>
#include <vector>

#include "imgcore/formats/common/jq_stdio.h"
#include "tests/imgcore/formats/handler_driver.h"

TEST(ByteStream, ShortReadsRaiseAndEndOfFileIsAnIoError) {
    const std::string p = writeTemp("ten.bin", Bytes(10, 7));
    JQstdio io;
    EXPECT_EQ(io.seek(0, 0), 0);
    EXPECT_EQ(io.tell(), -1);
    ASSERT_EQ(io.open(p.c_str(), "rb"), 1);
    uint8_t buf[14];
    EXPECT_EQ(io.read(buf, 14, 0, 0), 10);
    EXPECT_EQ(io.getByte(-1), -1);
    try {
        io.getByte(0);
        FAIL() << "no exception";
    } catch (const iFSIO::Err& e) {
        EXPECT_EQ(e.xerr(), IXERR_IO);
    }
    EXPECT_THROW(io.read(buf, 14, 14, 0), iFSIO::Err);
    EXPECT_EQ(io.close(), 1);
    EXPECT_FALSE(io.open(tempPath("missing/none.bin").c_str(), "rb"));
}

TEST(StreamReader, WritesAndReadsThroughItsBuffer) {
    std::vector<uint8_t> data(700);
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
    EXPECT_EQ(r.seek(-1, 1), 100);
    // Outside it the stream is sought.
    EXPECT_EQ(r.seek(650, 0), 650);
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
    EXPECT_THROW(r.read(buf, 600), iFSIO::Err);
}

TEST(FileHelpers, StatExistsAndBlocks) {
    FileInfo_t info;
    EXPECT_EQ(fileStat(tempPath("nowhere/x.bin").c_str(), &info), 0);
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
    EXPECT_EQ(m.alloc(1000, 100), 1000);
    EXPECT_EQ(m.data(), block);
    EXPECT_EQ(m.release(), 1000);
    EXPECT_EQ(m.data(), nullptr);
}

// /dev/full takes every write into the C stream's buffer and refuses it when it is flushed.
TEST(ByteStream, OutputThatNeverReachesTheDeviceFailsTheClose) {
    const uint8_t bytes[10] = {};
    const struct {
        const char* how;
        void (*lose)(JQstdio&);
    } cases[] = {
        {"flushed by close", [](JQstdio&) {}},
        {"flushed by a seek", [](JQstdio& io) { io.seek(0, 0); }},
        {"flushed on request", [](JQstdio& io) { EXPECT_EQ(io.flush(), 0); }},
    };
    for (const auto& c : cases) {
        JQstdio io;
        ASSERT_EQ(io.open("/dev/full", "wb"), 1) << c.how;
        EXPECT_EQ(io.write(bytes, 10, 10, -1), 10) << c.how;
        c.lose(io);
        EXPECT_EQ(io.close(), 0) << c.how;
        EXPECT_EQ(io.lastErrno(), ENOSPC) << c.how;
        EXPECT_EQ(io.error(0), IXERR_DISK_FULL) << c.how;
        EXPECT_EQ(io.file(), nullptr) << c.how;
        EXPECT_EQ(io.close(), 1) << c.how;  // nothing open any more
    }
    // Reading needs nothing stored: its close succeeds.
    const std::string name = ::testing::TempDir() + "jq_stdio_read_close.bin";
    std::ofstream(name, std::ios::binary) << "four";
    JQstdio in;
    ASSERT_EQ(in.open(name.c_str(), "rb"), 1);
    uint8_t buf[4];
    EXPECT_EQ(in.read(buf, 4, 4, -1), 4);
    EXPECT_EQ(in.close(), 1);
    std::remove(name.c_str());
}

// A file opened to be read is a regular one: a device or a pipe in its place is refused at once
// (a pipe would make the open wait for a writer).
TEST(ByteStream, ReadingRefusesWhatIsNoRegularFile) {
    const std::string pipe = ::testing::TempDir() + "jq_stdio_pipe";
    std::remove(pipe.c_str());
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    for (const char* name : {"/dev/full", "/dev/zero", pipe.c_str(), "/tmp"}) {
        JQstdio in;
        EXPECT_EQ(in.open(name, "rb"), 0) << name;
        EXPECT_EQ(in.fileSize(name), 0) << name;
    }
    std::remove(pipe.c_str());
}
