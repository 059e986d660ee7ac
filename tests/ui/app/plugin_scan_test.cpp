// The plug-in folders: which files are collected, in which order, and the entries they give.
#include <gtest/gtest.h>

#include <map>

#include "app/prefs/zud_regist.h"
#include "tests/ui/app/app_ui_test_support.h"
#include "ui/app/plugin_scan.h"

namespace {

class PluginScanTest : public appuitest::PrivateFoldersTest {
  protected:
    std::filesystem::path plugins() const { return files() / "plugins"; }
};

TEST_F(PluginScanTest, CollectsByExtensionIgnoringCaseThroughSubfolders) {
    appuitest::writeFile(plugins() / "a.8bf");
    appuitest::writeFile(plugins() / "B.8BF");
    appuitest::writeFile(plugins() / "b.8bf");  // a different file here, not a second spelling
    appuitest::writeFile(plugins() / "note.txt");
    appuitest::writeFile(plugins() / "x.8bfa");
    appuitest::writeFile(plugins() / "deep" / "deeper" / "c.8Bf");
    std::vector<std::filesystem::path> paths{files() / "kept.8bf"};
    EXPECT_EQ(collectFilesRecursive(plugins(), ".8bf", paths), 4);
    ASSERT_EQ(paths.size(), 5u);
    EXPECT_EQ(paths[0], files() / "kept.8bf");
    std::set<std::filesystem::path> got(paths.begin() + 1, paths.end());
    std::set<std::filesystem::path> want{plugins() / "a.8bf", plugins() / "B.8BF",
                                         plugins() / "b.8bf", plugins() / "deep/deeper/c.8Bf"};
    EXPECT_EQ(got, want);
    EXPECT_EQ(collectFilesRecursive(files() / "none", ".8bf", paths), 0);
}

TEST_F(PluginScanTest, LinksNeverLeadBackNorCountAFileTwice) {
    appuitest::writeFile(plugins() / "a.8bf");
    appuitest::writeFile(plugins() / "sub" / "s.8bf");
    // A folder link back to the top, a link to a sibling folder, a second name of a.8bf.
    std::filesystem::create_directory_symlink(plugins(), plugins() / "sub" / "loop");
    std::filesystem::create_directory_symlink(plugins() / "sub", plugins() / "again");
    std::filesystem::create_symlink(plugins() / "a.8bf", plugins() / "alias.8bf");
    std::vector<std::filesystem::path> paths;
    EXPECT_EQ(collectFilesRecursive(plugins(), ".8bf", paths), 2);
    std::set<std::filesystem::path> got(paths.begin(), paths.end());
    EXPECT_EQ(got, (std::set<std::filesystem::path>{plugins() / "a.8bf", plugins() / "sub/s.8bf"}));
    // The same folder under another spelling adds nothing.
    EXPECT_EQ(collectFilesRecursive(plugins() / "sub" / ".." / ".", ".8bf", paths), 0);
}

TEST_F(PluginScanTest, EntriesFollowTheEnabledFoldersInOrder) {
    appuitest::writeFile(plugins() / "one" / "three.8bf");
    appuitest::writeFile(plugins() / "two" / "single.8bf");
    std::map<std::string, std::vector<PluginEntryText>> module{
        {"three.8bf", {{"Blur", "Soft"}, {"", "Soft"}, {"Sharpen", ""}}},
        {"single.8bf", {{"Wave", "Distort"}}},
    };
    auto reader = [&](const std::filesystem::path& p) { return module[p.filename().string()]; };
    struct Case {
        int enable1, enable2;
        std::string dir1, dir2;
        std::vector<std::string> names;
    };
    const std::string one = (plugins() / "one").string(), two = (plugins() / "two").string();
    const Case cases[] = {
        {0, 0, one, two, {}},  // the defaults: both folders disabled
        {1, 0, one, two, {"Blur", "PSPlugin", "Sharpen"}},
        {0, 1, one, two, {"Wave"}},
        {1, 1, two, one, {"Wave", "Blur", "PSPlugin", "Sharpen"}},
        {1, 1, one, one, {"Blur", "PSPlugin", "Sharpen"}},  // one folder twice: loaded once
        {1, 1, "", one, {"Blur", "PSPlugin", "Sharpen"}},
    };
    for (const Case& c : cases) {
        CZudRegist regist;
        regist.pluginDirEnable1 = c.enable1;
        regist.pluginDirEnable2 = c.enable2;
        regist.pluginDirName1 = c.dir1;
        regist.pluginDirName2 = c.dir2;
        std::vector<PluginEntry> entries = scanPlugins(regist, reader);
        std::vector<std::string> names;
        for (const PluginEntry& e : entries) names.push_back(e.name);
        EXPECT_EQ(names, c.names) << c.enable1 << c.enable2 << " " << c.dir1 << " " << c.dir2;
    }
    CZudRegist regist;
    regist.pluginDirEnable1 = 1;
    regist.pluginDirName1 = one;
    std::vector<PluginEntry> entries = scanPlugins(regist, reader);
    ASSERT_EQ(entries.size(), 3u);
    for (int32_t j = 0; j < 3; ++j) {
        EXPECT_EQ(entries[size_t(j)].index, j);
        EXPECT_EQ(entries[size_t(j)].path, plugins() / "one" / "three.8bf");
        EXPECT_EQ(entries[size_t(j)].category, j == 2 ? "" : "Soft");
    }
}

}  // namespace
