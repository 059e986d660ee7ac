// 上書き保存 while a recorder records, in the running program: a save over the document's own file
// is recorded as 上書き保存 (103); one that went on as 名前を付けて保存 is recorded as that (104)
// with the whole path of the file it wrote, however long, and plays back as a save to that file.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <filesystem>
#include <string>
#include <vector>

#include "document/doc_host.h"
#include "document/zud_doc.h"
#include "platform/docview/document.h"
#include "platform/docview/mdi_frame_wnd.h"
#include "program/start/program_start.h"
#include "recorder/macro.h"
#include "recorder/macro_book_list.h"
#include "tests/ui/app/app_ui_test_support.h"
#include "tests/ui/app/menu_command_ids.h"
#include "ui/app/zud_app.h"
#include "ui/books/book_pages_wiring.h"
#include "ui/books/macro/ele_macro_view.h"
#include "ui/books/macro/recorder_book_links.h"
#include "ui/books/macro/uzud_ele_macro.h"
#include "ui/frame/zud_main_frame.h"

namespace {

namespace fs = std::filesystem;

constexpr int32_t kRecordedSave = 103, kRecordedSaveAs = 104;
constexpr size_t kPathBlockSize = 260;

class SaveAsRecording : public appuitest::PrivateFoldersTest {
  protected:
    void TearDown() override {
        CDocument::setSaveAsPrompt(nullptr);
        if (app) {
            app->ExitInstance();
            app.reset();
        }
        PrivateFoldersTest::TearDown();
    }
    std::unique_ptr<CZudApp> app;
};

std::vector<std::string>& stopTexts() {
    static std::vector<std::string> texts;
    return texts;
}

// The path a recorded block names: the bytes up to the first NUL.
std::string pathOf(std::span<const uint8_t> block) {
    std::string text;
    for (uint8_t b : block) {
        if (b == 0) break;
        text.push_back(static_cast<char>(b));
    }
    return text;
}

TEST_F(SaveAsRecording, ASaveThatWentOnAsSaveAsIsRecordedAsSaveAsWithItsFile) {
    const fs::path picture = files() / "a.png";
    QImage image(24, 16, QImage::Format_RGB32);
    image.fill(qRgb(20, 30, 200));
    ASSERT_TRUE(image.save(QString::fromStdString(picture.string())));
    installBookPages();
    app = std::make_unique<CZudApp>();
    installProgram(*app);
    app->setArguments({QStringLiteral("lumicraft"), QStringLiteral("-nosplash"),
                       QString::fromStdString(picture.string())});
    ASSERT_TRUE(app->InitInstance());
    auto* doc = dynamic_cast<CZudDoc*>(app->m_pMainWnd->GetActiveDocument());
    ASSERT_NE(doc, nullptr);
    stopTexts().clear();
    // Messages are kept, not shown: nobody would answer them here.
    docHost().showStop = [](const std::string& text, const std::string&) {
        stopTexts().push_back(text);
    };
    UZudEleMacro* book = recorderBook();
    ASSERT_TRUE(book);
    MacroBookList& list = book->rows().list();
    // A path of the step's block size or more (in folders whose names together pass it) is
    // recorded whole too.
    const fs::path deep = files() / std::string(120, 'd') / std::string(120, 'e');
    fs::create_directories(deep);
    struct Case {
        fs::path chosen;
        size_t blockSize;
    };
    const Case cases[] = {
        {files() / "b.png", kPathBlockSize},
        {deep / "b.png", (deep / "b.png").string().size() + 1},
    };
    ASSERT_GE(cases[1].chosen.string().size(), kPathBlockSize);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen.string().size());
        stopTexts().clear();
        book->runCommand(kMacroNewRecorder);
        ASSERT_FALSE(list.recorders.empty());
        CMacro& made = *list.recorders.back();

        // Over its own file: 上書き保存.
        doc->SetPathName(picture.string());
        doc->SetModifiedFlag(true);
        EXPECT_TRUE(app->m_pMainWnd->routeCommand(kFileSave));
        // A file the library cannot write (it reads PSD only): the save goes on as Save As.
        doc->SetPathName((files() / "a.psd").string());
        doc->SetModifiedFlag(true);
        const fs::path chosen = c.chosen;
        CDocument::setSaveAsPrompt([&chosen](CDocument&) { return chosen.string(); });
        EXPECT_TRUE(app->m_pMainWnd->routeCommand(kFileSave));
        EXPECT_EQ(stopTexts(), std::vector<std::string>{kNoWritableFormatText});
        EXPECT_EQ(doc->GetPathName(), chosen.string());
        book->rows().stopRecording();

        ASSERT_EQ(made.steps.size(), 2u);
        EXPECT_EQ(made.steps[0]->command()->getCode(), kRecordedSave);
        EXPECT_EQ(made.steps[0]->command()->paramLength(), 0);
        const CMacroBase& saveAs = *made.steps[1]->command();
        EXPECT_EQ(saveAs.getCode(), kRecordedSaveAs);
        ASSERT_EQ(saveAs.params().size(), c.blockSize);
        EXPECT_EQ(pathOf(saveAs.params()), chosen.string());

        // Played on a changed document that has another file: it writes the recorded file.
        fs::remove(chosen);
        doc->SetPathName((files() / "c.png").string());
        doc->SetModifiedFlag(true);
        std::vector<uint8_t> block(saveAs.params().begin(), saveAs.params().end());
        EXPECT_EQ(doc->runMacroCommand(kRecordedSaveAs, false, false, block), 1);
        EXPECT_TRUE(fs::exists(chosen));
        EXPECT_FALSE(fs::exists(files() / "c.png"));
    }
}

}  // namespace
