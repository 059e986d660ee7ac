// The native format handler and the flat archives: save modes, reading back by layout, the
// description and preview the library asks for, and the failures it raises.
#include <gtest/gtest.h>

#include <cstring>

#include "app/native/flat_archive.h"
#include "app/native/native_file.h"
#include "app/native/zjx_io.h"
#include "app_test_support.h"
#include "engine/bitmap/runtime/file_archive.h"
#include "engine/bitmap/runtime/warc.h"
#include "engine/storage/archive/layer_archive.h"
#include "engine/storage/zjx/zjx_stream.h"
#include "imgcore/core/dibmp.h"
#include "imgcore/core/image_lib.h"

namespace {

using apptest::firstLayer;
using apptest::noiseDocument;
namespace fs = std::filesystem;

// A save option record as the library keeps it: header, two zero bytes, the mode.
struct SaveRecord {
    // The bytes are viewed through a DLGINFO pointer, so they need its alignment. Sixteen bytes
    // hold the save record in full and leave room to spare for the ten-byte load record.
    alignas(4) uint8_t bytes[16] = {};
    iIMGIO::DLGINFO* info() { return reinterpret_cast<iIMGIO::DLGINFO*>(bytes); }
};

// The defaults go in first because defSaveInfo fills the mode too and would wipe one set earlier.
// Returning by value is fine: info() works out its pointer from the record it is called on, so a
// copy never points at another record's bytes.
SaveRecord saveRecordOfMode(ZJXxIO& io, int32_t mode) {
    SaveRecord r;
    io.defSaveInfo(16, r.info(), 0);
    setZjxSaveMode(*r.info(), mode);
    return r;
}

// Turns a raised library error into its code, with 0 for a call that returned normally. An
// exception of another type passes through and fails the test.
int raisedCode(const std::function<void()>& f) {
    try {
        f();
    } catch (const ImageLIB::Err& e) {
        return e.xerr();
    }
    return 0;
}

// Writes a plain stream of the tree with the engine's writer, as other programs' files are.
void writePlainStream(const fs::path& path, JQ::FBitmap& tree, const uint8_t* block,
                      int32_t length) {
    // With a null block and length 0 the stream holds the tree alone, so a reader has to get sizes
    // from the tree itself.
    JQ::FileArchive file;
    ASSERT_TRUE(file.open(path, JQ::FileArchive::Mode::store));
    JQ::WARC arc(file);
    JQ::writeZJX(tree, arc, nullptr, block, length, JQ::zjxChunkSettings, 2, 14);
    file.close();
}

class ZjxIoTest : public apptest::TempFolderTest {};

TEST_F(ZjxIoTest, DescriptorsAndOptionRecords) {
    ZJXxIO io;
    EXPECT_STREQ(io.loadType()[0].name, "ZJX");
    EXPECT_STREQ(io.saveType()[0].ext, "zjx");
    EXPECT_EQ(io.loadType()[0].optSize, 10);
    EXPECT_EQ(io.saveType()[0].optSize, 16);
    // A null name ends the list of types.
    EXPECT_EQ(io.loadType()[1].name, nullptr);
    iIMGIO::DLGUI* panels[4] = {};
    EXPECT_EQ(io.loadOpt(panels, 0), 10);
    EXPECT_EQ(io.saveOpt(panels, 0), 16);
    EXPECT_EQ(panels[2], nullptr);  // no panel factory installed
    SaveRecord save;
    // The filler shows which bytes defSaveInfo leaves alone: 4 and 5 keep 0xEE, while the others
    // are written, zeros included. Without it an unwritten byte would pass for a written zero.
    std::memset(save.bytes, 0xEE, sizeof save.bytes);
    io.defSaveInfo(16, save.info(), 0);
    // Numbers stand low byte first: 16, 0 is the size 16, and 0x00, 0x82 is 0x8200. The last four
    // bytes are the mode, 0 by default.
    const uint8_t expectedSave[16] = {16, 0, 0x00, 0x82, 0xEE, 0xEE, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(save.bytes, expectedSave, 16), 0);
    SaveRecord load;
    io.defLoadInfo(10, load.info(), 0);
    EXPECT_EQ(load.info()->size, 10);
    EXPECT_EQ(load.info()->flags, 0x4100);
    EXPECT_EQ(io.defSaveInfo(16, nullptr, 0), nullptr);
}

// The save panel goes to the save dialog's options slot, below the file list: the dialog has no
// place for slots 0 and 1, and a panel there was drawn over the folder list's corner.
TEST_F(ZjxIoTest, SavePanelTakesTheOptionsSlot) {
    struct Panels : ZJXSavePanelFactory {
        // The factory's own address serves as a pointer the test can recognise. No DLGUI lives
        // there, so saveOpt must pass it on without calling through it.
        iIMGIO::DLGUI* savePanel() override { return reinterpret_cast<iIMGIO::DLGUI*>(this); }
    } factory;
    setZJXSavePanelFactory(&factory);
    ZJXxIO io;
    iIMGIO::DLGUI* panels[4] = {};
    io.saveOpt(panels, 0);
    // The setter keeps a pointer to a local object, so it is cleared before the object goes.
    // DescriptorsAndOptionRecords also counts on no factory being installed.
    setZJXSavePanelFactory(nullptr);
    EXPECT_EQ(panels[0], nullptr);
    EXPECT_EQ(panels[1], nullptr);
    EXPECT_EQ(panels[2], reinterpret_cast<iIMGIO::DLGUI*>(&factory));
    EXPECT_EQ(panels[3], nullptr);
}

// Saves one document in three modes and reopens each file with a fresh record, so whatever comes
// back was read from the file.
TEST_F(ZjxIoTest, FlatModesReopenWithTheirSourceKind) {
    ZJXxIO io;
    auto doc = noiseDocument(40, 30, 16);
    struct Case {
        int32_t mode;
        int32_t kind;
    } cases[] = {{kZjxSaveNative, kSourceNative},
                 {kZjxSaveFlat2, kSourceFlatDesign},
                 {kZjxSaveFlat1, kSourceFlatOtherRoot}};
    for (const Case& c : cases) {
        FBitmapFileIO out;
        out.tree = doc.get();
        out.info.width = 40;
        out.info.height = 30;
        out.info.resolution = 150;
        out.info.bitsPerChannel = 16;
        // The paper colour and manager differ from the values a flat file reads back with, so the
        // checks below can tell a kept field from a dropped one.
        out.info.paperColor = ColorSpec::rgb(1, 2, 3);
        out.info.manager = "m";
        fs::path path = folder / ("mode" + std::to_string(c.mode) + ".zjx");
        SaveRecord r = saveRecordOfMode(io, c.mode);
        ASSERT_EQ(io.saveFile(path.c_str(), &out, r.info(), 0), 1);
        EXPECT_EQ(isNativeFile(path), c.mode == kZjxSaveNative);

        FBitmapFileIO in;
        ASSERT_EQ(io.loadFile(path.c_str(), &in, nullptr, 0), 1) << c.mode;
        EXPECT_EQ(in.info.sourceKind, c.kind);
        EXPECT_EQ(in.info.resolution, 150);
        EXPECT_EQ(in.info.width, 40);
        // A flat file brings back size and resolution but not these fields, which read as white, 0
        // and an empty text.
        if (c.mode != kZjxSaveNative) {
            EXPECT_EQ(in.info.paperColor, ColorSpec::rgb(0xFFFF, 0xFFFF, 0xFFFF));
            EXPECT_EQ(in.info.colorMode, 0);
            EXPECT_EQ(in.info.manager, "");
        }
        // The tree's ownership moves to the test here; the description in the record stays
        // readable afterwards.
        std::unique_ptr<JQ::FBitmap> tree = in.takeTree();
        ASSERT_NE(tree, nullptr);
        EXPECT_EQ(in.info.bitsPerChannel, treeBitDepth(*tree));  // the tree's depth counts
        EXPECT_EQ(classifyTree(*tree), kLayoutDocument);
        // The older record form of version 1 keeps 8 bits a sample.
        const int tolerance = c.mode == kZjxSaveFlat1 ? 257 : 0;
        EXPECT_EQ(in.info.bitsPerChannel, c.mode == kZjxSaveFlat1 ? 8 : 16);
        for (int32_t ch = 0; ch < 3; ++ch) {
            storagetest::Samples got = storagetest::samplesOf(*firstLayer(*tree).plane(ch));
            storagetest::Samples want = storagetest::samplesOf(*firstLayer(*doc).plane(ch));
            // Stops the test on a size mismatch, since the loop below indexes both lists by the
            // length of the first.
            ASSERT_EQ(got.size(), want.size());
            // The tolerance of 257 is one 8-bit step on the 16-bit scale, 65535 / 255. A sample of
            // 0x1234 (4660) lies between 18 * 257 = 4626 and 19 * 257 = 4883, and either neighbour
            // passes. The other modes must match exactly.
            for (size_t i = 0; i < got.size(); ++i)
                ASSERT_LE(std::abs(int(got[i]) - int(want[i])), tolerance) << c.mode << " " << i;
        }
    }
}

TEST_F(ZjxIoTest, FlatBlockBytes) {
    ZJXxIO io;
    auto doc = noiseDocument(8, 6, 8);
    FBitmapFileIO out;
    out.tree = doc.get();
    out.info.width = 8;
    out.info.height = 6;
    // Twelve different values in a row, so a field written one place off shows up as a wrong
    // number.
    out.info.page = {11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22};
    fs::path path = folder / "flat.zjx";
    SaveRecord r = saveRecordOfMode(io, kZjxSaveFlat1);
    io.saveFile(path.c_str(), &out, r.info(), 0);
    std::vector<uint8_t> b = apptest::readBytes(path);
    // Reads a word of the block's body. The body starts at byte 40, after the word at 32 and the
    // body's length at 36, so at(28) is the word at byte 68.
    auto at = [&](size_t o) { return JQ::loadLE32(b.data() + 40 + o); };
    ASSERT_EQ(JQ::loadLE32(b.data() + 32), 0x10000u);
    ASSERT_EQ(JQ::loadLE32(b.data() + 36), 348u);
    EXPECT_EQ(b[16], 1);  // header version 1
    EXPECT_EQ(at(0), 256u);
    EXPECT_EQ(at(4), 8u);
    EXPECT_EQ(at(16), 8u);
    EXPECT_EQ(at(24), 72u);
    EXPECT_EQ(at(28), 11u);
    // Offset 68 is ten words past offset 28, hence the eleventh page value, 21. The twelfth, 22,
    // does not follow it: offset 72 holds the default 0.
    EXPECT_EQ(at(68), 21u);
    EXPECT_EQ(at(72), 0u);     // default page setup's field 20
    EXPECT_EQ(at(84), 2000u);  // field 23
    EXPECT_EQ(at(92), 0u);     // version 1: no depth
    for (size_t i = 96; i < 348; ++i) ASSERT_EQ(b[40 + i], 0) << i;
}

TEST_F(ZjxIoTest, FlatLayoutsAreBroughtToTheDocumentLayout) {
    ZJXxIO io;
    // A root holding its layers directly, without a block.
    auto root = std::make_unique<JQ::FBitmapRoot>(12, 9);
    root->initDefaults();
    auto a = createRgbLayer(12, 9, false, false, 8);
    a->name = JQ::String("a");
    auto b = createRgbLayer(12, 9, false, false, 8);
    b->name = JQ::String("b");
    // release() hands the layer to the tree, which owns it from here on; a and b are empty
    // afterwards, so the names had to be set before.
    root->appendChild(a.release(), false);
    root->appendChild(b.release(), false);
    fs::path layers = folder / "layers.zjx";
    writePlainStream(layers, *root, nullptr, 0);
    FBitmapFileIO in;
    ASSERT_EQ(io.loadFile(layers.c_str(), &in, nullptr, 0), 1);
    EXPECT_EQ(in.info.sourceKind, kSourceFlatDocument);
    EXPECT_EQ(in.info.width, 12);
    std::unique_ptr<JQ::FBitmap> tree = in.takeTree();
    // The loader has put a parent between the root and the layers: child(0) now holds both, in
    // their old order.
    ASSERT_EQ(classifyTree(*tree), kLayoutDocument);
    ASSERT_EQ(tree->child(0)->childCount(), 2);
    EXPECT_STREQ(tree->child(0)->child(0)->name.c_str(), "a");
    EXPECT_STREQ(tree->child(0)->child(1)->name.c_str(), "b");

    // A single bitmap: a one-layer document of its size and depth.
    auto single = createRgbLayer(7, 5, false, false, 16);
    // The two bytes of 0x1234 differ, so a trip through 8 bits would lose the low one and fail the
    // getPixel check below.
    for (int32_t y = 0; y < 5; ++y)
        for (int32_t x = 0; x < 7; ++x) single->plane(0)->setPixel({x, y}, 0x1234, false);
    fs::path bitmap = folder / "bitmap.zjx";
    writePlainStream(bitmap, *single, nullptr, 0);
    FBitmapFileIO one;
    ASSERT_EQ(io.loadFile(bitmap.c_str(), &one, nullptr, 0), 1);
    EXPECT_EQ(one.info.sourceKind, kSourceInitial);
    std::unique_ptr<JQ::FBitmap> doc = one.takeTree();
    EXPECT_EQ(doc->width, 7);
    ASSERT_EQ(doc->child(0)->childCount(), 1);
    EXPECT_EQ(treeBitDepth(*doc), 16);
    EXPECT_EQ(firstLayer(*doc).plane(0)->getPixel({3, 2}), 0x1234);

    // Described with the real size although no block says it.
    ImgFileInfo_t info;
    ASSERT_EQ(io.readInfo(layers.c_str(), nullptr, nullptr, &info, 0), 1);
    EXPECT_EQ(info.pixInfo.width, 12);
    EXPECT_EQ(info.pixInfo.height, 9);
}

TEST_F(ZjxIoTest, DescriptionResolutionOverrideAndRefusals) {
    ZJXxIO io;
    auto doc = noiseDocument(20, 10, 16);
    FBitmapFileIO out;
    out.tree = doc.get();
    out.info.width = 20;
    out.info.height = 10;
    out.info.bitsPerChannel = 16;
    out.info.colorMode = 1;  // as a CMYK document's block says
    out.info.resolution = 96;
    fs::path path = folder / "d.zjx";
    writeNativeFile(path, out);
    ImgFileInfo_t info;
    ASSERT_EQ(io.readInfo(path.c_str(), nullptr, nullptr, &info, 0), 1);
    EXPECT_EQ(info.pixInfo.width, 20);
    // Model and depth follow the block's colorMode and bitsPerChannel: four channels of 16 bits
    // make 64 bits a pixel.
    EXPECT_EQ(info.pixInfo.model, PIXMODEL_CMYK);
    EXPECT_EQ(info.pixInfo.bitsPerSample, 16);
    EXPECT_EQ(info.pixInfo.bitsPerPixel, 64);
    EXPECT_EQ(info.pixInfo.xResolution, 96);
    EXPECT_EQ(info.previewWidth, 20);
    EXPECT_EQ(info.imageCount, 1);

    SaveRecord load;
    io.defLoadInfo(10, load.info(), 0);
    // A resolution in the load options replaces the file's 96, while 0 keeps it. The second load
    // uses a new record so the 300 cannot carry over.
    load.info()->resolution = 300;
    FBitmapFileIO in;
    io.loadFile(path.c_str(), &in, load.info(), 0);
    EXPECT_EQ(in.info.resolution, 300);
    load.info()->resolution = 0;
    FBitmapFileIO kept;
    io.loadFile(path.c_str(), &kept, load.info(), 0);
    EXPECT_EQ(kept.info.resolution, 96);

    fs::path junk = folder / "junk.zjx";
    // The unnamed stream closes at the end of this statement, so the text is on disk before
    // readInfo opens the file.
    std::ofstream(junk) << "not an image at all";
    // The same junk gets two answers: readInfo returns 0, while loadFile and loadPreview raise
    // IXERR_READ.
    EXPECT_EQ(io.readInfo(junk.c_str(), nullptr, nullptr, &info, 0), 0);
    FBitmapFileIO none;
    EXPECT_EQ(raisedCode([&] { io.loadFile(junk.c_str(), &none, nullptr, 0); }), IXERR_READ);
    // An earlier file refused for its number of paths lends its reason to no later refusal, not
    // even to a file that cannot be opened at all.
    JQ::documentPathsOverLimit() = true;
    // Caught by hand because raisedCode keeps the code alone, and the message is what matters
    // here.
    try {
        io.loadFile((folder / "gone.zjx").c_str(), &none, nullptr, 0);
        ADD_FAILURE() << "a missing file was read";
    } catch (const ImageLIB::Err& e) {
        EXPECT_STRNE(e.xmsg(), kTooManyPathsReadText);
    }
    DIBmp target(4, 4, 32);
    EXPECT_EQ(raisedCode([&] { io.loadPreview(junk.c_str(), nullptr, nullptr, &target, 0); }),
              IXERR_READ);
}

TEST_F(ZjxIoTest, PreviewIsCompositedOnWhite) {
    ZJXxIO io;
    auto doc = noiseDocument(6, 4, 16, true);
    FBitmapFileIO out;
    out.tree = doc.get();
    fs::path path = folder / "p.zjx";
    writeNativeFile(path, out);
    DIBmp target;
    ASSERT_TRUE(target.create(6, 4, 32, 1));
    ASSERT_EQ(io.loadPreview(path.c_str(), nullptr, nullptr, &target, 0), 1);
    JQ::FBitmap& layer = firstLayer(*doc);
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 6; ++x) {
            const uint8_t* px = target.row(y) + 4 * x;
            // The left half of this document is transparent, columns 0 to 2 of 6, and must come
            // out as plain white.
            const bool clear = x < 3;
            for (int32_t c = 0; c < 3; ++c) {
                // The preview keeps 8 bits, so the high byte is expected. The margin of 1 allows
                // for rounding: 0x12FF may become 0x12 or 0x13.
                uint8_t want = clear ? 0xFF : uint8_t(layer.plane(c)->getPixel({x, y}) >> 8);
                // The target stores blue, green, red, so plane 0 is compared with byte 2 and plane
                // 2 with byte 0.
                EXPECT_NEAR(px[2 - c], want, 1) << x << "," << y << " c" << c;
            }
            // The fourth byte is opaque in the transparent half as well, because the white is
            // already mixed in.
            EXPECT_EQ(px[3], 0xFF);
        }
}

TEST_F(ZjxIoTest, UnknownModesAndFailedFlatWrites) {
    ZJXxIO io;
    auto doc = noiseDocument(4, 4, 8);
    FBitmapFileIO out;
    out.tree = doc.get();
    fs::path path = folder / "x.zjx";
    // A mode outside the list writes nothing and says so: the library's write error.
    for (int32_t mode : {9, -1}) {
        SaveRecord unknown = saveRecordOfMode(io, mode);
        EXPECT_EQ(raisedCode([&] { io.saveFile(path.c_str(), &out, unknown.info(), 0); }),
                  IXERR_WRITE)
            << mode;
        EXPECT_FALSE(fs::exists(path));
    }
    // forceNative wins over the mode.
    out.forceNative = true;
    // The record asks for a flat file, yet a native one is written. That file then stays as the
    // existing target for the failing save below.
    SaveRecord flat = saveRecordOfMode(io, kZjxSaveFlat2);
    io.saveFile(path.c_str(), &out, flat.info(), 0);
    EXPECT_TRUE(isNativeFile(path));
    out.forceNative = false;

    static struct : JQ::FBitmap::Progress {
        // Throws as soon as the save announces its progress, which makes the flat write fail on
        // demand.
        void begin(int32_t, const char*) override { JQ::throwError(JQ::errMemory); }
    } failing;
    // Static, as the captureless lambdas below can reach it without a capture and it outlives the
    // test, like the hooks that refer to it.
    static std::string shown;
    shellSeams().painterProgress = [] { return static_cast<JQ::FBitmap::Progress*>(&failing); };
    shellSeams().showStopMessage = [](const char* t) { shown = t; };
    std::vector<uint8_t> before = apptest::readBytes(path);
    // The user has already seen the stop message, so the code differs from the IXERR_WRITE of an
    // unknown mode.
    EXPECT_EQ(raisedCode([&] { io.saveFile(path.c_str(), &out, flat.info(), 0); }), IXERR_TOLD);
    EXPECT_EQ(shown, "保存できませんでした");
    // A failed save must leave the earlier file byte for byte as it was, with no leftover file
    // beside it.
    EXPECT_EQ(apptest::readBytes(path), before);
    EXPECT_EQ(entriesBesides(path), 0u);
}

}  // namespace
