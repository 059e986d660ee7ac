// A recorded snapshot's image stream is an ordinary bitmap-tree stream: what follows the
// 1076-byte header reads back through the program's own tree-file reader, with the pixels the
// test painted, and so does the snapshot itself.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/env/bitmap_tree_files.h"
#include "app/shell_seams.h"
#include "app/tree/tree_builders.h"
#include "engine/bitmap/node/fbitmap.h"
#include "engine/tree/root/fbitmap_root.h"
#include "ui/books/undo/undo_book_file.h"
#include "ui/books/undo/undo_book_shelf.h"

namespace {

namespace fs = std::filesystem;

// Paints small 5 x 3 trees, stores them as snapshots in a folder of the test's own and reads the
// bytes behind the header back by separate routes: the shelf, the tree-file reader and an outside
// probe program. The fixture's folder holds everything a test writes, and tailOf turns a snapshot
// into a plain tree file for the readers that know no header. paintedValue serves both the
// painting and the checking, so each route is held against the formula, not against another
// route's result.
class UndoBookRoundTripTest : public ::testing::Test {
  protected:
    // The test's name and the process id keep tests running side by side out of each other's
    // folder. Clearing it first drops what an earlier run under the same id may have left, and it
    // must exist before tailOf opens a stream in it, as a stream creates no folders.
    void SetUp() override {
        ensureEngineServices();
        dir = fs::temp_directory_path() /
              ("undo_book_rt_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
               std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // The file's bytes after the header, as a file of their own.
    fs::path tailOf(const fs::path& snapshot) {
        std::ifstream in(snapshot, std::ios::binary);
        std::vector<char> bytes{std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>()};
        EXPECT_GT(bytes.size(), undobook::kHeaderSize);
        // The name is fixed, so a second call in the same test overwrites the first tail: read one
        // before asking for the next.
        const fs::path tail = dir / "tail.zjx";
        std::ofstream out(tail, std::ios::binary);
        out.write(bytes.data() + undobook::kHeaderSize,
                  static_cast<std::streamsize>(bytes.size() - undobook::kHeaderSize));
        // The output stream is closed as the function returns, so the bytes are on file before the
        // caller opens the path.
        return tail;
    }
    fs::path dir;
};

// Each colour plane of the 5 x 3 8-bit layer gets its own value per pixel (16-bit samples of
// whole 8-bit levels, so the 8-bit planes keep them exactly).
uint16_t paintedValue(int plane, int x, int y) {
    // All 45 values differ: x * 7 + y * 3 gives 15 distinct steps from 0 to 34, and the planes
    // start 50 apart, so swapped planes or axes show up. The largest, plane 2 at 4,2, is 184 * 257
    // = 47288 (0xB8B8), well inside 16 bits.
    return static_cast<uint16_t>(((plane + 1) * 50 + x * 7 + y * 3) * 257);
}

// The layer's pixels as painted: every plane, every point.
void expectPainted(JQ::FBitmap* data) {
    // A failed ASSERT leaves only this helper, so the calling test still goes on to its next
    // route.
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->childCount(), 1);
    JQ::FBitmap* layer = data->child(0);
    ASSERT_EQ(layer->planeCount(), 3);
    for (int p = 0; p < 3; ++p)
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
                ASSERT_EQ(layer->plane(p)->getPixel({x, y}), paintedValue(p, x, y))
                    << "plane " << p << " at " << x << "," << y;
}

TEST_F(UndoBookRoundTripTest, RecordedDocumentImageReadsBackAsATreeFile) {
    std::unique_ptr<JQ::FBitmapRoot> root = createStandardTree(5, 3, false, 8, false);
    JQ::FBitmap* data = dataGroupOf(*root);
    JQ::FBitmap* layer = data->child(0);
    for (int p = 0; p < 3; ++p)
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
                layer->plane(p)->setPixel({x, y}, paintedValue(p, x, y), false);

    // What the undo book's record command writes: the document's image, not its working root.
    UndoBookShelf shelf;
    ASSERT_TRUE(shelf.record(dir, *data, "doc"));
    const fs::path file = shelf.at(0).file;

    std::unique_ptr<JQ::FBitmap> recalled = shelf.recall(0);
    expectPainted(recalled.get());
    // This route never looks at the header, so it passes only if the image stream is complete by
    // itself.
    std::unique_ptr<JQ::FBitmap> fromTail = loadBitmapTreeFile(tailOf(file));
    expectPainted(fromTail.get());
}

// A PAM image read by the test itself: width, height, depth, maxval and the samples.
struct UndoBookPam {
    // The zeros matter: a header without one of the three sizes leaves a count of 0, which is
    // refused below.
    int width = 0, height = 0, depth = 0, maxval = 0;
    std::vector<uint16_t> samples;
};

// Reads the header as pairs of words, then exactly the number of samples it promises. Samples
// always come out as 16-bit values, whatever the file's depth, so they compare directly with
// paintedValue.
std::optional<UndoBookPam> readUndoBookPam(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string magic;
    if (!(in >> magic) || magic != "P7") return std::nullopt;
    UndoBookPam pam;
    // Keys not asked for still have their value read, which keeps the pairs in step. The end of
    // the file also ends the loop.
    for (std::string key; in >> key && key != "ENDHDR";) {
        std::string value;
        in >> value;
        if (key == "WIDTH") pam.width = std::stoi(value);
        if (key == "HEIGHT") pam.height = std::stoi(value);
        if (key == "DEPTH") pam.depth = std::stoi(value);
        if (key == "MAXVAL") pam.maxval = std::stoi(value);
    }
    // Word reading stops in front of this newline; left there, it would become the first sample's
    // byte and shift all the others.
    in.get();  // the newline after ENDHDR
    const size_t count = size_t(pam.width) * size_t(pam.height) * size_t(pam.depth);
    // The composite expected here has 5 * 3 * 4 = 60 samples, so the limit only stops a damaged
    // header from asking for a huge read.
    if (count == 0 || count > 4096) return std::nullopt;
    for (size_t i = 0; i < count; ++i) {
        // PAM puts the high byte first when maxval needs two bytes.
        const int hi = in.get();
        const int lo = pam.maxval > 255 ? in.get() : 0;
        // Reading past the end sets the stream's fail state, so one check after both reads catches
        // a file cut short in either byte.
        if (!in) return std::nullopt;
        pam.samples.push_back(pam.maxval > 255 ? uint16_t(hi << 8 | lo) : uint16_t(hi * 257));
    }
    return pam;
}

TEST_F(UndoBookRoundTripTest, SnapshotTailReadsBackThroughTheEngineProbe) {
    std::unique_ptr<JQ::FBitmapRoot> root = createStandardTree(5, 3, false, 8, false);
    JQ::FBitmap* data = dataGroupOf(*root);
    JQ::FBitmap* layer = data->child(0);
    for (int p = 0; p < 3; ++p)
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
                layer->plane(p)->setPixel({x, y}, paintedValue(p, x, y), false);
    UndoBookShelf shelf;
    ASSERT_TRUE(shelf.record(dir, *data, "doc"));
    const fs::path out = dir / "composite.pam";
    // The single quotes keep a path with spaces in one piece for the shell.
    const std::string command = std::string(LUMICRAFT_ENGINE_PROBE) + " zjx-read '" +
                                tailOf(shelf.at(0).file).string() + "' '" + out.string() +
                                "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::optional<UndoBookPam> pam = readUndoBookPam(out);
    ASSERT_TRUE(pam.has_value());
    ASSERT_EQ(pam->width, 5);
    ASSERT_EQ(pam->height, 3);
    ASSERT_EQ(pam->depth, 4);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) {
            // Samples lie row by row, four to a pixel: x 2, y 1 starts at (5 + 2) * 4 = 28, with
            // colours at 28 to 30 and opacity at 31.
            const size_t at = size_t(y * 5 + x) * 4;
            for (int p = 0; p < 3; ++p)
                EXPECT_EQ(pam->samples[at + size_t(p)], paintedValue(p, x, y))
                    << "plane " << p << " at " << x << "," << y;
            EXPECT_EQ(pam->samples[at + 3], 0xFFFF) << "opaque at " << x << "," << y;
        }
}

TEST_F(UndoBookRoundTripTest, WholeDocumentRootAlsoReadsBackAsATreeFile) {
    std::unique_ptr<JQ::FBitmapRoot> root = createStandardTree(5, 3, true, 8, false);
    const fs::path file = dir / "0000.VUB";
    // Written without a shelf, and from the root itself where the other tests pass its data group.
    ASSERT_TRUE(
        undobook::writeSnapshotFile(file, undobook::Header::make(file.string(), "r"), *root));
    std::unique_ptr<JQ::FBitmap> fromTail = loadBitmapTreeFile(tailOf(file));
    ASSERT_NE(fromTail, nullptr);
    EXPECT_EQ(fromTail->width, 5);
    EXPECT_EQ(fromTail->height, 3);
    std::optional<undobook::Snapshot> s = undobook::readSnapshotFile(file);
    ASSERT_TRUE(s.has_value());
    // Two readers of the same bytes, one with the header and one without, must find the same
    // number of children.
    EXPECT_EQ(s->image->childCount(), fromTail->childCount());
}

}  // namespace
