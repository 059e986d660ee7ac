// A .zjx whose path list holds one record the reader cannot keep (a point far beyond any canvas,
// as older saves wrote after a large scale) opens with its pictures and its other paths, and the
// user is told what was dropped.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/native/fbitmap_file_io.h"
#include "app/native/native_file.h"
#include "app_test_support.h"
#include "engine/storage/archive/buff_arc.h"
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

}  // namespace
