// Outside checks with netpbm: a PNG opened as a document, turned, flipped, cut or converted by
// the document's commands and written with saveTo, equals what pamflip, pamcut and pnmpad make
// of the same picture, and 8 to 16 to 8 bits gives the picture back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "doc_command_fixture.h"
#include "document/commands/command_answer.h"

namespace {

struct Rgb8 {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> bytes;  // r, g, b per pixel, rows top first
    bool operator==(const Rgb8&) const = default;
};

void PrintTo(const Rgb8& p, std::ostream* out) {
    *out << p.width << 'x' << p.height << ':';
    for (uint8_t b : p.bytes) *out << ' ' << int(b);
}

void writePpm(const std::string& path, const Rgb8& p) {
    std::ofstream f(path, std::ios::binary);
    f << "P6\n" << p.width << ' ' << p.height << "\n255\n";
    f.write(reinterpret_cast<const char*>(p.bytes.data()), std::streamsize(p.bytes.size()));
}

// Reads a binary PPM (P6, maxval 255); empty on any other form.
Rgb8 readPpm(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::string magic;
    Rgb8 p;
    int32_t maxval = 0;
    f >> magic >> p.width >> p.height >> maxval;
    f.get();
    if (magic != "P6" || maxval != 255 || p.width <= 0 || p.height <= 0) return {};
    p.bytes.resize(size_t(p.width * p.height * 3));
    f.read(reinterpret_cast<char*>(p.bytes.data()), std::streamsize(p.bytes.size()));
    return f ? p : Rgb8{};
}

bool run(const std::string& command) {
    return std::system((command + " 2>/dev/null").c_str()) == 0;
}

bool haveNetpbm() {
    return run("command -v pamflip >/dev/null && command -v pngtopam >/dev/null");
}

// A 7 x 5 picture of distinct colours, so that every turn and cut shows.
Rgb8 testPicture() {
    Rgb8 p{7, 5, {}};
    for (int32_t y = 0; y < p.height; ++y)
        for (int32_t x = 0; x < p.width; ++x) {
            p.bytes.push_back(static_cast<uint8_t>(30 * x + 10));
            p.bytes.push_back(static_cast<uint8_t>(45 * y + 5));
            p.bytes.push_back(static_cast<uint8_t>((x * 7 + y * 13) * 3));
        }
    return p;
}

class NetpbmDocumentPictures : public doctest::DocCommandTest {
  protected:
    void SetUp() override {
        DocCommandTest::SetUp();
        if (!haveNetpbm()) GTEST_SKIP() << "netpbm is not installed";
        writePpm(at("in.ppm"), testPicture());
        ASSERT_TRUE(run("pnmtopng " + at("in.ppm") + " > " + at("in.png")));
        doc = std::make_unique<CZudDoc>();
        ASSERT_TRUE(doc->OnOpenDocument(at("in.png")));
        steps.clear();
    }
    // The document written as PNG by saveTo, read back through pngtopam.
    Rgb8 saved() {
        doc->saveTo(at("out.png"));
        EXPECT_TRUE(run("pngtopam " + at("out.png") + " > " + at("out.ppm")));
        return readPpm(at("out.ppm"));
    }
    // What the netpbm command (reading in.ppm, writing PPM) makes of the picture.
    Rgb8 want(const std::string& command) {
        EXPECT_TRUE(run(command + " " + at("in.ppm") + " > " + at("want.ppm")));
        return readPpm(at("want.ppm"));
    }
};

TEST_F(NetpbmDocumentPictures, TurnsAndFlipsMatchPamflip) {
    const struct {
        uint32_t id;
        const char* pamflip;
    } cases[] = {
        {33113, "-r180"}, {33114, "-ccw"}, {33115, "-cw"}, {33116, "-lr"}, {33117, "-tb"},
    };
    const Rgb8 original = saved();
    ASSERT_EQ(original, testPicture());
    for (const auto& c : cases) {
        trigger(c.id);
        const Rgb8 got = saved();
        EXPECT_EQ(got, want(std::string("pamflip ") + c.pamflip)) << c.id;
        // One undo step brings the picture back.
        doc->state.undo.undo();
        EXPECT_EQ(saved(), original) << c.id;
    }
}

TEST_F(NetpbmDocumentPictures, SmallerCanvasMatchesPamcut) {
    // Anchor 8 (bottom right) from 7 x 5 to 4 x 3 keeps the last four columns and three rows.
    ASSERT_EQ(play(216, doctest::intBlock({8, 4, 3, 0, 0, 72})), kCommandDone);
    EXPECT_EQ(saved(), want("pamcut -left 3 -top 2 -width 4 -height 3"));
    // Anchor 4 (centre) from 4 x 3 to 2 x 1: shifts (4 - 2) / 2 = 1 and (3 - 1) / 2 = 1, so
    // the original's column 4 and row 3.
    ASSERT_EQ(play(216, doctest::intBlock({4, 2, 1, 0, 0, 72})), kCommandDone);
    EXPECT_EQ(saved(), want("pamcut -left 4 -top 3 -width 2 -height 1"));
}

TEST_F(NetpbmDocumentPictures, LargerCanvasMatchesPnmpad) {
    // Anchor 0 (top left) from 7 x 5 to 9 x 8: the new columns on the right, rows at the
    // bottom; anchor 8 then grows it to 10 x 9 on the left and the top.
    ASSERT_EQ(play(216, doctest::intBlock({0, 9, 8, 0, 0, 72})), kCommandDone);
    EXPECT_EQ(saved(), want("pnmpad -white -right 2 -bottom 3"));
    ASSERT_EQ(play(216, doctest::intBlock({8, 10, 9, 0, 0, 72})), kCommandDone);
    EXPECT_EQ(saved(), want("pnmpad -white -right 2 -bottom 3 -left 1 -top 1"));
}

TEST_F(NetpbmDocumentPictures, TrimMatchesPnmpadUndone) {
    // The picture padded with white on every side and opened again: trimming gives the
    // picture back.
    ASSERT_TRUE(run("pnmpad -white -left 2 -right 3 -top 1 -bottom 4 " + at("in.ppm") +
                    " | pnmtopng > " + at("padded.png")));
    doc = std::make_unique<CZudDoc>();
    ASSERT_TRUE(doc->OnOpenDocument(at("padded.png")));
    EXPECT_EQ(doc->state.getWidth(), 12);
    trigger(33112);
    EXPECT_EQ(saved(), testPicture());
}

TEST_F(NetpbmDocumentPictures, EightToSixteenToEightBitsGivesThePictureBack) {
    trigger(33120);
    ASSERT_EQ(doc->state.info.bitsPerChannel, 16);
    trigger(33121);
    ASSERT_EQ(doc->state.info.bitsPerChannel, 8);
    EXPECT_EQ(saved(), testPicture());
}

}  // namespace
