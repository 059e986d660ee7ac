// The selection book: selections stored under the current layer's name, recalled, deleted with
// the current row moved as the book expects, the flag command and the replay of a jump that does
// not apply.
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include "engine/pinsel/actions/aid_selection.h"
#include "engine/pinsel/engine.h"
#include "layer_page_rig.h"
#include "ui/books/select/uzud_ele_select.h"

namespace {

// Fixture for the selection page on top of the layer rig, which supplies the document, the adapter
// and the list of messages shown. The page is made by openPage and not by a SetUp, so selectPage
// stays null until a test calls it.
class SelectBookPageTest : public LayerPageRig {
  protected:
    // The page was given the address of doc->state, so it is destroyed before the rig takes its
    // own parts down.
    void TearDown() override {
        selectPage.reset();
        LayerPageRig::TearDown();
    }
    void openPage() {
        // A current layer has to be set, because a stored selection takes its name from it.
        doc->state.selectLayer(0, 0);
        selectPage = std::make_unique<UZudEleSelect>();
        selectPage->resize(240, 300);
        selectPage->setDocument(&doc->state);
        selectPage->show();
    }
    void selectAll() {
        // release() gives up ownership, so from here on the unique_ptr no longer frees the aid and
        // runAid receives a plain pointer.
        adapter().runAid(
            std::make_unique<JQ::Pinsel::AidSelectionAll>(&doc->state, 0, false).release(), 0);
    }
    std::unique_ptr<UZudEleSelect> selectPage;
};

TEST_F(SelectBookPageTest, StoringNeedsASelectionAndNamesItAfterTheLayer) {
    openPage();
    // Commands answer 1 when they did their work and 2 when they did not apply. Here nothing is
    // selected yet, and the refused store must not leave a row behind.
    EXPECT_EQ(selectPage->runCommand(UZudEleSelect::kStoreCommand), 2);
    EXPECT_EQ(selectPage->rows().count(), 0);
    selectAll();
    ASSERT_EQ(selectPage->runCommand(UZudEleSelect::kStoreCommand), 1);
    ASSERT_EQ(selectPage->rows().count(), 1);
    EXPECT_STREQ(selectPage->rows().rowAt(0)->name.c_str(), "Aの選択範囲");
    EXPECT_EQ(selectPage->rows().currentRow(), 0);
    // The document state carries the book's current row as well, so it has to agree with
    // currentRow().
    EXPECT_EQ(doc->state.selectionBookEntry, 0);
    EXPECT_EQ(selectPage->runCommand(UZudEleSelect::kRecallCommand), 1);
    // A nameless layer (a flat file's) lends an empty name, as its book row shows it.
    data()->child(0)->setName(JQ::String(""));
    // Storing the same selection again adds a second row and does not replace the first.
    ASSERT_EQ(selectPage->runCommand(UZudEleSelect::kStoreCommand), 1);
    ASSERT_EQ(selectPage->rows().count(), 2);
    EXPECT_STREQ(selectPage->rows().rowAt(1)->name.c_str(), "の選択範囲");
}

TEST_F(SelectBookPageTest, DeletingMovesTheCurrentRowAndTheLastRowHidesTheEdit) {
    openPage();
    selectAll();
    // Five stores give rows 0 to 4. The last command goes to row 4 and the up command to row 3, so
    // the delete below acts on a row in the middle.
    for (int i = 0; i < 5; ++i) ASSERT_EQ(selectPage->store(), 1);
    ASSERT_EQ(selectPage->runCommand(UZudEleSelect::kLastCommand), 1);
    ASSERT_EQ(selectPage->runCommand(UZudEleSelect::kUpCommand), 1);
    ASSERT_EQ(selectPage->rows().currentRow(), 3);
    ASSERT_EQ(selectPage->runCommand(UZudEleSelect::kDeleteCommand), 1);
    EXPECT_EQ(selectPage->rows().count(), 4);
    // Deleting the current row sends the book back to row 0, not to a neighbour of the deleted
    // one, and selectionBookEntry follows.
    EXPECT_EQ(selectPage->rows().currentRow(), 0);
    EXPECT_EQ(doc->state.selectionBookEntry, 0);
    while (selectPage->rows().count() > 1) ASSERT_EQ(selectPage->remove(), 1);
    ASSERT_EQ(selectPage->remove(), 1);
    EXPECT_EQ(selectPage->rows().currentRow(), -1);
    EXPECT_FALSE(selectPage->rows().renameEdit()->isVisible());
    // With no rows left there is nothing to delete, so the answer is 2.
    EXPECT_EQ(selectPage->remove(), 2);
}

TEST_F(SelectBookPageTest, FlagCommandMarksTheDocumentAndJumpReplayStopsOnRowZero) {
    openPage();
    selectAll();
    ASSERT_EQ(selectPage->store(), 1);
    // Cleared after the store, so that a set flag below can only come from the flag command.
    doc->SetModifiedFlag(false);
    ASSERT_EQ(selectPage->runCommand(UZudEleSelect::kFlagCommand), 1);
    EXPECT_FALSE(selectPage->rows().rowAt(0)->visible);
    EXPECT_TRUE(doc->IsModified());
    // The only row is row 0, so the jump has nowhere to go. The replay answers 2 and also tells
    // the user once.
    EXPECT_EQ(selectPage->replay(1304, false, false, {}), 2);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], QString::fromUtf8("処理を続行できません。中断します。"));
}

// The flag box of row `row` in a grab of the list: bitmap 186 is an eye with its pupil at
// (5, 5) of the 12 x 12 picture, 187 a closed lid across y 6 without one.
bool selectRowEyeOpen(const QImage& shot, int row) {
    // Rows are 37 pixels apart and the picture starts at (5, 12) within its row, so for row 1 the
    // pupil is looked for at (10, 54).
    return QColor(shot.pixel(5 + 5, 37 * row + 12 + 5)) == QColor(Qt::black);
}
bool selectRowEyeShut(const QImage& shot, int row) {
    // The lid pixel alone is not enough: the pupil must be missing too. For row 1 the lid is
    // looked for at (10, 55).
    return !selectRowEyeOpen(shot, row) &&
           QColor(shot.pixel(5 + 5, 37 * row + 12 + 6)) == QColor(Qt::black);
}

TEST_F(SelectBookPageTest, RowsShowTheFlagBitmapsAndKeepOneThumbnailPerRowShown) {
    openPage();
    selectAll();
    for (int i = 0; i < 2; ++i) ASSERT_EQ(selectPage->store(), 1);
    FlagRowList& list = selectPage->rows();
    // x 10 lies in the flag column and y 37 + 18 = 55 is the middle of row 1.
    QTest::mousePress(&list, Qt::LeftButton, {}, QPoint(10, 37 + 18));
    QTest::mouseRelease(&list, Qt::LeftButton, {}, QPoint(10, 37 + 18));
    ASSERT_FALSE(list.rowAt(1)->visible);
    EXPECT_EQ(list.currentRow(), 0) << "the flag column does not change the current row";
    // Runs until refresh reports nothing left to do, so the thumbnails are there before they are
    // counted and the list is grabbed.
    while (list.refresh(1000)) {
    }
    EXPECT_EQ(list.iconCount(), 2u);
    const QImage shot = list.grab().toImage();
    EXPECT_TRUE(selectRowEyeOpen(shot, 0));
    EXPECT_TRUE(selectRowEyeShut(shot, 1));
    EXPECT_EQ(QColor(shot.pixel(23, 2)), QColor(Qt::black)) << "the thumbnail's frame";
    ASSERT_EQ(selectPage->remove(), 1);
    EXPECT_EQ(list.iconCount(), 1u) << "a deleted row's thumbnail goes with it";
}

}  // namespace
