// The preset file dialog's flows without the window: names, extensions and capitals, the
// listing, the button rule, system files and the questions.
#include "tools/params/files/param_file_io.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Runs the preset dialog's save, load, remove and listing against real files in a temporary
// folder, with a scripted asker standing in for the user. A test builds an IoFolder, puts files in
// it, takes a dialog for one extension and then sets the name before a call. The asker records
// messages and questions in one list that is not cleared between calls. The comparison with that
// list at the end therefore also proves which calls stayed silent and in what order the others
// spoke.
struct ScriptedAsker : ParamFileAsker {
    std::vector<std::string> said;
    // Holds for all later questions until a test changes it.
    bool answer = true;
    void message(const char* text) override { said.emplace_back(text); }
    bool ask(const char* text) override {
        said.emplace_back(text);
        return answer;
    }
};

// Must be built inside a running test, because the folder takes that test's name and GoogleTest
// has no current test outside one.
struct IoFolder {
    fs::path dir;
    IoFolder() {
        dir = fs::temp_directory_path() /
              (std::string("lumicraft_preset_io_") +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that stopped before the destructor leaves its files behind, and these would show
        // up in the listing and raise overwrite questions.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~IoFolder() { fs::remove_all(dir); }
    void put(const std::string& name, const std::string& bytes) const {
        // The temporary stream closes at the end of the statement, so the bytes are on disk before
        // the dialog looks.
        std::ofstream(dir / name, std::ios::binary) << bytes;
    }
    CParamFileIODlg dialog(const std::string& extension) const {
        CParamFileIODlg d;
        d.extension = extension;
        d.folder = dir.string() + "/";
        d.data.description = "d";
        // The value 1 differs from the 5 in kOneSet, so a load that changed nothing would be
        // noticed.
        d.data.sets.addSet().add(std::make_unique<CLongParam>(1));
        return d;
    }
};

const std::string kOneSet = "[Header]\nSecNum=1\n[Section0000]\nKeyNum=1\nCheck=0\nKey0000=5\n";

TEST(CParamFileIODlg, SaveNamesAndExtensions) {
    IoFolder f;
    ScriptedAsker asker;
    CParamFileIODlg d = f.dialog(".yfr");
    d.name = "tree.YFR";  // the extension in other capitals is not doubled
    EXPECT_EQ(d.save(asker), CParamFileIODlg::kSaved);
    EXPECT_TRUE(fs::exists(f.dir / "tree.YFR"));
    EXPECT_EQ(d.name, "tree");
    // The file on disk is tree.YFR while the dialog's extension is .yfr, yet the overwrite
    // question is expected. On a case-sensitive file system the search must therefore ignore
    // capitals.
    d.name = "tree";
    asker.answer = false;  // the overwrite question, answered No
    EXPECT_EQ(d.save(asker), CParamFileIODlg::kStay);
    asker.answer = true;
    d.name = "bush";
    EXPECT_EQ(d.save(asker), CParamFileIODlg::kSaved);
    EXPECT_TRUE(fs::exists(f.dir / "bush.yfr"));
    d.name = "";
    EXPECT_EQ(d.save(asker), CParamFileIODlg::kStay);
    // Two entries for four saves: the first tree and bush were new names and asked nothing.
    EXPECT_EQ(asker.said,
              (std::vector<std::string>{CParamFileIODlg::kAskOverwrite, CParamFileIODlg::kNoName}));
}

TEST(CParamFileIODlg, ListingLoadingAndButtons) {
    IoFolder f;
    f.put("small.YGR", kOneSet);
    // NoDisp has an empty value, so it is the key's presence that hides the file.
    f.put("Hidden.YGR", "[Header]\nNoDisp=\nSecNum=0\n");
    f.put("other.TXT", kOneSet);
    // Announces one set but has no Section0000. It is still listed while no check is set, and
    // fails when loaded.
    f.put("broken.YGR", "[Header]\nSecNum=1\n");
    fs::create_directories(f.dir / "dir.YGR");
    CParamFileIODlg d = f.dialog(".YGR");
    d.name = "sm";
    d.start();
    EXPECT_EQ(d.listed(), (std::vector<std::string>{"BROKEN", "SMALL"}));
    EXPECT_EQ(d.name, "SM");
    EXPECT_TRUE(d.buttonStates().save);
    EXPECT_FALSE(d.buttonStates().load);
    d.name = "small";  // listed names match without regard to case
    EXPECT_TRUE(d.buttonStates().load);
    EXPECT_TRUE(d.buttonStates().remove);
    EXPECT_FALSE(d.buttonStates().append);  // mode 0
    d.name = "";
    EXPECT_FALSE(d.buttonStates().save);
    EXPECT_TRUE(d.buttonStates().cancel);

    ScriptedAsker asker;
    d.name = "SMALL";  // the listed capitals find small.YGR
    ASSERT_EQ(d.load(asker, false), CParamFileIODlg::kLoaded);
    // The file's 5 is at set 0 in place of the dialog's own 1, so a load without append replaces
    // the sets.
    EXPECT_EQ(d.data.sets.at(0).longAt(0)->value, 5);
    d.name = "Hidden";  // not listed, still loadable by name
    EXPECT_EQ(d.load(asker, true), CParamFileIODlg::kAppended);
    // The name looked for is small.YGR.YGR, which does not exist.
    d.name = "small.YGR";  // load always appends the extension
    EXPECT_EQ(d.load(asker, false), CParamFileIODlg::kStay);
    d.name = "broken";
    EXPECT_EQ(d.load(asker, false), CParamFileIODlg::kFailed);
    // A folder with the right extension is reported as not found, not as a failed read.
    d.name = "dir";
    EXPECT_EQ(d.load(asker, false), CParamFileIODlg::kStay);
    EXPECT_EQ(asker.said,
              (std::vector<std::string>{CParamFileIODlg::kNotFound, CParamFileIODlg::kReadFailed,
                                        CParamFileIODlg::kNotFound}));

    // A check lists only the files with a matching set.
    CParamCheck check;
    // Matches the 5 at index 0 of small.YGR. BROKEN leaves the list because it has no set to
    // match.
    check.expected.add(std::make_unique<CLongParam>(5));
    check.indexes = {0};
    d.check = &check;
    EXPECT_EQ(d.listNames(), (std::vector<std::string>{"SMALL"}));
    d.name = "small";
    EXPECT_EQ(d.loadFile(), CParamFileIODlg::kLoaded);
    // Without an asker a missing file gives kFailed, where load shows a message and gives kStay.
    d.name = "none";
    EXPECT_EQ(d.loadFile(), CParamFileIODlg::kFailed);
}

TEST(CParamFileIODlg, SystemFilesAndDeleting) {
    IoFolder f;
    f.put("sys.YLT", "[Header]\nSystem=\nSecNum=0\n");
    f.put("mine.YLT", kOneSet);
    CParamFileIODlg d = f.dialog(".YLT");
    ScriptedAsker asker;
    d.name = "sys";
    // The answer is still Yes here, but a system file is refused with a message before any
    // overwrite question.
    EXPECT_EQ(d.save(asker), CParamFileIODlg::kStay);
    EXPECT_EQ(d.remove(asker), CParamFileIODlg::kStay);
    EXPECT_TRUE(fs::exists(f.dir / "sys.YLT"));
    d.name = "mine";
    asker.answer = false;
    EXPECT_EQ(d.remove(asker), CParamFileIODlg::kStay);
    asker.answer = true;
    EXPECT_EQ(d.remove(asker), CParamFileIODlg::kDeleted);
    EXPECT_FALSE(fs::exists(f.dir / "mine.YLT"));
    // The name still says mine after the delete, so the second try finds no file and does not ask.
    EXPECT_EQ(d.remove(asker), CParamFileIODlg::kStay);
    EXPECT_EQ(asker.said, (std::vector<std::string>{
                              CParamFileIODlg::kSystemNoOverwrite, CParamFileIODlg::kSystemNoDelete,
                              CParamFileIODlg::kAskDelete, CParamFileIODlg::kAskDelete,
                              CParamFileIODlg::kNotFound}));
    d.name = "auto";
    EXPECT_EQ(d.saveFile(), CParamFileIODlg::kSaved);
    EXPECT_TRUE(fs::exists(f.dir / "auto.YLT"));
}

}  // namespace
