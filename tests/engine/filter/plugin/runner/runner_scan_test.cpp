// The folder scan with each module loaded in a runner: a module that crashes while loading, a
// file that is no module and a second name of a module already listed add nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/filter/plugin/runner/runner_process.h"
#include "engine/filter/plugin/scan/plugin_entry_reader.h"
#include "engine/filter/plugin/scan/plugin_folder_scan.h"

namespace {

TEST(RunnerScanTest, ListsEachLoadableModuleOnceAndSurvivesTheRest) {
    JQ::Pinsel::setPluginRunnerPath(LUMICRAFT_TEST_RUNNER);
    const std::filesystem::path top =
        std::filesystem::temp_directory_path() /
        ("runner_scan_" + std::to_string(::getpid()) + "_" +
         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(top);
    std::filesystem::create_directories(top / "a" / "deeper");
    std::filesystem::create_directories(top / "b");
    std::filesystem::copy_file(LUMICRAFT_TEST_RUNNER_PROBE, top / "a" / "deeper" / "probe.8BF");
    std::filesystem::copy_file(LUMICRAFT_TEST_RUNNER_LOADCRASH, top / "a" / "loadcrash.8bf");
    std::ofstream(top / "b" / "junk.8bf") << "not a module";
    std::filesystem::create_symlink(top / "a" / "deeper" / "probe.8BF", top / "b" / "alias.8bf");

    // The second folder reaches the probe again, and the first folder twice.
    std::vector<PluginFolder> folders{
        {true, top / "a"}, {false, top}, {true, top / "b"}, {true, top / "a" / "deeper"}};
    std::vector<PluginEntry> entries =
        scanPluginFolders(folders, JQ::Pinsel::readPluginEntriesThroughRunner);
    struct Want {
        int32_t index;
        const char* name;
    };
    const Want want[] = {{0, "Probe"}, {1, "Spin"}, {2, "Crash"}, {3, "Chatter"}};
    ASSERT_EQ(entries.size(), std::size(want));
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].path, std::filesystem::canonical(top / "a" / "deeper" / "probe.8BF"));
        EXPECT_EQ(entries[i].index, want[i].index);
        EXPECT_EQ(entries[i].name, want[i].name);
        EXPECT_EQ(entries[i].category, "");
        EXPECT_EQ(entries[i].layoutMask, 0x0E);  // no "mode": grey, RGB and four channels
    }
    JQ::Pinsel::setPluginRunnerPath({});
    std::filesystem::remove_all(top);
}

}  // namespace
