// CMYK files made by ImageMagick (TIFF of 8 and 16 bits, JPEG), opened as the program opens a
// document and drawn by the view: the screen shows ImageMagick's own decoding of each file's
// CMYK samples converted by the colour-matching tables the program installs at start-up.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QTemporaryDir>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "document/zud_doc.h"
#include "engine/color/matching/cmm_install.h"
#include "engine/color/matching/color_lookups.h"
#include "engine/color/tiles/cmyk_method.h"
#include "tests/ui/view/view_test_support.h"

namespace {

namespace fs = std::filesystem;

bool haveMagick() {
    return std::system("/usr/bin/convert -version > /dev/null 2>&1") == 0;
}

bool magick(const std::string& arguments) {
    return std::system(("/usr/bin/convert " + arguments + " 2>/dev/null").c_str()) == 0;
}

// A CMYK PAM as ImageMagick writes it: four samples a pixel, rows top first, widened to 16 bits.
struct CmykPicture {
    int width = 0;
    int height = 0;
    std::vector<uint16_t> samples;  // C, M, Y, K of each pixel
};

CmykPicture readCmykPam(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    CmykPicture p;
    std::string line, word, tupltype;
    int depth = 0, maxval = 0;
    while (std::getline(in, line) && line != "ENDHDR") {
        std::istringstream s(line);
        s >> word;
        if (word == "WIDTH") s >> p.width;
        if (word == "HEIGHT") s >> p.height;
        if (word == "DEPTH") s >> depth;
        if (word == "MAXVAL") s >> maxval;
        if (word == "TUPLTYPE") s >> tupltype;
    }
    if (tupltype != "CMYK" || depth != 4 || (maxval != 255 && maxval != 65535)) return {};
    p.samples.resize(size_t(p.width) * size_t(p.height) * 4);
    for (uint16_t& v : p.samples) {
        if (maxval == 255) {
            v = static_cast<uint16_t>(in.get() * 257);
        } else {
            const int hi = in.get(), lo = in.get();
            v = static_cast<uint16_t>(hi << 8 | lo);
        }
    }
    return in ? p : CmykPicture{};
}

// The program's own folder in the build tree, where the build places Env/.
fs::path programFolder() {
    return fs::path(QCoreApplication::applicationDirPath().toStdString()) / ".." / ".." / "app";
}

// A file ImageMagick makes from its logo, and how it decodes the file for the reference.
struct MagickFile {
    const char* name;
    const char* make;    // options of the file's making
    const char* decode;  // options of the reference decoding
};

// Samples as the program reads them: a 16-bit TIFF's samples arrive whole; the JPEG reader runs
// libjpeg's fast integer transform.
const MagickFile kMagickFiles[] = {
    {"logo8.tif", "", ""},
    {"logo16.tif", "-depth 16", ""},
    {"logo.jpg", "", "-define jpeg:dct-method=ifast"},
};

class CmykFileRender : public ::testing::TestWithParam<MagickFile> {
  protected:
    static void SetUpTestSuite() {
        // The tables start-up installs from the build's Env folder (its default file).
        viewtest::app();
        ::setenv("LUMICRAFT_ENV", (programFolder() / "Env").c_str(), 1);
        startup = JQ::installStartupColorMatchTables("defaultCMM.ycm");
        ::unsetenv("LUMICRAFT_ENV");
    }
    static inline JQ::ColorMatchStartup startup;
};

TEST_P(CmykFileRender, ViewShowsTheFilesCmykThroughTheTables) {
    if (!haveMagick()) GTEST_SKIP() << "ImageMagick's convert is not installed";
    ASSERT_EQ(startup.source, JQ::CmmSource::defaultFile) << "the build's Env/defaultCMM.ycm";
    QTemporaryDir dir;
    const fs::path folder = dir.path().toStdString();
    const std::string file = (folder / GetParam().name).string();
    ASSERT_TRUE(
        magick(std::string("logo: -colorspace CMYK ") + GetParam().make + " '" + file + "'"));
    const std::string refFile = (folder / "ref.pam").string();
    ASSERT_TRUE(
        magick(std::string(GetParam().decode) + " '" + file + "' -depth 16 '" + refFile + "'"));
    CmykPicture ref = readCmykPam(refFile);
    ASSERT_EQ(ref.width, 640);
    ASSERT_EQ(ref.height, 480);

    CZudDoc opened;
    ASSERT_TRUE(opened.OnOpenDocument(file.c_str()));
    JQ::setDisplayColorMode(JQ::displayModeNone);
    CZudView view;
    view.setDocumentLink(CZudView::linkOf(opened));
    view.resize(700, 540);
    view.show();
    view.initialUpdate(0, 0);
    view.grab();
    while (view.drawProgressive(1000, false) > 0) {
    }
    const QImage grab = view.grab().toImage().convertToFormat(QImage::Format_RGB888);
    // At 100 %, centred inside a one-pixel frame.
    const QPoint at((700 - 640) / 2, (540 - 480) / 2);
    ASSERT_EQ(grab.pixel(at.x() - 1, at.y() - 1), qRgb(0, 0, 0)) << "the frame's corner";
    ASSERT_EQ(JQ::cmykMethod(), 8) << "the display converts at 8-bit precision";
    int wrong = 0;
    for (int y = 0; y < ref.height; ++y)
        for (int x = 0; x < ref.width; ++x) {
            const uint16_t* s = &ref.samples[(size_t(y) * size_t(ref.width) + size_t(x)) * 4];
            uint16_t r, g, b;
            JQ::cmm::cmykToRgb16(s[0], s[1], s[2], s[3], &r, &g, &b);
            const QRgb want = qRgb(r / 257, g / 257, b / 257);
            const QRgb got = grab.pixel(at.x() + x, at.y() + y);
            if (got != want && ++wrong <= 5)
                ADD_FAILURE() << GetParam().name << " pixel " << x << "," << y << " is " << std::hex
                              << got << " want " << want << " from CMYK " << s[0] << " " << s[1]
                              << " " << s[2] << " " << s[3];
        }
    EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(ImageMagickFiles, CmykFileRender, ::testing::ValuesIn(kMagickFiles),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (c == '.') c = '_';
                             return name;
                         });

}  // namespace
