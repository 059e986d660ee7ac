// The plug-in folders: which files are collected, in which order, and the entries they give;
// the bounds that keep a hostile folder setting from walking the whole machine, and the scan of
// start-up, which runs while the main window already takes input.
#include <gtest/gtest.h>

#include <QAction>
#include <QImage>
#include <QMenu>
#include <atomic>
#include <chrono>
#include <map>
#include <thread>

#include "app/prefs/zud_regist.h"
#include "platform/docview/mdi_frame_wnd.h"
#include "program/start/program_start.h"
#include "tests/ui/app/app_ui_test_support.h"
#include "ui/app/plugin_scan.h"
#include "ui/app/zud_app.h"
#include "ui/frame/frame_menus.h"

namespace {

// Fixture for the plug-in search. Tests lay files out under plugins() and then call the search
// functions directly with a reader lambda in place of real modules, so plain files with the right
// extension are enough.
class PluginScanTest : public appuitest::PrivateFoldersTest {
  protected:
    std::filesystem::path plugins() const { return files() / "plugins"; }
};

// The return value counts only what the call added, while the vector keeps what it held: one path
// before plus four found makes five. The kept path must stay first.
TEST_F(PluginScanTest, CollectsByExtensionIgnoringCaseThroughSubfolders) {
    appuitest::writeFile(plugins() / "a.8bf");
    appuitest::writeFile(plugins() / "B.8BF");
    // Needs a case-sensitive file system; otherwise this write would land on B.8BF and the count
    // would be 3.
    appuitest::writeFile(plugins() / "b.8bf");  // a different file here, not a second spelling
    appuitest::writeFile(plugins() / "note.txt");
    appuitest::writeFile(plugins() / "x.8bfa");
    appuitest::writeFile(plugins() / "deep" / "deeper" / "c.8Bf");
    std::vector<std::filesystem::path> paths{files() / "kept.8bf"};
    EXPECT_EQ(collectFilesRecursive(plugins(), ".8bf", paths), 4);
    ASSERT_EQ(paths.size(), 5u);
    EXPECT_EQ(paths[0], files() / "kept.8bf");
    // The found paths are compared as a set because the order within the folder tree is not part
    // of what this test fixes.
    std::set<std::filesystem::path> got(paths.begin() + 1, paths.end());
    std::set<std::filesystem::path> want{plugins() / "a.8bf", plugins() / "B.8BF",
                                         plugins() / "b.8bf", plugins() / "deep/deeper/c.8Bf"};
    EXPECT_EQ(got, want);
    EXPECT_EQ(collectFilesRecursive(files() / "none", ".8bf", paths), 0);
}

// Both a folder link and a file link must be seen through to their target. The expected paths are
// the real ones, sub/s.8bf and a.8bf, and not again/s.8bf or alias.8bf, whichever name the walk
// meets first.
TEST_F(PluginScanTest, LinksNeverLeadBackNorCountAFileTwice) {
    appuitest::writeFile(plugins() / "a.8bf");
    appuitest::writeFile(plugins() / "sub" / "s.8bf");
    // A folder link back to the top, a link to a sibling folder, a second name of a.8bf.
    std::filesystem::create_directory_symlink(plugins(), plugins() / "sub" / "loop");
    std::filesystem::create_directory_symlink(plugins() / "sub", plugins() / "again");
    std::filesystem::create_symlink(plugins() / "a.8bf", plugins() / "alias.8bf");
    std::vector<std::filesystem::path> paths;
    // The count is what proves that nothing came twice, since the set built below would swallow a
    // repeated path.
    EXPECT_EQ(collectFilesRecursive(plugins(), ".8bf", paths), 2);
    std::set<std::filesystem::path> got(paths.begin(), paths.end());
    EXPECT_EQ(got, (std::set<std::filesystem::path>{plugins() / "a.8bf", plugins() / "sub/s.8bf"}));
    // The same folder under another spelling adds nothing.
    EXPECT_EQ(collectFilesRecursive(plugins() / "sub" / ".." / ".", ".8bf", paths), 0);
}

// Runs the whole step from settings to entries: folder slot 1 comes before slot 2, a disabled or
// empty slot adds nothing, and the entries of a module keep the reader's order.
TEST_F(PluginScanTest, EntriesFollowTheEnabledFoldersInOrder) {
    appuitest::writeFile(plugins() / "one" / "three.8bf");
    appuitest::writeFile(plugins() / "two" / "single.8bf");
    // Keyed by file name, each pair being name and category. The second entry of three.8bf has no
    // name, which is why the cases below expect PSPlugin in its place.
    std::map<std::string, std::vector<PluginEntryText>> module{
        {"three.8bf", {{"Blur", "Soft"}, {"", "Soft"}, {"Sharpen", ""}}},
        {"single.8bf", {{"Wave", "Distort"}}},
    };
    // A file name missing from the map would give an empty list, so a stray file adds no entries.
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
    // One module alone, to check the fields besides the name: the nameless entry still takes index
    // 1, so indexes run 0, 1, 2 without a gap, and an empty category stays empty.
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

TEST_F(PluginScanTest, BoundsEndTheSearchOfAHostileFolder) {
    // Ten folders of one plug-in each, and one plug-in twelve folders down.
    for (int i = 0; i < 10; ++i)
        appuitest::writeFile(plugins() / ("f" + std::to_string(i)) / "p.8bf");
    std::filesystem::path deep = plugins() / "deep";
    // deep is itself one level below the top, and eleven more make twelve, so maxDepth 12 is the
    // smallest bound that reaches deep.8bf.
    for (int i = 0; i < 11; ++i) deep /= "d";
    appuitest::writeFile(deep / "deep.8bf");
    // Starts from the default bounds and applies one change, so each case below spells out only
    // what differs from the defaults.
    auto bounds = [](auto change) {
        PluginScanBounds b;
        change(b);
        return b;
    };
    struct Case {
        PluginScanBounds bounds;
        bool stopped;
        size_t files;
        bool cutShort;
        const char* why;
    };
    const Case cases[] = {
        {bounds([](auto&) {}), false, 10, true, "the defaults: the deep plug-in is out of reach"},
        {bounds([](auto& b) { b.maxDepth = 12; }), false, 11, false, "deep enough for all"},
        {bounds([](auto& b) { b.maxDepth = 0; }), false, 0, true, "the folder itself only"},
        {bounds([](auto& b) {
             b.maxDepth = 12;
             // Three files can come only from three of the f folders, because the top folder holds
             // none and deep has its plug-in twelve levels down. The expected count therefore also
             // depends on which folders are visited first.
             b.maxFolders = 4;
         }),
         false, 3, true, "four folders: the top one and three others"},
        {bounds([](auto& b) {
             b.maxDepth = 12;
             b.maxFiles = 4;
         }),
         false, 4, true, "four plug-in files"},
        {bounds([](auto& b) { b.timeLimit = std::chrono::milliseconds(0); }), false, 0, true,
         "no time left"},
        {bounds([](auto& b) { b.maxDepth = 12; }), true, 0, true, "asked to stop"},
    };
    for (const Case& c : cases) {
        // Stop source and budget are made anew for each case, since the budget remembers that it
        // was cut short. The stop is requested before the walk begins, so no file at all may be
        // collected.
        std::stop_source stop;
        if (c.stopped) stop.request_stop();
        PluginScanBudget budget(c.bounds, stop.get_token());
        std::vector<std::filesystem::path> paths;
        EXPECT_EQ(collectFilesRecursive(plugins(), ".8bf", paths, budget), int32_t(c.files))
            << c.why;
        EXPECT_EQ(paths.size(), c.files) << c.why;
        // cutShort tells a complete result from a partial one: of these cases only the one that
        // reaches all eleven files reports false.
        EXPECT_EQ(budget.cutShort(), c.cutShort) << c.why;
    }
}

TEST_F(PluginScanTest, BoundsCapTheEntriesAndStopBetweenModules) {
    for (const char* name : {"a", "b", "c"}) appuitest::writeFile(plugins() / name / "m.8bf");
    const std::vector<PluginFolder> folders{{true, plugins()}};
    const std::vector<PluginEntryText> three{{"One", ""}, {"Two", ""}, {"Three", ""}};
    {
        PluginScanBounds bounds;
        // Three modules of three entries would give nine. With a cap of 7 the first two give six
        // and the third only one, so the cap also cuts inside a module.
        bounds.maxEntries = 7;
        PluginScanBudget budget(bounds);
        auto reader = [&](const std::filesystem::path&) { return three; };
        EXPECT_EQ(scanPluginFolders(folders, reader, budget).size(), 7u);
        EXPECT_TRUE(budget.cutShort());
    }
    {
        // A stop asked while the first module is read: the others are not read.
        std::stop_source stop;
        PluginScanBudget budget({}, stop.get_token());
        int reads = 0;
        auto reader = [&](const std::filesystem::path&) {
            ++reads;
            // The stop arrives while a module is being read, and that module's three entries are
            // still kept; it takes effect before the next read, hence one read and three entries.
            stop.request_stop();
            return three;
        };
        EXPECT_EQ(scanPluginFolders(folders, reader, budget).size(), 3u);
        EXPECT_EQ(reads, 1);
        EXPECT_TRUE(budget.cutShort());
    }
}

// The program with plug-in folders in its settings.
class PluginScanAtStartTest : public PluginScanTest {
  protected:
    // Ends the program before the base fixture cleans up, also when a failed ASSERT left the test
    // early. The null check covers a test that has already reset app itself.
    void TearDown() override {
        if (app) {
            app->ExitInstance();
            app.reset();
        }
        PluginScanTest::TearDown();
    }
    // Call this before start(), so that the settings are in place when InitInstance runs. Each
    // setting in the text needs its own line end.
    void settings(const std::string& status) {
        appuitest::writeFile(folder / "config" / "Corvane" / "Lumicraft.ini",
                             "[Status]\n" + status);
    }
    // The reader has to be handed over through setDialogs before InitInstance, because the scan
    // begins during start-up. The result is that of InitInstance, and app stays set even when it
    // is false.
    bool start(PluginEntryReader reader) {
        app = std::make_unique<CZudApp>();
        installProgram(*app);
        app->setArguments({QStringLiteral("lumicraft"), QStringLiteral("-nosplash")});
        AppDialogs dialogs;
        dialogs.readPluginEntries = std::move(reader);
        app->setDialogs(dialogs);
        return app->InitInstance();
    }
    std::unique_ptr<CZudApp> app;
};

// Holds the reader back with a flag to freeze the scan halfway, checks the program in that state,
// then lets go and follows the found entry into the menu. The flags are atomic because the reader
// runs while the test's own thread carries on.
TEST_F(PluginScanAtStartTest, TheWindowShowsFirstAndTheFilterMenuListsThePluginsOnceFound) {
    appuitest::writeFile(plugins() / "wave.8bf");
    settings("PluginDirName1=" + plugins().string() + "\nPluginDirEnable1=1\n");
    // A module that takes its time to read: it waits until the test lets it go.
    std::atomic<bool> release{false}, read{false};
    auto reader = [&](const std::filesystem::path&) {
        // The limit keeps a start-up that waits for the reader from hanging: after five seconds
        // the reader would go on and set read, and the check after start() would fail.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!release && std::chrono::steady_clock::now() < until) std::this_thread::yield();
        read = true;
        return std::vector<PluginEntryText>{{"Wave", "Distort"}};
    };
    ASSERT_TRUE(start(reader));
    // Start-up is over and the window is up while the module is still being read.
    EXPECT_FALSE(read);
    EXPECT_TRUE(app->m_pMainWnd->isVisible());
    EXPECT_TRUE(app->pluginScanRunning());
    EXPECT_TRUE(app->plugins().empty());
    release = true;
    ASSERT_TRUE(appuitest::pumpUntil([&] { return !app->pluginScanRunning(); }));
    ASSERT_EQ(app->plugins().size(), 1u);

    // The Filter menu of a document shows the plug-in in its category.
    QImage image(6, 4, QImage::Format_RGB32);
    image.fill(qRgb(1, 2, 3));
    const std::filesystem::path picture = files() / "p.png";
    ASSERT_TRUE(image.save(QString::fromStdString(picture.string())));
    // The Filter menu looked up next belongs to the document menus, so a picture is opened first.
    ASSERT_NE(app->OpenDocumentFile(picture.c_str()), nullptr);
    QMenu* filter = nullptr;
    for (QMenu* menu : app->m_pMainWnd->menusOf(kMenuDocument))
        if (menu->title() == QStringLiteral("ﾌｨﾙﾀ(&L)")) filter = menu;
    ASSERT_NE(filter, nullptr);
    // Qt emits this signal just before a menu opens. Emitting it by hand runs the connected slots
    // without showing the menu, and the items are looked up only afterwards.
    emit filter->aboutToShow();
    // Searched in two steps: the submenu by its category text, then the item by its command
    // number. Wave is the first entry, so it has the first plug-in command, 35201.
    QAction* plugin = nullptr;
    for (QAction* item : filter->actions())
        if (item->menu() && item->text() == QStringLiteral("Distort"))
            for (QAction* inner : item->menu()->actions())
                if (CMDIFrameWnd::commandOf(*inner) == 35201u) plugin = inner;
    ASSERT_NE(plugin, nullptr);
    EXPECT_EQ(plugin->text(), QStringLiteral("Wave"));
}

TEST_F(PluginScanAtStartTest, TheRootFolderAsPluginFolderNeitherHoldsUpStartNorExit) {
    // Both folders are enabled and lead into very large trees; /proc/self also holds links such as
    // root and cwd that point back into the file system.
    settings(
        "PluginDirName1=/\nPluginDirEnable1=1\nPluginDirName2=/proc/self\n"
        "PluginDirEnable2=1\n");
    // The reader returns no entries, so whatever files the search meets on the machine, none of
    // them is loaded as a module.
    ASSERT_TRUE(start([](const std::filesystem::path&) { return std::vector<PluginEntryText>{}; }));
    EXPECT_TRUE(app->m_pMainWnd->isVisible());
    // Ending the program stops the search wherever it is; the bench times both ends.
    app->ExitInstance();
    app.reset();
}

}  // namespace
