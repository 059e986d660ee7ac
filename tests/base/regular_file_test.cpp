// Reading a file that may have something else in its place: only a regular file is read, and
// nothing else makes the reader wait.

#include "base/files/regular_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/base/base_test_folder.h"

namespace {

namespace fs = std::filesystem;

// Puts a plain file, a link, a pipe, a folder, a device and a missing name before the same
// readers, and expects bytes only where a regular file within the limit is reached.
class RegularFileTest : public BaseTestFolder {};

TEST_F(RegularFileTest, ReadsRegularFilesAndRefusesEverythingElseAtOnce) {
    std::ofstream(dir / "plain.dat", std::ios::binary) << "four";
    fs::create_symlink(dir / "plain.dat", dir / "link.dat");
    ASSERT_EQ(::mkfifo((dir / "pipe.dat").c_str(), 0600), 0);
    fs::create_directory(dir / "folder.dat");
    struct Case {
        const char* name;
        uint64_t limit;
        bool reads;
    };
    // The limit is inclusive: the four bytes pass at 4, and at 3 the file is refused whole, not
    // cut short. A pipe without a writer would block an ordinary open for reading, which would
    // hang the test.
    const Case cases[] = {
        {"plain.dat", 4, true},    {"link.dat", 100, true},    {"plain.dat", 3, false},
        {"pipe.dat", 100, false},  {"folder.dat", 100, false}, {"missing.dat", 100, false},
        {"/dev/null", 100, false},
    };
    for (const Case& c : cases) {
        const fs::path path = c.name[0] == '/' ? fs::path(c.name) : dir / c.name;
        const auto bytes = files::readRegularFile(path, c.limit);
        EXPECT_EQ(bytes.has_value(), c.reads) << c.name << " limit " << c.limit;
        if (bytes && c.reads) {
            EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "four");
        }
        // Opening takes no limit, so the rows that test one are left out here.
        if (c.limit == 100) {
            EXPECT_EQ(files::openRegularFile(path) != nullptr, c.reads) << c.name;
        }
    }
    errno = 0;
    EXPECT_EQ(files::openRegularFileDescriptor(dir / "pipe.dat"), -1);
    EXPECT_EQ(errno, EINVAL);
}

}  // namespace
