// The image loading helpers: the dialog record's rules, files loaded into layer trees (native
// files with all their layers), the composite as one RGB layer and icons at 32 x 32.
#include <gtest/gtest.h>

#include <string>

#include "app/env/program_folder.h"
#include "app/tree/tree_builders.h"
#include "doc_host_test_support.h"
#include "doc_magick.h"
#include "document/bmp_file_load_io.h"
#include "document/doc_host.h"
#include "document/zud_doc.h"
#include "engine/bitmap/values/pix_vec.h"
#include "engine/tree/root/fbitmap_root.h"
#include "tests/app/app_test_support.h"

namespace {

// Exercises three ways of turning a file into layers: the dialog record's load, loadImageAsRgb and
// loadIconImage. The first test sets the record's fields and opens no file; the others write files
// into the test folder, load them and check names, layer counts and pixels. Files that cannot be
// loaded give null, and the messages gathered in stops show whether the user was told. Tests that
// need ImageMagick skip themselves without it.
class LoadHelpers : public doctest::StopCollectingTest {};

TEST_F(LoadHelpers, DialogRecordRules) {
    CBmpFileLoadIo loader;
    EXPECT_EQ(loader.title(), "開く");
    EXPECT_EQ(loader.folder(), getProgramFolder().string());
    EXPECT_EQ(loader.flags(), 1);
    // 0 and -4 are refused and the default 1 stays, while 256 below is taken.
    loader.setFlags(0);
    loader.setFlags(-4);
    EXPECT_EQ(loader.flags(), 1);
    loader.setFlags(256);
    EXPECT_EQ(loader.flags(), 256);

    // Lengths 1 to 255 are kept; 0 and 256 bring back the default title.
    struct {
        size_t length;
        bool kept;
    } titles[] = {{0, false}, {1, true}, {255, true}, {256, false}};
    for (auto t : titles) {
        loader.setTitle(std::string(t.length, 'x'));
        EXPECT_EQ(loader.title(), t.kept ? std::string(t.length, 'x') : "開く") << t.length;
        // Puts another title in place between rounds, so the 256 row shows that a refused title
        // restores the default instead of leaving the previous one.
        loader.setTitle("ﾚｲﾔ読み込み");
    }

    loader.setInitialPath("/pictures/2024/cat.png");
    EXPECT_EQ(loader.folder(), "/pictures/2024");
    EXPECT_EQ(loader.fileName(), "cat.png");
    // The slash counts: 1 + 258 = 259 bytes, the longest path kept.
    const std::string longest = "/" + std::string(258, 'a');  // 259 bytes: kept
    loader.setInitialPath(longest);
    EXPECT_EQ(loader.fileName(), std::string(258, 'a'));
    // One byte more drops the whole path: the name empties and the folder falls back, so nothing
    // of the earlier path remains.
    loader.setInitialPath("/" + std::string(259, 'a'));  // 260 bytes: the program's folder
    EXPECT_EQ(loader.folder(), getProgramFolder().string());
    EXPECT_EQ(loader.fileName(), "");
    EXPECT_EQ(loader.fileAt(0), "");  // nothing chosen yet
}

TEST_F(LoadHelpers, FilesBecomeLayerTreesNamedAfterTheFile) {
    if (!doctest::haveMagick()) GTEST_SKIP() << "ImageMagick is not installed";
    doctest::writePam(at("in.pam"), doctest::patterned(6, 4, true));
    ASSERT_TRUE(doctest::magick(at("in.pam"), "", at("holiday.png")));
    CBmpFileLoadIo loader;
    std::unique_ptr<JQ::FBitmap> tree = loader.load(at("holiday.png"), true);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(classifyTree(*tree), kLayoutDocument);
    EXPECT_STREQ(dataGroupOf(*tree)->child(0)->name.c_str(), "holiday");

    // A native file comes with every layer it holds.
    std::unique_ptr<JQ::FBitmapRoot> doc = apptest::noiseDocument(6, 4, 8);
    // Added to the layer the document already has, which makes the two counted after loading.
    dataGroupOf(*doc)->appendChild(createRgbLayer(6, 4, true, false, 8).release(), false);
    {
        // The writer takes over the tree and is destroyed at the end of this scope, so the layers
        // checked below come from the file.
        CZudDoc writer;
        writer.state.attachRoot(std::move(doc));
        ASSERT_TRUE(writer.OnSaveDocument(at("two.zjx")));
    }
    std::unique_ptr<JQ::FBitmap> native = loader.load(at("two.zjx"), true);
    ASSERT_NE(native, nullptr);
    EXPECT_EQ(dataGroupOf(*native)->childCount(), 2);
    // The bottom layer of a native file is named after the file too, without its extension.
    EXPECT_STREQ(dataGroupOf(*native)->child(0)->name.c_str(), "two");

    // Unreadable files: null, with the library's text only when asked for.
    std::ofstream(at("bad.png")) << "no picture";
    // The same bad file is loaded twice: with false nothing is reported, with true exactly one
    // message arrives.
    EXPECT_EQ(loader.load(at("bad.png"), false), nullptr);
    EXPECT_TRUE(stops.empty());
    EXPECT_EQ(loader.load(at("bad.png"), true), nullptr);
    ASSERT_EQ(stops.size(), 1u);
    // rfind with position 0 tests for a prefix, so the library's own wording after it is free to
    // differ.
    EXPECT_EQ(stops[0].rfind("ﾌｧｲﾙ読み込み:", 0), 0u);
}

TEST_F(LoadHelpers, LayeredFileAsOneRgbLayerOfItsComposite) {
    // The document is 16-bit, while the composite is expected back at 8 bits.
    std::unique_ptr<JQ::FBitmapRoot> doc = createStandardTree(5, 3, false, 16, false);
    JQ::PixVec blue;
    blue.add(0);
    blue.add(0);
    blue.add(0xFFFF);
    dataGroupOf(*doc)->child(0)->fill(blue, 0);
    // A red layer over the left two columns only.
    std::unique_ptr<JQ::FBitmap> top = createRgbLayer(5, 3, true, false, 16);
    JQ::PixVec red;
    red.add(0xFFFF);
    red.add(0);
    red.add(0);
    top->fill(red, 0);
    // The red layer is made opaque at x 0 and 1 alone, so the composite is red there and blue from
    // x 2 on.
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 2; ++x) top->opequePlane->setPixel({x, y}, 0xFFFF, false);
    dataGroupOf(*doc)->appendChild(top.release(), false);
    {
        CZudDoc writer;
        writer.state.attachRoot(std::move(doc));
        ASSERT_TRUE(writer.OnSaveDocument(at("layered.zjx")));
    }
    std::unique_ptr<JQ::FBitmap> layer = loadImageAsRgb(at("layered.zjx"));
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->kind(), JQ::kindRGB);
    EXPECT_EQ(treeBitDepth(*layer), 8);
    EXPECT_EQ(layer->width, 5);
    ASSERT_NE(layer->opequePlane, nullptr);
    // Shifting by 8 compares the top byte of the 16-bit sample. Pixel (0, 1) must be red and (4,
    // 1) blue.
    EXPECT_EQ(layer->plane(0)->getPixel({0, 1}) >> 8, 0xFF);
    EXPECT_EQ(layer->plane(2)->getPixel({0, 1}) >> 8, 0);
    EXPECT_EQ(layer->plane(0)->getPixel({4, 1}) >> 8, 0);
    EXPECT_EQ(layer->plane(2)->getPixel({4, 1}) >> 8, 0xFF);
    EXPECT_EQ(layer->opequePlane->getPixel({4, 1}) >> 8, 0xFF);
    EXPECT_EQ(loadImageAsRgb(at("missing.png")), nullptr);
}

TEST_F(LoadHelpers, IconsOfAnySizeArriveAtThirtyTwoSquare) {
    if (!doctest::haveMagick()) GTEST_SKIP() << "ImageMagick is not installed";
    // One size is larger than the icon and not square, the other smaller, so both shrinking and
    // enlarging are covered.
    for (const char* size : {"64x48", "16x16"}) {
        const std::string png = at("icon.png");
        const std::string make =
            "/usr/bin/convert -size " + std::string(size) + " xc:red '" + png + "'";
        ASSERT_EQ(std::system(make.c_str()), 0);
        std::unique_ptr<JQ::FBitmap> icon = loadIconImage(png);
        ASSERT_NE(icon, nullptr) << size;
        JQ::FBitmap& layer = *dataGroupOf(*icon)->child(0);
        EXPECT_EQ(layer.width, 32) << size;
        EXPECT_EQ(layer.height, 32) << size;
        EXPECT_EQ(treeBitDepth(layer), 8);
        // The far corner of the 32 x 32 result must carry the full red sample as well.
        EXPECT_EQ(layer.plane(0)->getPixel({31, 31}) >> 8, 0xFF) << size;
    }
    std::ofstream(at("bad.ico")) << "no icon";
    EXPECT_EQ(loadIconImage(at("bad.ico")), nullptr);
    // Stops the test here if no message came, since back() on an empty vector is undefined.
    ASSERT_FALSE(stops.empty());
    EXPECT_EQ(stops.back().rfind("アイコンの読み込み:", 0), 0u);
}

}  // namespace
