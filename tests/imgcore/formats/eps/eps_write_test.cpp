// EPS writer: the exact head, the sample runs in hexadecimal and binary form, the line ends,
// and round trips through the reader.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "imgcore/formats/eps/eps_io.h"
#include "tests/imgcore/formats/eps/eps_fixture.h"

namespace {

// Saves small patterns through the EPS writer and checks the file it makes, first as text and then
// through the reader. saveEps turns a set of options into the writer's record and returns the
// path; epsText loads that file as one string for the searches. The expected samples are computed
// here from the same rows, with a luminance formula of the tests' own, and not taken from the
// writer. The last test sends patterns through writer and reader together and compares them pixel
// by pixel.
struct EpsSaveOptions {
    int preview = 0, encoding = 0, lineEnd = 0, rowOrder = 0;
};

using EpsRows = std::vector<std::vector<RGB32_t>>;

// A picture whose every pixel differs from its neighbours in each channel.
EpsRows epsPattern(int w, int h) {
    EpsRows rows(static_cast<size_t>(h), std::vector<RGB32_t>(static_cast<size_t>(w)));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            rows[size_t(y)][size_t(x)] =
                RGB32_t{static_cast<uint8_t>(x * 7 + y), static_cast<uint8_t>(x + y * 3),
                        static_cast<uint8_t>(255 - x - y), 255};
    return rows;
}

std::string saveEps(const std::string& name, PixInfo_t dst, const EpsRows& rows,
                    const EpsSaveOptions& o = {}) {
    alignas(8) uint8_t recBytes[64] = {};
    auto* rec = reinterpret_cast<iIMGIO::DLGINFO*>(recBytes);
    // The record gets the writer's defaults first and the four option bytes after that, so options
    // left at 0 are written as 0 as well and don't depend on the defaults.
    EPS_FILE::instance().defSaveInfo(EPS_FILE::kSaveSize, rec, 0);
    recBytes[EPS_FILE::OPT_PREVIEW] = static_cast<uint8_t>(o.preview);
    recBytes[EPS_FILE::OPT_ENCODING] = static_cast<uint8_t>(o.encoding);
    recBytes[EPS_FILE::OPT_LINE_END] = static_cast<uint8_t>(o.lineEnd);
    recBytes[EPS_FILE::OPT_ROW_ORDER] = static_cast<uint8_t>(o.rowOrder);
    return saveWith(EPS_FILE::instance(), name, rec, dst, {}, -1, {}, rows);
}

std::string epsText(const std::string& path) {
    const Bytes b = readAll(path);
    return std::string(b.begin(), b.end());
}

// The description is taken by value, so the caller's own copy keeps its resolution.
PixInfo_t withEpsDpi(PixInfo_t p, int dpi) {
    p.xResolution = p.yResolution = dpi;
    return p;
}

uint8_t epsLuma(const RGB32_t& p) {
    // The weights add up to 256, so white gives (255 x 256 + 128) >> 8 = 255 and can't overflow
    // the byte. The 128 rounds to the nearest: pure red gives (77 x 255 + 128) >> 8 = 77.
    return static_cast<uint8_t>((29 * p.b + 150 * p.g + 77 * p.r + 128) >> 8);
}

// The runs the writer puts out per row: red, green, blue and the luminance.
Bytes epsRgbRuns(const EpsRows& rows) {
    Bytes b;
    for (const auto& row : rows) {
        for (int c = 0; c < 4; ++c)
            for (const RGB32_t& p : row)
                b.push_back(c == 0 ? p.r : c == 1 ? p.g : c == 2 ? p.b : epsLuma(p));
    }
    return b;
}

}  // namespace

TEST(EpsWrite, FullColourAt300DpiWithTheDefaults) {
    const EpsRows rows = epsPattern(300, 200);
    const std::string t =
        epsText(saveEps("rgb.eps", withEpsDpi(rgbInfo(300, 200, false), 300), rows));
    // Searching backwards from position 0 can match at the very start and nowhere else, so this is
    // a test for a prefix.
    EXPECT_EQ(t.rfind("%!PS-Adobe-3.0 EPSF-3.0\r\n%%Creator: ", 0), 0u);
    EXPECT_NE(t.find("\r\n%%Title: rgb.eps\r\n%%CreationDate: "), std::string::npos);
    // 300 pixels at 300 dpi are 300 x 72 / 300 = 72 points and 200 are 48, so both boxes hold the
    // same size.
    EXPECT_NE(t.find("\r\n%%BoundingBox: 0 0 72 48\r\n"
                     "%%HiResBoundingBox: 0.0000 0.0000 72.0000 48.0000\r\n"
                     "%%EndComments\r\n%%BeginProlog\r\n%%EndProlog\r\n%%BeginSetup\r\n"
                     "%%EndSetup\r\n%ImageData: 300 200 8 3 1 300 2 \"imageRGB\"\r\n"
                     "/width  300 def\r\n/height 200 def\r\n/glevel 8 def\r\n/xdpi 300 def\r\n"
                     "/ydpi 300 def\r\n"),
              std::string::npos);
    // The fourth string takes the luminance run that follows blue in each row. The colour path
    // reads it and pops it at once, because leaving it unread would shift the next row by 300
    // bytes.
    EXPECT_NE(t.find("/str4  300 string def\r\n/readdata {currentfile exch readhexstring pop} def"
                     "\r\n/imageRGB\r\n{ width height glevel [width 0 0 height neg 0 height]\r\n"
                     "  systemdict /colorimage known\r\n"
                     "  { { str1 readdata }\r\n    { str2 readdata }\r\n"
                     "    { str3 readdata str4 readdata pop } true 3 colorimage\r\n"),
              std::string::npos);
    EXPECT_EQ(t.find("/str5"), std::string::npos);
    // Every line ends in CR LF.
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i] == '\r') {
            ASSERT_EQ(t[i + 1], '\n') << i;
        }
        if (t[i] == '\n') {
            ASSERT_EQ(t[i - 1], '\r') << i;
        }
    }
    // The samples: one hexadecimal text of 80-character lines, then grestore.
    const std::string call = "newpath\r\nimageRGB\r\n";
    const size_t start = t.find(call) + call.size();
    const size_t stop = t.find("\r\ngrestore\r\n", start);
    ASSERT_NE(stop, std::string::npos);
    const std::string data = t.substr(start, stop - start);
    size_t lineStart = 0;
    // Each stretch that ends in a line break must have 80 characters. The tail after the last
    // break isn't measured, since the search has run out by then.
    for (size_t eol = data.find("\r\n"); eol != std::string::npos;
         eol = data.find("\r\n", lineStart)) {
        ASSERT_EQ(eol - lineStart, 80u);
        lineStart = eol + 2;
    }
    EXPECT_EQ(unhex(data), epsRgbRuns(rows));
}

TEST(EpsWrite, BinaryWithLineFeeds) {
    const EpsRows rows = epsPattern(5, 3);
    const std::string t =
        epsText(saveEps("bin.eps", rgbInfo(5, 3, false), rows, {.encoding = 1, .lineEnd = 2}));
    // The line feed and "imageRGB" are 9 characters, so the first CR of the file has to be the one
    // right behind the call. The samples start one byte later, hence the 10 below.
    EXPECT_EQ(t.find('\r'), t.find("\nimageRGB\r") + 9) << "the only CR ends the call line";
    EXPECT_NE(t.find("/readdata {currentfile exch readstring pop} def\n"), std::string::npos);
    EXPECT_NE(t.find("%ImageData: 5 3 8 3 1 5 1 \"imageRGB\"\n"), std::string::npos);
    const size_t start = t.find("\nimageRGB\r") + 10;
    const Bytes want = epsRgbRuns(rows);
    EXPECT_EQ(t.substr(start, want.size()), std::string(want.begin(), want.end()));
    // The 5 x 3 picture takes 5 x 4 x 3 = 60 sample bytes. Comparing everything after them shows
    // that no byte is added or lost before grestore.
    EXPECT_EQ(t.substr(start + want.size()), "\ngrestore\n");
}

TEST(EpsWrite, GreyCmykAndBottomUp) {
    PixInfo_t grey = rgbInfo(4, 2, false);
    grey.model = PIXMODEL_GREY;
    const EpsRows rows = epsPattern(4, 2);
    std::string t = epsText(saveEps("grey.eps", grey, rows, {.lineEnd = 1}));
    EXPECT_NE(t.find("%ImageData: 4 2 8 1 0 4 2 \"imageGRAY\"\r"), std::string::npos);
    EXPECT_NE(t.find("\r/str1  4 string def\r/readdata"), std::string::npos) << "no pad string";
    EXPECT_NE(t.find("{ width height glevel [width 0 0 height neg 0 height]\r"
                     "  { str1 readdata } image\r} def\r"),
              std::string::npos);
    Bytes lum;
    for (const auto& row : rows)
        for (const RGB32_t& p : row) lum.push_back(epsLuma(p));
    // "newpath" and "imageGRAY" with their CRs are 8 + 10 = 18 characters. Grey has one run per
    // row and no pad run, so the luminances alone must fill the text up to grestore.
    const size_t start = t.find("newpath\rimageGRAY\r") + 18;
    EXPECT_EQ(unhex(t.substr(start, t.find("grestore") - start)), lum);

    PixInfo_t cmyk = rgbInfo(2, 1, false);
    cmyk.model = PIXMODEL_CMYK;
    t = epsText(saveEps("cmyk.eps", cmyk, epsPattern(2, 1), {.rowOrder = 1}));
    EXPECT_NE(t.find("%ImageData: 2 1 8 4 1 2 2 \"imageCMYK\""), std::string::npos);
    // PostScript counts y upwards. This matrix has no flip, so the first row stored is the bottom
    // one, unlike the "height neg" matrix of the default order.
    EXPECT_NE(t.find("{ width height glevel [width 0 0 height 0 0]\r\n"), std::string::npos);
    EXPECT_NE(t.find("    { str4 readdata str5 readdata pop } true 4 colorimage\r\n"),
              std::string::npos);
    EXPECT_NE(t.find("      str5 readdata } image\r\n"), std::string::npos);
}

TEST(EpsWrite, ResolutionZeroWritesAs72) {
    const std::string t =
        epsText(saveEps("zero.eps", withEpsDpi(rgbInfo(30, 20, false), 0), epsPattern(30, 20)));
    // With 72 in place of the 0, one pixel is one point and the 30 x 20 picture gets a box of the
    // same numbers.
    EXPECT_NE(t.find("%%BoundingBox: 0 0 30 20\r\n"), std::string::npos);
    EXPECT_NE(t.find("/xdpi 72 def\r\n/ydpi 72 def\r\n"), std::string::npos);
}

TEST(EpsWrite, RoundTripsThroughTheReader) {
    struct Case {
        const char* why;
        int model, width, height;
        EpsSaveOptions o;
    };
    const Case cases[] = {
        {"rgb hex", PIXMODEL_RGB, 37, 11, {}},
        {"rgb binary LF", PIXMODEL_RGB, 37, 11, {.encoding = 1, .lineEnd = 2}},
        {"one pixel wide", PIXMODEL_RGB, 1, 5, {}},
        {"one pixel wide, binary", PIXMODEL_RGB, 1, 5, {.encoding = 1}},
        {"cmyk binary CR", PIXMODEL_CMYK, 9, 4, {.encoding = 1, .lineEnd = 1}},
        {"grey", PIXMODEL_GREY, 13, 3, {}},
        {"mono becomes rgb", PIXMODEL_MONO, 6, 2, {}},
        {"bottom-up", PIXMODEL_RGB, 5, 4, {.rowOrder = 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        PixInfo_t info = withEpsDpi(rgbInfo(c.width, c.height, false), 150);
        info.model = c.model;
        const EpsRows rows = epsPattern(c.width, c.height);
        const Loaded l = loadWith(EPS_FILE::instance(), saveEps("rt.eps", info, rows, c.o));
        ASSERT_EQ(l.info.width, c.width);
        ASSERT_EQ(l.info.height, c.height);
        // The resolution survives through the box with decimals: one pixel at 150 dpi is 0.48
        // points, and 72 / 0.48 gives 150 again, where a box in whole points couldn't.
        EXPECT_EQ(l.info.xResolution, 150);
        EXPECT_EQ(l.info.model, c.model == PIXMODEL_MONO ? PIXMODEL_RGB : c.model);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                // Both sides count rows from the top, so the bottom-up case must match without
                // turning the expected rows round. Grey keeps just the luminance, while CMYK has
                // to return the exact RGB values.
                RGB32_t want = rows[size_t(y)][size_t(x)];
                if (c.model == PIXMODEL_GREY) want.r = want.g = want.b = epsLuma(want);
                ASSERT_EQ(l.at(x, y), want) << x << "," << y;
            }
    }
}
