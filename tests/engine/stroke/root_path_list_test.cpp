// The document's path list through the native stream: a saved document with paths opens again
// with the same paths and current path, and a hostile list is refused.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <limits>
#include <string>
#include <vector>

#include "engine/bitmap/runtime/jq_err.h"
#include "engine/bitmap/runtime/mem_arc.h"
#include "engine/storage/archive/layer_archive.h"
#include "engine/storage/zjx/zjx_stream.h"
#include "engine/stroke/path_record.h"
#include "engine/tree/multi/fbitmap_rgb.h"
#include "engine/tree/root/fbitmap_root.h"
#include "engine/tree/scans/tree_services.h"
#include "path_fixture.h"

namespace {

using namespace path_test;

constexpr int32_t kVersion = 2;

void installReaders() {
    installTreeServices();
    installArchiveServices();
    installPathRecordReader();
}

// The stream as the program saves a document.
std::vector<uint8_t> savedStream(FBitmapRoot& root) {
    std::vector<uint8_t> bytes(4u << 20);
    MemArc out(bytes.data(), static_cast<int32_t>(bytes.size()));
    writeZJX(root, out, nullptr, nullptr, 0, zjxChunkSettings, kVersion, -1);
    bytes.resize(static_cast<size_t>(out.position));
    return bytes;
}

std::unique_ptr<FBitmap> opened(const std::vector<uint8_t>& bytes) {
    MemArc in(bytes.data(), static_cast<int32_t>(bytes.size()));
    return readZJX(in, false, nullptr, nullptr, nullptr, zjxChunkSettings, kVersion, -1);
}

Err openError(const std::vector<uint8_t>& bytes) {
    try {
        opened(bytes);
    } catch (Err e) {
        return e;
    }
    return Err{};
}

void expectSegments(const Basis& path, std::vector<Segment> want) {
    std::sort(want.begin(), want.end());
    EXPECT_EQ(segmentPointsOf(path), want);
}

// A document of 64 x 48 with one layer and two paths, the second current.
std::unique_ptr<FBitmapRoot> documentWithTwoPaths() {
    auto root = std::make_unique<FBitmapRoot>(64, 48);
    root->appendChild(new FBitmapRGB(64, 48, 0, 8, true), false);
    auto* first = new Basis();
    first->name = String("outline");
    UnitBez* a = addSegment(*first, {1, 2}, {3, 7}, {8, 9}, {10, 4});
    addLine(*first, {10, 4}, {20, 30}, a);
    root->addPath(first);
    auto* second = new Basis();
    addLine(*second, {40.5f, 5}, {60, 44.25f});
    root->addPath(second);
    root->currentPath = second;
    return root;
}

TEST(RootPathList, SavedPathsOpenAgain) {
    installReaders();
    auto root = documentWithTwoPaths();
    const std::vector<uint8_t> bytes = savedStream(*root);
    ASSERT_EQ(openError(bytes), Err{});
    auto tree = opened(bytes);
    ASSERT_TRUE(tree);
    auto* back = dynamic_cast<FBitmapRoot*>(tree.get());
    ASSERT_TRUE(back);
    ASSERT_EQ(back->paths.count, 2);
    EXPECT_STREQ(back->paths[0]->pathName(), "outline");
    expectSegments(*back->paths[0], {{1, 2, 3, 7, 8, 9, 10, 4}, {10, 4, 10, 4, 20, 30, 20, 30}});
    expectSegments(*back->paths[1], {{40.5f, 5, 40.5f, 5, 60, 44.25f, 60, 44.25f}});
    EXPECT_EQ(back->currentPath, back->paths[1]);
}

bool streamHolds(const std::vector<uint8_t>& bytes, const std::string& part) {
    const std::vector<uint8_t> pattern(part.begin(), part.end());
    return std::search(bytes.begin(), bytes.end(), pattern.begin(), pattern.end()) != bytes.end();
}

// Path names, the document's and a layer's own, are CP932 in the stream (the bytes of Python's
// cp932 codec, with their int32 length) and UTF-8 again once read; "?" marks a character CP932
// cannot hold.
TEST(RootPathList, PathNamesAreStoredInCp932) {
    installReaders();
    auto root = std::make_unique<FBitmapRoot>(64, 48);
    auto* layer = new FBitmapRGB(64, 48, 0, 8, true);
    root->appendChild(layer, false);
    layer->path = new Basis();
    layer->path->name = String("文字ﾊﾟｽ");
    addLine(*layer->path, {1, 2}, {5, 6});
    for (const char* name : {"ﾊﾟｽ１", "café"}) {
        auto* path = new Basis();
        path->name = String(name);
        addLine(*path, {1, 2}, {5, 6});
        root->addPath(path);
    }
    const std::vector<uint8_t> bytes = savedStream(*root);
    EXPECT_TRUE(streamHolds(bytes, std::string("\x06\0\0\0\xca\xdf\xbd\x82\x50\0", 10)));
    EXPECT_TRUE(streamHolds(bytes, std::string("\x05\0\0\0caf?\0", 9)));
    EXPECT_TRUE(streamHolds(bytes, std::string("\x08\0\0\0\x95\xb6\x8e\x9a\xca\xdf\xbd\0", 12)));
    auto tree = opened(bytes);
    auto* back = dynamic_cast<FBitmapRoot*>(tree.get());
    ASSERT_TRUE(back);
    ASSERT_EQ(back->paths.count, 2);
    EXPECT_STREQ(back->paths[0]->pathName(), "ﾊﾟｽ１");
    EXPECT_STREQ(back->paths[1]->pathName(), "caf?");
    ASSERT_EQ(back->childCount(), 1);
    ASSERT_NE(back->child(0)->path, nullptr);
    EXPECT_STREQ(back->child(0)->path->pathName(), "文字ﾊﾟｽ");
}

// The offset of the root's path list marker in the stream.
size_t listMarkerAt(const std::vector<uint8_t>& bytes) {
    const uint8_t marker[4] = {0x9C, 0xE0, 0xF5, 0x05};  // 99999900, little-endian
    const auto at = std::search(bytes.begin(), bytes.end(), marker, marker + 4);
    EXPECT_NE(at, bytes.end());
    return static_cast<size_t>(at - bytes.begin());
}

void putInt(std::vector<uint8_t>& bytes, size_t at, int32_t v) {
    for (int k = 0; k < 4; ++k) bytes[at + k] = static_cast<uint8_t>(uint32_t(v) >> (8 * k));
}

TEST(RootPathList, HostileListsAreRefused) {
    installReaders();
    auto root = documentWithTwoPaths();
    const std::vector<uint8_t> good = savedStream(*root);
    const size_t count = listMarkerAt(good) + 4;
    for (int32_t claimed : {0x7FFFFFFF, -1, std::numeric_limits<int32_t>::min()}) {
        std::vector<uint8_t> bad = good;
        putInt(bad, count, claimed);
        EXPECT_EQ(openError(bad), errMalformed) << claimed;
    }
    // A count above the records the list holds costs only the paths that are not there: the two
    // that are read, the rest are counted as dropped.
    for (int32_t claimed : {3, 1000}) {
        std::vector<uint8_t> over = good;
        putInt(over, count, claimed);
        droppedDocumentPaths() = 0;
        auto tree = opened(over);
        auto* back = dynamic_cast<FBitmapRoot*>(tree.get());
        ASSERT_TRUE(back) << claimed;
        ASSERT_EQ(back->paths.count, 2) << claimed;
        EXPECT_STREQ(back->paths[0]->pathName(), "outline");
        EXPECT_EQ(droppedDocumentPaths(), claimed - 2);
    }
    // Cut inside the second path's record.
    std::vector<uint8_t> cut(good.begin(), good.end() - 40);
    EXPECT_EQ(openError(cut), errMalformed);
}

TEST(RootPathList, ACurrentIndexOutsideTheListNamesNoPath) {
    installReaders();
    auto root = documentWithTwoPaths();
    std::vector<uint8_t> bytes = savedStream(*root);
    const size_t current = listMarkerAt(bytes) + 8;
    for (int32_t index : {-1, 2, 77, -5}) {
        putInt(bytes, current, index);
        auto tree = opened(bytes);
        auto* back = dynamic_cast<FBitmapRoot*>(tree.get());
        ASSERT_TRUE(back);
        EXPECT_EQ(back->paths.count, 2);
        EXPECT_EQ(back->currentPath, nullptr) << index;
    }
}

}  // namespace
