// The recorder book in the running program (offscreen): a new recorder records the menu
// commands at once and sets the main frame's flag, the function key plays a recorder, keys do
// nothing while recording, and the recorders are written to Env/Recorder.dat at close.
#include <gtest/gtest.h>

#include <QApplication>
#include <filesystem>
#include <vector>

#include "recorder/macro_command_table.h"
#include "recorder/macro_playback.h"
#include "tests/ui/app/app_ui_test_support.h"
#include "ui/app/zud_app.h"
#include "ui/books/book_pages_wiring.h"
#include "ui/books/macro/ele_macro_view.h"
#include "ui/books/macro/recorder_book_links.h"
#include "ui/books/macro/uzud_ele_macro.h"
#include "ui/frame/zud_main_frame.h"

namespace {

constexpr uint32_t kFileSaveCommand = 57603;  // records code 103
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
    app->recordMenuCommand(kFileSaveCommand);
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
