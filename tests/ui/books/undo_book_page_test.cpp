// The undo book page and the row list it shares with the selection book: snapshots recorded from
// a document, renamed and flagged in the list, and kept or deleted when the page closes; the
// menu's enabling, the jumps and their replay; the row arithmetic as tables.
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "layer_page_rig.h"
#include "ui/books/rowlist/flag_rows.h"
#include "ui/books/undo/undo_book_file.h"
#include "ui/books/undo/uzud_ele_undo.h"

namespace {

namespace fs = std::filesystem;

// Checks which row is current after a deletion. The count is the one before the row goes, so a
// count of 1 leaves no row and gives -1.
TEST(FlagRows, DeletingARowMovesTheCurrentRow) {
    struct Case {
        int32_t deleted, current, count, want;
        const char* why;
    };
    // Three rules are covered: deleting the current row gives row 0, or -1 if it was the only one;
    // a current row after the deleted one drops by one, as 4 becomes 3; a current row before it
    // keeps its number.
    const Case cases[] = {
        {3, 3, 5, 0, "current row 3 of 5 deleted: row 0"},
        {3, 1, 5, 1, "a row before the deleted one stays"},
        {3, 4, 5, 3, "a row after it moves up"},
        {0, 0, 1, -1, "the only row: none"},
        {0, 0, 3, 0, "row 0 while current: row 0"},
        {0, 2, 3, 1, "row 0 while another is current: it moves up"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(flagrows::currentAfterDelete(c.deleted, c.current, c.count), c.want) << c.why;
}

TEST(FlagRows, ScrollBarCountsWholeThirtyNinePixelRows) {
    // 117 is three times 39, so three rows fit exactly and the bar stays off; a fourth needs 156
    // and turns it on. Its maximum is the last row's number, 3, and not the number of rows out of
    // view. The mouse positions further down step by 37, so the two figures must not be mixed.
    EXPECT_FALSE(flagrows::scrollStateFor(3, 0, 117).enabled);
    const flagrows::ScrollState four = flagrows::scrollStateFor(4, 0, 117);
    EXPECT_TRUE(four.enabled);
    EXPECT_EQ(four.maximum, 3);
    EXPECT_FALSE(flagrows::scrollStateFor(0, 0, 117).enabled);
}

// Fixture that points the undo page at a temporary folder of its own. Closing the page is part of
// what is tested, since names and keep flags are acted on then, so tests reset undoPage themselves
// and may open a second page on the same folder.
class UndoBookPageTest : public LayerPageRig {
  protected:
    void SetUp() override {
        LayerPageRig::SetUp();
        folder = fs::temp_directory_path() /
                 ("undo_page_" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                  "_" + std::to_string(::getpid()));
        // The folder is removed and not made again, so the page has to create it by the time the
        // first snapshot is written.
        fs::remove_all(folder);
        // Recorded snapshots take their name from this title. It is one half-width character, a
        // single byte in CP932.
        doc->SetTitle("ｱ");
    }
    void TearDown() override {
        // Closing the page still works on the snapshot files, so it comes before the folder is
        // removed and before the rig goes.
        undoPage.reset();
        fs::remove_all(folder);
        LayerPageRig::TearDown();
    }
    void openPage(int height = 300) {
        undoPage = std::make_unique<UZudEleUndo>();
        // Set before the page gets its document and is shown, so that it lists this folder.
        undoPage->folder = folder;
        undoPage->resize(240, height);
        undoPage->setDocument(&doc->state);
        undoPage->show();
    }
    fs::path folder;
    std::unique_ptr<UZudEleUndo> undoPage;
};

TEST_F(UndoBookPageTest, EmptyFolderListsNothingWithTheScrollBarOff) {
    openPage();
    EXPECT_EQ(undoPage->rows().count(), 0);
    EXPECT_EQ(undoPage->rows().currentRow(), -1);
    EXPECT_FALSE(undoPage->scrollBar().isEnabled());
    // Without a current row, jumps and deletion do not apply and answer 2.
    EXPECT_EQ(undoPage->runCommand(UZudEleUndo::kDownCommand), 2);
    EXPECT_EQ(undoPage->runCommand(UZudEleUndo::kDeleteCommand), 2);
}

TEST_F(UndoBookPageTest, RecordedSnapshotIsKeptUnderItsNewNameWhenThePageCloses) {
    openPage();
    ASSERT_EQ(undoPage->runCommand(UZudEleUndo::kRecordCommand), 1);
    ASSERT_EQ(undoPage->rows().count(), 1);
    EXPECT_EQ(undoPage->rows().currentRow(), 0);
    EXPECT_STREQ(undoPage->rows().rowAt(0)->name.c_str(), "ｱ");
    EXPECT_TRUE(undoPage->rows().rowAt(0)->visible) << "recorded snapshots start kept";
    const fs::path file = folder / "0000.VUB";
    ASSERT_TRUE(fs::exists(file));
    // Remembered to show that renaming changes the header in place and does not lengthen the file.
    const auto size = fs::file_size(file);

    // setText does not send editingFinished, so the new name is still only text in the edit when
    // the page closes. Closing has to take it over.
    undoPage->rows().renameEdit()->setText(QString::fromUtf8("ｲ"));
    undoPage.reset();
    ASSERT_TRUE(fs::exists(file));
    EXPECT_EQ(fs::file_size(file), size);
    std::ifstream in(file, std::ios::binary);
    // Large enough for the whole header, whose name field starts at byte 816.
    std::string header(1076, '\0');
    in.read(header.data(), 1076);
    // The length 2 is given because the string would otherwise end at the NUL.
    EXPECT_EQ(header.substr(816, 2), std::string("\xb2\0", 2)) << "ｲ in CP932, terminated";

    // Opened again, the book lists it under that name.
    openPage();
    ASSERT_EQ(undoPage->rows().count(), 1);
    EXPECT_STREQ(undoPage->rows().rowAt(0)->name.c_str(), "ｲ");
}

TEST_F(UndoBookPageTest, UnflaggedSnapshotsAreDeletedWhenThePageCloses) {
    openPage();
    ASSERT_EQ(undoPage->record(), 1);
    ASSERT_EQ(undoPage->record(), 1);
    // Row 1 is made current because the keep command acts on the current row.
    ASSERT_EQ(undoPage->jumpTo(1), 1);
    ASSERT_EQ(undoPage->runCommand(UZudEleUndo::kKeepCommand), 1);
    EXPECT_FALSE(undoPage->rows().rowAt(1)->visible);
    // Switching the flag off deletes nothing by itself; the file goes when the page closes.
    undoPage.reset();
    EXPECT_TRUE(fs::exists(folder / "0000.VUB"));
    EXPECT_FALSE(fs::exists(folder / "0001.VUB"));
}

TEST_F(UndoBookPageTest, DeleteRemovesRowAndFileAndJumpsFollowTheRows) {
    openPage(117 + 24);  // a list 117 pixels high
    for (int i = 0; i < 4; ++i) ASSERT_EQ(undoPage->record(), 1);
    EXPECT_TRUE(undoPage->scrollBar().isEnabled());
    // Agrees with the arithmetic tested above: four rows in 117 pixels give a maximum of 3.
    EXPECT_EQ(undoPage->scrollBar().maximum(), 3);
    ASSERT_EQ(undoPage->runCommand(UZudEleUndo::kLastCommand), 1);
    EXPECT_EQ(undoPage->rows().currentRow(), 3);
    // Row 3 is the last, so there is no row below and the current row stays where it is.
    EXPECT_EQ(undoPage->runCommand(UZudEleUndo::kDownCommand), 2);
    ASSERT_EQ(undoPage->runCommand(UZudEleUndo::kUpCommand), 1);
    EXPECT_EQ(undoPage->rows().currentRow(), 2);

    // Row 2 is current here, so it is 0002.VUB that goes. Unlike an unflagged snapshot, its file
    // is removed at once and not when the page closes.
    ASSERT_EQ(undoPage->runCommand(UZudEleUndo::kDeleteCommand), 1);
    EXPECT_EQ(undoPage->rows().count(), 3);
    // The shelf and the rows shown are counted separately and must shrink together.
    EXPECT_EQ(undoPage->shelf().count(), 3);
    EXPECT_EQ(undoPage->rows().currentRow(), 0);
    EXPECT_FALSE(fs::exists(folder / "0002.VUB"));
    // The deletion only marks the layout as out of date. The idle pass brings the scroll bar up to
    // date, so the bar is checked after refreshIdle.
    EXPECT_TRUE(undoPage->rows().relayoutPending());
    EXPECT_TRUE(undoPage->refreshIdle(5));
    EXPECT_FALSE(undoPage->scrollBar().isEnabled()) << "three rows fit in 117 pixels";
}

TEST_F(UndoBookPageTest, MenuEnablingAndReplay) {
    openPage();
    std::unique_ptr<QMenu> menu = undoPage->buildMenu(true);
    // Items are found by their command number, kept as the object name. A missing item is reported
    // as a failure, because a plain false would let the checks for disabled items pass without it.
    const auto enabledOf = [&menu](uint32_t id) {
        for (QAction* a : menu->findChildren<QAction*>())
            if (a->objectName() == QString::number(id)) return a->isEnabled();
        ADD_FAILURE() << "no item " << id;
        return false;
    };
    EXPECT_TRUE(enabledOf(UZudEleUndo::kRecordCommand));
    EXPECT_FALSE(enabledOf(UZudEleUndo::kDeleteCommand));
    EXPECT_FALSE(enabledOf(UZudEleUndo::kKeepCommand));

    // Replaying 1400 records a snapshot, so one row exists afterwards. It is the last row as well
    // as the first, which is why the jump down that follows cannot move.
    EXPECT_EQ(undoPage->replay(1400, false, false, {}), 1);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(undoPage->replay(1405, false, false, {}), 2) << "下に on the last row";
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], QString::fromUtf8("処理を続行できません。中断します。"));
    messages.clear();
    // An unknown code answers 2 like a jump that cannot move, and only the missing message tells
    // the two apart.
    EXPECT_EQ(undoPage->replay(1408, false, false, {}), 2);
    EXPECT_TRUE(messages.empty()) << "not one of the book's codes";
}

// A snapshot that cannot be written, or no longer reads, is told by its file's name; the rows
// stay as they were.
TEST_F(UndoBookPageTest, ASnapshotFileThatFailsIsToldByItsName) {
    openPage();
    int opened = 0;
    // Takes the place of opening a document and counts the calls, so a failed recall can be shown
    // never to have got that far.
    undoPage->openAsNewDocument = [&opened](std::unique_ptr<JQ::FBitmap>) { return ++opened > 0; };
    ASSERT_EQ(undoPage->runCommand(UZudEleUndo::kRecordCommand), 1);
    const fs::path kept = folder;
    // A regular file stands where a parent folder is needed, so the snapshot's folder cannot be
    // created, whatever rights the test runs with.
    std::ofstream(folder / "plain") << "a file, not a folder";
    undoPage->folder = folder / "plain" / "snapshots";
    EXPECT_EQ(undoPage->runCommand(UZudEleUndo::kRecordCommand), 2);
    // The row from the first recording is still the only one: a failed write adds none.
    EXPECT_EQ(undoPage->rows().count(), 1);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].toStdString(),
              "次のファイルに保存できませんでした。\n\n" +
                  (folder / "plain" / "snapshots" / "0000.VUB").string());
    // The recorded snapshot lies in this folder, so it is put back before the recall.
    undoPage->folder = kept;

    // 600 bytes is less than the 1076 of a header, so reading must fail before any image is looked
    // at.
    fs::resize_file(folder / "0000.VUB", 600);  // the header cut short
    EXPECT_EQ(undoPage->runCommand(UZudEleUndo::kRecallCommand), 2);
    EXPECT_EQ(opened, 0);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1].toStdString(),
              "次のファイルを読み込めませんでした。\n\n" + (folder / "0000.VUB").string());
    // The unreadable snapshot keeps its row; a failed recall does not remove it.
    EXPECT_EQ(undoPage->rows().count(), 1);
}

TEST_F(UndoBookPageTest, ClickingAFlagSwitchesItAndDraggingCarriesIt) {
    openPage();
    for (int i = 0; i < 3; ++i) ASSERT_EQ(undoPage->record(), 1);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(undoPage.get()));
    FlagRowList& list = undoPage->rows();
    // x 10 is inside the flag column and y is the middle of the row, for example 2 * 37 + 18 = 92
    // for row 2.
    const auto flag = [](int32_t row) { return QPoint(10, row * 37 + 18); };
    QTest::mousePress(&list, Qt::LeftButton, {}, flag(0));
    EXPECT_FALSE(list.rowAt(0)->visible);
    // A move event has no button of its own, so the first button value is NoButton; the second
    // says that the left one is still held, which makes this a drag.
    QMouseEvent move(QEvent::MouseMove, flag(2), list.mapToGlobal(flag(2)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    // The pointer goes from row 0 to row 2 in a single event. Row 1 never sees the pointer, yet
    // its flag must change too.
    QApplication::sendEvent(&list, &move);
    QTest::mouseRelease(&list, Qt::LeftButton, {}, flag(2));
    EXPECT_FALSE(list.rowAt(1)->visible);
    EXPECT_FALSE(list.rowAt(2)->visible);
    EXPECT_EQ(list.currentRow(), 0) << "a flag press picks no row";
    // x 100 lies outside the flag column, so this click does choose a row; y 42 is just inside row
    // 1.
    QTest::mouseClick(&list, Qt::LeftButton, {}, QPoint(100, 37 + 5));
    EXPECT_EQ(list.currentRow(), 1);
}

}  // namespace
