// The single-instance lock and where it lives.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/ui/app/app_ui_test_support.h"
#include "ui/app/instance_lock.h"
#include "ui/app/instance_names.h"

namespace {

using appuitest::PrivateFoldersTest;

class InstanceLockTest : public PrivateFoldersTest {};

TEST_F(InstanceLockTest, SecondHolderIsRefusedUntilTheFirstLetsGo) {
    std::filesystem::path lock = firstInstanceLockPath(runtime());
    auto first = InstanceLock::tryTake(lock);
    ASSERT_TRUE(first.has_value());
    // A second holder in the same process is a second instance too: flock is per open.
    EXPECT_FALSE(InstanceLock::tryTake(lock).has_value());
    EXPECT_FALSE(InstanceLock::tryTake(lock).has_value());
    first.reset();
    EXPECT_TRUE(InstanceLock::tryTake(lock).has_value());
}

TEST_F(InstanceLockTest, ALinkInPlaceOfTheLockFileIsRefused) {
    std::filesystem::path lock = firstInstanceLockPath(runtime());
    appuitest::writeFile(folder / "victim");
    std::filesystem::create_symlink(folder / "victim", lock);
    EXPECT_FALSE(InstanceLock::tryTake(lock).has_value());
}

TEST_F(InstanceLockTest, NamesCarryProductAndUidInThePrivateRuntimeFolder) {
    auto where = instanceFolder();
    ASSERT_TRUE(where.has_value());
    EXPECT_EQ(*where, runtime());
    std::string uid = std::to_string(::getuid());
    EXPECT_EQ(firstInstanceLockPath(*where).filename(), "Corvane-Lumicraft-" + uid + ".lock");
    EXPECT_EQ(mainInstanceSocketPath(*where).filename(), "Corvane-Lumicraft-Main-" + uid);
}

TEST_F(InstanceLockTest, ARuntimeFolderOpenToOthersIsNotUsed) {
    struct Case {
        mode_t mode;
        bool used;
    };
    for (Case c : {Case{0700, true}, Case{0750, false}, Case{0755, false}, Case{0777, false}}) {
        ::chmod(runtime().c_str(), c.mode);
        auto where = instanceFolder();
        ASSERT_TRUE(where.has_value()) << std::oct << c.mode;
        EXPECT_EQ(*where == runtime(), c.used) << std::oct << c.mode;
        // The fallback is a folder of ours that nobody else may enter.
        EXPECT_TRUE(isPrivateFolder(*where)) << std::oct << c.mode;
    }
    // A folder too deep for a socket address is passed over as well.
    std::filesystem::path deep = folder / std::string(100, 'd');
    std::filesystem::create_directories(deep);
    ::chmod(deep.c_str(), 0700);
    ::setenv("XDG_RUNTIME_DIR", deep.c_str(), 1);
    EXPECT_NE(instanceFolder(), deep);
    ::unsetenv("XDG_RUNTIME_DIR");
    auto fallback = instanceFolder();
    ASSERT_TRUE(fallback.has_value());
    EXPECT_TRUE(isPrivateFolder(*fallback));
    EXPECT_NE(fallback->filename().string().find(std::to_string(::getuid())), std::string::npos);
}

}  // namespace
