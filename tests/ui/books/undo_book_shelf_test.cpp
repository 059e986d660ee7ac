// The undo book's snapshots as a list: filled from the folder (bad files give no row), recorded,
// removed, recalled, and closed (kept snapshots renamed in place, the others deleted, and only
// ever the files the folder search found).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/shell_seams.h"
#include "app/tree/tree_builders.h"
#include "engine/bitmap/node/fbitmap.h"
#include "engine/tree/root/fbitmap_root.h"
#include "ui/books/undo/undo_book_shelf.h"

namespace {

namespace fs = std::filesystem;

// Exercises the shelf against real files: one shelf records or closes, then a fresh shelf or a raw
// byte read shows what reached the disk. Edits to a row's header or keep flag stay in memory until
// close, which is why the tests look at the folder only afterwards.
std::vector<uint8_t> shelfFileBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class UndoBookShelfTest : public ::testing::Test {
  protected:
    // Only the parent is cleared and the snapshot folder is not created, so each test starts
    // without one; the missing-folder test depends on that.
    void SetUp() override {
        ensureEngineServices();
        dir = fs::temp_directory_path() /
              ("undo_shelf_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
               std::to_string(::getpid())) /
              "UndoBook";
        fs::remove_all(dir.parent_path());
    }
    void TearDown() override { fs::remove_all(dir.parent_path()); }
    fs::path dir;
};

TEST_F(UndoBookShelfTest, MissingFolderListsNothing) {
    UndoBookShelf shelf;
    shelf.fill(dir);
    EXPECT_EQ(shelf.count(), 0);
}

TEST_F(UndoBookShelfTest, RecordedSnapshotsListAgainAndBadFilesGiveNoRow) {
    UndoBookShelf shelf;
    auto tree = createRootTree(10, 6);
    ASSERT_TRUE(shelf.record(dir, *tree, "one"));
    ASSERT_TRUE(shelf.record(dir, *tree, "two"));
    EXPECT_EQ(shelf.at(0).file, dir / "0000.VUB");
    EXPECT_EQ(shelf.at(1).file, dir / "0001.VUB");
    EXPECT_TRUE(shelf.at(1).keep);
    {
        // At 1100 bytes this file is longer than the header, so its size alone does not rule it
        // out; the 8-byte one below is too short to hold a header. Both streams are temporaries,
        // closed before the next shelf looks.
        std::ofstream(dir / "0002.VUB", std::ios::binary) << std::string(1100, 'x');
        std::ofstream(dir / "short.VUB", std::ios::binary) << "SKYLANCE";
    }
    UndoBookShelf again;
    again.fill(dir);
    ASSERT_EQ(again.count(), 2);
    EXPECT_EQ(again.at(0).header.displayName(), "one");
    EXPECT_EQ(again.at(1).header.displayName(), "two");
    EXPECT_EQ(again.at(1).width, 10);
    std::unique_ptr<JQ::FBitmap> image = again.recall(1);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->height, 6);
    // One past the last row gives null, not a failure.
    EXPECT_EQ(again.recall(2), nullptr);
}

TEST_F(UndoBookShelfTest, ClosingRenamesKeptSnapshotsAndDeletesTheOthers) {
    UndoBookShelf shelf;
    auto tree = createRootTree(4, 4);
    ASSERT_TRUE(shelf.record(dir, *tree, "kept"));
    ASSERT_TRUE(shelf.record(dir, *tree, "dropped"));
    // Taken before close, which rewrites the header in this same file.
    const std::vector<uint8_t> before = shelfFileBytes(dir / "0000.VUB");
    shelf.at(0).header.setDisplayName("renamed");
    shelf.at(1).keep = false;
    shelf.close();
    EXPECT_FALSE(fs::exists(dir / "0001.VUB"));
    const std::vector<uint8_t> after = shelfFileBytes(dir / "0000.VUB");
    ASSERT_EQ(after.size(), before.size());
    // The display name starts at byte 816 and is read up to its NUL.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(after.data()) + 816), "renamed");
    // From byte 1076 on lies the image, which a rename must leave byte for byte. The size check
    // above comes first because this form of equal trusts the second range to be as long.
    EXPECT_TRUE(std::equal(after.begin() + 1076, after.end(), before.begin() + 1076));
}

TEST_F(UndoBookShelfTest, AHeaderNamingAnotherFileNeverGetsThatFileDeleted) {
    UndoBookShelf shelf;
    auto tree = createRootTree(4, 4);
    const fs::path victim = dir.parent_path() / "victim.txt";
    // The victim lies in the parent folder, which must exist before it can be written.
    fs::create_directories(dir);
    std::ofstream(victim) << "keep me";
    ASSERT_TRUE(shelf.record(dir, *tree, "x"));
    // The header now claims to be the victim.
    shelf.at(0).header.setStoredPath(victim.string());
    shelf.close();  // kept: the header is rewritten in the snapshot itself

    UndoBookShelf again;
    again.fill(dir);
    ASSERT_EQ(again.count(), 1);
    EXPECT_EQ(again.at(0).header.storedPath(), victim.string());
    // The stored path now names the victim, while the row was found as 0000.VUB; close must delete
    // by the found file.
    again.at(0).keep = false;
    again.close();
    EXPECT_TRUE(fs::exists(victim));
    EXPECT_FALSE(fs::exists(dir / "0000.VUB"));

    // Removing a row removes its found file too.
    UndoBookShelf third;
    // The folder is empty again, so the numbering restarts at 0000.
    ASSERT_TRUE(third.record(dir, *tree, "y"));
    ASSERT_TRUE(third.remove(0));
    EXPECT_EQ(third.count(), 0);
    EXPECT_FALSE(fs::exists(dir / "0000.VUB"));
    // No row is left, so the same index is now refused.
    EXPECT_FALSE(third.remove(0));
}

}  // namespace
