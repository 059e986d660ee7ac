// The selection book's commands in the running program, chosen from its menu as a user does: a
// stored selection is named after the current layer and marks the document changed without an
// undo step, a recalled one becomes the selection again in one undo step, and with no selection
// there is nothing to store; recorded, each command keeps its code and the recorder played on a
// second copy of the picture stores and recalls the same; a step that cannot apply during the
// playback says so and stops it.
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
#include "ui/books/macro/ele_macro_view.h"
#include "ui/books/macro/recorder_book_links.h"
#include "ui/books/macro/uzud_ele_macro.h"
#include "ui/books/select/uzud_ele_select.h"
#include "ui/panel/book/book_box_pages.h"
#include "ui/panel/boxes/cp_book_box.h"

namespace sweep_books_selection_steps_test {

namespace fs = std::filesystem;

class SelectionSteps : public sweepbooks::BookStepsTest {
  protected:
    fs::path picture(const std::string& name) { return plainPicture(name, qRgb(20, 40, 220)); }
    static UZudEleSelect* selectionBook() { return bookAt<UZudEleSelect>(kSelectionBookTab); }
    // The item chosen from the book's menu; false when it is greyed or missing.
    static bool choose(UZudEleSelect& book, uint32_t command) {
        std::unique_ptr<QMenu> menu = book.buildMenu(true);
        QAction* item = nullptr;
        for (QAction* a : menu->findChildren<QAction*>())
            if (platform::controlIdOf(*a) == static_cast<int>(command)) item = a;
        const bool offered = item && item->isEnabled();
        if (offered) item->trigger();
        QApplication::processEvents();  // the command runs once the menu has closed
        return offered;
    }
    // Whether the document has a selection: the main menu offers to drop it.
    bool selected() const { return app->m_pMainWnd->queryCommand(kSelectNone).enabled(); }
};

TEST_F(SelectionSteps, StoreRecallAndDeleteFromTheMenuThenPlayedOnAnotherPicture) {
    using S = UZudEleSelect;
    const fs::path a = picture("a.png"), b = picture("b.png");
    ASSERT_TRUE(startProgram({a.string()}));
    CZudDoc* doc = documentAt(a);
    ASSERT_TRUE(doc);
    CMDIFrameWnd& frame = *app->m_pMainWnd;
    UZudEleSelect* book = selectionBook();
    UZudEleMacro* recorders = recorderBook();
    ASSERT_TRUE(book && recorders);
    ASSERT_FALSE(selected());
    EXPECT_FALSE(choose(*book, S::kStoreCommand)) << "no selection: nothing to store";
    EXPECT_FALSE(choose(*book, S::kRecallCommand)) << "no row";

    ASSERT_EQ(recorders->runCommand(kMacroNewRecorder), 1);
    MacroBookList& list = recorders->rows().list();
    CMacro& recorder = *list.recorders.back();

    ASSERT_TRUE(frame.routeCommand(kSelectAll));
    ASSERT_TRUE(selected());
    const int steps = doc->state.undo.undoCount();
    doc->SetModifiedFlag(false);
    ASSERT_TRUE(choose(*book, S::kStoreCommand));
    ASSERT_EQ(book->rows().count(), 1);
    EXPECT_EQ(book->rows().currentRow(), 0);
    EXPECT_EQ(doc->state.undo.undoCount(), steps) << "storing pushes no undo step";
    EXPECT_TRUE(doc->IsModified()) << "the stored row is part of the document";

    ASSERT_TRUE(frame.routeCommand(kSelectNone));
    ASSERT_FALSE(selected());
    ASSERT_TRUE(choose(*book, S::kRecallCommand));
    EXPECT_TRUE(selected()) << "recalled";
    ASSERT_TRUE(frame.routeCommand(kEditUndo));
    EXPECT_FALSE(selected()) << "the recall undone";
    ASSERT_TRUE(frame.routeCommand(kEditRedo));
    EXPECT_TRUE(selected()) << "the recall redone";

    ASSERT_TRUE(choose(*book, S::kFlagCommand));
    ASSERT_TRUE(choose(*book, S::kDeleteCommand));
    EXPECT_EQ(book->rows().count(), 0);
    EXPECT_EQ(book->rows().currentRow(), -1) << "the only row deleted: none is current";
    recorders->rows().stopRecording();

    std::vector<int32_t> codes;
    for (const auto& step : recorder.steps)
        if (step->command()->getCode() >= 1300 && step->command()->getCode() <= 1307)
            codes.push_back(step->command()->getCode());
    EXPECT_EQ(codes, (std::vector<int32_t>{1300, 1301, 1307, 1302}));

    // Played on the second copy: the same commands, with the main menu's selection steps.
    ASSERT_TRUE(app->OpenDocumentFile(b.string().c_str()));
    CZudDoc* other = documentAt(b);
    ASSERT_TRUE(other);
    list.current = {static_cast<int32_t>(list.recorders.size()) - 1, -1};
    appuitest::QuestionAnswerer ok(QMessageBox::Ok);
    EXPECT_EQ(recorders->rows().playRecorder(false, false), 1);
    EXPECT_TRUE(ok.texts.empty());
    EXPECT_EQ(book->rows().count(), 0);
    EXPECT_TRUE(selected());
    EXPECT_TRUE(other->IsModified());

    // A jump with no rows cannot apply: the playback says so and stops.
    EXPECT_NE(book->replay(1304, false, false, {}), 1);
    EXPECT_EQ(ok.texts, std::vector<std::string>{"処理を続行できません。中断します。"});
}

}  // namespace sweep_books_selection_steps_test
