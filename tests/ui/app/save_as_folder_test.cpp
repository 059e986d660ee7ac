// Where 名前を付けて保存 of a new document starts, through the main window's routing and the
// library's save dialog as a user meets it: in the preferences' save folder when one is stored,
// else in the user's home folder (as 開く does), and then wherever the last save went, in this
// run and the next.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "document/new_doc_request.h"
#include "imgcore/dialogs/file_dialog.h"
#include "platform/docview/document.h"
#include "platform/docview/mdi_frame_wnd.h"
#include "tests/ui/app/menu_command_ids.h"
#include "tests/ui/app/program_test_support.h"
#include "ui/app/zud_app.h"

namespace {

namespace fs = std::filesystem;

class SaveAsFolder : public appuitest::ProgramTest {
  protected:
    void SetUp() override {
        ProgramTest::SetUp();
        if (const char* home = std::getenv("HOME")) homeBefore = home;
        ::setenv("HOME", (folder / "home").c_str(), 1);
        fs::create_directories(folder / "home");
    }
    void TearDown() override {
        JQFileDialog::setDriver(nullptr);
        stop();
        if (homeBefore)
            ::setenv("HOME", homeBefore->c_str(), 1);
        else
            ::unsetenv("HOME");
        ProgramTest::TearDown();
    }

    // Makes a new document and runs Save As on it: the folder the dialog shows is kept; with a
    // folder to go to, the user goes there and saves under the name, else cancels.
    std::string saveNewDocumentAs(const fs::path& goTo = {}, const std::string& name = {}) {
        std::string shown;
        JQFileDialog::setDriver([&](JQFileDialog& d) {
            JQFileDialog::settle();
            auto* window = static_cast<QWidget*>(d.dialogWindow());
            if (auto* files = window ? window->findChild<QFileDialog*>() : nullptr)
                shown = QDir(files->directory()).absolutePath().toStdString();
            if (goTo.empty()) {
                d.clickCancel();
                return;
            }
            d.chooseFolder(goTo.string());
            d.typeName(name);
            JQFileDialog::settle();
            d.clickOk();
        });
        EXPECT_EQ(app->newDocument(false, false, nullptr, 0), kNewDocCreated);
        app->m_pMainWnd->routeCommand(kFileSaveAs);
        JQFileDialog::setDriver(nullptr);
        return shown;
    }

    std::optional<std::string> homeBefore;
};

TEST_F(SaveAsFolder, ANewDocumentStartsInTheStoredFolderOrHomeThenWhereTheLastSaveWent) {
    const fs::path stored = folder / "stored", pictures = folder / "pictures";
    fs::create_directories(stored);
    fs::create_directories(pictures);
    struct Case {
        std::optional<fs::path> setting;  // [Status] SaveDirName
        fs::path first;
        const char* why;
    };
    const Case cases[] = {
        {std::nullopt, folder / "home", "nothing stored: the home folder"},
        {stored, stored, "the stored save folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        fs::remove_all(folder / "config");
        fs::create_directories(folder / "config" / "Corvane");
        if (c.setting)
            std::ofstream(folder / "config" / "Corvane" / "Lumicraft.ini")
                << "[Status]\nSaveDirName=" << c.setting->string() << "\n";
        fs::remove_all(pictures / "first.png");
        ASSERT_TRUE(startProgram());
        EXPECT_EQ(saveNewDocumentAs(pictures, "first.png"), c.first.string());
        ASSERT_TRUE(fs::exists(pictures / "first.png")) << "the first save went there";
        EXPECT_EQ(saveNewDocumentAs(), pictures.string()) << "the next new document";
        stop();
    }
}

TEST_F(SaveAsFolder, TheFolderTheLastSaveWentToIsKeptForTheNextRun) {
    const fs::path pictures = folder / "ピクチャ";
    fs::create_directories(pictures);
    ASSERT_TRUE(startProgram());
    EXPECT_EQ(saveNewDocumentAs(pictures, "first.png"), (folder / "home").string());
    ASSERT_TRUE(fs::exists(pictures / "first.png"));
    stop();
    ASSERT_TRUE(startProgram());
    EXPECT_EQ(saveNewDocumentAs(), pictures.string()) << "after a restart";
}

}  // namespace
