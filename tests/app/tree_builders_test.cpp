// The layer-tree builders: the document layout, layers with their named colour planes and
// companions, the new-document and Zarvo trees, the depth rule and the Zarvo exports as they
// come back through the flat reader.
#include <gtest/gtest.h>

#include <string>

#include "app/native/flat_archive.h"
#include "app/native/zjx_io.h"
#include "app/tree/tree_builders.h"
#include "app_test_support.h"
#include "engine/bitmap/values/fcolor_list.h"
#include "engine/bitmap/values/pix_vec.h"
#include "engine/display/wdc/wdc.h"
#include "engine/tree/multi/fbitmap_filter_pix_blk.h"
#include "engine/tree/root/fbitmap_group.h"
#include "engine/tree/root/fbitmap_root.h"
#include "imgcore/core/dlgopt.h"
#include "platform/surface/qimage_surface.h"

#include <QImage>

namespace {

// Returns a std::string so that comparing with a literal compares characters, not addresses.
std::string nameOf(const JQ::FBitmap& node) {
    return node.name.c_str();
}

// Every sample of a plane has the value.
bool planeIsUniform(JQ::FBitmap* plane, uint16_t value) {
    // A missing plane answers false, so a test that expects a companion fails here instead of
    // dereferencing null.
    if (!plane) return false;
    // Looks at every seventh row and column from 0: a 9 x 5 plane is judged by (0, 0) and (7, 0).
    // A plane without pixels counts as uniform.
    for (int32_t y = 0; y < plane->height; y += 7)
        for (int32_t x = 0; x < plane->width; x += 7)
            if (plane->getPixel({x, y}) != value) return false;
    return true;
}

TEST(TreeBuilders, RootTreeHasDataAndSystemWithTheHiddenSelect) {
    ensureEngineServices();
    std::unique_ptr<JQ::FBitmapRoot> root = createRootTree(70, 30);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->kind(), JQ::kindRoot);
    ASSERT_EQ(root->childCount(), 2);
    JQ::FBitmap& data = *root->child(0);
    JQ::FBitmap& system = *root->child(1);
    EXPECT_EQ(nameOf(data), "Data");
    EXPECT_EQ(nameOf(system), "System");
    EXPECT_EQ(data.childCount(), 0);
    ASSERT_EQ(system.childCount(), 1);
    EXPECT_EQ(nameOf(*system.child(0)), "Select");
    // The node itself is hidden while its parent System stays visible.
    EXPECT_FALSE(system.child(0)->visible);
    EXPECT_TRUE(system.visible);
    for (JQ::FBitmap* node :
         {static_cast<JQ::FBitmap*>(root.get()), &data, &system, system.child(0)}) {
        EXPECT_EQ(node->width, 70);
        EXPECT_EQ(node->height, 30);
        EXPECT_EQ(node->tag, 1);  // depth byte
    }
    EXPECT_EQ(classifyTree(*root), kLayoutDocument);
    EXPECT_EQ(treeBitDepth(*root), -1);  // no pixel layer yet
}

// One row of the layer table: the colour model, the bits per sample, and which companion planes
// are asked for.
struct LayerCase {
    bool cmyk;
    int32_t bits;
    bool opacity;
    bool mask;
};

TEST(TreeBuilders, LayersCarryNamedPlanesAndTheirCompanions) {
    ensureEngineServices();
    // Both colour models appear at both depths, and each of the four pairings of opacity plane and
    // mask appears once.
    const LayerCase cases[] = {{false, 8, false, false},
                               {false, 16, true, false},
                               {true, 8, false, true},
                               {true, 16, true, true}};
    // Channel colours: RGB red, green, blue; CMYK cyan, magenta, yellow, black, each full.
    for (const LayerCase& c : cases) {
        // Names the row in a failure message, since all rows run through the same expectations.
        SCOPED_TRACE(testing::Message() << "cmyk " << c.cmyk << " bits " << c.bits);
        std::unique_ptr<JQ::FBitmap> layer = c.cmyk
                                                 ? createCmykLayer(9, 5, c.opacity, c.mask, c.bits)
                                                 : createRgbLayer(9, 5, c.opacity, c.mask, c.bits);
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->kind(), c.cmyk ? JQ::kindCMYK : JQ::kindRGB);
        EXPECT_EQ(layer->channelColors.flag, c.cmyk ? 1 : 0);
        ASSERT_EQ(layer->planeCount(), c.cmyk ? 4 : 3);
        // Plane i carries the full value in component i and 0 in the others: for an RGB layer,
        // plane 1 has red 0, green 0xFFFF and blue 0.
        for (int32_t i = 0; i < layer->planeCount(); ++i) {
            JQ::FBitmap* plane = layer->plane(i);
            ASSERT_NE(plane, nullptr);
            EXPECT_EQ(plane->kind(), c.bits == 16 ? JQ::kind16Bit : JQ::kind8Bit);
            const JQ::FColorValue& v = plane->colorValue;
            if (c.cmyk) {
                const uint16_t inks[4] = {v.cmyk.cyan, v.cmyk.magenta, v.cmyk.yellow, v.cmyk.black};
                for (int32_t k = 0; k < 4; ++k) EXPECT_EQ(inks[k], k == i ? 0xFFFF : 0) << i;
            } else {
                const uint16_t rgb[3] = {v.rgb.red, v.rgb.green, v.rgb.blue};
                for (int32_t k = 0; k < 3; ++k) EXPECT_EQ(rgb[k], k == i ? 0xFFFF : 0) << i;
            }
        }
        EXPECT_EQ(treeBitDepth(*layer), c.bits);
        EXPECT_EQ(treeColorKind(*layer), c.cmyk ? 3 : 2);
        // The companion must exist exactly when it was asked for, so an unrequested one fails as
        // well.
        EXPECT_EQ(layer->opequePlane != nullptr, c.opacity);
        // The first half of the condition skips the pixel check when no plane was asked for, as
        // planeIsUniform answers false for null.
        EXPECT_TRUE(!c.opacity || planeIsUniform(layer->opequePlane, 0));  // starts transparent
        EXPECT_EQ(layer->mask != nullptr, c.mask);
        EXPECT_TRUE(!c.mask || planeIsUniform(layer->mask, 0xFFFF));  // shows everything
    }
    // Depths of 12 and 1 bits are refused with a null result, so a caller has to test the pointer
    // before using the layer.
    EXPECT_EQ(createRgbLayer(4, 4, false, false, 12), nullptr);
    EXPECT_EQ(createCmykLayer(4, 4, false, false, 1), nullptr);
}

TEST(TreeBuilders, StandardTreeHasOneUnnamedLayerTransparentOrNot) {
    ensureEngineServices();
    for (bool transparent : {false, true}) {
        // The arguments after the size are transparency, bits per sample and CMYK. Only
        // transparency changes between the two rounds, so it alone accounts for the opacity plane
        // being there or not.
        std::unique_ptr<JQ::FBitmapRoot> tree = createStandardTree(12, 8, transparent, 16, false);
        ASSERT_NE(tree, nullptr);
        // Asserted rather than expected because child(0) is dereferenced next.
        ASSERT_EQ(dataGroupOf(*tree)->childCount(), 1);
        JQ::FBitmap& layer = *dataGroupOf(*tree)->child(0);
        EXPECT_EQ(nameOf(layer), "");
        EXPECT_EQ(layer.mask, nullptr);
        EXPECT_EQ(layer.opequePlane != nullptr, transparent);
        if (transparent) {
            EXPECT_TRUE(planeIsUniform(layer.opequePlane, 0));
        }
        EXPECT_EQ(treeBitDepth(*tree), 16);
    }
    std::unique_ptr<JQ::FBitmapRoot> cmyk = createStandardTree(4, 4, false, 8, true);
    ASSERT_NE(cmyk, nullptr);
    EXPECT_EQ(dataGroupOf(*cmyk)->child(0)->kind(), JQ::kindCMYK);
}

TEST(TreeBuilders, ZarvoLayoutHasSixTransparentLayersTwoWithFullMasks) {
    ensureEngineServices();
    std::unique_ptr<JQ::FBitmapRoot> tree = createZarvoLayout(640, 480);
    ASSERT_NE(tree, nullptr);
    // Bottom to top in child order and compared byte for byte, so the half-width katakana must not
    // be turned into full-width.
    const char* names[6] = {"背景", "写真", "ﾌﾚｰﾑ", "ﾍﾟﾝ", "文字1", "文字2"};
    JQ::FBitmap& data = *dataGroupOf(*tree);
    ASSERT_EQ(data.childCount(), 6);
    for (int32_t i = 0; i < 6; ++i) {
        JQ::FBitmap& layer = *data.child(i);
        EXPECT_EQ(nameOf(layer), names[i]);
        EXPECT_EQ(layer.kind(), JQ::kindRGB);
        EXPECT_EQ(treeBitDepth(layer), 8);
        EXPECT_TRUE(planeIsUniform(layer.opequePlane, 0)) << i;
        // Only children 0 and 1 have a mask; for the other four it must be null.
        EXPECT_EQ(layer.mask != nullptr, i < 2) << i;
        EXPECT_TRUE(i >= 2 || planeIsUniform(layer.mask, 0xFFFF)) << i;
    }
}

TEST(TreeBuilders, FirstPixelLayerDecidesTheDepth) {
    ensureEngineServices();
    std::unique_ptr<JQ::FBitmapRoot> tree = createRootTree(4, 4);
    JQ::FBitmap& data = *dataGroupOf(*tree);
    // The children are an empty folder, a 16-bit layer and an 8-bit layer, in that order. The
    // search has to pass the folder and stop at the first layer, which gives 16.
    auto folder = createGroup(4, 4);  // an empty folder first answers nothing
    // appendChild takes a bare pointer, and release() ends the unique_ptr's ownership so that it
    // will not delete a node now in the tree.
    data.appendChild(folder.release(), false);
    data.appendChild(createRgbLayer(4, 4, false, false, 16).release(), false);
    data.appendChild(createRgbLayer(4, 4, false, false, 8).release(), false);
    EXPECT_EQ(treeBitDepth(*tree), 16);
    // Stands outside the tree and is asked directly; without a plane 0 it has no depth to report.
    JQ::FBitmapFilterPixBlk adjustment(4, 4, 1);
    EXPECT_EQ(treeBitDepth(adjustment), -1);  // no plane 0
    EXPECT_EQ(JQ::PlaneFormat::colorKind(2), 4);
    // A null layer is answered with 0; the calls that succeed below answer 1.
    EXPECT_EQ(renewOpacityPlane(nullptr, 0), 0);
    // Index 1 because the folder holds index 0. Neither layer was created with companions, so the
    // renew calls have to make them, and each new plane takes its layer's depth: 16 bits for child
    // 1, 8 bits for child 2.
    JQ::FBitmap& deep = *data.child(1);
    EXPECT_EQ(renewMask(&deep, 0x1234), 1);
    EXPECT_EQ(deep.mask->kind(), JQ::kind16Bit);
    EXPECT_TRUE(planeIsUniform(deep.mask, 0x1234));
    EXPECT_EQ(renewOpacityPlane(data.child(2), 0x8080), 1);
    EXPECT_EQ(data.child(2)->opequePlane->kind(), JQ::kind8Bit);
}

TEST(TreeBuilders, CopyTreeKeepsAttributesPixelsAndCompanions) {
    ensureEngineServices();
    std::unique_ptr<JQ::FBitmapRoot> tree = apptest::noiseDocument(10, 6, 16, true);
    JQ::FBitmap& layer = apptest::firstLayer(*tree);
    // Attributes are changed before the copy is made, so each expectation on the twin needs the
    // value to have been carried over.
    layer.setName(JQ::String("noise"));
    layer.setOpacity(0x8000);
    layer.setComposeMode(6);
    layer.newMask(0x4000, 16);
    std::unique_ptr<JQ::FBitmap> copy = copyTree(*tree);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(classifyTree(*copy), kLayoutDocument);
    // Looked up in the copy in the same way as in the source, so the two references name matching
    // layers of separate trees.
    JQ::FBitmap& twin = apptest::firstLayer(*copy);
    EXPECT_EQ(nameOf(twin), "noise");
    EXPECT_EQ(twin.opacity, 0x8000);
    EXPECT_EQ(twin.composeMode, 6);
    ASSERT_NE(twin.mask, nullptr);
    EXPECT_EQ(twin.mask->getPixel({3, 3}), 0x4000);
    ASSERT_NE(twin.opequePlane, nullptr);
    // All 60 positions are compared in the opacity plane and in the three colour planes; the mask
    // was checked at one point only.
    for (int32_t y = 0; y < 6; ++y)
        for (int32_t x = 0; x < 10; ++x) {
            EXPECT_EQ(twin.opequePlane->getPixel({x, y}), layer.opequePlane->getPixel({x, y}));
            for (int32_t c = 0; c < 3; ++c)
                EXPECT_EQ(twin.plane(c)->getPixel({x, y}), layer.plane(c)->getPixel({x, y}));
        }
}

// Adds a save and reload through a file in the test's temporary folder, so the exports are judged
// by what the flat reader makes of them and not by their bytes.
class ZarvoExports : public apptest::TempFolderTest {
  protected:
    // Saves the record through the native handler in a mode, then reads it back flat.
    bool saveAndReload(FBitmapFileIO& out, int32_t mode, FBitmapFileIO& in) {
        ZJXxIO io;
        // The options are a DLGINFO laid over these zeroed bytes, with 16 to spare behind the size
        // given to defSaveInfo. The vector must outlive info, which points into it.
        std::vector<uint8_t> record(kZjxSaveOptionSize + 16, 0);
        auto* info = reinterpret_cast<iIMGIO::DLGINFO*>(record.data());
        io.defSaveInfo(kZjxSaveOptionSize, info, 0);
        // Set after defSaveInfo, so that filling in the defaults cannot replace the chosen mode.
        setZjxSaveMode(*info, mode);
        const std::filesystem::path path = folder / "z.zjx";
        io.saveFile(path.c_str(), &out, info, 0);
        // Only the reader's answer is returned; the callers judge the save by the reloaded tree.
        return readFlatFile(path, in, false);
    }
};

TEST_F(ZarvoExports, DesignCarriesTheFirstSixLayersAndReopensAsTheLayout) {
    std::unique_ptr<JQ::FBitmapRoot> tree = createRootTree(640, 480);
    JQ::FBitmap& data = *dataGroupOf(*tree);
    // Seven opaque layers of grey levels: the seventh is not written.
    for (int32_t i = 0; i < 7; ++i) {
        std::unique_ptr<JQ::FBitmap> layer = createRgbLayer(640, 480, false, false, 8);
        JQ::PixVec grey;
        // Three equal components make a grey, and each layer has its own level, 0x1000 to 0x7000,
        // so a layer out of order shows in its pixel.
        grey.append(3, static_cast<uint16_t>((i + 1) * 0x1000));
        layer->fill(grey, 0);
        data.appendChild(layer.release(), false);
    }
    FBitmapFileIO out;
    // Only the bare pointer is handed over, so tree has to stay alive until the save is done.
    out.tree = tree.get();
    FBitmapFileIO in;
    ASSERT_TRUE(saveAndReload(out, kZjxSaveZarvoDesign, in));
    EXPECT_EQ(in.info.sourceKind, kSourceFlatZarvo);
    ASSERT_NE(in.tree, nullptr);
    JQ::FBitmap& back = *dataGroupOf(*in.tree);
    ASSERT_EQ(back.childCount(), 6);
    for (int32_t i = 0; i < 6; ++i) {
        JQ::FBitmap& layer = *back.child(i);
        // Only the high bytes are compared because the layers hold 8 bits per sample: for i = 2
        // both sides give 0x30.
        EXPECT_EQ(layer.plane(0)->getPixel({100, 100}) >> 8, ((i + 1) * 0x1000) >> 8) << i;
        // The source layers had no opacity plane; they come back with one that is full at this
        // point.
        EXPECT_EQ(layer.opequePlane->getPixel({100, 100}), 0xFFFF) << i;
    }
    // No source layer had a mask, so this one comes with the reopened layout, whose first layer
    // carries a mask.
    EXPECT_NE(back.child(0)->mask, nullptr);
}

TEST_F(ZarvoExports, FrameIsTheCompositeInOneLayer) {
    std::unique_ptr<JQ::FBitmapRoot> tree = createRootTree(640, 480);
    std::unique_ptr<JQ::FBitmap> layer = createRgbLayer(640, 480, true, false, 8);
    JQ::PixVec red;
    red.add(0xFFFF);
    red.add(0);
    red.add(0);
    layer->fill(red, 0);
    // The opacity plane starts fully transparent, so this makes (5, 5) the only visible pixel
    // although the whole layer is filled with red.
    layer->opequePlane->setPixel({5, 5}, 0xFFFF, false);
    dataGroupOf(*tree)->appendChild(layer.release(), false);
    FBitmapFileIO out;
    out.tree = tree.get();
    FBitmapFileIO in;
    ASSERT_TRUE(saveAndReload(out, kZjxSaveZarvoFrame, in));
    EXPECT_EQ(in.info.sourceKind, kSourceInitial);  // a single bitmap, not a root
    JQ::FBitmap& back = *dataGroupOf(*in.tree)->child(0);
    EXPECT_EQ(back.width, 640);
    EXPECT_EQ(back.opequePlane->getPixel({5, 5}), 0xFFFF);
    EXPECT_EQ(back.plane(0)->getPixel({5, 5}), 0xFFFF);
    EXPECT_EQ(back.plane(1)->getPixel({5, 5}), 0);
    // The neighbour is still transparent after the round trip: the composite keeps opacity and is
    // not flattened onto a background.
    EXPECT_EQ(back.opequePlane->getPixel({6, 5}), 0);
}

}  // namespace

namespace {

TEST(RenderTreeToDC, DrawsTheRectangleFlattenedOverWhite) {
    ensureEngineServices();
    std::unique_ptr<JQ::FBitmapRoot> tree = createRootTree(10, 8);
    std::unique_ptr<JQ::FBitmap> layer = createRgbLayer(10, 8, true, false, 8);
    JQ::PixVec red;
    red.add(0xFFFF);
    red.add(0);
    red.add(0);
    layer->fill(red, 0);
    for (int32_t y = 0; y < 8; ++y)  // opaque in columns 0 to 4 only
        for (int32_t x = 0; x < 5; ++x) layer->opequePlane->setPixel({x, y}, 0xFFFF, false);
    dataGroupOf(*tree)->appendChild(layer.release(), false);
    QImage image(6, 4, QImage::Format_RGB32);
    // Black is neither of the two expected colours, so a pixel that was never drawn fails the
    // comparison below.
    image.fill(Qt::black);
    // Drawing through the surface and its device context ends up in image, which is read directly
    // afterwards.
    JQ::QImageSurface surface(image);
    JQ::WDC dc(surface);
    BoundRect rect;
    rect.left = 2;
    rect.top = 3;
    rect.right = 7;  // inclusive: 6 x 4
    rect.bottom = 6;
    rect.flags = BoundRect::kValid;
    // A null tree is refused with false.
    EXPECT_FALSE(renderTreeToDC(dc, nullptr, rect, false));
    EXPECT_TRUE(renderTreeToDC(dc, tree.get(), rect, false));
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 6; ++x) {
            // Image column 0 shows tree column 2, the rectangle's left side. Columns 0 to 2 are
            // therefore red, and from column 3, where 3 + 2 = 5, the transparent part shows white.
            const QRgb want = x + 2 < 5 ? qRgb(255, 0, 0) : qRgb(255, 255, 255);
            EXPECT_EQ(image.pixel(x, y), want) << x << "," << y;
        }
    EXPECT_EQ(tree->offset.x, 0);  // the tree's offset is put back
    EXPECT_EQ(tree->offset.y, 0);
}

}  // namespace
