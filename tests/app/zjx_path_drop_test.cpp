// A .zjx whose path list holds one record the reader cannot keep (a point far beyond any canvas,
// as older saves wrote after a large scale) opens with its pictures and its other paths, and the
// user is told what was dropped.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/native/fbitmap_file_io.h"
#include "app/native/flat_archive.h"
#include "app/native/native_file.h"
#include "app_test_support.h"
#include "engine/bitmap/runtime/jq_err.h"
#include "engine/bitmap/runtime/mem_arc.h"
#include "engine/bitmap/runtime/record_end.h"
#include "engine/storage/archive/buff_arc.h"
#include "engine/storage/archive/path_list.h"
#include "engine/storage/zjx/zjx_stream.h"
#include "engine/stroke/path_fixture.h"
#include "engine/stroke/path_record.h"
#include "platform/compound/compound_file.h"

namespace {

namespace fs = std::filesystem;

// Every place the four bytes of the float stand in the bytes.
std::vector<size_t> placesOf(const std::vector<uint8_t>& bytes, float value) {
    uint8_t pattern[4];
    std::memcpy(pattern, &value, 4);
    std::vector<size_t> at;
    for (auto it = bytes.begin();
         (it = std::search(it, bytes.end(), pattern, pattern + 4)) != bytes.end(); ++it)
        at.push_back(size_t(it - bytes.begin()));
    return at;
}

// A native file whose "Image" stream is the given bytes.
void writeNativeContainer(const fs::path& path, const std::vector<uint8_t>& image) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    {
        std::unique_ptr<platform::CompoundWriter> storage =
            platform::CompoundWriter::create(file, path.c_str());
        ASSERT_NE(storage, nullptr);
        std::unique_ptr<platform::CompoundStreamWriter> stream =
            storage->createStream(kNativeImageStream);
        ASSERT_NE(stream, nullptr);
        stream->write(image.data(), int32_t(image.size()));
        ASSERT_TRUE(stream->close());
        stream.reset();
        ASSERT_TRUE(storage->close());
    }
    ASSERT_EQ(std::fclose(file), 0);
}

class ZjxPathDropTest : public apptest::TempFolderTest {};

std::vector<std::string> gStops;

TEST_F(ZjxPathDropTest, OneBadPathRecordCostsThatPathOnly) {
    JQ::FStroke::installPathRecordReader();  // as the program's start-up does
    auto doc = apptest::noiseDocument(12, 10, 8);
    // Three paths; the middle one holds a point at a coordinate found nowhere else in the
    // stream, which the fixture then moves past the range a file keeps.
    constexpr float kMarker = 123456.0f;
    const char* const names[] = {"first", "damaged", "last"};
    for (int i = 0; i < 3; ++i) {
        auto* path = new path_test::Basis();
        path->name.set(names[i]);
        path_test::addLine(*path, {i == 1 ? kMarker : 1.0f, 2}, {float(3 + i), 4});
        doc->addPath(path);
    }
    doc->currentPath = doc->paths[2];
    JQ::BuffArc arc(1 << 16, 1 << 16);
    JQ::writeZJX(*doc, arc, nullptr, nullptr, 0, JQ::zjxChunkSettings, 2, 14);
    std::vector<uint8_t> image(arc.bytes().begin(), arc.bytes().end());
    const std::vector<size_t> at = placesOf(image, kMarker);
    ASSERT_EQ(at.size(), 2u) << "the anchor and its control point";
    const float beyond = 3e6f;
    for (const size_t i : at) std::memcpy(&image[i], &beyond, 4);
    const fs::path file = folder / "damaged_path.zjx";
    writeNativeContainer(file, image);

    gStops.clear();
    shellSeams().showStopMessage = [](const char* text) { gStops.emplace_back(text); };
    FBitmapFileIO record;
    ASSERT_TRUE(openNativeFile(file, record)) << "the pictures are not lost with one path";
    std::unique_ptr<JQ::FBitmap> tree = record.takeTree();
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(storagetest::samplesOf(*apptest::firstLayer(*tree).plane(0)),
              storagetest::samplesOf(*apptest::firstLayer(*doc).plane(0)));
    auto* root = dynamic_cast<JQ::FBitmapRoot*>(tree.get());
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->paths.count, 2);
    EXPECT_STREQ(root->paths[0]->pathName(), "first");
    EXPECT_STREQ(root->paths[1]->pathName(), "last");
    EXPECT_EQ(root->currentPath, root->paths[1]) << "the current path is still the last";
    ASSERT_EQ(gStops.size(), 1u) << "the user is told";
    EXPECT_NE(gStops[0].find("読み込めないﾊﾟｽ"), std::string::npos) << gStops[0];
    EXPECT_NE(gStops[0].find("1 個"), std::string::npos) << gStops[0];

    // The same file without the damage opens with all three and no word.
    for (const size_t i : at) std::memcpy(&image[i], &kMarker, 4);
    writeNativeContainer(file, image);
    gStops.clear();
    FBitmapFileIO whole;
    ASSERT_TRUE(openNativeFile(file, whole));
    tree = whole.takeTree();
    EXPECT_EQ(dynamic_cast<JQ::FBitmapRoot&>(*tree).paths.count, 3);
    EXPECT_TRUE(gStops.empty());
}

// --- a record whose lengths lie ---

int32_t intAt(const std::vector<uint8_t>& bytes, size_t at) {
    int32_t v = 0;
    std::memcpy(&v, &bytes[at], 4);
    return v;
}

void putInt(std::vector<uint8_t>& bytes, size_t at, int32_t v) {
    std::memcpy(&bytes[at], &v, 4);
}

// The places of the damaged path's length fields, read from the layout the record has: the
// header (skipped block, name, links, two lists, slot), the reserved word, a skipped block, a
// slot, the entries (kind, size, bytes; each opening with its own header), the active list, a
// skipped block and a slot.
struct PathFields {
    size_t headerBlock, nameLength, holders, users, slotLength, bodyBlock, entryCount, entrySize,
        entryHeaderBlock, entryNameLength, activeCount, trailingBlock;
};

PathFields fieldsOfPathNamed(const std::vector<uint8_t>& bytes, const char* name) {
    const std::string needle = std::string(name) + '\0';
    const auto it = std::search(bytes.begin(), bytes.end(), needle.begin(), needle.end());
    EXPECT_NE(it, bytes.end());
    PathFields f{};
    const size_t text = size_t(it - bytes.begin());
    f.nameLength = text - 4;
    f.headerBlock = text - 8;
    size_t at = text + needle.size() + 8;  // past the two links
    f.holders = at;
    f.users = at + 4;
    f.slotLength = at + 12;  // after the block marker
    at += 16;                // the body
    f.bodyBlock = at + 4;
    f.entryCount = at + 12;
    const int32_t entries = intAt(bytes, f.entryCount);
    at += 16;
    f.entrySize = at + 4;
    f.entryHeaderBlock = at + 8;
    f.entryNameLength = at + 12;
    for (int32_t i = 0; i < entries; ++i) at += 8 + size_t(intAt(bytes, at + 4));
    f.activeCount = at;
    f.trailingBlock = at + 4 + 4 * size_t(intAt(bytes, at));
    return f;
}

struct Lie {
    const char* field;
    size_t PathFields::*at;
    int32_t by;  // added to the stored value
};

// Each length of the record claims more or fewer bytes than it has.
const Lie kLies[] = {
    {"header's skipped block", &PathFields::headerBlock, 37},
    {"name length, longer", &PathFields::nameLength, 9},
    {"name length, shorter", &PathFields::nameLength, -3},
    {"holders", &PathFields::holders, 5},
    {"users", &PathFields::users, 2},
    {"header slot's block", &PathFields::slotLength, 13},
    {"body's skipped block", &PathFields::bodyBlock, 21},
    {"entry count, more", &PathFields::entryCount, 4},
    {"entry size, longer", &PathFields::entrySize, 11},
    {"entry size, shorter", &PathFields::entrySize, -6},
    {"entry header's block", &PathFields::entryHeaderBlock, 7},
    {"entry name length", &PathFields::entryNameLength, 40},
    {"active count", &PathFields::activeCount, 3},
    {"trailing block", &PathFields::trailingBlock, 17},
};

// The stream of a document with two pictures' worth of noise and three paths, the middle one
// named "damaged".
std::vector<uint8_t> threePathStream(JQ::FBitmapRoot& doc) {
    const char* const names[] = {"first", "damaged", "last"};
    for (int i = 0; i < 3; ++i) {
        auto* path = new path_test::Basis();
        path->name.set(names[i]);
        path_test::addLine(*path, {1.0f + i, 2}, {float(3 + i), 4});
        doc.addPath(path);
    }
    doc.currentPath = doc.paths[2];
    JQ::BuffArc arc(1 << 16, 1 << 16);
    JQ::writeZJX(doc, arc, nullptr, nullptr, 0, JQ::zjxChunkSettings, 2, 14);
    return {arc.bytes().begin(), arc.bytes().end()};
}

void writeFlatFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

TEST_F(ZjxPathDropTest, APathRecordWhoseLengthLiesCostsThatPathOnly) {
    JQ::FStroke::installPathRecordReader();
    shellSeams().showStopMessage = [](const char* text) { gStops.emplace_back(text); };
    auto doc = apptest::noiseDocument(12, 10, 8);
    const std::vector<uint8_t> written = threePathStream(*doc);
    const PathFields fields = fieldsOfPathNamed(written, "damaged");
    ASSERT_EQ(intAt(written, fields.nameLength), 8);
    ASSERT_EQ(intAt(written, fields.entryCount), 5) << "four points and the segment";
    const std::function<bool(const fs::path&, FBitmapFileIO&)> readers[] = {
        [](const fs::path& p, FBitmapFileIO& r) { return openNativeFile(p, r); },
        [](const fs::path& p, FBitmapFileIO& r) { return readFlatFile(p, r, false); },
    };
    for (const Lie& lie : kLies) {
        for (int flat = 0; flat < 2; ++flat) {
            SCOPED_TRACE(std::string(lie.field) + (flat ? ", flat" : ", native"));
            std::vector<uint8_t> image = written;
            putInt(image, fields.*lie.at, intAt(image, fields.*lie.at) + lie.by);
            const fs::path file = folder / "lying_path.zjx";
            if (flat)
                writeFlatFile(file, image);
            else
                writeNativeContainer(file, image);
            gStops.clear();
            FBitmapFileIO record;
            ASSERT_TRUE(readers[flat](file, record)) << "one path costs the whole document";
            std::unique_ptr<JQ::FBitmap> tree = record.takeTree();
            ASSERT_NE(tree, nullptr);
            EXPECT_EQ(storagetest::samplesOf(*apptest::firstLayer(*tree).plane(0)),
                      storagetest::samplesOf(*apptest::firstLayer(*doc).plane(0)));
            auto* root = dynamic_cast<JQ::FBitmapRoot*>(tree.get());
            ASSERT_NE(root, nullptr);
            ASSERT_EQ(root->paths.count, 2);
            EXPECT_STREQ(root->paths[0]->pathName(), "first");
            EXPECT_STREQ(root->paths[1]->pathName(), "last");
            EXPECT_EQ(root->currentPath, root->paths[1]);
            ASSERT_EQ(gStops.size(), 1u) << "the user is told";
            EXPECT_NE(gStops[0].find("読み込めないﾊﾟｽがあったため、取り除きました。"),
                      std::string::npos)
                << gStops[0];
            EXPECT_NE(gStops[0].find("1 個"), std::string::npos) << gStops[0];
        }
    }
}

// Two damaged records: the pictures and the paths before the first stay; the user is told how
// many paths went.
TEST_F(ZjxPathDropTest, TwoLyingRecordsKeepThePicturesAndThePathsBefore) {
    JQ::FStroke::installPathRecordReader();
    shellSeams().showStopMessage = [](const char* text) { gStops.emplace_back(text); };
    auto doc = apptest::noiseDocument(12, 10, 8);
    std::vector<uint8_t> image = threePathStream(*doc);
    for (const char* name : {"damaged", "last"}) {
        const PathFields fields = fieldsOfPathNamed(image, name);
        putInt(image, fields.entrySize, intAt(image, fields.entrySize) + 11);
    }
    const fs::path file = folder / "two_lying.zjx";
    writeNativeContainer(file, image);
    gStops.clear();
    FBitmapFileIO record;
    ASSERT_TRUE(openNativeFile(file, record));
    std::unique_ptr<JQ::FBitmap> tree = record.takeTree();
    EXPECT_EQ(storagetest::samplesOf(*apptest::firstLayer(*tree).plane(0)),
              storagetest::samplesOf(*apptest::firstLayer(*doc).plane(0)));
    auto& root = dynamic_cast<JQ::FBitmapRoot&>(*tree);
    ASSERT_EQ(root.paths.count, 1);
    EXPECT_STREQ(root.paths[0]->pathName(), "first");
    ASSERT_EQ(gStops.size(), 1u);
    EXPECT_NE(gStops[0].find("2 個"), std::string::npos) << gStops[0];
}

// A flat file drops a damaged path as the native one does, and says so.
TEST_F(ZjxPathDropTest, AFlatFileTellsThePathItDropped) {
    JQ::FStroke::installPathRecordReader();
    shellSeams().showStopMessage = [](const char* text) { gStops.emplace_back(text); };
    auto doc = apptest::noiseDocument(12, 10, 8);
    std::vector<uint8_t> image = threePathStream(*doc);
    const PathFields fields = fieldsOfPathNamed(image, "damaged");
    // Its points far beyond any canvas: a well-formed record the reader drops.
    const std::vector<size_t> at = placesOf(image, 2.0f);
    ASSERT_FALSE(at.empty());
    const float beyond = 3e6f;
    for (const size_t i : at)
        if (i > fields.headerBlock && i < fields.trailingBlock) std::memcpy(&image[i], &beyond, 4);
    const fs::path file = folder / "flat_dropped.zjx";
    writeFlatFile(file, image);
    gStops.clear();
    FBitmapFileIO record;
    ASSERT_TRUE(readFlatFile(file, record, false));
    std::unique_ptr<JQ::FBitmap> tree = record.takeTree();
    EXPECT_EQ(dynamic_cast<JQ::FBitmapRoot&>(*tree).paths.count, 2);
    ASSERT_EQ(gStops.size(), 1u) << "the flat reader drops the path without a word";
    EXPECT_NE(gStops[0].find("読み込めないﾊﾟｽがあったため、取り除きました。"), std::string::npos);
}

// After a damaged record, a rest built so that every place the reader tries as the list's end
// walks one long list of entries: a million such places over a million entries. The reader
// gives up within a bound of its own and refuses the record at once, where walking each place
// in full would keep the program busy for hours.
TEST_F(ZjxPathDropTest, ARestBuiltToBeWalkedOverAndOverIsRefusedAtOnce) {
    JQ::FStroke::installPathRecordReader();
    constexpr int32_t kPlaces = 1'000'000;
    constexpr int32_t kEntries = 1'000'000;
    constexpr int32_t kPlaceWords = 5;
    std::vector<int32_t> words(32, -1);  // no path record reads from here
    const auto firstPlace = int32_t(words.size());
    for (int32_t i = 0; i < kPlaces; ++i) {
        // The list's closing slot, then a list of kEntries whose first entry jumps to the run of
        // empty entries below.
        const int32_t after = (firstPlace + (i + 1) * kPlaceWords) * 4;
        const int32_t run = (firstPlace + kPlaces * kPlaceWords) * 4;
        words.insert(words.end(), {JQ::kRecordEnd, kEntries, 1, 8192, run - after});
    }
    words.resize(words.size() + kEntries, 0);
    std::vector<uint8_t> bytes(words.size() * 4);
    std::memcpy(bytes.data(), words.data(), bytes.size());
    JQ::MemArc arc(bytes.data(), int32_t(bytes.size()));
    EXPECT_THROW(JQ::readPathList(arc, 1), JQ::Err);
}

}  // namespace
