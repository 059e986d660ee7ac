// The recorder book in the running program (offscreen): a new recorder records the menu
// commands at once and sets the main frame's flag, the function key plays a recorder, keys do
// nothing while recording, the recorders are written to Env/Recorder.dat at close, and a file
// that fails leaves the list as it was and is told by its name.
#include <gtest/gtest.h>

#include <QApplication>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/docview/document.h"
#include "program/start/program_start.h"
#include "recorder/macro_command_table.h"
#include "recorder/macro_playback.h"
#include "recorder/recorder_file.h"
#include "tests/ui/app/app_ui_test_support.h"
#include "tests/ui/app/question_answerer.h"
#include "ui/app/zud_app.h"
#include "ui/books/book_pages_wiring.h"
#include "ui/books/macro/ele_macro_view.h"
#include "ui/books/macro/recorder_book_links.h"
#include "ui/books/macro/uzud_ele_macro.h"
#include "ui/frame/zud_main_frame.h"

namespace {

constexpr int32_t kNewPathLayerCode = 2100;   // a path book step: no page yet, a fake plays it

class RecorderBookProgram : public appuitest::PrivateFoldersTest {
  protected:
    void TearDown() override {
        installMacroDispatcher(kMacroPathBook, {});
        if (app) {
            app->ExitInstance();
            app.reset();
        }
        PrivateFoldersTest::TearDown();
    }
    std::unique_ptr<CZudApp> app;
};

TEST_F(RecorderBookProgram, RecordInTheProgramPlayByFunctionKeyAndWriteAtClose) {
    installBookPages();
    app = std::make_unique<CZudApp>();
    installProgram(*app);
    app->setArguments({QStringLiteral("lumicraft"), QStringLiteral("-nosplash")});
    ASSERT_TRUE(app->InitInstance());
    auto* frame = dynamic_cast<CZudMainFrame*>(app->m_pMainWnd);
    ASSERT_TRUE(frame);
    QApplication::processEvents();
    UZudEleMacro* book = recorderBook();
    ASSERT_TRUE(book);
    MacroBookList& list = book->rows().list();
    const size_t before = list.recorders.size();

    book->runCommand(kMacroNewRecorder);
    EXPECT_EQ(frame->recording, 1);
    app->recordMenuCommand(kFileSaveCommand);  // records code 103
    ASSERT_EQ(list.recorders.size(), before + 1);
    CMacro& made = *list.recorders.back();
    ASSERT_EQ(made.steps.size(), 1u);
    EXPECT_EQ(made.steps[0]->command()->getCode(), 103);

    int played = 0;
    installMacroDispatcher(kMacroPathBook, [&played](int32_t, bool, bool, std::span<uint8_t>) {
        ++played;
        return 1;
    });
    made.steps.clear();
    made.steps.push_back(std::make_unique<CMacroCmd>(kNewPathLayerCode, false, true, false));
    CCmdUI unassigned(35003);
    frame->OnCmdMsg(35003, &unassigned);
    EXPECT_FALSE(unassigned.enabled()) << "no recorder has F5 yet";
    made.key = 116;  // F5: command 35003
    frame->OnCmdMsg(35003, nullptr);
    EXPECT_EQ(played, 0) << "a function key while recording plays nothing";
    book->rows().stopRecording();
    EXPECT_EQ(frame->recording, 0);
    CCmdUI assigned(35003);
    frame->OnCmdMsg(35003, &assigned);
    EXPECT_TRUE(assigned.enabled());
    frame->OnCmdMsg(35003, nullptr);
    EXPECT_EQ(played, 1);

    app->ExitInstance();
    app.reset();
    QApplication::processEvents();
    EXPECT_TRUE(std::filesystem::exists(folder / "env" / "Recorder.dat"));
}

}  // namespace

namespace {

// F5 (35003) and Shift+F5 (35014) play the recorders bound to key 116 without and with Shift;
// of two with the same binding the first plays.
TEST_F(RecorderBookProgram, FunctionKeysWithAndWithoutShift) {
    installBookPages();
    app = std::make_unique<CZudApp>();
    installProgram(*app);
    app->setArguments({QStringLiteral("lumicraft"), QStringLiteral("-nosplash")});
    ASSERT_TRUE(app->InitInstance());
    auto* frame = dynamic_cast<CZudMainFrame*>(app->m_pMainWnd);
    ASSERT_TRUE(frame);
    QApplication::processEvents();
    UZudEleMacro* book = recorderBook();
    ASSERT_TRUE(book);
    MacroBookList& list = book->rows().list();
    list.clear();
    const struct {
        int32_t key;
        uint8_t shift;
        int32_t code;
    } recorders[] = {{116, 0, 2100}, {116, 1, 2101}, {116, 0, 2102}, {117, 1, 2103}};
    for (const auto& r : recorders) {
        auto made = std::make_unique<CMacro>();
        made->key = r.key;
        made->shift = r.shift;
        made->steps.push_back(std::make_unique<CMacroCmd>(r.code, false, true, false));
        list.recorders.push_back(std::move(made));
    }
    std::vector<int32_t> played;
    installMacroDispatcher(kMacroPathBook, [&played](int32_t code, bool, bool, std::span<uint8_t>) {
        played.push_back(code);
        return 1;
    });
    const struct {
        uint32_t command;
        std::vector<int32_t> want;
    } keys[] = {{35003, {2100}}, {35014, {2101}}, {35015, {2103}}, {35004, {}}, {35013, {}}};
    for (const auto& k : keys) {
        played.clear();
        frame->OnCmdMsg(k.command, nullptr);
        EXPECT_EQ(played, k.want) << k.command;
    }
}

}  // namespace

namespace {

std::vector<std::string> recorderNames(const MacroList& list) {
    std::vector<std::string> names;
    for (const auto& recorder : list) names.push_back(recorder->name);
    return names;
}

// A file that is not a recorder file (a picture), or one cut short, changes nothing through
// 置き換え or 読み込み, and the user is told its name; so is a 保存 that cannot be written. The
// list the user had is what the program keeps in Env/Recorder.dat.
TEST_F(RecorderBookProgram, AFileThatFailsLeavesTheListAndIsToldByItsName) {
    installBookPages();
    app = std::make_unique<CZudApp>();
    installProgram(*app);
    app->setArguments({QStringLiteral("lumicraft"), QStringLiteral("-nosplash")});
    ASSERT_TRUE(app->InitInstance());
    QApplication::processEvents();
    UZudEleMacro* book = recorderBook();
    ASSERT_TRUE(book);
    MacroBookList& list = book->rows().list();
    for (const char* name : {"A", "B"}) {
        auto made = std::make_unique<CMacro>();
        made->name = name;
        made->steps.push_back(std::make_unique<CMacroCmd>(kNewPathLayerCode, false, true, false));
        list.recorders.push_back(std::move(made));
    }
    const std::vector<std::string> before = recorderNames(list.recorders);
    ASSERT_GE(before.size(), 2u);

    const std::filesystem::path picture = files() / "picture.png";
    std::ofstream(picture, std::ios::binary) << "\x89PNG\r\n\x1a\n not a recorder";
    const std::filesystem::path cut = files() / "cut.VQM";
    ASSERT_TRUE(saveRecorderFile(cut, list.recorders));
    std::filesystem::resize_file(cut, std::filesystem::file_size(cut) - 3);
    std::ofstream(files() / "plain") << "a file, not a folder";
    const std::filesystem::path unwritable = files() / "plain" / "mine.VQM";

    std::filesystem::path chosen;
    book->rows().chooseFile = [&chosen](bool, const QString&, const QString&) {
        return QString::fromStdString(chosen.string());
    };
    const std::string notRead = "次のファイルを読み込めませんでした。\n\n";
    std::vector<std::string> want;
    appuitest::QuestionAnswerer ok(QMessageBox::Ok);
    for (const auto& file : {picture, cut}) {
        chosen = file;
        for (uint32_t command : {kMacroReplace, kMacroLoad}) {
            EXPECT_EQ(book->runCommand(command), 1);
            EXPECT_EQ(recorderNames(list.recorders), before) << file << " " << command;
            want.push_back(notRead + file.string());
        }
    }
    chosen = unwritable;
    EXPECT_EQ(book->runCommand(kMacroSave), 1);
    want.push_back("次のファイルに保存できませんでした。\n\n" + unwritable.string());
    EXPECT_EQ(ok.texts, want);

    app->ExitInstance();
    app.reset();
    QApplication::processEvents();
    MacroList stored;
    ASSERT_TRUE(loadRecorderFile(folder / "env" / "Recorder.dat", stored));
    EXPECT_EQ(recorderNames(stored), before);
}

}  // namespace
