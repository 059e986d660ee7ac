// Paths from the desktop made absolute, normal and free of links; a folder's files by extension.
#include <gtest/gtest.h>

#include <fstream>

#include "app/load/shell_paths.h"
#include "document/cw_tmp_pinsel.h"
#include "engine/tree/undo/undo_list.h"
#include "tests/app/app_test_support.h"

namespace {

namespace fs = std::filesystem;

// Tests path normalizing and file listing on real files in a temporary folder, then the undo list
// kept by the temporary engine. Expected paths are built from the folder's canonical form, since
// the temporary folder may itself be reached through a link.
class ShellPaths : public apptest::TempFolderTest {};

TEST_F(ShellPaths, NormalFormResolvesLinksAndKeepsAMissingTail) {
    fs::create_directories(folder / "real" / "inner");
    std::ofstream(folder / "real" / "inner" / "pic.png") << "x";
    fs::create_directory_symlink(folder / "real", folder / "link");
    const fs::path canonicalFolder = fs::canonical(folder);
    // In the last case the link resolves to "real", and the tail "missing/new.png" is kept
    // although nothing by that name exists.
    struct {
        fs::path given;
        fs::path want;
    } cases[] = {
        {folder / "real" / "." / "inner" / ".." / "inner" / "pic.png",
         canonicalFolder / "real" / "inner" / "pic.png"},
        {folder / "link" / "inner" / "pic.png", canonicalFolder / "real" / "inner" / "pic.png"},
        {folder / "link" / "missing" / "new.png", canonicalFolder / "real" / "missing" / "new.png"},
    };
    for (const auto& c : cases) EXPECT_EQ(normalizeShellPath(c.given), c.want) << c.given;
    // A relative path is taken from the current folder.
    const fs::path kept = fs::current_path();
    // The current folder belongs to the whole process, so it is put back right after the check.
    fs::current_path(folder / "real");
    EXPECT_EQ(normalizeShellPath("inner/pic.png"), canonicalFolder / "real" / "inner" / "pic.png");
    fs::current_path(kept);
}

TEST_F(ShellPaths, FilesByExtensionIgnoreLetterCase) {
    // Two names match. "c.yrcx" has a longer extension, "yrc" has none, and ".yrc" counts as a
    // bare name.
    for (const char* name : {"b.YRC", "a.yrc", "c.yrcx", "yrc", "d.txt", ".yrc"})
        std::ofstream(folder / name) << "x";
    // The entry already there must survive: results are added behind it in name order, and the
    // return value counts the two new ones.
    std::vector<std::string> names{"kept"};
    EXPECT_EQ(listFilesByExtension(folder, "yrc", names), 2);
    EXPECT_EQ(names, (std::vector<std::string>{"kept", "a.yrc", "b.YRC"}));
    // A folder that does not exist yields 0 and leaves the list alone.
    EXPECT_EQ(listFilesByExtension(folder / "none", "yrc", names), 0);
    EXPECT_EQ(names.size(), 3u);
}

TEST(TemporaryEngine, KeepsOnlyTheLastUndoListAndReachesNoRing) {
    CWTmpPinsel engine(nullptr);
    engine.commitUndo(nullptr, engine, new JQ::FBitmap::UndoAry);
    auto* last = new JQ::FBitmap::UndoAry;
    engine.commitUndo(nullptr, engine, last);  // the first list is deleted (the sanitizers see)
    EXPECT_EQ(engine.keptUndo(), last);
}

}  // namespace
