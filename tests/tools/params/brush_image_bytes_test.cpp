// Brush images in the pen preset file: a custom brush's image of each depth and colour form is
// written, read back and written again byte for byte, and the heads of its plane records carry
// the stored kind and each area's value, layout and depth tag. Older files whose areas carry
// the other depth tag or a set modified bit still read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/bitmap/node/fbitmap.h"
#include "engine/bitmap/values/pix_vec.h"
#include "engine/tree/multi/fbitmap_rgb.h"
#include "tools/params/brush/data_brush_para_base.h"
#include "tools/params/presets/pen_presets.h"

namespace {

using namespace JQ;

// Little-endian reading of the stored bytes, independent of the archive code.
struct Cursor {
    const std::vector<uint8_t>& b;
    size_t at = 0;
    uint8_t u8() { return b.at(at++); }
    uint16_t u16() {
        const uint16_t lo = u8();
        return static_cast<uint16_t>(lo | (u8() << 8));
    }
    int32_t i32() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= uint32_t{u8()} << (8 * i);
        return static_cast<int32_t>(v);
    }
    void skip(size_t n) { at += n; }
};

constexpr int32_t kEndMarker = 99999999;

// The first area record of a plane: value, flags (bit 1 tile layout), depth tag, has tiles.
struct AreaHead {
    int32_t kind;
    uint8_t depthByte;
    int32_t width, height;
    int32_t cols, rows;
    uint16_t value;
    uint8_t flags;
    uint8_t tag;
    int32_t hasTiles;
    size_t tagAt;  // offset of the tag byte in the file
};

// Reads a record's kind code and its common record (flat archive: no length, end-marker slots),
// up to the kind's own part. Returns the kind code.
int32_t readRecordHead(Cursor& c, uint8_t& depthByte, int32_t& width, int32_t& height) {
    const int32_t kind = c.i32();
    c.skip(4 + 2 + 4 + 4 + 4 + 3);  // compose mode .. offset, layer byte 1, visible, editable
    depthByte = c.u8();
    width = c.i32();
    height = c.i32();
    c.skip(2);  // unbounded, is plane
    const uint8_t sharedOpacity = c.u8();
    c.skip(1 + 48 + 4 + 4 + 4 + 1 + 4);  // layer byte 2, colour, words, reserved, flags, word 3
    const int32_t nameLength = c.i32();
    if (nameLength > 0) c.skip(static_cast<size_t>(nameLength));
    const int32_t inlineColours = c.i32();
    c.skip(48 * static_cast<size_t>(inlineColours));
    const int32_t heapColours = c.i32();
    c.skip(4);
    if (heapColours >= 1) c.skip(48 * static_cast<size_t>(heapColours));
    c.skip(4);                       // the list's own word
    EXPECT_EQ(c.i32(), kEndMarker);  // no path block in a flat archive
    // Entries of the opacity plane (an RGB image's planes share their owner's) and the mask.
    EXPECT_EQ(c.i32(), sharedOpacity ? 2 : 0) << "opacity entry";
    EXPECT_EQ(c.i32(), 0) << "no mask";
    EXPECT_EQ(c.i32(), kEndMarker);
    return kind;
}

// A plane record's head and first area; when the area is uniform the record is read to its end.
AreaHead readPlaneRecord(Cursor& c) {
    AreaHead h{};
    h.kind = readRecordHead(c, h.depthByte, h.width, h.height);
    h.cols = c.i32();
    h.rows = c.i32();
    h.value = c.u16();
    h.flags = c.u8();
    h.tagAt = c.at;
    h.tag = c.u8();
    h.hasTiles = c.i32();
    if (h.hasTiles == 0 && h.cols * h.rows == 1) {
        EXPECT_EQ(c.i32(), kEndMarker);
        // Empty plane and child lists, then the closing slot.
        EXPECT_EQ(c.i32(), 0);
        EXPECT_EQ(c.i32(), kEndMarker);
        EXPECT_EQ(c.i32(), 0);
        EXPECT_EQ(c.i32(), kEndMarker);
        EXPECT_EQ(c.i32(), kEndMarker);
    }
    return h;
}

// The areas of every plane of the first brush in the file's bitmap list (the second list):
// one area record for a grey image, three for an RGB image (all planes but the last uniform).
std::vector<AreaHead> brushImageHeads(const std::vector<uint8_t>& file, int32_t& imageKind) {
    Cursor c{file};
    c.skip(12);  // the pen soft list: top row, current index, count 0
    c.skip(8);   // the bitmap list's top row and current index
    EXPECT_EQ(c.i32(), 1) << "one brush";
    EXPECT_EQ(c.i32(), 3) << "a bitmap brush element";
    std::vector<AreaHead> heads;
    const size_t start = c.at;
    imageKind = c.i32();
    c.at = start;
    if (imageKind != 8) {
        heads.push_back(readPlaneRecord(c));
        return heads;
    }
    uint8_t depth = 0;
    int32_t w = 0, h = 0;
    readRecordHead(c, depth, w, h);
    EXPECT_EQ(depth, 0) << "an image made without a depth byte";
    EXPECT_EQ(c.i32(), kEndMarker);  // the RGB kind's two slots
    EXPECT_EQ(c.i32(), kEndMarker);
    EXPECT_EQ(c.i32(), 3) << "three plane slots";
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(c.i32(), 1) << "plane " << i << " stored";
        heads.push_back(readPlaneRecord(c));
    }
    return heads;
}

std::vector<uint8_t> fileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Equal streams; otherwise the first offset that differs.
void expectSameBytes(const std::vector<uint8_t>& got, const std::vector<uint8_t>& want) {
    const size_t n = std::min(got.size(), want.size());
    for (size_t i = 0; i < n; ++i)
        if (got[i] != want[i]) {
            ADD_FAILURE() << "byte " << i << ": " << int(got[i]) << " want " << int(want[i]);
            return;
        }
    EXPECT_EQ(got.size(), want.size());
}

void writeBytes(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// Samples of an 8-bit source as a 16-bit plane holds them: byte x 257.
uint16_t brushSample(int x, int y) {
    return static_cast<uint16_t>(((x * 37 + y * 11) & 0xFF) * 257);
}

void paint(FBitmap& plane) {
    for (int y = 0; y < plane.height; ++y)
        for (int x = 0; x < plane.width; ++x)
            plane.setPixel(IntPoint{x, y}, brushSample(x, y), false);
}

std::unique_ptr<FBitmap> greyImage(int32_t bits, int32_t side) {
    std::unique_ptr<FBitmap> image(FBitmap::createPlane(side, side, 0, bits, nullptr));
    paint(*image);
    return image;
}

// Red and green uniform, blue with samples.
std::unique_ptr<FBitmap> rgbImage(int32_t bits, int32_t side) {
    auto image = std::make_unique<FBitmapRGB>(side, side, 0, bits, true);
    image->plane(0)->fill(PixVec(uint16_t{0x4040}), 0);
    image->plane(1)->fill(PixVec(uint16_t{0xC0C0}), 0);
    paint(*image->plane(2));
    return image;
}

std::unique_ptr<FBitmap> uniformImage16(uint16_t v) {
    std::unique_ptr<FBitmap> image(FBitmap::createPlane(20, 20, 0, 16, nullptr));
    image->fill(PixVec(v), 0);
    return image;
}

struct ExpectedArea {
    uint16_t value;
    uint8_t tag;
    int32_t hasTiles;
};

struct BrushCase {
    std::string name;
    std::function<std::unique_ptr<FBitmap>()> image;
    int32_t imageKind;  // the kind code the flat preset file stores
    std::vector<ExpectedArea> areas;
};

// Every case is a single area per plane; flat archives write quarter records (flags 0) and
// store 16-bit planes under the 8-bit kind with their own depth tag 0x00, 8-bit planes 0xF8.
const std::vector<BrushCase>& brushCases() {
    static const std::vector<BrushCase> cases = {
        {"16-bit grey, as registered from a selection",
         [] { return greyImage(16, 40); },
         6,
         {{0, 0x00, 1}}},
        {"8-bit grey", [] { return greyImage(8, 40); }, 6, {{0, 0xF8, 1}}},
        {"8-bit RGB",
         [] { return rgbImage(8, 30); },
         8,
         {{0x4040, 0xF8, 0}, {0xC0C0, 0xF8, 0}, {0, 0xF8, 1}}},
        {"16-bit RGB",
         [] { return rgbImage(16, 30); },
         8,
         {{0x4040, 0x00, 0}, {0xC0C0, 0x00, 0}, {0, 0x00, 1}}},
    };
    return cases;
}

void addBrush(PenPresetLists& lists, std::unique_ptr<FBitmap> image) {
    auto brush = DataBrushParaBase::create(brushKindBitmap);
    brush->setImage(std::move(image));
    brush->setStep(25);
    lists.bitmap.append(std::move(brush));
}

void expectSamePixels(FBitmap& want, FBitmap& got) {
    const int planes = want.planeCount();
    ASSERT_EQ(got.planeCount(), planes);
    ASSERT_EQ(got.width, want.width);
    ASSERT_EQ(got.height, want.height);
    for (int p = 0; p < (planes ? planes : 1); ++p) {
        FBitmap& a = planes ? *want.plane(p) : want;
        FBitmap& b = planes ? *got.plane(p) : got;
        int wrong = 0;
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x)
                if (a.getPixel(IntPoint{x, y}) != b.getPixel(IntPoint{x, y}) && wrong++ < 3)
                    ADD_FAILURE() << "plane " << p << " at " << x << "," << y;
    }
}

class BrushImageBytes : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder =
            std::filesystem::temp_directory_path() /
            ("brush_image_bytes_" + std::string(info->name()) + "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::filesystem::path path(const char* name) const { return folder / name; }
    std::filesystem::path folder;
};

TEST_F(BrushImageBytes, ImagesKeepEveryByteAndTheirPlaneHeadsThroughTheFile) {
    for (const BrushCase& bc : brushCases()) {
        SCOPED_TRACE(bc.name);
        PenPresetLists written;
        addBrush(written, bc.image());
        ASSERT_TRUE(savePenPresets(written, path("a.YRP")));
        const std::vector<uint8_t> first = fileBytes(path("a.YRP"));

        int32_t imageKind = 0;
        const std::vector<AreaHead> heads = brushImageHeads(first, imageKind);
        EXPECT_EQ(imageKind, bc.imageKind);
        ASSERT_EQ(heads.size(), bc.areas.size());
        for (size_t i = 0; i < heads.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "area record of plane " << i);
            EXPECT_EQ(heads[i].kind, 6) << "a flat archive stores planes under the 8-bit kind";
            if (imageKind != 8) {
                EXPECT_EQ(heads[i].depthByte, 0);
            }
            EXPECT_EQ(heads[i].width, written.bitmap.at(0)->image()->width);
            EXPECT_EQ(heads[i].height, written.bitmap.at(0)->image()->height);
            EXPECT_EQ(heads[i].cols, 1);
            EXPECT_EQ(heads[i].rows, 1);
            EXPECT_EQ(heads[i].value, bc.areas[i].value);
            EXPECT_EQ(heads[i].flags, 0) << "quarter records, not modified";
            EXPECT_EQ(heads[i].tag, bc.areas[i].tag);
            EXPECT_EQ(heads[i].hasTiles, bc.areas[i].hasTiles);
        }

        PenPresetLists read;
        ASSERT_TRUE(loadPenPresetsReplace(read, path("a.YRP")));
        ASSERT_EQ(read.bitmap.count(), 1);
        expectSamePixels(*written.bitmap.at(0)->image(), *read.bitmap.at(0)->image());
        ASSERT_TRUE(savePenPresets(read, path("b.YRP")));
        expectSameBytes(fileBytes(path("b.YRP")), first);
    }
}

TEST_F(BrushImageBytes, OneValueSixteenBitImageKeepsItsTagWithItsSampleReduced) {
    // A flat archive holds the samples' high bytes: the area's one value comes back as its
    // 8-bit form, while the area keeps the 16-bit depth tag it was stored with.
    PenPresetLists written;
    addBrush(written, uniformImage16(0x1234));
    ASSERT_TRUE(savePenPresets(written, path("a.YRP")));
    const std::vector<uint8_t> first = fileBytes(path("a.YRP"));
    int32_t imageKind = 0;
    const std::vector<AreaHead> heads = brushImageHeads(first, imageKind);
    EXPECT_EQ(imageKind, 6);
    ASSERT_EQ(heads.size(), 1u);
    EXPECT_EQ(heads[0].value, 0x1234);
    EXPECT_EQ(heads[0].tag, 0x00);
    EXPECT_EQ(heads[0].hasTiles, 0);

    PenPresetLists read;
    ASSERT_TRUE(loadPenPresetsReplace(read, path("a.YRP")));
    ASSERT_EQ(read.bitmap.count(), 1);
    FBitmap& image = *read.bitmap.at(0)->image();
    EXPECT_EQ(image.getPixel(IntPoint{0, 0}), 0x1212);
    EXPECT_EQ(image.getPixel(IntPoint{19, 19}), 0x1212);
    ASSERT_TRUE(savePenPresets(read, path("b.YRP")));
    std::vector<uint8_t> expected = first;
    expected[heads[0].tagAt - 3] = 0x12;  // the value's low byte
    expectSameBytes(fileBytes(path("b.YRP")), expected);
}

TEST_F(BrushImageBytes, PaintedAreaKeepsTheValueItLastHeld) {
    // An area with tiles stores the value it held while it was one value; that word is no
    // sample and comes back as stored, with the 16-bit tag.
    PenPresetLists written;
    std::unique_ptr<FBitmap> image = uniformImage16(0x1234);
    paint(*image);
    addBrush(written, std::move(image));
    ASSERT_TRUE(savePenPresets(written, path("a.YRP")));
    int32_t imageKind = 0;
    const std::vector<AreaHead> first = brushImageHeads(fileBytes(path("a.YRP")), imageKind);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].value, 0x1234);
    EXPECT_EQ(first[0].hasTiles, 1);

    PenPresetLists read;
    ASSERT_TRUE(loadPenPresetsReplace(read, path("a.YRP")));
    ASSERT_EQ(read.bitmap.count(), 1);
    expectSamePixels(*written.bitmap.at(0)->image(), *read.bitmap.at(0)->image());
    ASSERT_TRUE(savePenPresets(read, path("b.YRP")));
    const std::vector<AreaHead> again = brushImageHeads(fileBytes(path("b.YRP")), imageKind);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].value, 0x1234);
    EXPECT_EQ(again[0].tag, 0x00);
    EXPECT_EQ(again[0].flags, 0);
    EXPECT_EQ(again[0].hasTiles, 1);
}

TEST_F(BrushImageBytes, OlderAreaHeadsStillRead) {
    // The registered brush's one area, rewritten as older files may carry it: the other depth
    // tag (8-bit, sign-extended or as its low four bits) and the modified bit set.
    PenPresetLists written;
    addBrush(written, greyImage(16, 40));
    ASSERT_TRUE(savePenPresets(written, path("a.YRP")));
    const std::vector<uint8_t> current = fileBytes(path("a.YRP"));
    int32_t imageKind = 0;
    const std::vector<AreaHead> heads = brushImageHeads(current, imageKind);
    ASSERT_EQ(heads.size(), 1u);
    const size_t tagAt = heads[0].tagAt;

    struct Older {
        uint8_t flags;
        uint8_t tag;
        uint8_t tagWrittenBack;
    };
    for (const Older& o : {Older{0, 0xF8, 0xF8}, Older{0, 0x08, 0xF8}, Older{1, 0x00, 0x00}}) {
        SCOPED_TRACE(testing::Message() << "flags " << int(o.flags) << " tag " << int(o.tag));
        std::vector<uint8_t> older = current;
        older[tagAt - 1] = o.flags;
        older[tagAt] = o.tag;
        writeBytes(path("old.YRP"), older);
        PenPresetLists read;
        ASSERT_TRUE(loadPenPresetsReplace(read, path("old.YRP")));
        ASSERT_EQ(read.bitmap.count(), 1);
        expectSamePixels(*written.bitmap.at(0)->image(), *read.bitmap.at(0)->image());
        ASSERT_TRUE(savePenPresets(read, path("b.YRP")));
        std::vector<uint8_t> expected = current;
        expected[tagAt] = o.tagWrittenBack;  // the modified bit is written 0
        expectSameBytes(fileBytes(path("b.YRP")), expected);
    }
}

}  // namespace
