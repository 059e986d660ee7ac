// EPS reader: the DSC head (keywords, refusals, resolution), the sample layouts and the
// DOS and Macintosh wrappers, against files built here line by line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "imgcore/formats/eps/eps_io.h"
#include "tests/imgcore/formats/eps/eps_fixture.h"

namespace {

// Feeds the EPS reader small files made from text and checks the reason for a refusal, the size,
// resolution and colour model it reports, and the pixels it delivers. Most cases start from the
// default EpsText, change one part of it, write it to a temporary file and load that file through
// the shared reader instance. One 3 x 2 picture serves the RGB cases, so different sample layouts
// and wrappers have to end in the same six pixels. Grey, 1-bit and CMYK samples carry values of
// their own.
EPS_FILE::EpsIO& epsIO() {
    return EPS_FILE::instance();
}

// The reason readInfo gives for a refused file ("" when it reads).
std::string epsRefusal(const std::string& name, const std::string& text) {
    const std::string p = writeTemp(name, bytesOf(text));
    ImgFileInfo_t info;
    if (readInfoOf(epsIO(), p, info)) return "";
    // A refusal that sets no message gives "(none)", which keeps it apart from the empty string of
    // a successful read.
    return epsIO().lastError() ? epsIO().lastError() : "(none)";
}

RGB32_t epsRgb(int r, int g, int b) {
    // RGB32_t is filled in the order blue, green, red, alpha, so the arguments are turned round
    // here and the callers can write red first.
    return RGB32_t{static_cast<uint8_t>(b), static_cast<uint8_t>(g), static_cast<uint8_t>(r), 255};
}

// The 3 x 2 picture most cases carry: red green blue / white grey black.
const RGB32_t kEpsPicture[6] = {epsRgb(255, 0, 0),     epsRgb(0, 255, 0),   epsRgb(0, 0, 255),
                                epsRgb(255, 255, 255), epsRgb(128, 64, 32), epsRgb(0, 0, 0)};

// Its samples interleaved R, G, B per pixel, rows top first.
Bytes epsInterleaved() {
    Bytes b;
    for (const RGB32_t& p : kEpsPicture) b.insert(b.end(), {p.r, p.g, p.b});
    return b;
}

// One line per channel: red, green, blue, then `pads` lines of junk per row.
Bytes epsChannelLines(int pads) {
    Bytes b;
    // With one pad line, a row is 3 red, 3 green, 3 blue and 3 junk bytes: 12 for each row, 24 in
    // all. A reader that doesn't skip the pad takes 0x5A for the red of the second row.
    for (int y = 0; y < 2; ++y) {
        for (int c = 0; c < 3; ++c)
            for (int x = 0; x < 3; ++x) {
                const RGB32_t& p = kEpsPicture[y * 3 + x];
                b.push_back(c == 0 ? p.r : c == 1 ? p.g : p.b);
            }
        for (int k = 0; k < 3 * pads; ++k) b.push_back(0x5A);
    }
    return b;
}

void expectEpsPicture(const Loaded& l) {
    // The size is asserted before the pixels are indexed, since a smaller picture may hold fewer
    // than six. A failure returns from this helper, not from the test that called it.
    ASSERT_EQ(l.info.width, 3);
    ASSERT_EQ(l.info.height, 2);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(l.px[static_cast<size_t>(i)], kEpsPicture[i]) << i;
}

}  // namespace

TEST(EpsHead, RefusalsNameTheirReason) {
    struct Case {
        const char* why;
        EpsText t;
        std::string prefix;  // replaces the "%!PS-Adobe" line when set
        const char* want;
    };
    EpsText base;
    base.samples = hexOf(epsInterleaved());
    // Each change is made on a fresh copy of the base, so a case differs from a readable file just
    // by what its lambda sets.
    auto with = [&](auto change) {
        EpsText t = base;
        change(t);
        return t;
    };
    // The wording shows how far the reader got. A width of 0 or a depth of 4 bits counts as no
    // image data at all, while a width of 70000 or mode 5 is taken as image data of an unknown
    // kind.
    const Case cases[] = {
        {"Lab", with([](EpsText& t) { t.imageData = "%ImageData: 3 2 8 2 0 1 2 \"beginimage\""; }),
         "", "Labカラーイメージには対応していません"},
        {"encoding 3",
         with([](EpsText& t) { t.imageData = "%ImageData: 3 2 8 3 0 1 3 \"beginimage\""; }), "",
         "イメージの保存形式が不明です"},
        {"plate file", with([](EpsText& t) { t.extra = "%%PlateFile: (Cyan) EPSBinary\n"; }), "",
         "DCS2.0形式には対応していません"},
        {"no image data", with([](EpsText& t) { t.imageData.clear(); }), "",
         "イメージデータが見つかりませんでした"},
        {"no bounding box", with([](EpsText& t) { t.bbox.clear(); }), "",
         "%%BoundingBoxが見つかりません"},
        {"bounding box at end", with([](EpsText& t) { t.bbox = "%%BoundingBox: (atend)"; }), "",
         "%%BoundingBoxが見つかりません"},
        {"not PostScript", base, "%%Creator: x\n", "EPS形式のファイルではありません"},
        {"width 0", with([](EpsText& t) { t.imageData = "%ImageData: 0 2 8 3 0 1 2 \"bi\""; }), "",
         "イメージデータが見つかりませんでした"},
        {"width above the cap",
         with([](EpsText& t) { t.imageData = "%ImageData: 70000 2 8 3 0 1 2 \"beginimage\""; }), "",
         "不明なイメージ形式です"},
        {"4 bits",
         with([](EpsText& t) { t.imageData = "%ImageData: 3 2 4 3 0 1 2 \"beginimage\""; }), "",
         "イメージデータが見つかりませんでした"},
        {"mode 5",
         with([](EpsText& t) { t.imageData = "%ImageData: 3 2 8 5 0 1 2 \"beginimage\""; }), "",
         "不明なイメージ形式です"},
        {"marker never comes", with([](EpsText& t) { t.marker = "somethingelse"; }), "",
         "ファイルの解析に失敗しました"},
    };
    for (const Case& c : cases) {
        std::string text = c.t.text();
        // The text up to and including the first line feed is dropped and the prefix put in its
        // place, so the prefix has to bring its own line end.
        if (!c.prefix.empty()) text = c.prefix + text.substr(text.find('\n') + 1);
        EXPECT_EQ(epsRefusal("r.eps", text), c.want) << c.why;
    }
}

TEST(EpsHead, ShortFilesAndOverlongFields) {
    {
        const std::string empty = tempPath("empty.eps");
        // Opening for writing and closing at once leaves a file of zero bytes, which has its own
        // message, different from the one for the three-byte file below.
        std::fclose(std::fopen(empty.c_str(), "wb"));
        ImgFileInfo_t info;
        EXPECT_EQ(readInfoOf(epsIO(), empty, info), 0);
        EXPECT_STREQ(epsIO().lastError(), "ファイルサイズが０バイトです");
    }
    EXPECT_EQ(epsRefusal("three.eps", "%!P"), "ファイルサイズが不正です");
    // Words far longer than any field buffer, on lines far longer than a line is kept.
    EpsText t;
    t.samples = hexOf(epsInterleaved());
    t.extra = "%%Title: " + std::string(5000, 'x') + "\n%PhotoImpact: " + std::string(900, 'E') +
              " 1 2 3 4 5 6 7\n";
    t.imageData = "%ImageData: 3 2 8 3 0 1 2 \"" + std::string(600, 'm') + "\"";
    t.marker = std::string(255, 'm');
    EXPECT_EQ(epsRefusal("long.eps", t.text()), "");
}

TEST(EpsHead, ResolutionFromHiResBoxAndPhotoImpact) {
    struct Case {
        const char* why;
        std::string imageData, bbox, hires, extra;
        int width, height, dpi;
    };
    // In the first case the width gives 836 x 72 / 200.5 = 300.2, so 300, and the height 418 x 72
    // / 100 = 300.96, so 301; the larger is reported for both axes. The integer box alone doesn't
    // lead to a computed value. In the PhotoImpact line the keyword itself counts as the first
    // word, which makes 150 the seventh, and it wins over the high-resolution box.
    const Case cases[] = {
        {"the larger of round(836 x 72 / 200.5) and round(418 x 72 / 100)",
         "%ImageData: 836 418 8 3 0 1 2 \"beginimage\"", "%%BoundingBox: 0 0 200 100",
         "%%HiResBoundingBox: 0 0 200.5 100", "", 836, 418, 301},
        {"no high-resolution box: 72", "%ImageData: 836 418 8 3 0 1 2 \"beginimage\"",
         "%%BoundingBox: 0 0 200 100", "", "", 836, 418, 72},
        {"PhotoImpact Entity: the seventh word", "%ImageData: 836 418 8 3 0 1 2 \"beginimage\"",
         "%%BoundingBox: 0 0 200 100", "%%HiResBoundingBox: 0 0 200.5 100",
         "%PhotoImpact: Entity 1 2 3 4 150 5 6\n", 836, 418, 150},
        {"PhotoImpact other word: ignored", "%ImageData: 836 418 8 3 0 1 2 \"beginimage\"",
         "%%BoundingBox: 0 0 200 100", "", "%PhotoImpact: Other 1 2 3 4 150 5 6\n", 836, 418, 72},
    };
    for (const Case& c : cases) {
        EpsText t;
        t.imageData = c.imageData;
        t.bbox = c.bbox;
        t.hires = c.hires;
        t.extra = c.extra;
        const std::string p = writeTemp("dpi.eps", bytesOf(t.text()));
        ImgFileInfo_t info;
        ASSERT_TRUE(readInfoOf(epsIO(), p, info)) << c.why;
        EXPECT_EQ(info.pixInfo.width, c.width) << c.why;
        EXPECT_EQ(info.pixInfo.height, c.height) << c.why;
        EXPECT_EQ(info.pixInfo.model, PIXMODEL_RGB) << c.why;
        EXPECT_EQ(info.pixInfo.xResolution, c.dpi) << c.why;
        EXPECT_EQ(info.pixInfo.yResolution, c.dpi) << c.why;
    }
}

TEST(EpsRead, SampleLayouts) {
    struct Case {
        const char* why;
        std::string imageData;
        std::string samples;
    };
    const Bytes inter = epsInterleaved();
    // Built from a range and not from a C string, because the samples contain zero bytes that
    // would end the text early.
    std::string binaryInter(inter.begin(), inter.end());
    const Bytes lines = epsChannelLines(1);
    std::string binaryLines(lines.begin(), lines.end());
    // Hex text broken anywhere, with spaces and tabs between the digits of a byte.
    std::string ragged;
    const std::string h = hexOf(inter);
    // Something stands after every digit, so the two halves of a byte are never neighbours. The
    // line breaks come after each fifth digit, and the third byte, digits 5 and 6, is split over
    // two lines.
    for (size_t i = 0; i < h.size(); ++i) ragged += h.substr(i, 1) + (i % 5 == 4 ? "\r\n" : " \t");
    // In the image data line the fifth number is the count of pad lines, the sixth is 1 for
    // interleaved pixels or the row width of 3 for a line per channel, and the last is 1 for
    // binary and 2 for hexadecimal.
    const Case cases[] = {
        {"hex, interleaved", "%ImageData: 3 2 8 3 0 1 2 \"beginimage\"", hexOf(inter, 4)},
        {"hex with white space everywhere", "%ImageData: 3 2 8 3 0 1 2 \"beginimage\"", ragged},
        {"binary, interleaved", "%ImageData: 3 2 8 3 0 1 1 \"beginimage\"", binaryInter},
        {"hex, a line per channel and a pad line", "%ImageData: 3 2 8 3 1 3 2 \"beginimage\"",
         hexOf(lines, 3)},
        {"binary, a line per channel and a pad line", "%ImageData: 3 2 8 3 1 3 1 \"beginimage\"",
         binaryLines},
        {"lower-case hex", "%ImageData: 3 2 8 3 0 1 2 \"beginimage\"",
         [&] {
             std::string s = hexOf(inter);
             for (char& c : s) c = static_cast<char>(std::tolower(c));
             return s;
         }()},
    };
    for (const Case& c : cases) {
        EpsText t;
        t.imageData = c.imageData;
        t.samples = c.samples;
        const std::string p = writeTemp("layout.eps", bytesOf(t.text()));
        SCOPED_TRACE(c.why);
        expectEpsPicture(loadWith(epsIO(), p));
    }
}

TEST(EpsRead, GreyMonoAndCmyk) {
    {
        EpsText t;
        t.imageData = "%ImageData: 3 2 8 1 0 3 2 \"beginimage\"";
        t.samples = hexOf({0, 128, 255, 10, 20, 30});
        const Loaded l = loadWith(epsIO(), writeTemp("grey.eps", bytesOf(t.text())));
        EXPECT_EQ(l.info.model, PIXMODEL_GREY);
        const uint8_t want[6] = {0, 128, 255, 10, 20, 30};
        for (int i = 0; i < 6; ++i) EXPECT_EQ(l.px[size_t(i)], epsRgb(want[i], want[i], want[i]));
    }
    {
        // 1 bit: 1 is white as PostScript's image draws it; rows padded to a byte.
        EpsText t;
        t.bbox = "%%BoundingBox: 0 0 10 2";
        t.imageData = "%ImageData: 10 2 1 1 0 2 2 \"beginimage\"";
        t.samples = hexOf({0xA5, 0x40, 0xFF, 0x00});
        const Loaded l = loadWith(epsIO(), writeTemp("mono.eps", bytesOf(t.text())));
        EXPECT_EQ(l.info.model, PIXMODEL_MONO);
        // 0xA5 is 10100101 and the top two bits of 0x40 are 01, which makes the ten pixels of the
        // first row. The low six bits of each row's second byte are padding, and the next row
        // starts on a new byte.
        const int bits[2][10] = {{1, 0, 1, 0, 0, 1, 0, 1, 0, 1}, {1, 1, 1, 1, 1, 1, 1, 1, 0, 0}};
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 10; ++x)
                EXPECT_EQ(l.at(x, y).r, bits[y][x] ? 255 : 0) << x << "," << y;
    }
    {
        // CMYK interleaved C, M, Y, K; read back through the ink form as well.
        EpsText t;
        t.bbox = "%%BoundingBox: 0 0 2 1";
        t.imageData = "%ImageData: 2 1 8 4 0 1 2 \"beginimage\"";
        t.samples = hexOf({10, 20, 30, 40, 0, 0, 0, 255});
        const std::string p = writeTemp("cmyk.eps", bytesOf(t.text()));
        ImgFileInfo_t info;
        std::strncpy(info.fileInfo.path, p.c_str(), sizeof info.fileInfo.path - 1);
        ASSERT_TRUE(readInfoOf(epsIO(), p, info));
        EXPECT_EQ(info.pixInfo.model, PIXMODEL_CMYK);
        PixCaps_t caps;
        // One object is used through two interfaces: iIMGIO opens and closes the file, iPIXIO
        // delivers the pixels. The calls nest as open, begin, beginImage, getPix, and are undone
        // in the reverse order.
        iIMGIO& io = epsIO();
        iPIXIO& px = epsIO();
        ASSERT_EQ(io.open(&info, &caps, nullptr, 0, nullptr), 1);
        px.begin();
        px.beginImage(0);
        CMY40_t ink[2];
        ASSERT_EQ(px.getPix(0, 0, 2, ink, nullptr), 2);
        // CMY40_t lists black first, so the samples 10, 20, 30, 40 come back as 40, 30, 20, 10,
        // followed by an alpha of 255.
        EXPECT_EQ(ink[0], (CMY40_t{40, 30, 20, 10, 255}));
        EXPECT_EQ(ink[1], (CMY40_t{255, 0, 0, 0, 255}));
        px.endImage(0);
        px.end();
        io.close();
    }
}

TEST(EpsRead, JascFilesAreBottomUpAfterThePsppicLine) {
    const std::string text =
        "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 3 2\n%%Creator: Jasc Software\n"
        "/width 3 def % psppic\n/height 2 def % psppic\ngsave width height 8 % psppic\n"
        "false 3 colorimage grestore % psppic\n%%EndComments\n/psppic { } def\npsppic\n" +
        hexOf(epsInterleaved()) + "\n";
    const std::string p = writeTemp("jasc.eps", bytesOf(text));
    const Loaded l = loadWith(epsIO(), p);
    // There is no %ImageData line here; size and depth come from the lines tagged psppic. The
    // pixels stay in the order of the file, and orientation 2 is what tells the caller that the
    // first row is the bottom one.
    EXPECT_EQ(l.info.orientation, 2);
    expectEpsPicture(l);
}

TEST(EpsRead, MacintoshAndDosWrappers) {
    EpsText t;
    t.samples = hexOf(epsInterleaved());
    const std::string ps = t.text();
    {
        Bytes mac(128, 0xEE);  // a Macintosh file header in front
        mac.insert(mac.end(), ps.begin(), ps.end());
        expectEpsPicture(loadWith(epsIO(), writeTemp("mac.eps", mac)));
    }
    {
        // DOS EPS: header, 10 bytes of something else, then the PostScript.
        Bytes dos{0xC5, 0xD0, 0xD3, 0xC6};
        // The PostScript starts at 40: 30 bytes of header and the 10 filler bytes added below. A
        // reader that ignored the offset and went on right after the header would meet the filler.
        le32(dos, 40);
        le32(dos, static_cast<uint32_t>(ps.size()));
        for (int i = 0; i < 4; ++i) le32(dos, 0);
        le16(dos, 0xFFFF);
        dos.insert(dos.end(), 10, '%');
        dos.insert(dos.end(), ps.begin(), ps.end());
        expectEpsPicture(loadWith(epsIO(), writeTemp("dos.eps", dos)));
        // A PostScript offset past the end of the file is refused.
        dos[7] = 0x40;
        ImgFileInfo_t info;
        EXPECT_EQ(readInfoOf(epsIO(), writeTemp("dosbad.eps", dos), info), 0);
    }
}

TEST(EpsRead, ShortSamples) {
    EpsText t;
    // Binary data that stops inside the image fails the load with the stream's error.
    t.imageData = "%ImageData: 3 2 8 3 0 1 1 \"beginimage\"";
    t.samples = "\x01\x02\x03";  // and the few bytes of "grestore"
    // The picture needs 3 x 2 x 3 = 18 bytes. After the marker line the file holds 13: three
    // samples, a line feed, the eight letters of "grestore" and another line feed.
    EXPECT_EQ(loadError(epsIO(), writeTemp("shortbin.eps", bytesOf(t.text()))), IXERR_IO);
    // Hexadecimal text that stops early leaves the rest of the row as it was.
    EpsText h;
    h.samples = hexOf({255, 0, 0});
    const Loaded l = loadWith(epsIO(), writeTemp("shorthex.eps", bytesOf(h.text())));
    // The check stops at the first pixel, the one whose three samples are all in the text.
    EXPECT_EQ(l.at(0, 0), epsRgb(255, 0, 0));
}
