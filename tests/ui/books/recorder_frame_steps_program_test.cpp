// The main frame's steps in the running program (offscreen): paste into a new document and the
// command panel's toggle are recorded, written to Env/Recorder.dat at close, and played after the
// next start.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <filesystem>

#include "document/doc_host.h"
#include "document/zud_doc.h"
#include "platform/docview/doc_template.h"
#include "program/start/program_start.h"
#include "tests/ui/app/app_ui_test_support.h"
#include "ui/app/zud_app.h"
#include "ui/books/book_pages_wiring.h"
#include "ui/books/macro/ele_macro_view.h"
#include "ui/books/macro/recorder_book_links.h"
#include "ui/books/macro/uzud_ele_macro.h"
#include "ui/frame/zud_main_frame.h"
#include "ui/panel/window/command_panel_wnd.h"

namespace {

constexpr uint32_t kPasteNewDocument = 33101;
constexpr uint32_t kCommandPanelToggle = 33216;
// 300 dots per inch in the unit QImage uses: 300 / 0.0254 is 11811.02, kept as the whole number
// 11811. Going back, 11811 * 0.0254 is 299.9994, so the 300 expected of the document holds only if
// the conversion rounds to nearest instead of cutting off.
constexpr int kDotsPerMetreAt300 = 11811;

class RecorderFrameStepsProgram : public appuitest::PrivateFoldersTest {
  protected:
    // Also runs after a failed ASSERT, which leaves the test early, so the program may be absent
    // or still running here. The clipboard belongs to the whole process and outlives the program
    // object; without the clear, the picture would reach later tests.
    void TearDown() override {
        if (app) {
            app->ExitInstance();
            app.reset();
        }
        QApplication::clipboard()->clear();
        PrivateFoldersTest::TearDown();
    }
    // Sums over every document template, so a paste counts whichever template takes it. Needs a
    // live app.
    size_t documentCount() const {
        size_t count = 0;
        for (const auto& docTemplate : app->templates()) count += docTemplate->documents().size();
        return count;
    }
    std::unique_ptr<CZudApp> app;
};

TEST_F(RecorderFrameStepsProgram, PasteAndPanelStepsPlayBackAfterTheNextStart) {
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
    CEleMacroView& rows = book->rows();
    MacroBookList& list = rows.list();

    // With a CCmdUI, OnCmdMsg only asks whether the command is available; with nullptr, as further
    // down, it runs it.
    CCmdUI empty(kPasteNewDocument);
    QApplication::clipboard()->clear();
    frame->OnCmdMsg(kPasteNewDocument, &empty);
    EXPECT_FALSE(empty.enabled()) << "nothing on the clipboard";

    // Width and height differ so that swapping them anywhere on the way would show.
    QImage picture(12, 8, QImage::Format_RGB32);
    picture.fill(QColor(200, 30, 10));
    picture.setDotsPerMeterX(kDotsPerMetreAt300);
    picture.setDotsPerMeterY(kDotsPerMetreAt300);
    QApplication::clipboard()->setImage(picture);
    CCmdUI filled(kPasteNewDocument);
    frame->OnCmdMsg(kPasteNewDocument, &filled);
    EXPECT_TRUE(filled.enabled());

    // Recording starts only now, so the two availability queries above cannot end up among the
    // steps.
    rows.runCommand(kMacroNewRecorder);
    ASSERT_EQ(frame->recording, 1);
    frame->OnCmdMsg(kPasteNewDocument, nullptr);
    ASSERT_EQ(documentCount(), 1u);
    CZudDoc* made = docHost().activeDocument();
    ASSERT_TRUE(made);
    EXPECT_EQ(made->state.info.width, 12);
    EXPECT_EQ(made->state.info.height, 8);
    EXPECT_EQ(made->state.info.resolution, 300);
    ASSERT_TRUE(made->state.root);
    ASSERT_EQ(made->state.root->editList.count, 1) << "the picture lies on the layer as a float";
    EXPECT_EQ(made->state.root->editList[0]->width, 12);
    EXPECT_EQ(made->state.root->editList[0]->height, 8);
    QWidget* panel = frame->commandPanel();
    ASSERT_TRUE(panel);
    // The starting state is read, not assumed. The second toggle puts the panel back and yields
    // the second 307 step.
    const bool shown = panel->isVisible();
    frame->OnCmdMsg(kCommandPanelToggle, nullptr);
    EXPECT_NE(panel->isVisible(), shown);
    frame->OnCmdMsg(kCommandPanelToggle, nullptr);
    rows.stopRecording();
    CMacro& recorder = *list.recorders.back();
    ASSERT_EQ(recorder.steps.size(), 3u);
    EXPECT_EQ(recorder.steps[0]->command()->getCode(), 205);
    EXPECT_EQ(recorder.steps[1]->command()->getCode(), 307);
    EXPECT_EQ(recorder.steps[2]->command()->getCode(), 307);

    // Written to Env/Recorder.dat at close and read back by the next start.
    const size_t recorders = list.recorders.size();
    app->CloseAllDocuments(false);
    app->ExitInstance();
    app.reset();
    QApplication::processEvents();
    app = std::make_unique<CZudApp>();
    installProgram(*app);
    app->setArguments({QStringLiteral("lumicraft"), QStringLiteral("-nosplash")});
    ASSERT_TRUE(app->InitInstance());
    // The second program has its own frame and book, so frame, book and panel are fetched again;
    // rows, list and recorder still refer to the first run and must not be used from here on.
    frame = dynamic_cast<CZudMainFrame*>(app->m_pMainWnd);
    ASSERT_TRUE(frame);
    QApplication::processEvents();
    book = recorderBook();
    ASSERT_TRUE(book);
    MacroBookList& reread = book->rows().list();
    ASSERT_EQ(reread.recorders.size(), recorders);
    ASSERT_EQ(reread.recorders.back()->steps.size(), 3u);
    panel = frame->commandPanel();
    ASSERT_TRUE(panel);
    const bool shownAtStart = panel->isVisible();
    // Selects the last recorder, the one made above: with 4 recorders the row is 3. The cast is
    // needed because braces do not allow narrowing from size_t.
    reread.current = {int32_t(recorders) - 1, -1};
    // Nothing has cleared the clipboard since the first run, so the picture is still there when
    // the paste step plays.
    EXPECT_EQ(book->rows().playRecorder(false, false), 1);
    EXPECT_EQ(panel->isVisible(), shownAtStart) << "toggled twice";
    EXPECT_EQ(documentCount(), 1u);
    CZudDoc* played = docHost().activeDocument();
    ASSERT_TRUE(played);
    EXPECT_EQ(played->state.info.width, 12);
    EXPECT_EQ(played->state.info.resolution, 300);
    // Were the played steps recorded again, the three would have grown.
    EXPECT_EQ(reread.recorders.back()->steps.size(), 3u) << "playing records nothing";
    // The app itself stays up; TearDown exits and frees it.
    app->CloseAllDocuments(false);
}

}  // namespace
