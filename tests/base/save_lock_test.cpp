// The lock that marks a save in progress: no program started during a save inherits it, and a
// look-alike temporary that another program holds with a record lock is never taken for a
// leftover.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <ctime>
#include <filesystem>
#include <string>

#include "base/files/replacing_file.h"
#include "base/files/save_temporaries.h"
#include "support/file_size_limit.h"
#include "tests/base/base_test_folder.h"

namespace {

namespace fs = std::filesystem;

class SaveLockTest : public BaseTestFolder {
  protected:
    static void writtenAnHourAgo(const fs::path& path) {
        timespec now{};
        ::clock_gettime(CLOCK_REALTIME, &now);
        const timespec at{now.tv_sec - 3600, 0};
        const timespec times[2] = {at, at};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    }
};

// Every descriptor of this process open on the file, with whether it closes on exec.
std::vector<bool> closeOnExecOfDescriptorsOn(const fs::path& file) {
    std::vector<bool> found;
    struct stat wanted {};
    if (::stat(file.c_str(), &wanted) != 0) return found;
    for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
        const int fd = std::stoi(entry.path().filename().string());
        struct stat st {};
        if (::fstat(fd, &st) != 0 || st.st_dev != wanted.st_dev || st.st_ino != wanted.st_ino)
            continue;
        found.push_back((::fcntl(fd, F_GETFD) & FD_CLOEXEC) != 0);
    }
    return found;
}

TEST_F(SaveLockTest, NoDescriptorOfASaveIsInheritedByAProgramStartedMeanwhile) {
    files::ReplacingFile save(dir / "a.png");
    ASSERT_TRUE(save.isOpen());
    const std::vector<bool> closing = closeOnExecOfDescriptorsOn(save.temporaryPath());
    ASSERT_GE(closing.size(), 2u) << "the stream and the lock";
    for (const bool c : closing) EXPECT_TRUE(c) << "a descriptor that an exec would keep";
    save.discard();
}

TEST_F(SaveLockTest, ALookAlikeThatAnotherProgramLocksWithFcntlStays) {
    const fs::path target = dir / "big.zjx";
    putFileBytes(target, "old");
    const fs::path held = dir / ".big.zjx.saving-Ab12Cd";
    putFileBytes(held, "another program's data");
    writtenAnHourAgo(held);

    // Another program holds a POSIX record lock on it until told to end.
    std::array<int, 2> ready{}, end{};
    ASSERT_EQ(::pipe(ready.data()), 0);
    ASSERT_EQ(::pipe(end.data()), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        ::close(end[1]);
        const int fd = ::open(held.c_str(), O_RDWR);
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        const char ok = fd >= 0 && ::fcntl(fd, F_SETLK, &lock) == 0 ? 'y' : 'n';
        (void)::write(ready[1], &ok, 1);
        char byte = 0;
        (void)::read(end[0], &byte, 1);  // until the test closes its end
        ::_exit(0);
    }
    ::close(ready[1]);
    ::close(end[0]);
    char locked = 0;
    ASSERT_EQ(::read(ready[0], &locked, 1), 1);
    ::close(ready[0]);
    ASSERT_EQ(locked, 'y');

    EXPECT_TRUE(files::replaceFileContents(target, std::string("new")));
    EXPECT_TRUE(fs::exists(held)) << "a file another program holds is not a leftover";

    ::close(end[1]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Once nobody holds it, it is what it looks like: a leftover, gone with the next save.
    EXPECT_TRUE(files::replaceFileContents(target, std::string("newer")));
    EXPECT_FALSE(fs::exists(held));
    EXPECT_EQ(fileBytesOf(target), "newer");
}

}  // namespace
