// The question before a modified document closes, as the user meets it: the message box of the
// running program answered by its buttons, through a window's close box, Close All and the end.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <fstream>
#include <iterator>

#include "document/zud_doc.h"
#include "platform/docview/doc_template.h"
#include "platform/docview/mdi_child_wnd.h"
#include "platform/docview/mdi_frame_wnd.h"
#include "program/start/program_start.h"
#include "tests/ui/app/app_ui_test_support.h"
#include "tests/ui/app/menu_command_ids.h"
#include "tests/ui/app/question_answerer.h"
#include "ui/app/zud_app.h"
#include "ui/app/zud_doc_template.h"

namespace {

// Runs the whole program in the test process on a small PNG, sets the document's modified flag
// without editing a pixel, and then closes by different routes. A QuestionAnswerer must be in
// scope before each close, because the message box is modal and the closing call waits for its
// answer. The outcome is read from three places: the template's document count, the modified flag
// and the file's bytes compared with those taken before the start.
constexpr uint32_t kAppExit = 57665;

using appuitest::QuestionAnswerer;

class SaveQuestionTest : public appuitest::PrivateFoldersTest {
  protected:
    // The program must end before the base class tears down its folders. A test that failed before
    // start() has no app, hence the check.
    void TearDown() override {
        if (app) {
            app->ExitInstance();
            app.reset();
        }
        PrivateFoldersTest::TearDown();
    }
    std::filesystem::path picture(const std::string& name) {
        QImage image(8, 6, QImage::Format_RGB32);
        image.fill(qRgb(10, 120, 200));
        const std::filesystem::path path = files() / name;
        EXPECT_TRUE(image.save(QString::fromStdString(path.string())));
        return path;
    }
    // Null means that start-up failed or the active document is no CZudDoc. The app stays set
    // either way, so TearDown still ends it.
    CZudDoc* start(const std::filesystem::path& document) {
        app = std::make_unique<CZudApp>();
        installProgram(*app);
        app->setArguments({QStringLiteral("lumicraft"), QStringLiteral("-nosplash"),
                           QString::fromStdString(document.string())});
        if (!app->InitInstance()) return nullptr;
        return dynamic_cast<CZudDoc*>(app->m_pMainWnd->GetActiveDocument());
    }
    size_t documents() const { return app->docTemplate()->documents().size(); }
    // A file that cannot be opened reads as an empty string, not as an error.
    std::string bytes(const std::filesystem::path& path) const {
        std::ifstream f(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    }
    std::unique_ptr<CZudApp> app;
};

TEST_F(SaveQuestionTest, TheCloseBoxAsksAndTheButtonDecides) {
    const std::filesystem::path file = picture("a.png");
    const std::string before = bytes(file);
    CZudDoc* doc = start(file);
    ASSERT_NE(doc, nullptr);
    CMDIChildWnd* child = app->m_pMainWnd->MDIGetActive();
    ASSERT_NE(child, nullptr);

    // Modified: Cancel keeps the window and the document.
    doc->SetModifiedFlag(true);
    {
        QuestionAnswerer answer(QMessageBox::Cancel);
        EXPECT_FALSE(child->close());
        ASSERT_EQ(answer.texts.size(), 1u);
        EXPECT_EQ(answer.texts[0], "a.png への変更を保存しますか？");
        EXPECT_EQ(answer.buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        EXPECT_EQ(answer.defaultButton, QMessageBox::Yes);
    }
    EXPECT_EQ(documents(), 1u);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(bytes(file), before);

    // Yes saves the file and lets the window go.
    {
        QuestionAnswerer answer(QMessageBox::Yes);
        EXPECT_TRUE(child->close());
        EXPECT_EQ(answer.texts.size(), 1u);
    }
    // The window deletes itself later; its view's going closes the document.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(documents(), 0u);
    // The pixels are the same, so only a different PNG encoding shows that the save took place.
    EXPECT_NE(bytes(file), before) << "written again by the library's PNG writer";
}

TEST_F(SaveQuestionTest, NoDiscardsOnCloseAllAndAtTheEnd) {
    const std::filesystem::path file = picture("b.png");
    const std::string before = bytes(file);
    CZudDoc* doc = start(file);
    ASSERT_NE(doc, nullptr);
    // Set once for all three rounds: each Cancel must leave the flag standing, or the next round
    // would get no question.
    doc->SetModifiedFlag(true);
    {
        QuestionAnswerer answer(QMessageBox::Cancel);
        app->m_pMainWnd->routeCommand(kCloseAll);
        EXPECT_EQ(answer.texts.size(), 1u);
    }
    EXPECT_EQ(documents(), 1u);
    {
        QuestionAnswerer answer(QMessageBox::Cancel);
        app->m_pMainWnd->routeCommand(kAppExit);
        // The condition is never true, so this pumps events for the full time, giving a question
        // that comes late its answer while the answerer still lives.
        appuitest::pumpUntil([] { return false; }, 30);
        EXPECT_EQ(answer.texts.size(), 1u);
    }
    EXPECT_TRUE(app->m_pMainWnd->isVisible()) << "Cancel keeps the program running";
    {
        QuestionAnswerer answer(QMessageBox::No);
        app->m_pMainWnd->routeCommand(kCloseAll);
        EXPECT_EQ(answer.texts.size(), 1u);
    }
    appuitest::pumpUntil([this] { return documents() == 0; });
    EXPECT_EQ(documents(), 0u);
    EXPECT_EQ(bytes(file), before);
}

}  // namespace
