/*
 * Checks resolveShortcut on real symbolic links in a temporary folder, and isFixedDrive on paths
 * it must refuse.
 */
#include "imgcore/dialogs/w32_helpers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

TEST(W32Helpers, ShortcutsResolveToTheirTargetOrNothing) {
    // The process id keeps test programs running side by side out of each other's folder.
    const fs::path dir =
        fs::temp_directory_path() / ("imgcore_links_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "target.jpg") << "x";
    fs::create_symlink(dir / "target.jpg", dir / "link.jpg");
    fs::create_symlink(dir / "link.jpg", dir / "chain.jpg");
    // Making a link does not need its target, so this one points at nothing.
    fs::create_symlink(dir / "missing.jpg", dir / "broken.jpg");
    // The temporary folder may itself lie behind a link, so the expected path has to be resolved
    // too.
    const std::string target = fs::canonical(dir / "target.jpg").string();
    EXPECT_EQ(resolveShortcut((dir / "link.jpg").string()), target);
    EXPECT_EQ(resolveShortcut((dir / "chain.jpg").string()), target);
    EXPECT_EQ(resolveShortcut((dir / "broken.jpg").string()), "");
    EXPECT_EQ(resolveShortcut((dir / "target.jpg").string()), "");  // no link
    fs::remove_all(dir);
}

TEST(W32Helpers, FixedDriveNeedsALocalAbsolutePath) {
    EXPECT_FALSE(isFixedDrive(nullptr));
    EXPECT_FALSE(isFixedDrive("relative/file.tif"));
    EXPECT_FALSE(isFixedDrive("\\\\server\\share\\file.tif"));
    EXPECT_FALSE(isFixedDrive("C:\\file.tif"));
    // Absolute, but refused because the folder does not exist.
    EXPECT_FALSE(isFixedDrive("/no/such/folder/file.tif"));
}
