// What a save killed midway leaves beside its target, and what a later save of the same file
// removes: only that file's own temporaries, held by no save and older than the later save.
#include "base/files/save_temporaries.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "base/files/replacing_file.h"
#include "support/file_size_limit.h"
#include "tests/base/base_test_folder.h"

namespace {

namespace fs = std::filesystem;

class SaveTemporariesTest : public BaseTestFolder {
  protected:
    // The hidden names beside the target, apart from the given ones.
    std::vector<std::string> hiddenNames(const std::vector<std::string>& apart = {}) const {
        std::vector<std::string> names;
        for (const std::string& name : folderNames(dir))
            if (name.front() == '.' && std::find(apart.begin(), apart.end(), name) == apart.end())
                names.push_back(name);
        return names;
    }

    // Last written the given number of seconds from now.
    static void writtenAt(const fs::path& path, int seconds) {
        timespec now{};
        ::clock_gettime(CLOCK_REALTIME, &now);
        const timespec at{now.tv_sec + seconds, 0};
        const timespec times[2] = {at, at};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    }
};

TEST_F(SaveTemporariesTest, OnlyTheFilesOwnUnheldOlderTemporariesGoWhenALaterSaveCommits) {
    const fs::path target = dir / "big.zjx";
    putFileBytes(target, "old bytes");

    // A save killed midway, in a process of its own.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        files::ReplacingFile killed(target);
        killed.write(std::span(reinterpret_cast<const uint8_t*>("half"), 4));
        std::fflush(killed.file());
        ::raise(SIGKILL);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    const std::vector<std::string> left = hiddenNames();
    ASSERT_EQ(left.size(), 1u) << "the killed save's temporary";
    EXPECT_TRUE(files::isSaveTemporaryOf(left[0], "big.zjx")) << left[0];
    EXPECT_EQ(fileBytesOf(target), "old bytes");
    writtenAt(dir / left[0], -3600);

    // A save of the same file still writing, begun an hour ago: it holds its temporary.
    files::ReplacingFile writing(target);
    ASSERT_TRUE(writing.isOpen());
    writtenAt(writing.temporaryPath(), -3600);
    const std::string held = writing.temporaryPath().filename().string();

    struct Other {
        const char* name;
        int writtenFromNow;
        const char* why;
    };
    const Other others[] = {
        {".big.zjx.backup", -3600, "the user's own file"},
        {".big.zjx.saving-Ab1", -3600, "not the temporaries' form"},
        {".big.zjx.saving-Ab1+2c", -3600, "not the temporaries' form"},
        {".other.zjx.saving-Ab12Cd", -3600, "another file's temporary"},
        {"big.zjx.saving-Ab12Cd", -3600, "not hidden"},
        {".big.zjx.saving-Zz90aB", 3600, "written after the later save began"},
    };
    for (const Other& o : others) {
        putFileBytes(dir / o.name, "x");
        writtenAt(dir / o.name, o.writtenFromNow);
    }

    ASSERT_TRUE(files::replaceFileContents(target, std::string("new bytes")));
    EXPECT_EQ(fileBytesOf(target), "new bytes");
    EXPECT_FALSE(fs::exists(dir / left[0])) << "the killed save's leftover is gone";
    EXPECT_TRUE(fs::exists(dir / held)) << "a save still writing keeps its temporary";
    for (const Other& o : others) EXPECT_TRUE(fs::exists(dir / o.name)) << o.why;

    // The save that was still writing ends as well, and leaves nothing of its own.
    ASSERT_TRUE(writing.write(std::span(reinterpret_cast<const uint8_t*>("last"), 4)));
    ASSERT_TRUE(writing.commit());
    EXPECT_EQ(fileBytesOf(target), "last");
    EXPECT_FALSE(fs::exists(dir / held));
}

TEST_F(SaveTemporariesTest, TheTemporariesFormIsTheTargetsHiddenNameWithSixLettersOrDigits) {
    struct Case {
        const char* name;
        const char* target;
        bool ours;
    };
    const Case cases[] = {
        {".a.png.saving-Ab12Cd", "a.png", true},
        {".a.png.saving-abcdef", "a.png", true},
        {".a.png.saving-Ab12C", "a.png", false},
        {".a.png.saving-Ab12Cde", "a.png", false},
        {".a.png.saving-Ab.2Cd", "a.png", false},
        {".a.png.Ab12Cd", "a.png", false},
        {"..a.png.saving-Ab12Cd", "a.png", false},
        {".b.png.saving-Ab12Cd", "a.png", false},
        {".saving-Ab12Cd", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(files::isSaveTemporaryOf(c.name, c.target), c.ours) << c.name;
    // What the helper makes has that form, beside the target.
    files::SaveTemporary made = files::makeSaveTemporary(dir / "a.png");
    ASSERT_GE(made.fd, 0);
    ::close(made.fd);
    EXPECT_EQ(made.path.parent_path(), dir);
    EXPECT_TRUE(files::isSaveTemporaryOf(made.path.filename().string(), "a.png"))
        << made.path.filename();
}

}  // namespace
