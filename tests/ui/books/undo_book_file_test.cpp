// Snapshot files of the undo book: the header laid out byte by byte by a writer of the test's
// own, names cut at CP932 character boundaries, strings without a terminator, bad files refused,
// and the header rewritten only in the file the folder search found.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/shell_seams.h"
#include "app/tree/tree_builders.h"
#include "engine/bitmap/node/fbitmap.h"
#include "engine/tree/root/fbitmap_root.h"
#include "ui/books/undo/undo_book_file.h"

namespace {

namespace fs = std::filesystem;

// The layout written out by hand: magic, version, then four 260-byte text fields.
std::vector<uint8_t> handHeader(const std::string& path, const std::string& name) {
    // The size is 36 + 4 * 260 = 1076, with the text fields starting at 36, 296, 556 and 816. The
    // zero fill ends the strings and leaves the second and third fields empty. Path and name are
    // copied whole, so each must fit in its 260 bytes.
    std::vector<uint8_t> b(1076, 0);
    std::memcpy(b.data(), "SKYLANCE-UNDOBOOK", 17);
    // The magic has 32 bytes to itself, 17 of them used, and the version takes the next four
    // without a terminator.
    std::memcpy(b.data() + 32, "1000", 4);
    std::memcpy(b.data() + 36, path.data(), path.size());
    std::memcpy(b.data() + 816, name.data(), name.size());
    return b;
}

std::vector<uint8_t> fileBytes(const fs::path& p) {
    // A file that cannot be opened gives an empty vector and no error, so callers check the size
    // before they index into the result.
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
void putBytes(const fs::path& p, const std::vector<uint8_t>& bytes) {
    // Truncating matters where one file name is used for several cases: a short case must not keep
    // the tail of a longer one.
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// Gives each test a folder of its own under the temporary directory, made empty before the test
// and removed after it.
class UndoBookFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ensureEngineServices();
        // The test's name and the process id together keep tests that run at the same time out of
        // each other's folder.
        dir = fs::temp_directory_path() /
              ("undo_book_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
               std::to_string(::getpid()));
        // Clears what an interrupted run with the same process id may have left; a folder that is
        // not there is no error.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // A snapshot of a fresh 12 x 7 document tree.
    fs::path writeSnapshot(const std::string& file, const std::string& name) {
        auto tree = createRootTree(12, 7);
        const fs::path p = dir / file;
        // EXPECT and not ASSERT, since a fatal assertion can only return from a function without a
        // result. The header stores the file's own path, which lets the tests compare it with p.
        EXPECT_TRUE(
            undobook::writeSnapshotFile(p, undobook::Header::make(p.string(), name), *tree));
        return p;
    }
    fs::path dir;
};

TEST_F(UndoBookFileTest, WrittenSnapshotHasTheHandLaidHeaderAndReadsBack) {
    const fs::path p = writeSnapshot("0000.VUB", "first");
    const std::vector<uint8_t> bytes = fileBytes(p);
    // Guards the iterator arithmetic below and shows that image data follows the header.
    ASSERT_GT(bytes.size(), 1076u);
    // Comparing all 1076 bytes also proves that the two middle text fields and the unused ends of
    // the others are zero.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 1076),
              handHeader(p.string(), "first"));
    std::optional<undobook::Snapshot> s = undobook::readSnapshotFile(p);
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(s->header.displayName(), "first");
    EXPECT_EQ(s->header.storedPath(), p.string());
    EXPECT_EQ(s->image->width, 12);
    EXPECT_EQ(s->image->height, 7);
}

TEST(UndoBookHeader, StringsWithoutTerminatorReadToTheirFieldSize) {
    std::vector<uint8_t> b = handHeader("", "");
    // The name field runs from 816 to 1075, the header's last byte, so a reader that looked only
    // for a terminator would run past the header.
    std::memset(b.data() + 816, 'n', 260);  // no NUL anywhere in the name field
    // 296 = 36 + 260 is the start of the second text field; the third, at 556, stays zero and
    // reads as empty.
    std::memcpy(b.data() + 296, "kept", 4);
    undobook::Header h;
    // The bytes are copied in directly because Header::make would cut the name and put the
    // terminator back.
    std::copy(b.begin(), b.end(), h.bytes.begin());
    EXPECT_EQ(h.displayName(), std::string(260, 'n'));
    EXPECT_EQ(h.second(), "kept");
    EXPECT_EQ(h.third(), "");
}

TEST(UndoBookHeader, LongNamesAreCutAtACharacterBoundary) {
    const std::string hiragana = "\x82\xa0";  // one double-byte character
    std::string doubles;
    for (int i = 0; i < 130; ++i) doubles += hiragana;
    // keptBytes is the length of the leading part of name that must survive, counted in bytes and
    // not in characters.
    struct Case {
        std::string name;
        size_t keptBytes;
        const char* why;
    };
    // A field of 260 bytes holds at most 259 of text and a terminator. For the pairs, 129 * 2 =
    // 258 fits and one more pair would need 260, so one byte stays unused. The half-width case
    // shows that a byte with its high bit set is not always the first of a pair.
    const Case cases[] = {
        {std::string(300, 'a'), 259, "single bytes stop at 259"},
        {doubles, 258, "260 bytes of pairs: the 130th pair would pass 259"},
        {"a" + doubles, 259, "one byte then pairs: 1 + 129 pairs fill 259"},
        {std::string(300, '\xb1'), 259, "half-width kana are single bytes"},
        {"ab\x82", 2, "a lone lead byte at the end is dropped"},
        {"short", 5, "a short name is kept whole"},
    };
    for (const Case& c : cases) {
        undobook::Header h = undobook::Header::make("", c.name);
        EXPECT_EQ(h.displayName(), c.name.substr(0, c.keptBytes)) << c.why;
        EXPECT_EQ(h.bytes[816 + 259], 0) << c.why << ": the field keeps its terminator";
    }
}

TEST_F(UndoBookFileTest, TruncatedDamagedOrForeignFilesGiveNoSnapshot) {
    const std::vector<uint8_t> good = fileBytes(writeSnapshot("good.VUB", "g"));
    std::vector<uint8_t> damaged = good;
    // Starts after the header and changes every seventh byte, so the header stays valid and only
    // the image data can be the reason for refusal.
    for (size_t i = 1076; i < damaged.size(); i += 7) damaged[i] ^= 0x5A;
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // Padded beyond 1076 bytes, so that it cannot be refused merely for being shorter than a
    // header.
    png.resize(2000, 0);
    const struct {
        std::vector<uint8_t> bytes;
        const char* why;
    } cases[] = {
        {{}, "empty"},
        {std::vector<uint8_t>(good.begin(), good.begin() + 1075), "shorter than a header"},
        {std::vector<uint8_t>(good.begin(), good.begin() + 1076), "header only"},
        {std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(good.size() / 2)),
         "stream cut in half"},
        {damaged, "stream bytes flipped"},
        {png, "a picture of another format"},
    };
    for (const auto& c : cases) {
        // Each case goes through both ways in, from memory and from disk, and both must refuse it.
        EXPECT_FALSE(undobook::parseSnapshot(c.bytes).has_value()) << c.why;
        putBytes(dir / "case.VUB", c.bytes);
        EXPECT_FALSE(undobook::readSnapshotFile(dir / "case.VUB").has_value()) << c.why;
    }
}

TEST_F(UndoBookFileTest, RewriteActsOnTheFoundFileNotTheStoredPath) {
    // The header below names this file as its stored path. A rewrite that followed that path would
    // overwrite it.
    const fs::path bystander = dir / "bystander.txt";
    putBytes(bystander, {'k', 'e', 'e', 'p'});
    // A snapshot whose header names another file.
    auto tree = createRootTree(4, 4);
    const fs::path found = dir / "0001.VUB";
    ASSERT_TRUE(undobook::writeSnapshotFile(
        found, undobook::Header::make(bystander.string(), "old"), *tree));
    // Kept to prove later that the bytes from 1076 on are the same.
    const std::vector<uint8_t> before = fileBytes(found);

    std::optional<undobook::Snapshot> s = undobook::readSnapshotFile(found);
    ASSERT_TRUE(s.has_value());
    s->header.setDisplayName("renamed");
    ASSERT_TRUE(undobook::rewriteHeader(found, s->header));

    EXPECT_EQ(fileBytes(bystander), (std::vector<uint8_t>{'k', 'e', 'e', 'p'}));
    const std::vector<uint8_t> after = fileBytes(found);
    // Must hold before std::equal below, which walks the old bytes for as long as the new ones
    // last.
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(std::vector<uint8_t>(after.begin(), after.begin() + 1076),
              handHeader(bystander.string(), "renamed"));
    EXPECT_TRUE(std::equal(after.begin() + 1076, after.end(), before.begin() + 1076))
        << "the image after the header is not touched";
    EXPECT_FALSE(undobook::rewriteHeader(dir / "missing.VUB", s->header));
}

TEST_F(UndoBookFileTest, FolderSearchFindsSnapshotsOfAnyCaseAndNamesTheNextFree) {
    // A folder that does not exist counts as one without snapshots.
    EXPECT_TRUE(undobook::findSnapshotFiles(dir / "absent").empty());
    putBytes(dir / "0000.VUB", {1});
    putBytes(dir / "b.vub", {1});
    putBytes(dir / "c.txt", {1});
    // A folder with a matching name must not be listed. The files above hold a single byte, so the
    // search goes by name and does not read them.
    fs::create_directories(dir / "d.VUB");
    EXPECT_EQ(undobook::findSnapshotFiles(dir),
              (std::vector<fs::path>{dir / "0000.VUB", dir / "b.vub"}));
    // 0000 is taken, so 0001 is next; b.vub does not use up a number.
    EXPECT_EQ(undobook::firstFreeName(dir), dir / "0001.VUB");
}

TEST(UndoBookFolder, LiesBesideTheEnvFolder) {
    const char* old = std::getenv("LUMICRAFT_ENV");
    // The text is copied because setenv may invalidate the pointer from getenv. Afterwards old
    // only tells whether the variable was set at all.
    const std::string saved = old ? old : "";
    ::setenv("LUMICRAFT_ENV", "/tmp/lumicraft_somewhere/Env", 1);
    EXPECT_EQ(undobook::folder(), fs::path("/tmp/lumicraft_somewhere/UndoBook"));
    ::setenv("LUMICRAFT_ENV", "/tmp/lumicraft_somewhere/Env/", 1);
    // With a trailing slash, the standard parent_path would only strip the slash and give the Env
    // folder itself, so this form needs its own check.
    EXPECT_EQ(undobook::folder(), fs::path("/tmp/lumicraft_somewhere/UndoBook"));
    // A variable that was not set is removed again and not left empty. The checks above are
    // EXPECTs, so a failure still reaches this point.
    if (old)
        ::setenv("LUMICRAFT_ENV", saved.c_str(), 1);
    else
        ::unsetenv("LUMICRAFT_ENV");
}

}  // namespace
