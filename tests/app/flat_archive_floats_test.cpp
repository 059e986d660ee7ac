// Floats in the earlier product line's flat formats: one the file marks as still being edited
// reopens floating, one it does not mark (the earlier product line's leftovers, made here by
// clearing the mark in a written file) is put down on its layer when the file is read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "app/native/flat_archive.h"
#include "app/native/zjx_io.h"
#include "app/tree/tree_builders.h"
#include "app_test_support.h"
#include "engine/bitmap/values/pix_vec.h"
#include "engine/tree/root/fbitmap_root.h"
#include "imgcore/core/dlgopt.h"

namespace {

struct Rgb {
    uint16_t r, g, b;
    bool operator==(const Rgb&) const = default;
};

constexpr Rgb kBlue{0, 0, 0xFFFF}, kRed{0xFFFF, 0, 0};
constexpr char kFloatName[] = "FLOAT";
// The flags byte of a layer record is its byte 94, its name's length starts at byte 99; bit 1
// marks a member of the root's edit list.
constexpr size_t kFlagsBeforeName = 99 - 94;
constexpr uint8_t kInEditList = 2;

// Clears the edit-list mark in the record of the layer named kFloatName.
void unmarkFloat(const std::filesystem::path& path) {
    std::vector<uint8_t> bytes = apptest::readBytes(path);
    std::vector<uint8_t> name(4 + sizeof kFloatName, 0);
    name[0] = sizeof kFloatName;
    std::memcpy(name.data() + 4, kFloatName, sizeof kFloatName);
    const auto found = std::search(bytes.begin(), bytes.end(), name.begin(), name.end());
    ASSERT_NE(found, bytes.end());
    uint8_t& flags = *(found - static_cast<std::ptrdiff_t>(kFlagsBeforeName));
    ASSERT_EQ(flags & kInEditList, kInEditList);
    flags = static_cast<uint8_t>(flags & ~kInEditList);
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

JQ::PixVec colour(Rgb c) {
    JQ::PixVec v;
    v.add(c.r);
    v.add(c.g);
    v.add(c.b);
    return v;
}

Rgb at(JQ::FBitmap& layer, int32_t x, int32_t y) {
    JQ::PixVec v;
    layer.getColor({x, y}, v);
    return {v.get(0), v.get(1), v.get(2)};
}

// A 64 x 48 document: one opaque blue layer holding an opaque red 16 x 12 float at (8, 6), in
// the root's edit list as a paste leaves it.
std::unique_ptr<JQ::FBitmapRoot> documentWithFloat() {
    ensureEngineServices();
    std::unique_ptr<JQ::FBitmapRoot> root = createRootTree(64, 48);
    std::unique_ptr<JQ::FBitmap> layer = createRgbLayer(64, 48, false, false, 8);
    layer->fill(colour(kBlue), 0);
    JQ::FBitmap* placed = layer.get();
    dataGroupOf(*root)->appendChild(layer.release(), false);
    std::unique_ptr<JQ::FBitmap> floating = createRgbLayer(16, 12, true, false, 8);
    floating->fill(colour(kRed), 0);
    floating->opequePlane->fill(JQ::PixVec(0xFFFF), 0);
    floating->setOffset({8, 6}, false);
    floating->setName(JQ::String(kFloatName));
    JQ::FBitmap* lifted = floating.release();
    placed->insertChild(0, lifted, false);
    root->addToEditList(lifted, false);
    return root;
}

class FlatArchiveFloats : public apptest::TempFolderTest {
  protected:
    std::filesystem::path save(JQ::FBitmapRoot& tree, int32_t mode) {
        FBitmapFileIO out;
        out.tree = &tree;
        ZJXxIO io;
        std::vector<uint8_t> record(kZjxSaveOptionSize + 16, 0);
        auto* info = reinterpret_cast<iIMGIO::DLGINFO*>(record.data());
        io.defSaveInfo(kZjxSaveOptionSize, info, 0);
        setZjxSaveMode(*info, mode);
        const std::filesystem::path path = folder / ("m" + std::to_string(mode) + ".zjx");
        io.saveFile(path.c_str(), &out, info, 0);
        return path;
    }
};

TEST_F(FlatArchiveFloats, AFloatTheFileDoesNotMarkReopensPutDownOnItsLayer) {
    struct Case {
        int32_t mode;
        bool unmarked, merged;
        const char* why;
    };
    const Case cases[] = {
        {kZjxSaveFlat2, true, true, "SKYLANCE２形式, not marked"},
        {kZjxSaveFlat1, true, true, "SKYLANCE１形式, not marked"},
        {kZjxSaveFlat2, false, false, "marked: goes on floating"},
        {kZjxSaveNative, false, false, "the native file keeps the float to go on with"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        std::unique_ptr<JQ::FBitmapRoot> tree = documentWithFloat();
        ASSERT_EQ(tree->editList.count, 1);
        const std::filesystem::path path = save(*tree, c.mode);
        if (c.unmarked) unmarkFloat(path);
        FBitmapFileIO in;
        ASSERT_TRUE(readFlatOrNative(path, in, false));
        ASSERT_NE(in.tree, nullptr);
        ASSERT_EQ(in.tree->kind(), JQ::kindRoot);
        auto& root = static_cast<JQ::FBitmapRoot&>(*in.tree);
        JQ::FBitmap& data = *dataGroupOf(root);
        ASSERT_EQ(data.childCount(), 1) << "the float never becomes a layer of its own";
        JQ::FBitmap& layer = *data.child(0);
        EXPECT_EQ(layer.childCount(), c.merged ? 0 : 1);
        EXPECT_EQ(root.editList.count, c.merged ? 0 : 1);
        // The float's corners and the blue just outside them.
        const Rgb inside = c.merged ? kRed : kBlue;
        for (auto [x, y] : {std::pair{8, 6}, {23, 6}, {8, 17}, {23, 17}, {15, 11}})
            EXPECT_EQ(at(layer, x, y), inside) << x << "," << y;
        for (auto [x, y] : {std::pair{7, 6}, {24, 6}, {8, 5}, {8, 18}, {0, 0}, {63, 47}})
            EXPECT_EQ(at(layer, x, y), kBlue) << x << "," << y;
    }
}

}  // namespace
