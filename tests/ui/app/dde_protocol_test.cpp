// The framing of the instance socket's messages, read as outside input.
#include <gtest/gtest.h>

#include <string>

#include "ui/app/dde_client.h"
#include "ui/app/dde_protocol.h"

namespace {

// Header bytes written by hand: kind, then the length little-endian.
std::vector<uint8_t> frame(uint8_t kind, uint32_t length, const std::string& payload) {
    // The length is a parameter of its own, not payload.size(), so a frame can announce bytes it
    // doesn't carry. Each cast keeps the low byte of the shifted value: 4097 (0x1001) becomes 01
    // 10 00 00.
    std::vector<uint8_t> out{kind, uint8_t(length), uint8_t(length >> 8), uint8_t(length >> 16),
                             uint8_t(length >> 24)};
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

TEST(DdeProtocol, EncodingMatchesTheHandWrittenFrame) {
    EXPECT_EQ(encodeDdeMessage(DdeKind::execute, "/a.png"), frame(2, 6, "/a.png"));
    // The payload is 9 + 1 + 4 = 14 bytes, with a NUL between the names and none after the second.
    // The explicit 14 is needed because a string built from the bare literal would stop at the
    // first NUL.
    EXPECT_EQ(encodeDdeConnect("Lumicraft", "Data"),
              frame(1, 14, std::string("Lumicraft\0Data", 14)));
    auto names = splitDdeConnect(std::string("Lumicraft\0Data", 14));
    // Ends the test here on an empty result, which the lines below would otherwise dereference.
    ASSERT_TRUE(names);
    EXPECT_EQ(names->first, "Lumicraft");
    EXPECT_EQ(names->second, "Data");
    // With no NUL between the names there is nowhere to split, so the result is empty.
    EXPECT_FALSE(splitDdeConnect("LumicraftData"));
}

TEST(DdeProtocol, MessagesArriveWholeWhateverTheChunks) {
    std::vector<uint8_t> stream = encodeDdeConnect("Lumicraft", "Data");
    std::vector<uint8_t> second = encodeDdeMessage(DdeKind::execute, "/tmp/b c.png");
    stream.insert(stream.end(), second.begin(), second.end());
    // The stream is 19 + 17 = 36 bytes. Chunks of 1 and 3 cut through the 5-byte headers, 5 first
    // delivers a header with no payload, and the full size brings both messages in one append.
    for (size_t chunk : {size_t(1), size_t(3), size_t(5), stream.size()}) {
        DdeMessageReader reader;
        std::vector<DdeMessage> got;
        for (size_t at = 0; at < stream.size(); at += chunk) {
            // In steps of 5 the last chunk starts at 35 with one byte left; subspan must not reach
            // past the end.
            reader.append(std::span(stream).subspan(at, std::min(chunk, stream.size() - at)));
            while (auto m = reader.next()) got.push_back(*m);
        }
        ASSERT_EQ(got.size(), 2u) << chunk;
        EXPECT_EQ(got[0].kind, DdeKind::connect);
        EXPECT_EQ(got[1].kind, DdeKind::execute);
        EXPECT_EQ(got[1].payload, "/tmp/b c.png");
        EXPECT_FALSE(reader.failed());
    }
}

TEST(DdeProtocol, LengthsPastTheLimitsAndUnknownKindsFailTheStream) {
    struct Case {
        std::vector<uint8_t> bytes;
        bool fails;
        const char* why;
    };
    const Case cases[] = {
        {frame(2, 4096, std::string(4096, 'a')), false, "a path of 4096 bytes is taken"},
        {frame(2, 4097, ""), true, "4097 fails before any payload is kept"},
        {frame(2, 0xFFFFFFFF, ""), true, "a huge length allocates nothing"},
        {frame(1, 256, std::string(256, 'a')), false, "a connect of 256 bytes"},
        {frame(1, 257, ""), true, "a connect past 256 bytes"},
        {frame(0, 0, ""), true, "kind 0"},
        {frame(3, 1, "x"), true, "kind 3"},
    };
    for (const Case& c : cases) {
        DdeMessageReader reader;
        reader.append(c.bytes);
        auto message = reader.next();
        EXPECT_EQ(reader.failed(), c.fails) << c.why;
        // A reader still waiting for bytes would also return nothing, so this and failed() are
        // checked together.
        EXPECT_EQ(message.has_value(), !c.fails) << c.why;
        // A failed stream stays failed, whatever follows.
        reader.append(encodeDdeMessage(DdeKind::execute, "/a"));
        // After an accepted frame the same append must yield a second message.
        EXPECT_EQ(reader.next().has_value(), !c.fails) << c.why;
    }
}

TEST(DdeProtocol, ArgumentTexts) {
    const std::filesystem::path here = "/home/u/pictures";
    struct Case {
        std::string argument;
        std::optional<std::string> text;
        const char* why;
    };
    const Case cases[] = {
        {"-x", "x", "only a dash marks a flag, which loses it"},
        {"/x", "/x", "a leading slash is an absolute path, kept whole"},
        {"a.png", "/home/u/pictures/a.png", "relative paths are made absolute by the sender"},
        {"../b.jpg", "/home/u/b.jpg", "and normalised"},
        {"--", "-", "one dash only is removed"},
        {"/" + std::string(4095, 'p'), "/" + std::string(4095, 'p'), "4096 bytes fit"},
        {"/" + std::string(4096, 'p'), std::nullopt, "4097 bytes are refused, never cut"},
        {std::string(4080, 'p'), std::nullopt, "the limit holds for the absolute form"},
    };
    // The last row is 16 + 1 + 4080 = 4097 bytes once joined to `here`, one over the limit.
    for (const Case& c : cases) EXPECT_EQ(ddeArgumentText(c.argument, here), c.text) << c.why;
}

}  // namespace
