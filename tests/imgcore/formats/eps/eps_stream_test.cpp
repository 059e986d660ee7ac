// EpsStream: lines, hexadecimal samples in and out, and the line ends of the writer.
#include <gtest/gtest.h>

#include <string>

#include "imgcore/formats/eps/eps_stream.h"
#include "tests/imgcore/formats/eps/eps_fixture.h"

TEST(EpsStream, HexDigitsAndWhatIsNotADigit) {
    struct Case {
        std::string text;
        int ask;
        Bytes want;
    };
    const Case cases[] = {
        {"4G", 1, {0x40}},  // a low nibble that is no digit keeps the high one
        {"G4", 1, {0x04}},  // a high nibble that is no digit counts as 0
        {std::string("1 2\t3\r\n4\f5\0006", 12),
         3,
         {0x12, 0x34, 0x56}},  // white space and NUL between digits
        {"abCD", 2, {0xAB, 0xCD}},
        {"ABC", 2, {0xAB}},  // the data ends inside the second byte
    };
    for (const Case& c : cases) {
        const std::string p = writeTemp("hex.txt", bytesOf(c.text));
        JQstdio io;
        ASSERT_TRUE(io.open(p.c_str(), "rb"));
        EpsStream s(io);
        s.begin(1, 0);
        Bytes got(static_cast<size_t>(c.ask), 0xEE);
        const int n = s.readHex(got.data(), c.ask);
        got.resize(static_cast<size_t>(n));
        EXPECT_EQ(got, c.want) << c.text;
    }
}

TEST(EpsStream, Lines) {
    const std::string p = writeTemp("lines.txt", bytesOf("\r\n\r\nabc\rdefghij\nlast"));
    JQstdio io;
    ASSERT_TRUE(io.open(p.c_str(), "rb"));
    EpsStream s(io);
    s.begin(1, 0);
    char buf[5];
    EXPECT_EQ(s.readLine(buf, sizeof buf), 3);
    EXPECT_STREQ(buf, "abc");
    EXPECT_EQ(s.readLine(buf, sizeof buf), 7) << "the full length of a line cut to the buffer";
    EXPECT_STREQ(buf, "defg");
    EXPECT_EQ(s.readLine(buf, sizeof buf), -1) << "a last line without a line end";
}

TEST(EpsStream, HexLinesBreakAtTheEvenLineLength) {
    const std::string p = tempPath("out.txt");
    {
        JQstdio io;
        ASSERT_TRUE(io.open(p.c_str(), "wb"));
        EpsStream s(io);
        s.begin(2, 0);
        s.setLineEnd("\n", 9);  // rounded up to 10 characters
        s.puts("ab\n");
        const Bytes b{0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD};
        s.writeHex(b.data(), 3);
        s.writeHex(b.data() + 3, 4);
        s.newLine();
        s.printf("%s%c", "x", 13);
        s.end();
    }
    const Bytes got = readAll(p);
    EXPECT_EQ(std::string(got.begin(), got.end()), "ab\n0123456789\nABCD\nx\r");
}
