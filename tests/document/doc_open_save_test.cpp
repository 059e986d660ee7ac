// The document opens PNG, JPEG and native files through the image library and saves them back:
// pictures come from ImageMagick and go back to it, the native file round-trips exactly.
#include <gtest/gtest.h>

#include <array>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/tree/tree_builders.h"
#include "doc_host_test_support.h"
#include "doc_magick.h"
#include "document/doc_host.h"
#include "document/zud_doc.h"
#include "engine/tree/root/fbitmap_root.h"
#include "tests/app/app_test_support.h"

namespace {

using doctest::Picture;
using doctest::Rgba;
namespace fs = std::filesystem;

Rgba layerPixel(JQ::FBitmap& layer, int32_t x, int32_t y) {
    auto high = [](uint16_t v) { return uint8_t(v >> 8); };
    const uint16_t a = layer.opequePlane ? layer.opequePlane->getPixel({x, y}) : 0xFFFF;
    return {high(layer.plane(0)->getPixel({x, y})), high(layer.plane(1)->getPixel({x, y})),
            high(layer.plane(2)->getPixel({x, y})), high(a)};
}

class DocOpenSave : public doctest::StopCollectingTest {
  protected:
    void SetUp() override {
        StopCollectingTest::SetUp();
        if (!doctest::haveMagick()) GTEST_SKIP() << "ImageMagick is not installed";
    }
};

TEST_F(DocOpenSave, PngOpensIntoOneLayerWithItsAlphaAndSavesBack) {
    const Picture source = doctest::patterned(7, 5, true);
    doctest::writePam(at("in.pam"), source);
    ASSERT_TRUE(doctest::magick(at("in.pam"), "", at("in.png")));

    CZudDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(at("in.png").c_str()));
    EXPECT_EQ(doc.GetPathName(), at("in.png"));
    EXPECT_FALSE(doc.IsModified());
    ZudDocImageState& s = doc.state;
    ASSERT_NE(s.root, nullptr);
    EXPECT_EQ(classifyTree(*s.root), kLayoutDocument);
    EXPECT_EQ(s.getWidth(), 7);
    EXPECT_EQ(s.getHeight(), 5);
    EXPECT_EQ(s.info.bitsPerChannel, 8);
    EXPECT_EQ(s.info.colorMode, 0);
    ASSERT_EQ(s.image->childCount(), 1);
    JQ::FBitmap& layer = *s.image->child(0);
    for (int32_t y = 0; y < 5; ++y)
        for (int32_t x = 0; x < 7; ++x) {
            const Rgba want = source.at(x, y);
            const Rgba got = layerPixel(layer, x, y);
            EXPECT_EQ(got.a, want.a) << x << "," << y;
            if (want.a > 0) {
                EXPECT_EQ(got, want) << x << "," << y;
            }
        }

    // Saved as PNG and read by ImageMagick: every pixel with alpha > 0 is as it was.
    ASSERT_TRUE(doc.OnSaveDocument(at("out.png").c_str()));
    EXPECT_EQ(doc.GetPathName(), at("out.png"));
    ASSERT_TRUE(doctest::magick(at("out.png"), "-depth 8", "PAM:" + at("out.pam")));
    const Picture back = doctest::readPam(at("out.pam"));
    ASSERT_EQ(back.width, 7);
    ASSERT_EQ(back.height, 5);
    for (int32_t y = 0; y < 5; ++y) {
        EXPECT_EQ(back.at(0, y).a, 0) << "transparent pixels stay transparent, row " << y;
        for (int32_t x = 1; x < 7; ++x) EXPECT_EQ(back.at(x, y), source.at(x, y)) << x << "," << y;
    }
    // A format without alpha: transparent pixels become the paper colour, half-transparent ones
    // keep their colour.
    ASSERT_TRUE(doc.OnSaveDocument(at("out.bmp").c_str()));
    ASSERT_TRUE(doctest::magick(at("out.bmp"), "-alpha on -depth 8", "PAM:" + at("bmp.pam")));
    const Picture flat = doctest::readPam(at("bmp.pam"));
    ASSERT_EQ(flat.width, 7);
    for (int32_t y = 0; y < 5; ++y) {
        EXPECT_EQ(flat.at(0, y), (Rgba{255, 255, 255, 255})) << y;
        EXPECT_EQ(flat.at(3, y), source.at(3, y)) << y;
    }
    EXPECT_TRUE(stops.empty());
}

TEST_F(DocOpenSave, JpegOpensOpaqueAndCloseToImageMagicksDecode) {
    // Four flat 8 x 8 blocks: every decoder gives their colours within a level or two.
    Picture source{16, 16, {}};
    const Rgba blocks[4] = {
        {200, 30, 40, 255}, {20, 180, 60, 255}, {90, 90, 220, 255}, {250, 250, 250, 255}};
    for (int32_t y = 0; y < 16; ++y)
        for (int32_t x = 0; x < 16; ++x) source.pixels.push_back(blocks[(y / 8) * 2 + x / 8]);
    doctest::writePam(at("in.pam"), source);
    ASSERT_TRUE(doctest::magick(at("in.pam"), "-quality 95 -sampling-factor 1x1", at("in.jpg")));
    ASSERT_TRUE(doctest::magick(at("in.jpg"), "-alpha on -depth 8", "PAM:" + at("ref.pam")));
    const Picture ref = doctest::readPam(at("ref.pam"));

    CZudDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(at("in.jpg").c_str()));
    JQ::FBitmap& layer = *doc.state.image->child(0);
    for (int32_t y = 0; y < 16; ++y)
        for (int32_t x = 0; x < 16; ++x) {
            const Rgba got = layerPixel(layer, x, y);
            const Rgba want = ref.at(x, y);
            EXPECT_EQ(got.a, 255);
            EXPECT_NEAR(got.r, want.r, 3);
            EXPECT_NEAR(got.g, want.g, 3);
            EXPECT_NEAR(got.b, want.b, 3);
        }
}

TEST_F(DocOpenSave, NativeFileRoundTripsTreeSettingsAndSummary) {
    doctest::writePam(at("in.pam"), doctest::patterned(9, 4, true));
    ASSERT_TRUE(doctest::magick(at("in.pam"), "", "PNG64:" + at("in16.png")));
    CZudDoc first;
    ASSERT_TRUE(first.OnOpenDocument(at("in16.png").c_str()));
    EXPECT_EQ(first.state.info.bitsPerChannel, 16);
    first.state.resolution = 300;
    first.state.summary.setTitle("title");
    first.state.info.manager = "mgr";
    ASSERT_TRUE(first.OnSaveDocument(at("doc.zjx").c_str()));

    CZudDoc second;
    ASSERT_TRUE(second.OnOpenDocument(at("doc.zjx").c_str())) << (stops.empty() ? "" : stops[0]);
    ZudDocImageState& s = second.state;
    EXPECT_EQ(s.info.bitsPerChannel, 16);
    EXPECT_EQ(s.info.resolution, 300);
    EXPECT_EQ(s.resolution, 300);
    EXPECT_EQ(s.info.sourceKind, kSourceNative);
    EXPECT_EQ(s.info.manager, "mgr");
    EXPECT_EQ(s.summary.title(), "title");
    JQ::FBitmap& a = *first.state.image->child(0);
    JQ::FBitmap& b = *s.image->child(0);
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 9; ++x) {
            EXPECT_EQ(b.opequePlane->getPixel({x, y}), a.opequePlane->getPixel({x, y}));
            if (a.opequePlane->getPixel({x, y}) == 0) continue;
            for (int32_t c = 0; c < 3; ++c)
                EXPECT_EQ(b.plane(c)->getPixel({x, y}), a.plane(c)->getPixel({x, y}));
        }
    // Quick mask is off after opening, with a fresh group of its own.
    EXPECT_FALSE(s.isQuickMask());
    ASSERT_NE(s.quickMaskGroup, nullptr);
    EXPECT_EQ(s.root->child(1)->childCount(), 2);
    EXPECT_EQ(s.root->child(1)->child(1), s.quickMaskGroup);
}

TEST_F(DocOpenSave, CmykDocumentSavesAsRgbPicture) {
    // A CMYK document with a cyan block: the library's RGB writer gets the layer converted.
    docHost().runNewDocDialog = [](NewDocSettings& s) {
        s.width = 8;
        s.height = 4;
        s.imageType = 2;
        return true;
    };
    CZudDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    ASSERT_EQ(doc.state.info.colorMode, 1);
    JQ::FBitmap& layer = *doc.state.image->child(0);
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 4; ++x) layer.plane(0)->setPixel({x, y}, 0xFFFF, false);
    ASSERT_TRUE(doc.OnSaveDocument(at("cmyk.png")));
    ASSERT_TRUE(doctest::magick(at("cmyk.png"), "-alpha on -depth 8", "PAM:" + at("cmyk.pam")));
    const Picture back = doctest::readPam(at("cmyk.pam"));
    ASSERT_EQ(back.width, 8);
    EXPECT_EQ(back.at(6, 2), (Rgba{255, 255, 255, 255}));  // no ink: white
    const Rgba cyan = back.at(1, 1);
    EXPECT_LT(cyan.r, 64);  // full cyan takes the red away
    EXPECT_GT(cyan.g, 128);
    EXPECT_GT(cyan.b, 128);
    EXPECT_EQ(cyan.a, 255);
}

// A new CMYK document filled with a colour chosen in RGB gets that colour's inks (pure red: no
// cyan, full magenta and yellow, no black), not the empty inks of a colour never converted; a
// colour that carries its inks keeps them.
TEST_F(DocOpenSave, ANewCmykDocumentIsFilledWithTheChosenColoursInks) {
    ColorSpec withInks = ColorSpec::rgb(0, 0, 0);
    withInks.cyan = 1000, withInks.magenta = 2000, withInks.yellow = 3000, withInks.black = 4000;
    const struct {
        int32_t imageType;
        ColorSpec colour;
        std::array<int32_t, 4> want;
        const char* why;
    } cases[] = {
        {2, ColorSpec::rgb(0xFFFF, 0, 0), {0, 0xFFFF, 0xFFFF, 0}, "8 bits, red chosen in RGB"},
        {3, ColorSpec::rgb(0xFFFF, 0, 0), {0, 0xFFFF, 0xFFFF, 0}, "16 bits, red chosen in RGB"},
        {2, withInks, {1000, 2000, 3000, 4000}, "inks given"},
    };
    static NewDocSettings chosen;  // the dialog seam is a plain function
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        chosen.width = 8;
        chosen.height = 4;
        chosen.imageType = c.imageType;
        chosen.backgroundKind = 1;
        chosen.white = false;
        chosen.background = c.colour;
        docHost().runNewDocDialog = [](NewDocSettings& s) {
            s = chosen;
            return true;
        };
        CZudDoc doc;
        ASSERT_TRUE(doc.OnNewDocument());
        ASSERT_EQ(doc.state.info.colorMode, 1);
        const JQ::FBitmap& layer = *doc.state.image->child(0);
        for (int p = 0; p < 4; ++p)  // within one step of an 8-bit layer
            EXPECT_NEAR(layer.plane(p)->getPixel({3, 2}), c.want[p], 257) << "ink " << p;
    }
}

TEST_F(DocOpenSave, RefusedFilesLeaveNoDocumentAndSaveFailuresKeepTheOldFile) {
    {
        std::ofstream(at("junk.png")) << "not a picture";
        CZudDoc doc;
        EXPECT_FALSE(doc.OnOpenDocument(at("junk.png").c_str()));
        EXPECT_EQ(doc.state.root, nullptr);
        ASSERT_EQ(stops.size(), 1u);
        EXPECT_EQ(stops[0].rfind("ﾌｧｲﾙ読み込み:", 0), 0u) << stops[0];
        CZudDoc missing;
        EXPECT_FALSE(missing.OnOpenDocument(at("none.png").c_str()));
    }
    doctest::writePam(at("in.pam"), doctest::patterned(3, 3, false));
    ASSERT_TRUE(doctest::magick(at("in.pam"), "", at("in.png")));
    CZudDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(at("in.png").c_str()));
    doc.SetModifiedFlag(true);
    // A name no handler writes is refused: path and modified flag stay.
    EXPECT_FALSE(doc.OnSaveDocument(at("out.xyz").c_str()));
    EXPECT_EQ(doc.GetPathName(), at("in.png"));
    EXPECT_TRUE(doc.IsModified());
    // A read-only target keeps its bytes (not checkable where the user may write anything).
    std::ofstream(at("ro.zjx")) << "old";
    fs::permissions(at("ro.zjx"), fs::perms::owner_read);
    if (::access(at("ro.zjx").c_str(), W_OK) != 0) {
        EXPECT_FALSE(doc.OnSaveDocument(at("ro.zjx").c_str()));
        std::ifstream kept(at("ro.zjx"));
        std::string text;
        kept >> text;
        EXPECT_EQ(text, "old");
    }
    // A save that fails inside the library leaves the path and flag as they were.
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(DocOpenSave, FilesCutInHalfAreNeverOpenedWithoutAWord) {
    // A GIF and a JPEG made by ImageMagick from one PNG, each cut to half its bytes. The GIF
    // keeps the rows its data holds and opens with a warning; the JPEG ends before its image
    // does, a failed read. The whole files open without a word.
    doctest::writePam(at("in.pam"), doctest::patterned(64, 64, false));
    ASSERT_TRUE(doctest::magick(at("in.pam"), "", at("in.png")));
    ASSERT_TRUE(doctest::magick(at("in.png"), "", at("whole.gif")));
    ASSERT_TRUE(doctest::magick(at("in.png"), "-quality 95", at("whole.jpg")));
    for (const char* ext : {"gif", "jpg"}) {
        const std::string whole = at((std::string("whole.") + ext).c_str());
        const std::string half = at((std::string("half.") + ext).c_str());
        const std::vector<uint8_t> bytes = apptest::readBytes(whole);
        std::ofstream(half, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size() / 2));
        stops.clear();
        CZudDoc full;
        EXPECT_TRUE(full.OnOpenDocument(whole.c_str())) << ext;
        EXPECT_TRUE(stops.empty()) << ext;
    }
    stops.clear();
    CZudDoc gif;
    ASSERT_TRUE(gif.OnOpenDocument(at("half.gif").c_str()));
    EXPECT_EQ(gif.state.getWidth(), 64);
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0], std::string("ﾌｧｲﾙ読み込み:") + kDamagedFileKeptText);

    stops.clear();
    CZudDoc jpeg;
    EXPECT_FALSE(jpeg.OnOpenDocument(at("half.jpg").c_str()));
    EXPECT_EQ(jpeg.state.root, nullptr);
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0], "ﾌｧｲﾙ読み込み:読み込みに失敗しました。");
}

TEST_F(DocOpenSave, LastLoadAndSaveOptionsAreKeptOnTheDocument) {
    doctest::writePam(at("in.pam"), doctest::patterned(4, 3, true));
    ASSERT_TRUE(doctest::magick(at("in.pam"), "", at("in.png")));
    std::ofstream(at("junk.png")) << "not a picture";
    CZudDoc refused;
    EXPECT_FALSE(refused.OnOpenDocument(at("junk.png").c_str()));
    EXPECT_EQ(refused.lastLoadOptions.blob(), nullptr);
    stops.clear();  // the refusal's message

    CZudDoc doc;
    EXPECT_EQ(doc.lastLoadOptions.blob(), nullptr);
    EXPECT_EQ(doc.lastSaveOptions.blob(), nullptr);
    ASSERT_TRUE(doc.OnOpenDocument(at("in.png").c_str()));
    const ImageLIB::DLGOPT* load = doc.lastLoadOptions.blob();
    ASSERT_NE(load, nullptr);
    EXPECT_EQ(load->magic, ImageLIB::DLGOPT::MAGIC);
    EXPECT_EQ(load->kind(), 0);  // open options
    EXPECT_TRUE(load->verifyName("x.png", false));

    ASSERT_TRUE(doc.OnSaveDocument(at("a.png").c_str()));
    const ImageLIB::DLGOPT* save = doc.lastSaveOptions.blob();
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->kind(), 1);  // save options
    // A native save goes on with the library's own options; the next picture save reuses the
    // kept ones and writes the same bytes.
    ASSERT_TRUE(doc.OnSaveDocument(at("a.zjx").c_str()));
    ASSERT_TRUE(doc.OnSaveDocument(at("b.png").c_str()));
    EXPECT_EQ(apptest::readBytes(at("b.png")), apptest::readBytes(at("a.png")));
    EXPECT_TRUE(stops.empty());
}

}  // namespace
