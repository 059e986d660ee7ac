// The one replacing-file helper: the target changes only by a whole, synced new file.

#include "base/files/replacing_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "support/file_size_limit.h"
#include "tests/base/base_test_folder.h"

namespace {

namespace fs = std::filesystem;

// Drives the replacing-file helper through failed, refused, completed and dropped saves. After the
// write failures and the dropped save, the folder listing shows whether a temporary was left; a
// refusal is read from the state right after construction.
class ReplacingFileTest : public BaseTestFolder {};

TEST_F(ReplacingFileTest, FailuresLeaveTheTargetAsItWasAndSayWhy) {
    const fs::path target = dir / "Env.dat";
    putFileBytes(target, "old bytes");
    struct Case {
        const char* why;
        rlim_t limit;
        std::string bytes;
        int error;
    };
    const Case cases[] = {
        {"disk full at the first byte", 0, "new", EFBIG},
        {"disk full midway", 8, std::string(100000, 'n'), EFBIG},
    };
    for (const Case& c : cases) {
        int error = 0;
        bool ok = true;
        {
            // A cap on file size plays the full disk, so the errno is EFBIG and not ENOSPC. The
            // block ends the cap before the checks below.
            FileSizeLimit full(c.limit);
            ok = files::replaceFileContents(target, c.bytes, &error);
        }
        EXPECT_FALSE(ok) << c.why;
        EXPECT_EQ(error, c.error) << c.why;
        EXPECT_EQ(fileBytesOf(target), "old bytes") << c.why;
        EXPECT_EQ(folderNames(dir), std::vector<std::string>{"Env.dat"}) << c.why;
    }

    // A folder, a write-protected file and a missing folder are refused before any write.
    fs::create_directory(dir / "folder");
    EXPECT_EQ(files::ReplacingFile(dir / "folder").state(), files::ReplacingFile::State::refused);
    // A rename needs write permission on the folder, not on the file it replaces, so the helper
    // itself has to turn a read-only target away.
    fs::permissions(target, fs::perms::owner_read);
    EXPECT_EQ(files::ReplacingFile(target).state(), files::ReplacingFile::State::refused);
    EXPECT_EQ(fileBytesOf(target), "old bytes");
    EXPECT_EQ(files::ReplacingFile(dir / "none" / "x").state(),
              files::ReplacingFile::State::uncreatable);
}

TEST_F(ReplacingFileTest, AWholeWriteReplacesTheFileALinkStaysALink) {
    const fs::path real = dir / "real.dat";
    const fs::path link = dir / "link.dat";
    putFileBytes(real, "old");
    fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write);
    fs::create_symlink(real, link);
    // Renaming onto the link's own path would put a plain file in its place and leave real.dat
    // old, so the save has to land on the file the link points to.
    ASSERT_TRUE(files::replaceFileContents(link, std::string("new bytes")));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fileBytesOf(real), "new bytes");
    EXPECT_EQ(fs::status(real).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);

    // A dropped write leaves nothing behind.
    {
        // Without a commit, the end of this block drops the save, although its empty write
        // succeeded.
        files::ReplacingFile file(dir / "fresh.dat");
        ASSERT_TRUE(file.isOpen());
        ASSERT_TRUE(file.write(std::span<const uint8_t>()));
    }
    EXPECT_FALSE(fs::exists(dir / "fresh.dat"));
    // The two names are real.dat and link.dat.
    EXPECT_EQ(folderNames(dir).size(), 2u);
}

}  // namespace
