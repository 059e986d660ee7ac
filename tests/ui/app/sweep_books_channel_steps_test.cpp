// The channel book's commands in the running program, chosen from the book's menu button as a
// user does (the deletion's question answered as shown): each change of the display mask is one
// undo step that marks the document changed and comes back with undo and redo, showing a channel
// marks it changed without a step; recorded, every command keeps its code and the recorder played
// on a second copy of the picture leaves the same mask.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <filesystem>
#include <string>
#include <vector>

#include "document/zud_doc.h"
#include "platform/controls/control_id.h"
#include "platform/docview/doc_template.h"
#include "platform/docview/mdi_frame_wnd.h"
#include "recorder/macro.h"
#include "recorder/macro_book_list.h"
#include "tests/ui/app/menu_command_ids.h"
#include "tests/ui/app/program_test_support.h"
#include "tests/ui/app/question_answerer.h"
#include "tests/ui/app/sweep_books_support.h"
#include "ui/app/zud_doc_template.h"
#include "ui/books/channel/ele_channel_view.h"
#include "ui/books/channel/uzud_ele_channel.h"
#include "ui/books/macro/ele_macro_view.h"
#include "ui/books/macro/recorder_book_links.h"
#include "ui/books/macro/uzud_ele_macro.h"
#include "ui/controls/menu_button.h"
#include "ui/panel/book/book_box_pages.h"
#include "ui/panel/boxes/cp_book_box.h"

namespace sweep_books_channel_steps_test {

namespace fs = std::filesystem;

class ChannelSteps : public sweepbooks::BookStepsTest {
  protected:
    fs::path picture(const std::string& name) { return plainPicture(name, qRgb(200, 40, 90)); }
    static UZudEleChannel* channelBook() { return bookAt<UZudEleChannel>(kChannelBookTab); }
    static bool choose(UZudEleChannel& book, uint32_t command) {
        return chooseFromMenuButton(book, command);
    }
    static bool hasMask(CZudDoc& doc) { return doc.state.image->child(0)->mask != nullptr; }
};

TEST_F(ChannelSteps, EachMaskChangeIsOneUndoStepThatMarksTheDocumentChanged) {
    using C = UZudEleChannel;
    const fs::path a = picture("a.png");
    ASSERT_TRUE(startProgram({a.string()}));
    CZudDoc* doc = documentAt(a);
    ASSERT_TRUE(doc);
    CMDIFrameWnd& frame = *app->m_pMainWnd;
    UZudEleChannel* channels = channelBook();
    ASSERT_TRUE(channels);
    ASSERT_FALSE(hasMask(*doc));
    EXPECT_FALSE(choose(*channels, C::kPasteCommand)) << "nothing copied yet";
    EXPECT_FALSE(choose(*channels, C::kDeleteCommand)) << "no mask yet";
    appuitest::QuestionAnswerer yes(QMessageBox::Yes);

    struct Case {
        uint32_t command;
        bool maskAfter;
        bool undoStep;  // a change of the mask; copying changes nothing
    };
    const std::vector<Case> cases = {
        {C::kNewMaskCommand, true, true}, {C::kCopyCommand, true, false},
        {C::kDeleteCommand, false, true}, {C::kPasteCommand, true, true},
        {C::kCutCommand, false, true},    {C::kPasteCommand, true, true},
    };
    bool before = false;
    for (const Case& c : cases) {
        const std::string why = std::to_string(c.command);
        // The user clicks the mask row, the last, where there is one.
        channels->rows().selectRow(channels->rows().channelCount() - 1);
        const int steps = doc->state.undo.undoCount();
        ASSERT_TRUE(choose(*channels, c.command)) << why << " is offered";
        EXPECT_EQ(hasMask(*doc), c.maskAfter) << why;
        EXPECT_EQ(doc->state.undo.undoCount(), steps + (c.undoStep ? 1 : 0)) << why;
        if (c.undoStep) {
            EXPECT_TRUE(doc->IsModified()) << why;
            ASSERT_TRUE(frame.routeCommand(kEditUndo)) << why;
            EXPECT_EQ(hasMask(*doc), before) << why << " undone";
            ASSERT_TRUE(frame.routeCommand(kEditRedo)) << why;
            EXPECT_EQ(hasMask(*doc), c.maskAfter) << why << " redone";
            EXPECT_TRUE(doc->IsModified()) << why << " redone";
        }
        before = c.maskAfter;
    }
    EXPECT_EQ(yes.texts, std::vector<std::string>(2, "ﾚｲﾔを削除するまえにﾏｽｸの適用を行いますか？"))
        << "the deletion and the cut asked";
    // Undone to the picture as opened: unchanged.
    while (doc->state.undo.undoCount() > 0) ASSERT_TRUE(frame.routeCommand(kEditUndo));
    EXPECT_FALSE(doc->IsModified());
    // Shown and hidden again from the menu: marked changed, with no step.
    ASSERT_TRUE(choose(*channels, C::kShowCommand));
    ASSERT_TRUE(choose(*channels, C::kShowCommand));
    EXPECT_EQ(doc->state.undo.undoCount(), 0);
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(ChannelSteps, EveryMenuItemIsRecordedAndPlaysBackToTheSameMask) {
    using C = UZudEleChannel;
    const fs::path a = picture("a.png"), b = picture("b.png");
    ASSERT_TRUE(startProgram({a.string()}));
    CZudDoc* doc = documentAt(a);
    ASSERT_TRUE(doc);
    UZudEleChannel* channels = channelBook();
    UZudEleMacro* recorders = recorderBook();
    ASSERT_TRUE(channels && recorders);
    appuitest::QuestionAnswerer yes(QMessageBox::Yes);
    ASSERT_EQ(recorders->runCommand(kMacroNewRecorder), 1);
    MacroBookList& list = recorders->rows().list();
    CMacro& recorder = *list.recorders.back();

    // A new or pasted mask's row becomes current, where cutting and deleting work.
    const std::vector<uint32_t> chosen = {C::kNewMaskCommand, C::kCopyCommand, C::kDeleteCommand,
                                          C::kPasteCommand,   C::kCutCommand,  C::kPasteCommand,
                                          C::kUpCommand,      C::kDownCommand, C::kShowCommand};
    for (uint32_t command : chosen) ASSERT_TRUE(choose(*channels, command)) << command;
    EXPECT_TRUE(hasMask(*doc));
    recorders->rows().stopRecording();
    const std::vector<int32_t> want = {1200, 1202, 1204, 1203, 1201, 1203, 1205, 1206, 1207};
    std::vector<int32_t> codes;
    for (const auto& step : recorder.steps) codes.push_back(step->command()->getCode());
    EXPECT_EQ(codes, want);
    ASSERT_EQ(yes.texts.size(), 2u);

    ASSERT_TRUE(app->OpenDocumentFile(b.string().c_str()));
    CZudDoc* other = documentAt(b);
    ASSERT_TRUE(other);
    list.current = {static_cast<int32_t>(list.recorders.size()) - 1, -1};
    EXPECT_EQ(recorders->rows().playRecorder(false, false), 1);
    EXPECT_TRUE(hasMask(*other));
    EXPECT_EQ(other->state.undo.undoCount(), 5);
    EXPECT_EQ(other->state.image->child(0)->mask->visible,
              doc->state.image->child(0)->mask->visible)
        << "shown or hidden as recorded";
    EXPECT_EQ(yes.texts.size(), 4u) << "asked again as played";
}

}  // namespace sweep_books_channel_steps_test
