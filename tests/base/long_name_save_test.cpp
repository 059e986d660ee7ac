// Names up to the file system's limit of 255 bytes save, although the temporary's decorations
// would pass it; the temporary stays its target's own, for the leftover cleaner too.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <ctime>
#include <filesystem>
#include <span>
#include <string>

#include "base/files/replacing_file.h"
#include "base/files/save_temporaries.h"
#include "support/file_size_limit.h"
#include "tests/base/base_test_folder.h"

namespace {

namespace fs = std::filesystem;

// Saves under names at and near the 255-byte limit, then checks the bytes written and what else
// the folder holds. One builder supplies names of an exact length; the saves go through the
// replacing-file helper, while the shortened form is checked on a temporary made directly. In the
// last test a forked child dies midway through a save, its leftover is dated back, and the next
// save of the same target has to remove it.
class LongNameSaveTest : public BaseTestFolder {};

// A name of exactly `bytes` bytes ending in ".png": ASCII, or Japanese (three bytes a
// character) padded with ASCII.
std::string nameOf(size_t bytes, bool japanese) {
    // The 4 is the length of ".png". For 254 bytes, 83 characters take 249, one 'n' brings it to
    // 250 and the ending to 254; for 250 bytes, 82 characters fit with no padding.
    std::string name;
    const std::string kana = "\xE3\x81\x82";  // あ
    while (japanese && name.size() + kana.size() + 4 <= bytes) name += kana;
    while (name.size() + 4 < bytes) name += 'n';
    return name + ".png";
}

TEST_F(LongNameSaveTest, NamesUpTo255BytesSaveAndLeaveNoTemporary) {
    struct Case {
        size_t bytes;
        bool japanese;
    };
    // The unshortened temporary adds 15 bytes: a dot, ".saving-" and six characters. A 240-byte
    // name thus still gives 255, and 241 is the first length that needs shortening.
    const Case cases[] = {{240, false}, {241, false}, {250, true},
                          {254, true},  {255, false}, {255, true}};
    for (const Case& c : cases) {
        const std::string name = nameOf(c.bytes, c.japanese);
        ASSERT_EQ(name.size(), c.bytes);
        const fs::path target = dir / name;
        int error = 0;
        EXPECT_TRUE(files::replaceFileContents(target, std::string("first"), &error))
            << c.bytes << " bytes: errno " << error;
        EXPECT_TRUE(files::replaceFileContents(target, std::string("second"), &error))
            << c.bytes << " bytes over itself: errno " << error;
        EXPECT_EQ(fileBytesOf(target), "second") << c.bytes;
        EXPECT_EQ(folderNames(dir), std::vector<std::string>{name}) << c.bytes;
        fs::remove(target);
    }
}

TEST_F(LongNameSaveTest, AShortenedTemporaryNamesOnlyItsOwnTarget) {
    // Both names are 254 bytes long and differ only in the ending, so merely cutting them off
    // would make their temporaries alike.
    const std::string a = std::string(250, 'a') + ".png";
    const std::string b = std::string(250, 'a') + ".jpg";  // the same first bytes
    files::SaveTemporary made = files::makeSaveTemporary(dir / a);
    ASSERT_GE(made.fd, 0) << "errno " << errno;
    ::close(made.fd);
    const std::string temporary = made.path.filename().string();
    EXPECT_LE(temporary.size(), 255u);
    EXPECT_TRUE(files::isSaveTemporaryOf(temporary, a)) << temporary;
    EXPECT_FALSE(files::isSaveTemporaryOf(temporary, b)) << temporary;
    // 14 is the 8 bytes of ".saving-" and the six characters after it.
    EXPECT_EQ(temporary.rfind(".saving-"), temporary.size() - 14) << "still a save temporary";
}

TEST_F(LongNameSaveTest, ALeftoverOfALongNameGoesWithTheNextSave) {
    const fs::path target = dir / nameOf(255, true);
    putFileBytes(target, "old bytes");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // SIGKILL runs no destructor, so the temporary stays behind as after a real crash.
        files::ReplacingFile killed(target);
        killed.write(std::span(reinterpret_cast<const uint8_t*>("half"), 4));
        std::fflush(killed.file());
        ::raise(SIGKILL);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    std::vector<std::string> names = folderNames(dir);
    ASSERT_EQ(names.size(), 2u) << "the killed save's temporary beside the target";
    const std::string left = names[0] == target.filename() ? names[1] : names[0];
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    // A leftover must be older than the save that removes it, hence the hour.
    const timespec before[2] = {{now.tv_sec - 3600, 0}, {now.tv_sec - 3600, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (dir / left).c_str(), before, 0), 0);

    ASSERT_TRUE(files::replaceFileContents(target, std::string("new bytes")));
    EXPECT_EQ(folderNames(dir), std::vector<std::string>{target.filename().string()});
    EXPECT_EQ(fileBytesOf(target), "new bytes");
}

}  // namespace
