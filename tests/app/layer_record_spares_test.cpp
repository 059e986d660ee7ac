// The layer record's words and bytes that the program has no use for: a new layer writes the
// values of a new bitmap; a file carrying other values gets them back byte for byte when it is
// saved again, through the flat archive and the native file alike.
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

constexpr char kLayerName[] = "SPARES";

// Offsets in the common record, from its start: the fields before the name take 99 bytes.
constexpr size_t kWord1At = 6, kByte1At = 18, kByte2At = 33, kWord2At = 82, kComposeWordAt = 86,
                 kFlagsAt = 94, kWord3At = 95, kNameLengthAt = 99;

void putInt(std::vector<uint8_t>& bytes, size_t at, int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    for (size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(u >> (8 * i));
}

int32_t intAt(const std::vector<uint8_t>& bytes, size_t at) {
    uint32_t u = 0;
    for (size_t i = 0; i < 4; ++i) u |= uint32_t{bytes[at + i]} << (8 * i);
    return static_cast<int32_t>(u);
}

// Where the named layer's common record starts: its name (length with the NUL, then the bytes)
// follows the first 99 bytes.
size_t recordOf(const std::vector<uint8_t>& bytes) {
    std::vector<uint8_t> name(4 + sizeof kLayerName);
    putInt(name, 0, static_cast<int32_t>(sizeof kLayerName));
    std::memcpy(name.data() + 4, kLayerName, sizeof kLayerName);
    const auto found = std::search(bytes.begin(), bytes.end(), name.begin(), name.end());
    EXPECT_NE(found, bytes.end());
    if (found == bytes.end()) return 0;
    const auto at = static_cast<size_t>(found - bytes.begin());
    EXPECT_GE(at, kNameLengthAt);
    EXPECT_EQ(std::search(found + 1, bytes.end(), name.begin(), name.end()), bytes.end())
        << "one layer of that name";
    return at - kNameLengthAt;
}

std::vector<uint8_t> recordHead(const std::vector<uint8_t>& bytes) {
    const size_t at = recordOf(bytes);
    return {bytes.begin() + static_cast<std::ptrdiff_t>(at),
            bytes.begin() + static_cast<std::ptrdiff_t>(at + kNameLengthAt)};
}

class LayerRecordSpares : public apptest::TempFolderTest {
  protected:
    std::filesystem::path save(JQ::FBitmap& tree, int32_t mode, const std::string& name) {
        FBitmapFileIO out;
        out.tree = &tree;
        ZJXxIO io;
        std::vector<uint8_t> record(kZjxSaveOptionSize + 16, 0);
        auto* info = reinterpret_cast<iIMGIO::DLGINFO*>(record.data());
        io.defSaveInfo(kZjxSaveOptionSize, info, 0);
        setZjxSaveMode(*info, mode);
        const std::filesystem::path path = folder / name;
        io.saveFile(path.c_str(), &out, info, 0);
        return path;
    }
    std::unique_ptr<JQ::FBitmap> open(const std::filesystem::path& path) {
        FBitmapFileIO in;
        EXPECT_TRUE(readFlatOrNative(path, in, false)) << path;
        return in.takeTree();
    }
};

TEST_F(LayerRecordSpares, ANewLayerWritesNewValuesAndOthersComeBackAsRead) {
    std::unique_ptr<JQ::FBitmapRoot> tree = apptest::noiseDocument(40, 30, 8);
    apptest::firstLayer(*tree).setName(JQ::String(kLayerName));
    std::vector<uint8_t> bytes = apptest::readBytes(save(*tree, kZjxSaveFlat2, "new.zjx"));
    const size_t at = recordOf(bytes);
    ASSERT_GT(at, 0u);
    // A new bitmap's values: words 1 and 2 and bytes 1 and 2 are 1, the others 0.
    EXPECT_EQ(intAt(bytes, at + kWord1At), 1);
    EXPECT_EQ(bytes[at + kByte1At], 1);
    EXPECT_EQ(bytes[at + kByte2At], 1);
    EXPECT_EQ(intAt(bytes, at + kWord2At), 1);
    EXPECT_EQ(intAt(bytes, at + kComposeWordAt), 0);
    EXPECT_EQ(bytes[at + kFlagsAt] & 0xFC, 0);
    EXPECT_EQ(intAt(bytes, at + kWord3At), 0);

    // Another program's values in that layer's record.
    putInt(bytes, at + kWord1At, 0x11223344);
    bytes[at + kByte1At] = 0;  // 0 reads as an editable layer
    bytes[at + kByte2At] = 0x7F;
    putInt(bytes, at + kWord2At, -5);
    putInt(bytes, at + kComposeWordAt, 0x0BADF00D);
    bytes[at + kFlagsAt] |= 0x80;
    putInt(bytes, at + kWord3At, 42);
    const std::filesystem::path other = folder / "other.zjx";
    std::ofstream(other, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    const std::vector<uint8_t> written = recordHead(bytes);

    // Opened and saved flat; opened again, saved native, opened and saved flat once more.
    std::unique_ptr<JQ::FBitmap> first = open(other);
    ASSERT_TRUE(first);
    EXPECT_TRUE(apptest::firstLayer(*first).editable);
    const std::filesystem::path flat = save(*first, kZjxSaveFlat2, "flat.zjx");
    EXPECT_EQ(recordHead(apptest::readBytes(flat)), written);
    std::unique_ptr<JQ::FBitmap> second = open(flat);
    ASSERT_TRUE(second);
    std::unique_ptr<JQ::FBitmap> third = open(save(*second, kZjxSaveNative, "native.zjx"));
    ASSERT_TRUE(third);
    EXPECT_EQ(recordHead(apptest::readBytes(save(*third, kZjxSaveFlat2, "again.zjx"))), written);
}

}  // namespace
